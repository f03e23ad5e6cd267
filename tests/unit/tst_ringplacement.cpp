// Where a show puts the ring: the monitor under the pointer for the default centre, the
// monitor holding a stored centre otherwise, always inside that monitor's work area.
#include "ring/RingPlacement.h"

#include <QtTest>

using RingPlacement::Monitor;

Q_DECLARE_METATYPE(QList<Monitor>)
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(std::optional<QRect>)

class TestRingPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeRing_data();
    void placeRing();
    void followedPoint_data();
    void followedPoint();
};

void TestRingPlacement::placeRing_data() {
    QTest::addColumn<QList<Monitor>>("monitors");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("centre");

    const QRect full(0, 0, 1920, 1080);
    const QList<Monitor> one = {{full, full}};
    // Each Monitor pairs the whole screen rectangle with its work area; here a 40-pixel strip on
    // top moves the work area down to y 40.
    const QList<Monitor> panelTop = {{full, QRect(0, 40, 1920, 1040)}};
    // Primary on the left; a smaller monitor to the right, with a panel along its bottom.
    const QList<Monitor> two = {{full, full},
                                {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 990)}};
    // Half of the 1920 x 1080 size passed to PlaceRing. A stored centre equal to this point counts
    // as the default, so the rows that use it choose the monitor by the pointer.
    const QPoint middle(960, 540);

    QTest::newRow("one monitor, default") << one << QPoint(5, 5) << middle << full << middle;
    QTest::newRow("one monitor, stored")
        << one << QPoint(5, 5) << QPoint(300, 200) << full << QPoint(300, 200);
    // The middle of the monitor, in the coordinates of the window below the panel.
    QTest::newRow("panel, default")
        << panelTop << QPoint(5, 5) << middle << QRect(0, 40, 1920, 1040) << QPoint(960, 500);
    // Relative to the work area y is 10 - 40 = -30, which is raised to 0; x stays 300.
    QTest::newRow("panel, stored under the panel is kept inside")
        << panelTop << QPoint(5, 5) << QPoint(300, 10) << QRect(0, 40, 1920, 1040)
        << QPoint(300, 0);
    QTest::newRow("two, pointer on the left")
        << two << QPoint(100, 900) << middle << full << middle;
    // The middle is that of the whole monitor, 1280 / 2 and 1024 / 2, not of the 990-row work
    // area.
    QTest::newRow("two, pointer on the right")
        << two << QPoint(2500, 100) << middle << QRect(1920, 0, 1280, 990) << QPoint(640, 512);
    // The stored point picks the monitor and the pointer has no say: 2100 - 1920 = 180.
    QTest::newRow("two, stored centre on the right, pointer on the left")
        << two << QPoint(100, 100) << QPoint(2100, 300) << QRect(1920, 0, 1280, 990)
        << QPoint(180, 300);
    // x 1930 is past the left monitor's last column, 1919, and y 1050 is below the right monitor's
    // last row, 1023. The primary takes over and x is pulled back to 1919, while y already fits.
    QTest::newRow("two, stored centre on no monitor: the primary")
        << two << QPoint(2500, 100) << QPoint(1930, 1050) << full << QPoint(1919, 1050);
    QTest::newRow("two, pointer between monitors: the primary")
        << two << QPoint(3000, 1050) << middle << full << middle;
}

void TestRingPlacement::placeRing() {
    QFETCH(QList<Monitor>, monitors);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, stored);
    QFETCH(QRect, window);
    QFETCH(QPoint, centre);
    const RingPlacement::Place place =
        RingPlacement::PlaceRing(monitors, 0, pointer, stored, QSize(1920, 1080));
    QCOMPARE(place.workArea, window);
    QCOMPARE(place.centre, centre);
}

// Where the default centre goes when XWayland does not know the pointer.
void TestRingPlacement::followedPoint_data() {
    using OptPoint = std::optional<QPoint>;
    using OptRect = std::optional<QRect>;
    QTest::addColumn<OptPoint>("pointer");
    QTest::addColumn<OptRect>("focused");
    QTest::addColumn<int>("primary");
    QTest::addColumn<QPoint>("followed");
    const QRect onRight(2300, 300, 400, 300);
    QTest::newRow("pointer known")
        << OptPoint(QPoint(100, 900)) << OptRect(onRight) << 0 << QPoint(100, 900);
    QTest::newRow("unknown: the focused window")
        << OptPoint() << OptRect(onRight) << 0 << onRight.center();
    // The primary is monitor 1 here. QRect::center() halves the sum of the first and last pixel,
    // rounding down: (1920 + 3199) / 2 = 2559 and (0 + 1023) / 2 = 511. The work area would give
    // 494 for y.
    QTest::newRow("unknown, focused window off every monitor: the primary")
        << OptPoint() << OptRect(QRect(5000, 5000, 10, 10)) << 1 << QPoint(2559, 511);
    QTest::newRow("unknown, no focused window: the primary")
        << OptPoint() << OptRect() << 0 << QPoint(959, 539);
}

void TestRingPlacement::followedPoint() {
    QFETCH(std::optional<QPoint>, pointer);
    QFETCH(std::optional<QRect>, focused);
    QFETCH(int, primary);
    QFETCH(QPoint, followed);
    const QList<Monitor> two = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
                                {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 990)}};
    QCOMPARE(RingPlacement::FollowedPoint(two, primary, pointer, focused), followed);
}

// No application object is needed, because monitors, pointer and focused window are all passed in
// as plain values.
QTEST_APPLESS_MAIN(TestRingPlacement)
#include "tst_ringplacement.moc"
