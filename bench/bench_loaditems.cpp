// Loading a large items.xml: 100 groups x 50 items over a few hundred icon sources (files of a
// temporary folder, theme icons as icon files, some missing paths), with icons and regions;
// refusing a broken file near the size cap; the first frame of a ring whose item has a caption
// of megabytes.
#include "model/ItemFile.h"
#include "model/ItemIcons.h"
#include "model/RingGeometry.h"
#include "platform/icons/IconSource.h"
#include "ring/RingScene.h"
#include "settings/Settings.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The ring of a default start on a 1920 x 1080 screen.
RingSettings Ring() {
    RingSettings ring;
    ring.AutoR = true;
    ring.IconItv = 25;
    ring.MinR = 50;
    ring.MaxR = 200;
    ring.CenterX = 960;
    ring.CenterY = 540;
    return ring;
}

// Together 5000 items, far more than there are sources, so most items share their icon source with
// others.
constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 50;
constexpr int kTempFiles = 250;
constexpr int kThemeIcons = 100;

struct Fixture {
    QTemporaryDir dir;
    QString file;
    int sources = 0;

    Fixture() {
        QStringList paths;
        const QStringList suffixes{".txt", ".sh", ".png", ".pdf", ".desktop", ""};
        for (int i = 0; i < kTempFiles; ++i) {
            const QString p =
                dir.filePath(QString("f%1%2").arg(i).arg(suffixes[i % suffixes.size()]));
            QFile f(p);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
            paths << p;
        }
        QStringList themeIcons;
        QDirIterator it("/usr/share/icons", {"*.png", "*.svg"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && themeIcons.size() < kThemeIcons)
            themeIcons << it.next();
        sources = int(paths.size() + themeIcons.size());

        GroupList groups;
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_shared<Group>();
            group->SetCaption(QString("グループ%1").arg(g));
            for (int i = 0; i < kItemsPerGroup; ++i) {
                const int n = g * kItemsPerGroup + i;
                auto item = std::make_shared<ShortcutItem>();
                item->SetPath(n % 37 == 0 ? dir.filePath("missing") : paths[n % paths.size()]);
                if (item->Caption().isEmpty())
                    item->SetCaption("x");
                item->SetComment(QString("コメント %1").arg(n));
                if (!themeIcons.isEmpty() && n % 3 == 0)
                    item->SetIconPath(themeIcons[(n / 3) % themeIcons.size()]);
                if (i == 0)
                    group->SetItem(0, item);
                else
                    group->Add(item);
            }
            groups << group;
        }
        file = dir.filePath("items.xml");
        if (!SaveItems(groups, file).ok())
            qFatal("cannot write the item file");
    }
};

// Built on the first call, which the benchmarks make before their loops, so the set-up is not
// timed. Later benchmarks reuse the same file.
Fixture& Data() {
    static Fixture f;
    return f;
}

// Linux gives ru_maxrss in KiB. It is the high-water mark of the whole process and never falls, so
// a benchmark's figure includes peaks reached by those run before it.
double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The resident set now (the peak above only grows, so it cannot tell one benchmark's cost).
double RssMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0
                             : 0.0;
}

// Arg 1: every load starts with empty icon and region caches, as at start-up; arg 0: warm
// caches, as on the reload after an edit.
void BM_LoadItems(benchmark::State& state) {
    Fixture& f = Data();
    const bool cold = state.range(0) != 0;
    qsizetype items = 0;
    for (auto _ : state) {
        if (cold) {
            // Both caches are emptied with the clock stopped; only the load that has to refill
            // them is timed.
            state.PauseTiming();
            platform::ClearIconCache();
            ClearItemIconRegionCache();
            state.ResumeTiming();
        }
        GroupList groups;
        if (!LoadItems(f.file, groups, Ring()))
            state.SkipWithError("load failed");
        // Restarted for each load, so the counter shows the size of one load and not the sum over
        // iterations.
        items = 0;
        for (const auto& g : groups)
            items += g->ItemNum();
        benchmark::DoNotOptimize(groups);
        // Drops the groups while the clock is stopped; otherwise their destruction at the end of
        // the scope would count as load time.
        state.PauseTiming();
        groups.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = double(items);
    state.counters["sources"] = f.sources;
    state.counters["file_KiB"] = double(QFile(f.file).size()) / 1024.0;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_LoadItems)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_SaveItems(benchmark::State& state) {
    Fixture& f = Data();
    GroupList groups;
    if (!LoadItems(f.file, groups, Ring()))
        state.SkipWithError("load failed");
    const QString out = f.dir.filePath("saved.xml");
    for (auto _ : state)
        if (!SaveItems(groups, out).ok())
            state.SkipWithError("save failed");
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_SaveItems)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Worst shapes near the size cap: they must cost about as much as reading the text once.
void BM_LoadHostile(benchmark::State& state) {
    // The first three shapes never close what they open, so a parser that searched to the end of
    // the text for each missing end tag would take quadratic time. The last is well formed and
    // yields very many tiny groups. The benchmark's argument is the index here, so DenseRange must
    // match this list.
    const QStringList units{
        "<GroupItem><Caption>",
        "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>",
        "<GroupItem><Caption>T</Caption></GroupItem><ShortcutItem><Path>",
        "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>a</Caption><Path>p</Path>"
        "</ShortcutItem></GroupItem>",
    };
    const QString& unit = units[state.range(0)];
    // Whole copies only, less one, stay under the cap: with a cap of 1000, the 20 character first
    // unit would be repeated 49 times, giving 980 characters.
    const QString text = unit.repeated(kMaxItemFileBytes / unit.size() - 1);
    for (auto _ : state) {
        GroupList groups;
        benchmark::DoNotOptimize(LoadItemsFromText(text, groups, Ring()));
        state.PauseTiming();
        groups.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LoadHostile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A file just under the size cap that does not load. Arg 0: cut short inside its last group (the
// structure check refuses it before any group is made); arg 1: whole, with an empty path in its
// last item (every group before it is read first).
void BM_RefuseBrokenFile(benchmark::State& state) {
    static QTemporaryDir dir;
    const bool cut = state.range(0) == 0;
    const QString group = "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>a</Caption>"
                          "<Path>/bin/true</Path></ShortcutItem></GroupItem>\r\n";
    QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Kurolo>\r\n" +
                   group.repeated(qsizetype(kMaxItemFileBytes * 0.98) / group.size());
    if (cut)
        text.chop(40);
    else
        text += "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>a</Caption><Path />"
                "</ShortcutItem></GroupItem>\r\n</Kurolo>\r\n";
    const QString file = dir.filePath(cut ? "cut.xml" : "emptypath.xml");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) != text.toUtf8().size())
            state.SkipWithError("cannot write the file");
    }
    for (auto _ : state) {
        GroupList groups;
        LoadResult why;
        if (LoadItems(file, groups, Ring(), &why))
            state.SkipWithError("the broken file loaded");
        benchmark::DoNotOptimize(why);
        state.PauseTiming();
        groups.clear();
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = double(QFile(file).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_RefuseBrokenFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first frame of a show, as the animation draws it: message text, shape, icons, cursor and
// message painted into a fresh 1920 x 1080 back buffer. Arg 0: a plain ring of 12; arg 1 the
// same with a 10 MB caption on the selected item. rss_growth_MiB: what the frames take beyond
// the group, which holds the caption itself (20 MiB in UTF-16).
void BM_FirstFrameWithHugeCaption(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("Tools"));
    for (int i = 0; i < 12; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetPath(QStringLiteral("/kurolo-bench/missing-%1").arg(i));
        item->SetCaption(i == 0 && huge ? QString(10 * 1024 * 1024, u'a')
                                        : QStringLiteral("アイテム %1").arg(i));
        if (i == 0)
            group->SetItem(0, item);
        else
            group->Add(item);
    }
    LayOutGroup(*group, Ring());
    QImage desk(1920, 1080, QImage::Format_RGB32);
    desk.fill(0xFF336699);
    MessageSettings message;
    message.showMessage = true;
    message.MsgStyle = QStringLiteral("[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%");
    message.MsgColor = 0xFFFFFF;
    message.MsgFont = QStringLiteral("DejaVu Sans");
    message.MsgFontSize = 9;
    const double rssBefore = RssMiB();
    for (auto _ : state) {
        state.PauseTiming();
        RingScene scene;
        scene.SetCentre({960, 540});
        scene.ResizeBackBuffer(desk.size());
        scene.SetPicDsk(desk);
        scene.Message().InitMsg(message);
        const QRegion cursor = scene.Pictures().CursorRegion(scene.Centre());
        state.ResumeTiming();
        const QString text = scene.DecodeMsg(*group);
        QRegion shape = scene.FullShape(*group, cursor, &text);
        scene.PaintIcons(*group, true);
        scene.PaintCursor(RoundOffset(group->R()));
        scene.PaintMessage(*group, text);
        benchmark::DoNotOptimize(shape);
    }
    state.counters["rss_growth_MiB"] = RssMiB() - rssBefore;
}
BENCHMARK(BM_FirstFrameWithHugeCaption)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own count of 1, so it sees only the program name and leaves the benchmark flags
    // in argc for Initialize. The variable must outlive app, which keeps a reference to it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv); // the icon theme wants a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
