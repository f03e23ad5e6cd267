// Loading a large items.xml: 100 groups x 50 items over a few hundred icon sources (files of a
// temporary folder, theme icons as icon files, some missing paths), with icons and regions.
#include "model/ItemFile.h"
#include "model/ItemIcons.h"
#include "platform/icons/IconSource.h"
#include "settings/Settings.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

Fixture& Data() {
    static Fixture f;
    return f;
}

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Arg 1: every load starts with empty icon and region caches, as at start-up; arg 0: warm
// caches, as on the reload after an edit.
void BM_LoadItems(benchmark::State& state) {
    Fixture& f = Data();
    const bool cold = state.range(0) != 0;
    qsizetype items = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            platform::ClearIconCache();
            ClearItemIconRegionCache();
            state.ResumeTiming();
        }
        GroupList groups;
        if (!LoadItems(f.file, groups, Ring()))
            state.SkipWithError("load failed");
        items = 0;
        for (const auto& g : groups)
            items += g->ItemNum();
        benchmark::DoNotOptimize(groups);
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
    const QStringList units{
        "<GroupItem><Caption>",
        "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>",
        "<GroupItem><Caption>T</Caption></GroupItem><ShortcutItem><Path>",
        "<GroupItem><Caption>T</Caption><ShortcutItem><Caption>a</Caption><Path>p</Path>"
        "</ShortcutItem></GroupItem>",
    };
    const QString& unit = units[state.range(0)];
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv); // the icon theme wants a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
