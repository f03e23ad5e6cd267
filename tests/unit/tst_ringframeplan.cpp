/*
 * Checks the frame arithmetic of the ring's animations as plain functions, with no window and no
 * clock: numbers go in, and frame counts, pauses and per-frame steps come out. Data tables feed
 * the functions with many cases, while the step and wrapping tests spell theirs out inline. In the
 * plan checks a step is a whole travel divided by a frame count, so a change in how counts round
 * shows up there too.
 */
#include "ring/RingFramePlan.h"

#include <QtTest>

using namespace RingFramePlan;

class TestRingFramePlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameCounts_data();
    void frameCounts();
    void delays_data();
    void delays();
    void steps();
    void reach_data();
    void reach();
    void wrap();
};

void TestRingFramePlan::frameCounts_data() {
    QTest::addColumn<int>("smooth");
    QTest::addColumn<int>("slide");
    QTest::addColumn<int>("leaveIn");
    QTest::addColumn<int>("leaveOut");
    QTest::addColumn<int>("arriveIn");
    QTest::addColumn<int>("arriveOut");
    QTest::newRow("10") << 10 << 3 << 2 << 8 << 8 << 2;
    QTest::newRow("25") << 25 << 8 << 6 << 19 << 19 << 6;
    QTest::newRow("35") << 35 << 11 << 8 << 27 << 27 << 8;
    // At 50 the two long halves part: leaving outward takes 39 frames and arriving inward 38,
    // while the other rows give both the same count. One function can't stand in for the other.
    QTest::newRow("50") << 50 << 15 << 12 << 39 << 38 << 12;
    QTest::newRow("100") << 100 << 30 << 23 << 77 << 77 << 23;
    QTest::newRow("16") << 16 << 5 << 4 << 12 << 12 << 4;
    QTest::newRow("19") << 19 << 6 << 4 << 15 << 15 << 4;
    // Counts that come out 0 are raised to 1.
    QTest::newRow("1") << 1 << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("0") << 0 << 1 << 1 << 1 << 1 << 1;
}

void TestRingFramePlan::frameCounts() {
    QFETCH(int, smooth);
    QFETCH(int, slide);
    QFETCH(int, leaveIn);
    QFETCH(int, leaveOut);
    QFETCH(int, arriveIn);
    QFETCH(int, arriveOut);
    const qint16 s = qint16(smooth);
    QCOMPARE(SlideFrames(s), slide);
    QCOMPARE(LeavingFrames(s, true), leaveIn);
    QCOMPARE(LeavingFrames(s, false), leaveOut);
    QCOMPARE(ArrivingFrames(s, true), arriveIn);
    QCOMPARE(ArrivingFrames(s, false), arriveOut);
}

void TestRingFramePlan::delays_data() {
    QTest::addColumn<float>("roteTime");
    QTest::addColumn<int>("smooth");
    QTest::addColumn<int>("delay");
    QTest::newRow("500/10") << 500.0f << 10 << 50;
    QTest::newRow("500/25") << 500.0f << 25 << 20;
    // 500 / 35 = 14.28, rounded to a whole pause of 14.
    QTest::newRow("500/35") << 500.0f << 35 << 14;
    QTest::newRow("500/100") << 500.0f << 100 << 5;
    QTest::newRow("1500/10") << 1500.0f << 10 << 150;
    QTest::newRow("50/100 rounds to no wait") << 50.0f << 100 << 0;
    QTest::newRow("half rounds to even up") << 150.0f << 100 << 2;
    QTest::newRow("half rounds to even down") << 250.0f << 100 << 2;
}

void TestRingFramePlan::delays() {
    QFETCH(float, roteTime);
    QFETCH(int, smooth);
    QFETCH(int, delay);
    QCOMPARE(FrameDelay(roteTime, qint16(smooth)), delay);
}

void TestRingFramePlan::steps() {
    // Positive steps turn counter-clockwise (negative angle); a full slide turns one item.
    QCOMPARE(SlideStep(4, 1, 8), float(-6.283186 / 4 * 1 / 8));
    // A one-item ring makes a whole turn per step, here spread over 3 frames. The sign is positive
    // because the step is -1.
    QCOMPARE(SlideStep(1, -1, 3), float(6.283186 / 3));
    // Fifteen frames of the step add up to two items of twelve, about -1.047, so the slide ends on
    // an item.
    QCOMPARE(SlideStep(12, 2, 15) * 15, float(-6.283186 / 12 * 2 / 15) * 15);

    // Inward leaving: 0.8 of the radius, no turn. MinR 50 and Smooth 16..19: 4 frames of -10.
    for (qint16 smooth = 16; smooth <= 19; ++smooth) {
        const HalfPlan p = LeavingPlan(true, true, 50.0f, 1000, smooth, 1.0f);
        QCOMPARE(p.frames, 4);
        QCOMPARE(p.dR, -10.0f);
        // QCOMPARE is fuzzy for floats, but against 0 it accepts nothing but 0, so there must be
        // no turn at all.
        QCOMPARE(p.dS, 0.0f);
    }
    // Outward leaving: 1.5 reaches, turning by RoteRad, clockwise positive.
    HalfPlan out = LeavingPlan(false, true, 80.0f, 1000, 10, 2.0f);
    QCOMPARE(out.frames, 8);
    // 1.5 * 1000 over 8 frames is 187.5, and the turn is 2.0 / 8 = 0.25 per frame.
    QCOMPARE(out.dR, 187.5f);
    QCOMPARE(out.dS, 0.25f);
    QCOMPARE(LeavingPlan(false, false, 80.0f, 1000, 10, 2.0f).dS, -0.25f);
    // Arriving inward comes in from 1.5 reaches; arriving outward grows by 0.8 of the radius.
    HalfPlan in = ArrivingPlan(true, true, 80.0f, 1000, 10, 2.0f);
    QCOMPARE(in.frames, 8);
    QCOMPARE(in.dR, -187.5f);
    QCOMPARE(in.dS, 0.25f);
    QCOMPARE(ArrivingPlan(true, false, 80.0f, 1000, 10, 2.0f).dS, -0.25f);
    HalfPlan grow = ArrivingPlan(false, true, 80.0f, 1000, 10, 2.0f);
    QCOMPARE(grow.frames, 2);
    // 0.8 * 80 = 64 over 2 frames.
    QCOMPARE(grow.dR, 32.0f);
    QCOMPARE(grow.dS, 0.0f);
}

void TestRingFramePlan::reach_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<int>("reach");
    // The longer client side picks the axis, and the farther edge on it gives the reach: 1920 -
    // 600 = 1320 beats 600.
    QTest::newRow("wide, centre left") << QSize(1920, 1080) << QPoint(600, 400) << 1320;
    QTest::newRow("wide, centre right") << QSize(1920, 1080) << QPoint(1500, 400) << 1500;
    QTest::newRow("wide, centre middle") << QSize(1920, 1080) << QPoint(960, 10) << 960;
    QTest::newRow("tall uses y") << QSize(800, 1280) << QPoint(700, 1000) << 1000;
    QTest::newRow("square uses y") << QSize(1000, 1000) << QPoint(900, 100) << 900;
}

void TestRingFramePlan::reach() {
    QFETCH(QSize, client);
    QFETCH(QPoint, centre);
    QFETCH(int, reach);
    QCOMPARE(Reach(client, centre), reach);
}

void TestRingFramePlan::wrap() {
    QCOMPARE(WrapIndex(-1, 3), 2);
    QCOMPARE(WrapIndex(3, 3), 0);
    // In C++ -7 % 3 is -1, so a bare remainder is not enough; adding 3 once more gives 2.
    QCOMPARE(WrapIndex(-7, 3), 2);
    QCOMPARE(WrapIndex(8, 3), 2);
    QCOMPARE(WrapIndex(1, 1), 0);
    QCOMPARE(WrapIndex(-1, 1), 0);
}

QTEST_GUILESS_MAIN(TestRingFramePlan)
#include "tst_ringframeplan.moc"
