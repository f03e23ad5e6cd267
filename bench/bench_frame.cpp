// One animation frame of the ring without the X server: move the ring by a slide step,
// compose the window shape (icons, cursor, message), restore the erase square from the
// snapshot, draw the icons, the cursor and the message. Run with the offscreen platform:
//   QT_QPA_PLATFORM=offscreen bench_frame --benchmark_repetitions=20
#include "model/RingGeometry.h"
#include "ring/RingFramePlan.h"
#include "ring/RingScene.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// What one benchmark run works on: the laid-out group, the scene that composes and paints it, and
// two values worked out once in MakeRing so that the timed loops don't pay for them, the cursor's
// region and the slide step.
struct Ring {
    GroupPtr group;
    RingScene scene;
    QRegion cursor;
    float dS = 0.0f;
};

// Builds a ring of the given number of items. The benchmarks call it before their loop, so its
// cost stays out of the figures.
std::unique_ptr<Ring> MakeRing(int items) {
    RingSettings settings;
    settings.CenterX = 960;
    settings.CenterY = 540;
    settings.AutoR = true;
    settings.MinR = 50;
    settings.MaxR = 300;
    settings.IconItv = 25;
    auto ring = std::make_unique<Ring>();
    ring->group = std::make_shared<Group>();
    for (int i = 0; i < items; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("アイテム %1").arg(i));
        item->SetPath(QStringLiteral("/kurolo-bench/missing-%1").arg(i)); // notfound.ico
        if (i == 0)
            ring->group->SetItem(0, item);
        else
            ring->group->Add(item);
    }
    ring->group->SetCaption(QStringLiteral("Tools"));
    // The settings reach the group only here, so this comes after the items are added and before
    // R() is read for the cursor.
    LayOutGroup(*ring->group, settings);
    ring->scene.SetCentre({960, 540});
    QImage desk(1920, 1080, QImage::Format_RGB32);
    desk.fill(0xFF336699);
    // The back buffer takes the snapshot's size, 1920 x 1080, with the ring's centre in the
    // middle.
    ring->scene.ResizeBackBuffer(desk.size());
    ring->scene.SetPicDsk(desk);
    MessageSettings message;
    message.showMessage = true;
    message.MsgStyle = QStringLiteral("[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%");
    message.alignment = MessageAlignment::Centre;
    message.MsgColor = 0xFFFFFF;
    message.MsgFont = QStringLiteral("DejaVu Sans");
    message.MsgFontSize = 9;
    ring->scene.Message().InitMsg(message);
    const int r = RoundOffset(ring->group->R());
    // The cursor's region is taken at the centre and moved up by the rounded radius: with r = 200
    // it would lie around (960, 340). It is not worked out again when the group moves.
    ring->cursor = ring->scene.Pictures().CursorRegion(ring->scene.Centre()).translated(0, -r);
    ring->dS = RingFramePlan::SlideStep(items, 1, RingFramePlan::SlideFrames(25));
    return ring;
}

void BM_Frame(benchmark::State& state) {
    auto ring = MakeRing(int(state.range(0)));
    Group& g = *ring->group;
    for (auto _ : state) {
        // Moves add up over the iterations, as the group is never reset, so the text is decoded
        // again after each one.
        g.MoveIcon(Unchanged, ring->dS);
        const QString text = ring->scene.DecodeMsg(g);
        QRegion shape = ring->scene.FullShape(g, ring->cursor, &text);
        ring->scene.PaintIcons(g, true);
        ring->scene.PaintCursor(RoundOffset(g.R()));
        ring->scene.PaintMessage(g, text);
        benchmark::DoNotOptimize(shape);
    }
}

// The group stands still here, so the text is decoded once and every pass composes the same shape.
void BM_ComposeOnly(benchmark::State& state) {
    auto ring = MakeRing(int(state.range(0)));
    Group& g = *ring->group;
    const QString text = ring->scene.DecodeMsg(g);
    for (auto _ : state) {
        QRegion shape = ring->scene.FullShape(g, ring->cursor, &text);
        benchmark::DoNotOptimize(shape);
    }
}

// The same union built region by region, for comparison.
void BM_ComposeByUnion(benchmark::State& state) {
    auto ring = MakeRing(int(state.range(0)));
    Group& g = *ring->group;
    const QString text = ring->scene.DecodeMsg(g);
    // Made before the loop, so the time covers the group's region and the two unions but not the
    // message's region.
    const QRegion message =
        MessageRegion(ring->scene.FrameFor(g, text), ring->scene.Pictures().tileRegions());
    for (auto _ : state) {
        QRegion shape = g.Region();
        shape += ring->cursor;
        shape += message;
        benchmark::DoNotOptimize(shape);
    }
}

void BM_PaintOnly(benchmark::State& state) {
    auto ring = MakeRing(int(state.range(0)));
    Group& g = *ring->group;
    const QString text = ring->scene.DecodeMsg(g);
    for (auto _ : state) {
        ring->scene.PaintIcons(g, true);
        ring->scene.PaintCursor(RoundOffset(g.R()));
        ring->scene.PaintMessage(g, text);
        // The paint calls give back no value to hold on to; this makes the compiler treat their
        // writes to memory as seen.
        benchmark::ClobberMemory();
    }
}

} // namespace

// Each Arg is the item count that the function reads as state.range(0).
BENCHMARK(BM_Frame)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeOnly)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeByUnion)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOnly)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed. A
    // non-empty value from the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Qt takes its own options out of argv first, then the benchmark library; anything left over
    // ends the run with 1.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
