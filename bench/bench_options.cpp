// The options command of the ring window under a real X server (run it through
// tests/x11/xsession.sh): from the command to the dialog on screen, and from OK to the ring
// re-applied (hot key, desktop hook, relayout of 100 groups of 50 items, pictures).
#include "app/ProgramRingServices.h"
#include "platform/core/ProgramFolder.h"
#include "platform/x11/X11WindowSystem.h"
#include "ring/RingWindow.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Measures the options command of a ring window holding 100 groups of 50 items, in two parts:
// until the dialog has painted, and from the OK click until the command returns. ItemFile writes
// the items into a temporary program folder, which the ring then loads. PaintProbe, installed on
// the application, notes the dialog's first paint, and a polling timer running in the dialog's own
// event loop reads that note and presses OK.
QByteArray ItemFile(int groups, int items) {
    const char* paths[] = {"/bin/ls", "/bin/cat", "/bin/sh", "/usr/bin/touch", "/bin/echo"};
    // The text is plain ASCII throughout, so its bytes are also valid in the declared encoding.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n";
    for (int g = 0; g < groups; ++g) {
        out += "<GroupItem><Caption>G" + QByteArray::number(g) +
               "</Caption><Comment /><KeyChar>0</KeyChar><KeyShift>0</KeyShift>";
        for (int i = 0; i < items; ++i)
            out += "<ShortcutItem><Caption>item " + QByteArray::number(i) +
                   "</Caption>"
                   "<Comment /><Path>" +
                   QByteArray(paths[i % 5]) +
                   "</Path><DirPath /><Param />"
                   "<ShowCmd>1</ShowCmd><IconPath /><IconIndex>0</IconIndex><KeyChar>0</KeyChar>"
                   "<KeyShift>0</KeyShift></ShortcutItem>";
        out += "</GroupItem>\r\n";
    }
    return out + "</Kurolo>\r\n";
}

// Watches for the first paint of the options dialog.
class PaintProbe : public QObject {
public:
    bool painted = false;
    QWidget* dialog = nullptr;

protected:
    // Installed on qApp, this sees events for all objects of the main thread, hence the class
    // check by name. It returns false so that the dialog still receives its paint event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->inherits("OptionsDialog")) {
            painted = true;
            dialog = static_cast<QWidget*>(watched);
        }
        return false;
    }
};

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it picks the
// upper middle one: of 30 samples, index 15.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_OptionsOpenAndReapply(benchmark::State& state) {
    QTemporaryDir dir;
    QFile f(dir.filePath("items.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(ItemFile(100, 50));
    f.close();
    // Must come before ring.Load(), so that the items are read from the temporary folder.
    platform::SetProgramFolderForTesting(dir.path());
    Settings settings;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.ring = {area.width() / 2, area.height() / 2, true, 200, 50, 25, 35, 2.1f, 500.0f};
    settings.keys.HotKeyCode = 32;
    settings.keys.HotKeyShift = platform::KeyModifiers::Alt;

    ProgramRingServices services;
    RingWindow ring(settings, services);
    ring.Load();
    PaintProbe probe;
    qApp->installEventFilter(&probe);
    std::vector<double> open, reapply;
    QElapsedTimer t;
    for (auto _ : state) {
        // Without this reset, the next poll would take the previous round's paint for a new one
        // and click through a stale dialog pointer.
        probe.painted = false;
        qint64 shown = 0, okAt = 0;
        // Polls from inside the dialog's loop: once painted and on the server, OK.
        std::function<void()> poll = [&] {
            if (!probe.painted) {
                QTimer::singleShot(0, poll);
                return;
            }
            platform::X11WindowSystem::Sync();
            shown = t.nsecsElapsed();
            okAt = t.nsecsElapsed();
            probe.dialog->findChild<QPushButton*>("CmdOK")->click();
        };
        // Queued before OptionCommand, because that call does not return until the dialog is
        // closed.
        QTimer::singleShot(0, poll);
        t.start();
        ring.OptionCommand();
        const qint64 done = t.nsecsElapsed();
        // Still zero when the command returned without the poll having seen a paint.
        if (shown == 0) {
            state.SkipWithError("the options dialog did not open");
            break;
        }
        open.push_back(double(shown) / 1e6);
        // If OK was pressed at 40 ms and the command returned at 100 ms, this records 60 ms, while
        // the iteration time is the full 100.
        reapply.push_back(double(done - okAt) / 1e6);
        state.SetIterationTime(double(done) / 1e9);
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&probe);
    state.counters["groups"] = double(ring.Groups().size());
    state.counters["open_median_ms"] = Median(open);
    state.counters["reapply_median_ms"] = Median(reapply);
    platform::SetProgramFolderForTesting({});
}
BENCHMARK(BM_OptionsOpenAndReapply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The dialog closes in every iteration, and as the last window it could otherwise make Qt quit
    // the application mid-run.
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
