#include "FramesOnScreen.h"
#include "TestItems.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "model/RingGeometry.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingAnimations.h"
#include "ring/RingFramePlan.h"
#include "ring/RingScene.h"

#include <QtTest>
#include <functional>

// Stands in for the ring window: records what the animations ask of it, in order. Its clock
// moves only by the waits and by what a test lets a step cost.
class FakeHost : public RingAnimationHost {
public:
    QStringList log;
    qint64 now = 0;
    QList<QRegion> shapes;
    std::function<void()> onShape;
    std::function<void(int)> onPump; // called with the pump's ordinal, 1 first
    int pumps = 0;
    bool busyAtEveryPump = true;
    const RingState* state = nullptr;

    void ShowFitted() override { log << "show"; }
    QSize ClientSize() const override { return {1920, 1080}; }
    void ApplyShape(const QRegion& shape) override {
        log << "shape";
        shapes << shape;
        if (onShape)
            onShape();
    }
    void Refresh() override { log << "refresh"; }
    void PumpMessages() override {
        log << "pump";
        busyAtEveryPump = busyAtEveryPump && state->busy;
        if (onPump)
            onPump(++pumps);
    }
    qint64 ClockNs() const override { return now; }
    void SleepNs(qint64 ns) override {
        log << QStringLiteral("sleep %1").arg(double(ns) / 1e6);
        now += ns;
    }
    void PlaySound(const QString& file) override { log << "sound " + file; }
    int Count(const QString& entry) const { return int(log.count(entry)); }
};

struct Pose {
    QList<float> r, angle;
};

class TestRingAnimations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showArrivesFromOutside();
    void rollDownAndUp_data();
    void rollDownAndUp();
    void hidePlaysOnlyTheLeavingHalf();
    void hideServedInsideAShow();
    void inwardLeavingShrinksByTenPixels();
    void slide_data();
    void slide();
    void hideServedInsideASlide();
    void slideHiddenAndReturnToFirst();
    void showAfterGroupsWereRemoved();
    void lateFramesAreMadeUp_data();
    void lateFramesAreMadeUp();
    void skippedFramesTakeTimeOnlyBetweenDrawnOnes();

private:
    GroupPtr MakeGroup(const QString& caption, int items);
    // The frames of a half of group index's change that are on the screen (FramesOnScreen).
    QList<bool> OnScreen(int index, bool arriving, bool inward, bool clockwise);
    static Pose PoseOf(const Group& g);
    static bool SamePose(const Pose& a, const Pose& b);
    QRegion ExpectedRestShape(const Group& g, bool withMessage);

    std::unique_ptr<ScopedProgramFolder> m_folder;
    Settings m_settings;
    RingState m_state;
    std::unique_ptr<RingScene> m_scenePtr;
    RingScene& Scene() { return *m_scenePtr; }
    FakeHost m_host;
    std::unique_ptr<RingAnimations> m_anim;
};

void TestRingAnimations::init() {
    m_settings = RingAt({600, 400});
    m_settings.ring.Smooth = 10;
    m_settings.ring.RoteTime = 500.0f;
    m_settings.ring.RoteRad = 1.0f;
    m_settings.sounds.playSlideSound = true;
    m_settings.sounds.SEHor = "hor.wav";
    m_settings.sounds.playRollUpSound = true;
    m_settings.sounds.SEUp = "up.wav";
    m_settings.sounds.playRollDownSound = true;
    m_settings.sounds.SEDown = "down.wav";
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_scenePtr = std::make_unique<RingScene>();
    Scene().SetCentre({600, 400});
    m_state = RingState();
    m_state.Groups = {MakeGroup("A", 8), MakeGroup("B", 3), MakeGroup("C", 1)};
    m_state.cursorRegion = Scene().Pictures().CursorRegion(Scene().Centre());
    m_state.ringHidden = false;
    Scene().ResizeBackBuffer(QSize(1920, 1080));
    m_host = FakeHost();
    m_host.state = &m_state;
    m_anim = std::make_unique<RingAnimations>(m_state, Scene(), m_host, m_settings);
}

void TestRingAnimations::cleanup() {
    m_folder.reset();
}

GroupPtr TestRingAnimations::MakeGroup(const QString& caption, int items) {
    QList<ShortcutItemPtr> list;
    for (int i = 0; i < items; ++i)
        list << ItemOf(QStringLiteral("%1%2").arg(caption).arg(i),
                       QStringLiteral("/kurolo-test/missing-%1").arg(i));
    const GroupPtr group = GroupOf(caption, list);
    LayOutGroup(*group, m_settings.ring);
    return group;
}

QList<bool> TestRingAnimations::OnScreen(int index, bool arriving, bool inward, bool clockwise) {
    using namespace RingFramePlan;
    const GroupPtr twin =
        MakeGroup(m_state.Groups[index]->Caption(), m_state.Groups[index]->ItemNum());
    const int reach = Reach(m_host.ClientSize(), Scene().Centre());
    const HalfPlan plan = arriving ? ArrivingPlan(inward, clockwise, twin->R(), reach,
                                                  m_settings.ring.Smooth, m_settings.ring.RoteRad)
                                   : LeavingPlan(inward, clockwise, twin->R(), reach,
                                                 m_settings.ring.Smooth, m_settings.ring.RoteRad);
    return FramesOnScreen(*twin, plan, arriving, m_host.ClientSize());
}

Pose TestRingAnimations::PoseOf(const Group& g) {
    Pose p;
    for (int i = 0; i < g.ItemNum(); ++i) {
        p.r << g.Item(i)->R();
        p.angle << g.Item(i)->Angle();
    }
    return p;
}

bool TestRingAnimations::SamePose(const Pose& a, const Pose& b) {
    for (qsizetype i = 0; i < a.r.size(); ++i) {
        const float ds = std::fabs(a.angle[i] - b.angle[i]);
        if (std::fabs(a.r[i] - b.r[i]) > 1e-3f || (ds > 1e-4f && std::fabs(ds - 6.283184f) > 1e-4f))
            return false;
    }
    return a.r.size() == b.r.size();
}

// Icons, cursor at the ring's radius and, when on, the message: the union the slow way.
QRegion TestRingAnimations::ExpectedRestShape(const Group& g, bool withMessage) {
    QRegion all;
    for (int i = 0; i < g.ItemNum(); ++i)
        if (g.Item(i)->Region())
            all += *g.Item(i)->Region();
    all += Scene().Pictures().CursorRegion(Scene().Centre()).translated(0, -RoundOffset(g.R()));
    if (withMessage)
        all += MessageRegion(Scene().FrameFor(g, Scene().DecodeMsg(g)),
                             Scene().Pictures().tileRegions());
    return all;
}

void TestRingAnimations::showArrivesFromOutside() {
    Scene().Message().InitMsg(
        MessageOn("[%GROUP_CAPTION%]%RETURN%%ITEM_CAPTION%", 0, 1, 0xFFFFFF, "DejaVu Sans", 9));
    const GroupPtr g = m_state.Groups[0];
    const Pose rest = PoseOf(*g);
    QList<float> radii;
    m_host.onShape = [&] { radii << g->R(); };
    m_anim->ChangeGroup(0, true, true, true);

    // Smooth 10: 8 arriving frames, 50 ms apart; no leaving half, no sound. The first frames
    // have every icon off the screen: they take no time, the show starts with the first that
    // has one on it.
    const QList<bool> on = OnScreen(0, true, true, true);
    const int skipped = LeadingOffScreen(on);
    QCOMPARE(skipped, 2);
    QCOMPARE(on.count(false), skipped);
    QStringList expected{"show"};
    for (int f = skipped + 1; f <= 8; ++f) {
        expected << "shape";
        if (f < 8)
            expected << "refresh"
                     << "pump"
                     << "sleep 50";
    }
    expected << "shape"
             << "refresh"
             << "pump";
    QCOMPARE(m_host.log, expected);
    // In from 1.5 reaches (reach 1320 at x 600 of 1920): 1980 / 8 per frame, from frame 3 on.
    QCOMPARE(radii.size(), 9 - skipped);
    QVERIFY(qAbs(radii[0] - (g->R() + 1980.0f * (7 - skipped) / 8)) < 0.01f);
    QVERIFY(qAbs(radii[7 - skipped] - g->R()) < 0.01f);
    QVERIFY(SamePose(PoseOf(*g), rest));
    QCOMPARE(m_state.cursorRadius, qint16(RoundOffset(g->R())));
    QVERIFY(!m_state.busy);
    QVERIFY(m_host.busyAtEveryPump);
    // Frame shapes are the icons alone; the last one adds cursor and message.
    QVERIFY((m_host.shapes[7 - skipped] ^ g->Region()).isEmpty());
    QVERIFY((m_host.shapes.last() ^ ExpectedRestShape(*g, true)).isEmpty());
    QVERIFY((m_state.windowRegion ^ m_host.shapes.last()).isEmpty());
    // The selected item is at the top.
    QCOMPARE(g->SelectedItem()->X(), 0);
    QCOMPARE(g->SelectedItem()->Y(), -RoundOffset(g->R()));
}

void TestRingAnimations::rollDownAndUp_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << 0 << true << 1;
    QTest::newRow("down from the last") << 2 << true << 0;
    QTest::newRow("up") << 1 << false << 0;
    QTest::newRow("up from the first") << 0 << false << 2;
}

void TestRingAnimations::rollDownAndUp() {
    QFETCH(int, from);
    QFETCH(bool, down);
    QFETCH(int, to);
    m_state.CurrentGroup = qint16(from);
    const GroupPtr old = m_state.Groups[from];
    const GroupPtr next = m_state.Groups[to];
    const Pose oldRest = PoseOf(*old), nextRest = PoseOf(*next);
    const qint16 target = qint16(down ? from + 1 : from - 1);
    m_anim->ChangeGroup(target, down, down, true);

    QCOMPARE(m_state.CurrentGroup, qint16(to));
    QVERIFY(SamePose(PoseOf(*old), oldRest));
    QVERIFY(SamePose(PoseOf(*next), nextRest));
    QVERIFY(!m_state.busy);
    // Down: shrink 2 frames with the down sound first, arrive 8. Up: fly out 8, grow 2 with
    // the up sound between the halves. Frames with nothing on the screen take no time: the
    // arrival from outside starts at its first frame on the screen, the flight out ends after
    // its last.
    const QList<bool> leavingOn = OnScreen(from, false, down, down);
    const QList<bool> arrivingOn = OnScreen(to, true, down, down);
    QCOMPARE(leavingOn.size(), down ? 2 : 8);
    QCOMPARE(arrivingOn.size(), down ? 8 : 2);
    QVERIFY(LeadingOffScreen(leavingOn) == 0 && TrailingOffScreen(arrivingOn) == 0);
    QVERIFY((down ? LeadingOffScreen(arrivingOn) : TrailingOffScreen(leavingOn)) > 0);
    const int leaving = int(leavingOn.count(true)), arriving = int(arrivingOn.count(true));
    QCOMPARE(leaving + arriving, int(leavingOn.size() + arrivingOn.size()) -
                                     TrailingOffScreen(leavingOn) - LeadingOffScreen(arrivingOn));
    QCOMPARE(m_host.Count("sound down.wav"), down ? 1 : 0);
    QCOMPARE(m_host.Count("sound up.wav"), down ? 0 : 1);
    const qsizetype soundAt = m_host.log.indexOf(down ? "sound down.wav" : "sound up.wav");
    QCOMPARE(m_host.log.mid(0, soundAt).count("shape"), down ? 0 : leaving);
    QCOMPARE(m_host.Count("shape"), leaving + arriving + 1);
    QCOMPARE(m_host.Count("sleep 50"), leaving + arriving - 1);
    QCOMPARE(m_host.Count("pump"), leaving + arriving);
    QVERIFY((m_host.shapes.last() ^ ExpectedRestShape(*next, false)).isEmpty());
}

void TestRingAnimations::hidePlaysOnlyTheLeavingHalf() {
    m_state.CurrentGroup = 1;
    const Pose rest = PoseOf(*m_state.Groups[1]);
    QList<float> radii;
    m_host.onShape = [&] { radii << m_state.Groups[1]->R(); };
    m_anim->ChangeGroup(2, false, true, false);
    QCOMPARE(m_state.CurrentGroup, qint16(1));
    QVERIFY(m_state.busy); // stays raised until the next complete show
    // Out by one and a half reaches over 8 frames; those after the last with an icon on the
    // screen take no time.
    const QList<bool> on = OnScreen(1, false, false, true);
    QCOMPARE(TrailingOffScreen(on), 5);
    QCOMPARE(on.count(true), 8 - 5);
    QCOMPARE(m_host.Count("shape"), 8 - 5);
    QCOMPARE(m_host.Count("sleep 50"), 8 - 5);
    QCOMPARE(m_host.log.filter("sound").size(), 0);
    QVERIFY(qAbs(radii.last() - (m_state.Groups[1]->R() + 1980.0f * 3 / 8)) < 0.01f);
    QVERIFY(SamePose(PoseOf(*m_state.Groups[1]), rest));
}

// A hide served by the message loop of the third frame: the show goes on without painting,
// keeps its pace, and ends early with the geometry at rest.
void TestRingAnimations::hideServedInsideAShow() {
    const GroupPtr g = m_state.Groups[0];
    const Pose rest = PoseOf(*g);
    m_host.onPump = [&](int n) {
        if (n != 3)
            return;
        m_state.ringHidden = true; // what WindowHide leaves behind, after its own animation
        m_host.log << "hidden";
    };
    m_anim->ChangeGroup(0, true, true, true);
    const qsizetype hiddenAt = m_host.log.indexOf("hidden");
    const QStringList after = m_host.log.mid(hiddenAt + 1);
    QCOMPARE(after.count("shape"), 0);
    QCOMPARE(after.count("refresh"), 0);
    QCOMPARE(after.count("pump"), 0);
    // Frames 1 and 2 are off the screen; pump 3 is frame 5's: frames 5 to 7 still wait.
    QCOMPARE(LeadingOffScreen(OnScreen(0, true, true, true)), 2);
    QCOMPARE(after.count("sleep 50"), 3);
    QVERIFY(m_state.busy);
    QVERIFY(SamePose(PoseOf(*g), rest));
    QCOMPARE(m_state.cursorRadius, qint16(RoundOffset(g->R())));
}

void TestRingAnimations::inwardLeavingShrinksByTenPixels() {
    // Three items under the automatic rule come out below MinR: radius 50.
    QCOMPARE(m_state.Groups[1]->R(), 50.0f);
    for (qint16 smooth = 16; smooth <= 19; ++smooth) {
        init();
        m_settings.ring.Smooth = smooth;
        m_state.CurrentGroup = 1;
        QList<float> radii;
        m_host.onShape = [&] {
            if (m_state.CurrentGroup == 1)
                radii << m_state.Groups[1]->R();
        };
        m_anim->ChangeGroup(2, true, true, true);
        QCOMPARE(radii, QList<float>({40.0f, 30.0f, 20.0f, 10.0f}));
        QCOMPARE(m_state.Groups[1]->R(), 50.0f);
    }
}

void TestRingAnimations::slide_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("index");
    QTest::newRow("right") << 0 << 1 << 1;
    QTest::newRow("left wraps") << 0 << -1 << 7;
    QTest::newRow("three at once") << 0 << 3 << 3;
    QTest::newRow("past the end") << 1 << 4 << 1;
    QTest::newRow("single item turns once round") << 2 << 1 << 0;
}

void TestRingAnimations::slide() {
    QFETCH(int, group);
    QFETCH(int, steps);
    QFETCH(int, index);
    Scene().Message().InitMsg(MessageOn("%ITEM_CAPTION%", 2, 1, 0xFFFFFF, "DejaVu Sans", 9));
    m_state.CurrentGroup = qint16(group);
    const GroupPtr g = m_state.Groups[group];
    m_state.cursorRegion.translate(0, -RoundOffset(g->R()));
    m_state.cursorRadius = qint16(RoundOffset(g->R()));
    const Pose before = PoseOf(*g);
    m_anim->SlideItems(qint16(steps));

    QCOMPARE(int(g->ItemIndex()), index);
    QStringList expected;
    for (int f = 0; f < 3; ++f)
        expected << "shape"
                 << "refresh"
                 << "pump"
                 << "sleep 50";
    expected << "sound hor.wav";
    QCOMPARE(m_host.log, expected);
    QVERIFY(!m_state.busy);
    QVERIFY(m_host.busyAtEveryPump);
    // At rest the selected item stands at the top; the radius never changes.
    const ShortcutItemPtr top = g->SelectedItem();
    QVERIFY(qAbs(top->X()) <= 1);
    QCOMPARE(top->Y(), -RoundOffset(g->R()));
    QCOMPARE(PoseOf(*g).r, before.r);
    if (g->ItemNum() == 1)
        QVERIFY(SamePose(PoseOf(*g), before));
    // Every frame shows the message of the item now selected.
    QVERIFY((m_host.shapes.last() ^ ExpectedRestShape(*g, true)).isEmpty());
}

// A launch served by the first frame's message loop hides the ring: the rest of the slide
// turns the ring on without touching the hidden window's shape or buffer.
void TestRingAnimations::hideServedInsideASlide() {
    const GroupPtr g = m_state.Groups[0];
    m_host.onPump = [&](int n) {
        if (n == 1)
            m_state.ringHidden = true;
    };
    m_anim->SlideItems(2);
    QCOMPARE(m_host.Count("shape"), 1);
    QCOMPARE(m_host.Count("refresh"), 1);
    QCOMPARE(m_host.Count("pump"), 3);
    QCOMPARE(g->ItemIndex(), qint16(2));
    QVERIFY(qAbs(g->SelectedItem()->X()) <= 1);
    QVERIFY(!m_state.busy);
}

void TestRingAnimations::slideHiddenAndReturnToFirst() {
    m_state.CurrentGroup = 0;
    // Shown, or no steps: nothing at all.
    m_anim->SlideItemsHidden(2);
    m_state.ringHidden = true;
    m_anim->SlideItemsHidden(0);
    QVERIFY(m_host.log.isEmpty());

    Scene().Message().InitMsg(MessageOn("%ITEM_CAPTION%", 0, 1, 0xFFFFFF, "DejaVu Sans", 9));
    m_state.cursorRadius = qint16(RoundOffset(m_state.Groups[0]->R()));
    m_state.cursorRegion.translate(0, -m_state.cursorRadius);
    m_anim->SlideItemsHidden(3);
    QCOMPARE(m_state.Groups[0]->ItemIndex(), qint16(3));
    QCOMPARE(m_host.log,
             QStringList({"shape", "pump", "shape", "pump", "shape", "pump", "refresh"}));
    QVERIFY(!m_state.busy);
    // Only the last frame carries the message.
    QVERIFY((m_host.shapes[0] & MessageRegion(Scene().FrameFor(*m_state.Groups[0], "A3"),
                                              Scene().Pictures().tileRegions()))
                .isEmpty());
    QVERIFY((m_host.shapes[2] ^ ExpectedRestShape(*m_state.Groups[0], true)).isEmpty());

    // Return to the first: only with DefaultPos 1; back to group 0 and its item 0.
    m_state.CurrentGroup = 1;
    m_state.ringHidden = true;
    m_anim->ReturnToFirst();
    QCOMPARE(m_state.CurrentGroup, qint16(1));
    m_settings.behaviour.cursorStart = CursorStart::FirstItem;
    const Pose other = PoseOf(*m_state.Groups[1]);
    m_anim->ReturnToFirst();
    QCOMPARE(m_state.CurrentGroup, qint16(0));
    QCOMPARE(m_state.Groups[0]->ItemIndex(), qint16(0));
    QVERIFY(qAbs(m_state.Groups[0]->Item(0)->X()) <= 1);
    QVERIFY(m_state.Groups[0]->Item(0)->Y() < 0);
    QVERIFY(SamePose(PoseOf(*m_state.Groups[1]), other));
}

// An edit left CurrentGroup naming no group: the show starts at group 0 without a leaving half.
void TestRingAnimations::showAfterGroupsWereRemoved() {
    m_state.CurrentGroup = 5;
    m_anim->ChangeGroup(5, true, true, true);
    QCOMPARE(m_state.CurrentGroup, qint16(0));
    // 8 frames, the first 2 off the screen, and the finish.
    QCOMPARE(LeadingOffScreen(OnScreen(0, true, true, true)), 2);
    QCOMPARE(m_host.Count("shape"), 9 - 2);
    QVERIFY(!m_state.busy);
}

void TestRingAnimations::lateFramesAreMadeUp_data() {
    QTest::addColumn<bool>("roll");
    QTest::addColumn<int>("secondFrameMs");
    QTest::addColumn<QList<int>>("beginsMs");
    // The frames counted are those on the screen (the show's first two are not). Frame 2
    // costs 80 ms, more than its delay of 50, frame 5 costs 30: the frames after them begin on
    // the plan again, and the last one as planned (5 or 7 delays after the first).
    QTest::newRow("show") << false << 80 << QList<int>{0, 50, 130, 150, 200, 250, 250};
    // Two leaving frames and eight arriving ones, the first two of those off the screen, keep
    // one pace.
    QTest::newRow("roll down") << true << 80
                               << QList<int>{0, 50, 130, 150, 200, 250, 300, 350, 350};
    // A second in the message loop is a pause, not work: the rest keeps its pace after it.
    QTest::newRow("pause") << false << 1000 << QList<int>{0, 50, 1050, 1100, 1150, 1200, 1200};
}

void TestRingAnimations::lateFramesAreMadeUp() {
    QFETCH(bool, roll);
    QFETCH(int, secondFrameMs);
    QFETCH(QList<int>, beginsMs);
    QList<int> begins;
    m_host.onShape = [&] {
        begins << int(m_host.now / 1000000);
        const int frame = int(begins.size());
        m_host.now += qint64(frame == 2 ? secondFrameMs : frame == 5 ? 30 : 0) * 1000000;
    };
    m_anim->ChangeGroup(roll ? 1 : 0, true, true, true);
    QCOMPARE(begins, beginsMs);
    QCOMPARE(m_host.Count("pump"), int(beginsMs.size()) - 1);
    QVERIFY(!m_state.busy);
}

// The pace alone: frames that draw nothing cost nothing before the first that draws and after
// the last of a half; between two that draw they keep their delay.
void TestRingAnimations::skippedFramesTakeTimeOnlyBetweenDrawnOnes() {
    RingFramePace pace(m_host, 50);
    pace.SkipFrame(); // before any frame: nothing owed
    pace.SkipFrame();
    QCOMPARE(m_host.now, 0);
    pace.BeginFrame();
    pace.Wait();
    QCOMPARE(m_host.now, 50 * 1000000LL);
    pace.SkipFrame(); // two off the screen, then one on it: it begins when they are due to end
    pace.SkipFrame();
    pace.BeginFrame();
    QCOMPARE(m_host.now, 150 * 1000000LL);
    pace.Wait();
    QCOMPARE(m_host.now, 200 * 1000000LL);
    pace.SkipFrame(); // the half ends after these: they take no time
    pace.SkipFrame();
    pace.DropSkipped();
    pace.BeginFrame();
    QCOMPARE(m_host.now, 200 * 1000000LL);
    pace.Wait();
    QCOMPARE(m_host.now, 250 * 1000000LL);
}

QTEST_MAIN(TestRingAnimations)
#include "tst_ringanimations.moc"
