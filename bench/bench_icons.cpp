// Region building from icons, and icon look-ups answered by the cache (the ring's reload path).
#include "model/RegionConversion.h"
#include "platform/icons/IconSource.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Times two ways of building a QRegion from a drawn disc, for one icon and for a ring of twelve,
// then a file icon look-up with and without a filled cache. Apart from BM_IconToRegion, the region
// benchmarks cut the disc into horizontal runs before the loop, so they time only the joining.
// Both ring benchmarks take their runs from RingRuns, which keeps them comparable.
QImage RoundIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::red);
    p.drawEllipse(1, 1, 30, 30);
    return image;
}

void BM_IconToRegion(benchmark::State& state) {
    const QImage icon = RoundIcon();
    for (auto _ : state)
        benchmark::DoNotOptimize(IconToRegion(icon));
}
BENCHMARK(BM_IconToRegion);

// The same region joined one run at a time, for comparison.
void BM_IconToRegionByUnion(benchmark::State& state) {
    const QList<Run> runs = IconToRuns(RoundIcon());
    for (auto _ : state) {
        QRegion region;
        // A run excludes its right end, so left 3 and right 8 give a rectangle 5 pixels wide and
        // one high.
        for (const Run& r : runs)
            region += QRect(r.left, r.y, r.right - r.left, 1);
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(BM_IconToRegionByUnion);

void BM_RunsToRegion(benchmark::State& state) {
    const QList<Run> runs = IconToRuns(RoundIcon());
    for (auto _ : state)
        benchmark::DoNotOptimize(RunsToRegion(runs));
}
BENCHMARK(BM_RunsToRegion);

// Twelve icons on a ring of radius 150, as one region.
QList<Run> RingRuns() {
    const QList<Run> icon = IconToRuns(RoundIcon());
    QList<Run> runs;
    for (int i = 0; i < 12; ++i) {
        // The int cast drops the fraction towards zero, which keeps the ring symmetric: i = 1
        // gives 200 + 129 = 329 and i = 5 gives 200 - 129 = 71.
        const int dx = 200 + int(150 * std::cos(i * M_PI / 6)),
                  dy = 200 + int(150 * std::sin(i * M_PI / 6));
        for (const Run& r : icon)
            runs.append({r.left + dx, r.right + dx, r.y + dy});
    }
    return runs;
}

void BM_RingRunsToRegion(benchmark::State& state) {
    const QList<Run> runs = RingRuns();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunsToRegion(runs));
}
BENCHMARK(BM_RingRunsToRegion);

void BM_RingRunsByUnion(benchmark::State& state) {
    const QList<Run> runs = RingRuns();
    for (auto _ : state) {
        QRegion region;
        for (const Run& r : runs)
            region += QRect(r.left, r.y, r.right - r.left, 1);
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(BM_RingRunsByUnion);

void BM_CachedFileIcon(benchmark::State& state) {
    const QString path = QCoreApplication::applicationDirPath() + "/notfound.ico";
    // This untimed call fills the cache, so the first timed look-up is no dearer than the rest.
    platform::GetFileIcon(path, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GetFileIcon(path, 0));
}
BENCHMARK(BM_CachedFileIcon);

void BM_UncachedFileIcon(benchmark::State& state) {
    const QString path = QCoreApplication::applicationDirPath() + "/notfound.ico";
    for (auto _ : state) {
        // Clearing sits inside the timed loop, so its cost is part of the result.
        platform::ClearIconCache();
        benchmark::DoNotOptimize(platform::GetFileIcon(path, 0));
    }
}
BENCHMARK(BM_UncachedFileIcon);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
