#include "FramesOnScreen.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "model/RingGeometry.h"
#include "ring/MessageFrame.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingAnimations.h"
#include "ring/RingFramePlan.h"
#include "ring/RingPainter.h"
#include "ring/RingScene.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

// Every frame the animations put on the screen, painted where it changed, against the same
// frame painted in full by the test: snapshot, icons, and for the frames that show them the
// cursor and the message. Inside the frame's shape the two agree pixel for pixel. A translucent
// scene is seen as a compositing manager shows it: what the window shows of the buffer over
// the desktop; that agrees with the full repaint wherever the screen changed, within a
// rounding step where an icon's edge mixes with the desktop.
class FrameChecker : public RingAnimationHost {
public:
    FrameChecker(RingState& state, RingScene& scene) : m_state(state), m_scene(scene) {}

    void ShowFitted() override {}
    QSize ClientSize() const override { return m_scene.BackBuffer().size(); }
    void ApplyShape(const QRegion& shape) override { m_shape = shape; }
    void Refresh() override { Check(); }
    void PumpMessages() override {}
    qint64 ClockNs() const override { return now; }
    void SleepNs(qint64 ns) override { now += ns; }
    void PlaySound(const QString& file) override {
        sounds << QStringLiteral("%1 at %2").arg(file).arg(now);
    }

    int frames = 0;
    int pixels = 0;
    QString mismatch;
    qint64 now = 0;
    // Per frame put on the screen: when, and its shape.
    QList<qint64> times;
    QList<QRegion> shapes;
    QRegion paintedAll;
    QStringList sounds;
    // The desktop below the window.
    QImage desk;
    int worstDifference = 0;

private:
    void Check() {
        ++frames;
        times << now;
        shapes << m_shape;
        paintedAll += m_scene.Painted();
        // An icons-only shape is a frame of a group change; the group is the one it belongs to.
        GroupPtr group;
        for (const GroupPtr& g : m_state.Groups)
            if (m_shape == m_scene.GroupShape(*g))
                group = g;
        const bool full = !group;
        if (full)
            group = m_state.Groups.value(m_state.CurrentGroup);

        QImage expected = desk.copy();
        const QPoint centre = m_scene.Centre();
        RingPainter::DrawGroupIcon(expected, *group, centre, nullptr, 0);
        if (full) {
            RingPainter::DrawCursor(expected, m_scene.Pictures().PicCur(), centre,
                                    m_state.cursorRadius);
            if (m_scene.Message().showMessage()) {
                const QString text = m_scene.DecodeMsg(*group);
                RingPainter::DrawMessage(expected, m_scene.Pictures().PicMsg(),
                                         m_scene.FrameFor(*group, text), text,
                                         m_scene.Message().Font(), m_scene.Message().TextColor(),
                                         m_scene.Message().alignment());
            }
        }
        const QImage& back = m_scene.BackBuffer();
        if (m_scene.Translucent()) {
            CheckComposited(expected, full);
            return;
        }
        for (const QRect& r : m_shape& back.rect())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x, ++pixels)
                    if (back.pixel(x, y) != expected.pixel(x, y) && mismatch.isEmpty())
                        mismatch = QStringLiteral("frame %1 (%2) at (%3, %4): %5 instead of %6")
                                       .arg(frames)
                                       .arg(full ? "full" : "icons")
                                       .arg(x)
                                       .arg(y)
                                       .arg(back.pixel(x, y), 8, 16)
                                       .arg(expected.pixel(x, y), 8, 16);
    }

    void CheckComposited(const QImage& expected, bool full) {
        // The window keeps what it was given: each refresh puts the buffer as it is on the
        // region the scene gives, as the ring window's present does. The compositing manager
        // shows it over the desktop; everywhere a frame ever painted is compared.
        if (m_window.size() != desk.size()) {
            m_window = QImage(desk.size(), QImage::Format_ARGB32_Premultiplied);
            m_window.fill(Qt::transparent);
        }
        const QRegion refreshed = m_scene.TakeChanged();
        {
            QPainter p(&m_window);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& r : refreshed)
                p.drawImage(r.topLeft(), m_scene.BackBuffer(), r);
        }
        m_everPainted += m_scene.Painted();
        QImage screen = desk.copy();
        QPainter(&screen).drawImage(0, 0, m_window);
        for (const QRect& seen : m_everPainted& screen.rect())
            for (int y = seen.top(); y <= seen.bottom(); ++y)
                for (int x = seen.left(); x <= seen.right(); ++x, ++pixels) {
                    const QRgb a = screen.pixel(x, y), b = expected.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    worstDifference = std::max(worstDifference, d);
                    const bool inShape = m_shape.contains(QPoint(x, y));
                    if ((inShape ? d > 2 : d != 0) && mismatch.isEmpty())
                        mismatch = QStringLiteral("frame %1 (%2) at (%3, %4)%5: %6 instead of %7")
                                       .arg(frames)
                                       .arg(full ? "full" : "icons")
                                       .arg(x)
                                       .arg(y)
                                       .arg(inShape ? "" : " outside the shape")
                                       .arg(a, 8, 16)
                                       .arg(b, 8, 16);
                }
    }

    QImage m_window;
    QRegion m_everPainted;
    RingState& m_state;
    RingScene& m_scene;
    QRegion m_shape;
};

class TestRingFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesEqualFullRepaint_data();
    void framesEqualFullRepaint();
    void showStartsAtItsFirstFrameOnScreen_data();
    void showStartsAtItsFirstFrameOnScreen();
};

static GroupPtr MakeGroup(const QString& caption, int items, const RingSettings& ring) {
    auto group = std::make_shared<Group>();
    group->SetCaption(caption);
    for (int i = 0; i < items; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("%1 %2").arg(caption).arg(i));
        item->SetPath(QStringLiteral("/kurolo-test/missing-%1").arg(i)); // shows notfound.ico
        if (i == 0)
            group->SetItem(0, item);
        else
            group->Add(item);
    }
    LayOutGroup(*group, ring);
    return group;
}

// A group built as MakeGroup builds it, standing where g stands now.
static GroupPtr Twin(const Group& g, const RingSettings& ring) {
    const GroupPtr twin = MakeGroup(g.Caption(), g.ItemNum(), ring);
    for (int i = 0; i < g.ItemNum(); ++i)
        twin->Item(i)->SetLocation(g.Item(i)->R(), g.Item(i)->Angle());
    return twin;
}

struct ChangeFrames {
    int shown = 0;     // frames the window shows: with an icon on the screen, and the finish
    int offScreen = 0; // frames of the plan with nothing on the screen
};

// The frames of ChangeGroup (to, inward, clockwise, showNew) from the state as it is now.
static ChangeFrames FramesOfChange(const RingState& state, int to, bool inward, bool clockwise,
                                   bool showNew, const Settings& settings, QSize window,
                                   QPoint centre) {
    using namespace RingFramePlan;
    const int reach = Reach(window, centre);
    const qint16 smooth = settings.ring.Smooth;
    const float roteRad = settings.ring.RoteRad;
    ChangeFrames f;
    if (state.CurrentGroup != to) {
        const GroupPtr old = Twin(*state.Groups[state.CurrentGroup], settings.ring);
        const QList<bool> on = FramesOnScreen(
            *old, LeavingPlan(inward, clockwise, old->R(), reach, smooth, roteRad), false, window);
        f.shown += int(on.count(true));
        f.offScreen += int(on.count(false));
    }
    if (showNew) {
        const GroupPtr next =
            Twin(*state.Groups[WrapIndex(to, int(state.Groups.size()))], settings.ring);
        QList<bool> on = FramesOnScreen(
            *next, ArrivingPlan(inward, clockwise, next->R(), reach, smooth, roteRad), true,
            window);
        f.offScreen += int(on.count(false));
        on.removeLast(); // the last frame is the finish's
        f.shown += int(on.count(true)) + 1;
    }
    return f;
}

void TestRingFrames::framesEqualFullRepaint_data() {
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<bool>("readAsNeeded");
    QTest::addColumn<bool>("intoSnapshot"); // the frames paint into the snapshot itself
    QTest::addColumn<int>("items");         // of the second group
    QTest::newRow("shaped, over the snapshot") << false << false << false << 30;
    QTest::newRow("shaped, snapshot read as the frames need it") << false << true << false << 30;
    QTest::newRow("shaped, into the snapshot") << false << false << true << 30;
    QTest::newRow("shaped, into the snapshot read as the frames need it")
        << false << true << true << 30;
    QTest::newRow("translucent, over the live desktop") << true << false << false << 30;
    // So many icons that the frames go in the tiles that cover them.
    QTest::newRow("translucent, many icons") << true << false << false << 100;
}

void TestRingFrames::framesEqualFullRepaint() {
    QFETCH(bool, translucent);
    QFETCH(bool, readAsNeeded);
    QFETCH(bool, intoSnapshot);
    QFETCH(int, items);
    Settings settings = RingAt({420, 300});
    settings.ring.Smooth = 20;
    settings.ring.RoteTime = 100.0f;
    settings.ring.RoteRad = 2.1f;
    ScopedProgramFolder folder;

    RingScene scene;
    scene.SetCentre({420, 300});
    scene.SetTranslucent(translucent);
    // A message frame whose mask is grey, not white, in the centre tile: there the frame mixes
    // with what lies below it, so a message painted over the last frame's shows. Over the live
    // desktop a compositing manager cannot mix that way: the translucent scene is checked with
    // the default pictures, whose masks are black or white.
    if (!translucent) {
        QImage msg = RingPictures::DefaultMessagePicture();
        for (int y = 15; y < 30; ++y)
            for (int x = 60; x < 75; ++x)
                msg.setPixel(x, y, 0xFF808080);
        QVERIFY(msg.save(folder.file("msg.bmp")));
        QVERIFY(scene.Pictures().LoadMessagePicture(folder.file("msg.bmp")));
    }
    scene.Pictures().BuildMessageTiles();
    scene.Message().InitMsg(
        MessageOn("[%GROUP_CAPTION%]%RETURN%%ITEM_CAPTION%", 0, 1, 0xFFFFFF, "DejaVu Sans", 9));

    // A desktop of noise: a pixel restored from the wrong place shows.
    QImage desk(840, 600, QImage::Format_RGB32);
    QRandomGenerator random(14);
    for (int y = 0; y < desk.height(); ++y)
        for (int x = 0; x < desk.width(); ++x)
            desk.setPixel(x, y, 0xFF000000 | random.generate());
    // Read as needed: each pixel once, only where a frame paints.
    QRegion read;
    int readTwice = 0;
    if (readAsNeeded) {
        QImage black(desk.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        scene.SetPicDsk(black);
        scene.SetSnapshotSource([&](const std::vector<QRect>& rects, QImage& into) {
            for (const QRect& r : rects) {
                readTwice += read.intersects(r) ? 1 : 0;
                read += r;
                RingPainter::CopyRect(into, desk, r);
            }
        });
    } else if (!translucent) {
        scene.SetPicDsk(desk);
    }
    if (intoSnapshot)
        QVERIFY(scene.PaintOverSnapshot(desk.size()));
    else
        scene.ResizeBackBuffer(desk.size());

    RingState state;
    state.Groups = {MakeGroup("A", 12, settings.ring), MakeGroup("B", items, settings.ring),
                    MakeGroup("C", 1, settings.ring)};
    state.cursorRegion = scene.Pictures().CursorRegion(scene.Centre());
    state.ringHidden = false;
    FrameChecker checker(state, scene);
    checker.desk = desk;
    RingAnimations animations(state, scene, checker, settings);

    // Frames with an icon on the screen, worked out on twins of the groups as they stand before
    // each change; the others are never shown.
    int expected = 0, offScreen = 0;
    auto change = [&](int to, bool inward, bool clockwise, bool showNew) {
        const ChangeFrames f = FramesOfChange(state, to, inward, clockwise, showNew, settings,
                                              desk.size(), {420, 300});
        expected += f.shown;
        offScreen += f.offScreen;
        animations.ChangeGroup(qint16(to), inward, clockwise, showNew);
    };
    // Smooth 20: slides of 6 frames.
    const int slide = 6;
    auto slideBy = [&](int steps) {
        expected += slide;
        animations.SlideItems(qint16(steps));
    };
    change(0, true, true, true); // show
    slideBy(1);
    slideBy(-3);
    change(1, true, true, true); // roll down: the ring with more items
    slideBy(5);
    change(0, false, false, true); // roll up
    change(2, true, true, true);   // a jump to the one-item group
    slideBy(1);
    change(3, false, true, false); // hide

    QVERIFY2(checker.mismatch.isEmpty(), qPrintable(checker.mismatch));
    // Arriving halves of 15 and 5 frames show all but their last, which the finish shows with
    // the cursor and message; leaving halves of 5 and 15; the flights have frames off the
    // screen.
    QCOMPARE(checker.frames, expected);
    QVERIFY(offScreen > 10);
    QVERIFY(checker.pixels > 0);
    if (readAsNeeded) {
        QCOMPARE(readTwice, 0);
        QCOMPARE(read, scene.SnapshotRead());
        qint64 area = 0;
        for (const QRect& r : read)
            area += qint64(r.width()) * r.height();
        // The flights cross most of this small screen; whatever is read lies around where their
        // icons pass.
        // Whole tiles around what the frames painted.
        QRegion tiles;
        constexpr int t = RingScene::kSnapshotTile;
        for (const QRect& r : checker.paintedAll)
            tiles += QRect(QPoint(r.left() / t * t, r.top() / t * t),
                           QPoint(r.right() / t * t + t - 1, r.bottom() / t * t + t - 1));
        QVERIFY((read - tiles).isEmpty());
        QVERIFY(area <= qint64(desk.width()) * desk.height());
    }
    // Painted into, the snapshot comes back as it was taken.
    if (intoSnapshot)
        QVERIFY(scene.PicDsk() == desk);
}

void TestRingFrames::showStartsAtItsFirstFrameOnScreen_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<bool>("roll");
    QTest::newRow("show, centred") << QSize(840, 600) << QPoint(420, 300) << false;
    QTest::newRow("show, wide screen") << QSize(1920, 1080) << QPoint(960, 540) << false;
    QTest::newRow("show, near a corner") << QSize(840, 600) << QPoint(90, 70) << false;
    QTest::newRow("roll up") << QSize(840, 600) << QPoint(420, 300) << true;
}

// The first frame the window shows is the first of the plan with an icon on the screen, the
// very frame the plan gives for that index, shown at once; from there each frame keeps its
// delay, and a sound between the halves comes right after the last frame shown of the first.
void TestRingFrames::showStartsAtItsFirstFrameOnScreen() {
    QFETCH(QSize, window);
    QFETCH(QPoint, centre);
    QFETCH(bool, roll);
    using namespace RingFramePlan;
    Settings settings = RingAt(centre);
    settings.ring.Smooth = 20;
    settings.ring.RoteTime = 100.0f; // 5 ms a frame
    settings.ring.RoteRad = 2.1f;
    settings.sounds.playRollUpSound = true;
    settings.sounds.SEUp = QStringLiteral("up.wav");
    ScopedProgramFolder folder;
    RingScene scene;
    scene.SetCentre(centre);
    QImage desk(window, QImage::Format_RGB32);
    QRandomGenerator random(24);
    for (int y = 0; y < desk.height(); ++y)
        for (int x = 0; x < desk.width(); ++x)
            desk.setPixel(x, y, 0xFF000000 | random.generate());
    scene.SetPicDsk(desk);
    scene.ResizeBackBuffer(window);
    RingState state;
    state.Groups = {MakeGroup("A", 12, settings.ring), MakeGroup("B", 5, settings.ring)};
    state.cursorRegion = scene.Pictures().CursorRegion(centre);
    state.ringHidden = false;
    state.CurrentGroup = roll ? 1 : 0;
    FrameChecker checker(state, scene);
    checker.desk = desk;
    RingAnimations animations(state, scene, checker, settings);

    const int reach = Reach(window, centre);
    const GroupPtr a = state.Groups[0];
    // Roll up: B flies out, then A grows from a fifth of its radius; the show: A flies in.
    const HalfPlan plan = ArrivingPlan(!roll, !roll, a->R(), reach, 20, 2.1f);
    const GroupPtr twin = Twin(*a, settings.ring);
    const QList<bool> arriving = FramesOnScreen(*twin, plan, true, window);
    const int first = LeadingOffScreen(arriving); // frames before the first on the screen
    int leavingShown = 0;
    if (roll) {
        const GroupPtr b = Twin(*state.Groups[1], settings.ring);
        const QList<bool> leaving =
            FramesOnScreen(*b, LeavingPlan(false, false, b->R(), reach, 20, 2.1f), false, window);
        QVERIFY(TrailingOffScreen(leaving) > 0);
        QCOMPARE(LeadingOffScreen(leaving), 0);
        leavingShown = int(leaving.count(true));
        QCOMPARE(first, 0);
    } else {
        QVERIFY(first > 0);
    }
    // The plan's frame first + 1, on a twin of its own.
    const GroupPtr atFirst = Twin(*a, settings.ring);
    atFirst->MoveIcon(-plan.dR * float(plan.frames), -plan.dS * float(plan.frames));
    for (int f = 0; f <= first; ++f)
        atFirst->MoveIcon(plan.dR, plan.dS);

    animations.ChangeGroup(0, !roll, !roll, true);

    QVERIFY2(checker.mismatch.isEmpty(), qPrintable(checker.mismatch));
    const qsizetype arrivingAt = leavingShown;
    QVERIFY(checker.shapes.size() > arrivingAt);
    QCOMPARE(checker.shapes[arrivingAt], scene.GroupShape(*atFirst));
    QVERIFY(!(checker.shapes[arrivingAt] & QRect(QPoint(0, 0), window)).isEmpty());
    // Every frame shown 5 ms after the one before, the first at once.
    constexpr qint64 delay = 5 * 1000000LL;
    for (qsizetype i = 0; i < checker.times.size(); ++i)
        QCOMPARE(checker.times[i], qint64(i) * delay);
    QCOMPARE(checker.times.size(),
             leavingShown + (plan.frames - 1 - first - int(arriving.mid(first).count(false))) + 1);
    if (roll)
        QCOMPARE(checker.sounds,
                 QStringList{QStringLiteral("up.wav at %1").arg(qint64(leavingShown) * delay)});
}

QTEST_MAIN(TestRingFrames)
#include "tst_ringframes.moc"
