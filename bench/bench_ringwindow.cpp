// The ring window under a real X server (run it through tests/x11/xsession.sh): the screen
// snapshot both ways, the hot key to the first frame on screen, the cost of a paced show of 12
// and of 100 items, and the hidden launcher's resident memory after start and after show/hide
// cycles.
#include "BenchCpu.h"
#include "BenchItemFile.h"
#include "BenchMemory.h"
#include "app/ProgramRingServices.h"
#include "platform/core/MemoryTrim.h"
#include "platform/core/ProgramFolder.h"
#include "platform/x11/X11WindowSystem.h"
#include "ring/RingFramePlan.h"
#include "ring/RingWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

// A program folder with a ring of that many items, and the settings of a default start at
// 1920 x 1080; RoteTime 0 leaves out the pacing, so only the work of the frames counts.
class Setup {
public:
    explicit Setup(int items = 12, float roteTime = 0.0f) {
        QFile f(m_dir.filePath("items.xml"));
        f.open(QIODevice::WriteOnly);
        f.write(OneGroupItemFile(items));
        f.close();
        platform::SetProgramFolderForTesting(m_dir.path());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        RingSettings& ring = m_settings.ring;
        ring.CenterX = area.width() / 2;
        ring.CenterY = area.height() / 2;
        ring.AutoR = true;
        ring.MaxR = 200;
        ring.MinR = 50;
        ring.IconItv = 25;
        ring.Smooth = 35;
        ring.RoteTime = roteTime;
        ring.RoteRad = 2.1f;
    }
    ~Setup() { platform::SetProgramFolderForTesting({}); }
    const Settings& settings() const { return m_settings; }

private:
    QTemporaryDir m_dir;
    Settings m_settings;
};

// The services the program runs the ring with.
RingServices& ProgramServices() {
    static ProgramRingServices services;
    return services;
}

// Notes when the first frame of a show has reached the server with the window mapped.
class ProbedRing : public RingWindow {
public:
    explicit ProbedRing(const Settings& settings) : RingWindow(settings, ProgramServices()) {}
    void Refresh() override {
        const qint64 before = m_timer.nsecsElapsed();
        RingWindow::Refresh();
        m_refreshNs += m_timer.nsecsElapsed() - before;
        if (m_firstFrame >= 0 || isRingHidden())
            return;
        // The frame counts once the window is exposed and painted and the server has it.
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::X11WindowSystem::Sync();
        m_firstFrame = m_timer.nsecsElapsed();
    }
    void Start() {
        m_firstFrame = -1;
        m_painted = false;
        m_timer.start();
    }
    qint64 FirstFrameNs() const { return m_firstFrame; }
    void ApplyShape(const QRegion& shape) override {
        if (m_firstShape < 0 && !isRingHidden())
            m_firstShape = m_timer.nsecsElapsed();
        RingWindow::ApplyShape(shape);
    }
    qint64 FirstShapeNs() const { return m_firstShape; }
    qint64 ElapsedNs() const { return m_timer.nsecsElapsed(); }
    int Paints() const { return m_paints; }
    // Time spent putting frames on the screen, waits for the server included.
    qint64 RefreshNs() const { return m_refreshNs; }
    void StartCounting() {
        m_firstShape = -1;
        m_paints = 0;
        m_refreshNs = 0;
        m_timer.start();
        m_firstFrame = 0; // no wait for the first frame
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        RingWindow::paintEvent(event);
        m_painted = true;
        ++m_paints;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_firstFrame = -1;
    qint64 m_firstShape = -1;
    int m_paints = 0;
    qint64 m_refreshNs = 0;
    bool m_painted = false;
};

void BM_SnapshotXcbGetImage(benchmark::State& state) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::X11WindowSystem::GrabScreenXcb(area));
    state.SetLabel(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
}
BENCHMARK(BM_SnapshotXcbGetImage)->Unit(benchmark::kMillisecond);

void BM_SnapshotQScreenGrab(benchmark::State& state) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::X11WindowSystem::GrabScreenQt(area));
}
BENCHMARK(BM_SnapshotQScreenGrab)->Unit(benchmark::kMillisecond);

void BM_SummonToFirstFrame(benchmark::State& state) {
    Setup setup;
    ProbedRing ring(setup.settings());
    ring.Load();
    for (auto _ : state) {
        ring.Start();
        ring.Summon(false);
        state.SetIterationTime(double(ring.FirstFrameNs()) / 1e9);
        ring.HideCommand();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SummonToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One show at the default pace (RoteTime 500, Smooth 35) from the hot key to the ring at rest:
// the program's CPU, the X server's CPU (the Xvfb of the session), the time from the first
// frame's shape to the end of the animation against frames x delay, and the paint events
// that reached the window.
void BM_PacedShow(benchmark::State& state) {
    const int items = int(state.range(0));
    Setup setup(items, 500.0f);
    ProbedRing ring(setup.settings());
    ring.Load();
    QCoreApplication::processEvents();
    const qint64 server = XServerPid();
    if (server <= 0) {
        state.SkipWithError("no KUROLO_XVFB_PID: run through tests/x11/xsession.sh");
        return;
    }
    double cpu = 0, serverCpu = 0, animation = 0, paints = 0, refresh = 0;
    int shows = 0;
    for (auto _ : state) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
        platform::X11WindowSystem::Sync();
        const qint64 cpu0 = OwnCpuNs(), server0 = ProcessCpuNs(server);
        ring.StartCounting();
        ring.Summon(false);
        platform::X11WindowSystem::Sync();
        const qint64 end = ring.ElapsedNs();
        // What the window manager does about the last frames reaches the server a little later.
        QThread::msleep(50);
        QCoreApplication::processEvents();
        platform::X11WindowSystem::Sync();
        cpu += double(OwnCpuNs() - cpu0) / 1e6;
        serverCpu += double(ProcessCpuNs(server) - server0) / 1e6;
        animation += double(end - ring.FirstShapeNs()) / 1e6;
        paints += ring.Paints();
        refresh += double(ring.RefreshNs()) / 1e6;
        ++shows;
        state.SetIterationTime(double(end) / 1e9);
        ring.HideCommand();
        QCoreApplication::processEvents();
    }
    const RingSettings& pace = setup.settings().ring;
    const int frames = RingFramePlan::ArrivingFrames(pace.Smooth, true);
    const int delay = RingFramePlan::FrameDelay(pace.RoteTime, pace.Smooth);
    state.counters["cpu_ms"] = cpu / shows;
    state.counters["xserver_cpu_ms"] = serverCpu / shows;
    state.counters["animation_ms"] = animation / shows;
    state.counters["planned_ms"] = double(frames * delay);
    state.counters["frames_planned"] = frames;
    state.counters["paints"] = paints / shows;
    state.counters["refresh_ms"] = refresh / shows;
}
BENCHMARK(BM_PacedShow)
    ->Arg(12)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The release of the file pages once the hidden program has gone idle, with the pages a show
// touches mapped again before each.
void BM_ReleaseFilePagesAfterShow(benchmark::State& state) {
    Setup setup;
    RingWindow ring(setup.settings(), ProgramServices());
    ring.Load();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        ring.Summon(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        platform::ReleaseFilePages();
        state.PauseTiming();
        ring.HideCommand();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReleaseFilePagesAfterShow)->Iterations(20)->Unit(benchmark::kMillisecond);

// The event loop for as long as the hidden program takes to go idle and release its pages.
void SettleIdle() {
    QEventLoop loop;
    QTimer::singleShot(platform::kFilePagesIdleMs + 500, &loop, &QEventLoop::quit);
    loop.exec();
}

// One run: the hidden ring after the load, then after 100 show/hide cycles, each time once
// it has gone idle.
void BM_HiddenResidentMemory(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        auto ring = std::make_unique<RingWindow>(setup.settings(), ProgramServices());
        ring->Load();
        SettleIdle();
        const ResidentMemory start = ResidentMemoryOf();
        ResidentMemory first;
        for (int i = 0; i < 100; ++i) {
            ring->Summon(false);
            ring->HideCommand();
            QCoreApplication::processEvents();
            if (i == 0) {
                SettleIdle();
                first = ResidentMemoryOf();
            }
        }
        SettleIdle();
        const ResidentMemory after = ResidentMemoryOf();
        // File pages are the libraries' code and fonts that the first show brings in; what the
        // cycles keep themselves shows as anonymous (heap) and shared-memory pages.
        state.counters["rss_start_MB"] = start.rss;
        state.counters["rss_after1_MB"] = first.rss;
        state.counters["rss_after100_MB"] = after.rss;
        state.counters["anon_start_MB"] = start.anon;
        state.counters["anon_after1_MB"] = first.anon;
        state.counters["anon_after100_MB"] = after.anon;
        state.counters["file_start_MB"] = start.file;
        state.counters["file_after100_MB"] = after.file;
        state.counters["shmem_after100_MB"] = after.shmem;
        const struct mallinfo2 mi = mallinfo2();
        state.counters["heap_in_use_MB"] = double(mi.uordblks) / 1048576.0;
        state.counters["heap_mapped_MB"] = double(mi.hblkhd) / 1048576.0;
    }
}
BENCHMARK(BM_HiddenResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
