/*
 * Checks where ring items stand: how a radius and an angle become whole-pixel offsets, how angles
 * wrap, how the ring's radius follows from the number of items, and how icon regions follow moves.
 * Expected regions are computed from the item's own X and Y, so a region that lags behind its item
 * shows up. The ring settings are rebuilt before each test, so a test may change them. Tests that
 * read regions create a FakeItemIcons before the items and keep it until the items are gone.
 */
#include "FakeItemIcons.h"
#include "TestItems.h"
#include "TestSettings.h"
#include "TestSupport.h"

#include "model/Group.h"
#include "model/RingGeometry.h"

#include <QtTest>
#include <limits>

namespace {

// A group of n items that each have an icon (and so a region).
GroupPtr IconGroup(int n, const QString& path, const RingSettings& ring) {
    QList<ShortcutItemPtr> items;
    for (int i = 0; i < n; ++i)
        items << ItemOf(QString(), path);
    // Laid out at once, so the items already have the radius, angle and offsets of this ring when
    // a test gets them.
    const GroupPtr g = GroupOf(QString(), items);
    LayOutGroup(*g, ring);
    return g;
}

// Where an item's region must be: its icon's opaque square with the icon centred on the item.
QRegion RegionAt(const ShortcutItem& item, QPoint centre) {
    // Item offsets count from the ring's centre, the opaque square from the icon's corner, so half
    // the icon, 16, is taken off. With the centre at (640, 360) and an item at (0, -100), the
    // square moves by (624, 244).
    return QRegion(
        FakeItemIcons::kOpaque.translated(centre.x() + item.X() - 16, centre.y() + item.Y() - 16));
}

} // namespace

class TestRingGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void angleRange_data();
    void angleRange();
    void radiusAndUnchanged();
    void nonFiniteAndHugeValues();
    void offsetsRoundHalfToEven_data();
    void offsetsRoundHalfToEven();
    void ringRadius_data();
    void ringRadius();
    void fourItemLayout();
    void regionMovesWithItem();
    void groupRadiusAndMoveIcon();
    void relayoutKeepsSelectedItemOnTop();

private:
    // The leading :: is needed here and in IconGroup: inside the class the plain name finds the
    // member, which hides the function outside.
    QRegion RegionAt(const ShortcutItem& item) const { return ::RegionAt(item, Centre()); }
    GroupPtr IconGroup(int n) const { return ::IconGroup(n, m_file, m_ring); }
    QPoint Centre() const { return {m_ring.CenterX, m_ring.CenterY}; }

    QTemporaryDir m_dir;
    QString m_file;
    RingSettings m_ring;
};

// Runs before each test function and each data row, so changes to m_ring do not reach the next
// one.
void TestRingGeometry::init() {
    m_ring = RingAt({640, 360}).ring;
    m_file = m_dir.filePath("f");
    QVERIFY(WriteAll(m_file, "x"));
}

// Angles are stored in the closed range from 0 to 6.283184, shifted by whole turns of that length.
// -13 needs three turns: -13 + 18.849552 = 5.849552. The upper bound itself stays and does not
// become 0.
void TestRingGeometry::angleRange_data() {
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("stored");
    QTest::newRow("-0.5") << -0.5f << 5.783184f;
    QTest::newRow("7.0") << 7.0f << 0.716816f;
    QTest::newRow("bound stays") << 6.283184f << 6.283184f;
    QTest::newRow("zero") << 0.0f << 0.0f;
    // The layout's full turn is 0.000002 longer than the wrapping turn, so it ends just above 0.
    QTest::newRow("full turn of the layout") << 6.283186f << float(double(6.283186f) - 6.283184);
    QTest::newRow("-13") << -13.0f << float(-13.0 + 3 * 6.283184);
    QTest::newRow("20") << 20.0f << float(20.0 - 3 * 6.283184);
}

void TestRingGeometry::angleRange() {
    QFETCH(float, angle);
    QFETCH(float, stored);
    ShortcutItem item;
    item.SetLocation(Unchanged, angle);
    QCOMPARE(item.Angle(), stored);
    QVERIFY(item.Angle() >= 0.0f && item.Angle() <= 6.283184f);
}

void TestRingGeometry::radiusAndUnchanged() {
    ShortcutItem item;
    item.SetLocation(80.0f, 1.0f);
    item.SetLocation(Unchanged, Unchanged);
    QCOMPARE(item.R(), 80.0f);
    QCOMPARE(item.Angle(), 1.0f);
    // -10.0 is a step like any other, not the marker.
    item.AddLocation(-10.0f, Unchanged);
    QCOMPARE(item.R(), 70.0f);
    QCOMPARE(item.Angle(), 1.0f);
    item.AddLocation(Unchanged, -10.0f);
    // 1 - 10 = -9 needs two turns to get back into range: 3.566368.
    QCOMPARE(item.Angle(), float(double(1.0f - 10.0f) + 2 * 6.283184));
    // A negative radius stops at 0; it does not put the item on the opposite side.
    item.SetLocation(-10.0f, Unchanged);
    QCOMPARE(item.R(), 0.0f);
    item.SetLocation(-0.001f, Unchanged);
    QCOMPARE(item.R(), 0.0f);
}

void TestRingGeometry::nonFiniteAndHugeValues() {
    ShortcutItem item;
    item.SetLocation(50.0f, 2.0f);
    // NaN and infinity leave the old radius and angle in place, just as Unchanged does.
    item.SetLocation(std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity());
    QCOMPARE(item.R(), 50.0f);
    QCOMPARE(item.Angle(), 2.0f);
    // The largest float is finite and so accepted; the pixel offset is limited to kMaxOffset
    // instead. Either axis may hit the limit, since the test does not work out where 1e30 wraps
    // to.
    item.SetLocation(std::numeric_limits<float>::max(), 1e30f);
    QVERIFY(item.Angle() >= 0.0f && item.Angle() <= 6.283184f);
    QCOMPARE(qAbs(item.X()) == kMaxOffset || qAbs(item.Y()) == kMaxOffset, true);
    item.SetLocation(Unchanged, -1e30f);
    QVERIFY(item.Angle() >= 0.0f && item.Angle() <= 6.283184f);
}

void TestRingGeometry::offsetsRoundHalfToEven_data() {
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("x");
    QTest::newRow("0.5") << 0.5f << 0;
    QTest::newRow("1.5") << 1.5f << 2;
    QTest::newRow("2.5") << 2.5f << 2;
    QTest::newRow("3.5") << 3.5f << 4;
    QTest::newRow("2.51") << 2.51f << 3;
}

void TestRingGeometry::offsetsRoundHalfToEven() {
    QFETCH(float, r);
    QFETCH(int, x);
    ShortcutItem item;
    // At angle 0 the cosine is 1 and the sine 0, so X is the rounded radius alone. 1.5 and 2.5
    // both give 2, where qRound would turn 2.5 into 3.
    item.SetLocation(r, 0.0f);
    QCOMPARE(item.X(), x);
    QCOMPARE(item.Y(), 0);
}

// With AutoR the radius is 25 / sin(pi / n), held between MinR 50 and MaxR 200. Sixty items would
// need about 478 and get 200.
void TestRingGeometry::ringRadius_data() {
    QTest::addColumn<bool>("autoR");
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("r");
    QTest::newRow("n=1 gives MinR") << true << 1 << 50.0f;
    // 3.141593 is slightly above pi, so the sine is slightly above 0.5 and the quotient just below
    // 50; MinR lifts it to 50.
    QTest::newRow("n=6 just under 50") << true << 6 << 50.0f;
    QTest::newRow("n=8") << true << 8 << float(25.0 / std::sin(3.141593 / 8));
    QTest::newRow("n=12") << true << 12 << float(25.0 / std::sin(3.141593 / 12));
    QTest::newRow("n=60 capped") << true << 60 << 200.0f;
    QTest::newRow("fixed radius") << false << 12 << 50.0f;
}

void TestRingGeometry::ringRadius() {
    QFETCH(bool, autoR);
    QFETCH(int, n);
    QFETCH(float, r);
    m_ring.AutoR = autoR;
    // With AutoR off the radius is MinR as it stands, so a MaxR of 0 must not cap it.
    if (!autoR)
        m_ring.MaxR = m_ring.IconItv = 0; // as the settings reader leaves them
    QCOMPARE(RingRadius(m_ring, n), r);
    // Worked-out numbers beside the formula in the rows, so a mistake made in both formulas still
    // shows.
    if (autoR && n == 8)
        QVERIFY(qAbs(RingRadius(m_ring, 8) - 65.33f) < 0.01f);
    if (autoR && n == 12)
        QVERIFY(qAbs(RingRadius(m_ring, 12) - 96.59f) < 0.01f);
}

// Y grows downwards, so the first item, at three quarters of a turn, is at the top and the others
// follow clockwise. The step is 6.283186 / 4 = 1.5707965; item 1 reaches 6.283186, which wraps to
// 0.000002 and not to 0.
void TestRingGeometry::fourItemLayout() {
    m_ring.AutoR = false;
    m_ring.MinR = 100;
    FakeItemIcons icons;
    const GroupPtr g = IconGroup(4);
    const QList<QPoint> offsets{{0, -100}, {100, 0}, {0, 100}, {-100, 0}};
    const QList<float> angles{4.7123895f, 0.000002f, 1.571f, 3.142f};
    for (int i = 0; i < 4; ++i) {
        const ShortcutItemPtr item = g->Item(i);
        QCOMPARE(QPoint(item->X(), item->Y()), offsets[i]);
        QVERIFY2(qAbs(item->Angle() - angles[i]) < 0.001f, qPrintable(QString::number(i)));
        QCOMPARE(item->R(), 100.0f);
        QCOMPARE(*item->Region(), RegionAt(*item));
    }
    QCOMPARE(g->Item(0)->Angle(), 4.7123895f);
    QVERIFY(g->Item(1)->Angle() > 0.0f);
    QCOMPARE(g->R(), 100.0f);
}

void TestRingGeometry::regionMovesWithItem() {
    FakeItemIcons icons;
    ShortcutItem item;
    item.SetPath(m_file);
    QCOMPARE(*item.Region(), ::RegionAt(item, QPoint())); // a new item stands around (0, 0)
    item.SetCentre(Centre());
    QCOMPARE(*item.Region(), RegionAt(item));
    const QList<std::pair<LocationArg, LocationArg>> moves{{120.0f, 0.3f},
                                                           {Unchanged, 4.0f},
                                                           {33.3f, Unchanged},
                                                           {Unchanged, Unchanged},
                                                           {0.0f, 0.0f}};
    for (const auto& [r, angle] : moves) {
        item.SetLocation(r, angle);
        QCOMPARE(*item.Region(), RegionAt(item));
    }
    // Many small steps bring out a region that drifts from its item through rounding. The angle
    // grows by 6.5 in all, so it also passes a full turn.
    for (int i = 0; i < 50; ++i) {
        item.AddLocation(1.7f, 0.13f);
        QCOMPARE(*item.Region(), RegionAt(item));
    }
    // A reloaded icon is placed where the item stands.
    item.SetPath(m_dir.path());
    QCOMPARE(*item.Region(), RegionAt(item));
}

void TestRingGeometry::groupRadiusAndMoveIcon() {
    FakeItemIcons icons;
    const GroupPtr g = IconGroup(3);
    QList<float> angles;
    for (int i = 0; i < 3; ++i)
        angles << g->Item(i)->Angle();
    // A new radius for the group must leave the angles alone.
    g->SetR(80.0f);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g->Item(i)->R(), 80.0f);
        QCOMPARE(g->Item(i)->Angle(), angles[i]);
    }
    // MoveIcon adds to what each item has: 80 - 10 = 70.
    g->MoveIcon(-10.0f, 0.5f);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g->Item(i)->R(), 70.0f);
        QCOMPARE(g->Item(i)->Angle(), WrapAngle(angles[i] + 0.5f));
        QCOMPARE(*g->Item(i)->Region(), RegionAt(*g->Item(i)));
    }
    QRegion all;
    for (int i = 0; i < 3; ++i)
        all += *g->Item(i)->Region();
    QCOMPARE(g->Region(), all);
}

void TestRingGeometry::relayoutKeepsSelectedItemOnTop() {
    FakeItemIcons icons;
    GroupList groups{IconGroup(5), IconGroup(12)};
    // Turn the first ring by two items, as two slides do.
    for (int step = 0; step < 2; ++step)
        groups[0]->MoveIcon(Unchanged, float(-6.283186 / 5));
    // Item 2 was laid out two fifths of a turn clockwise from the top, so the two steps back bring
    // it there. Five items need only about 42.5, so MinR sets the radius to 50.
    groups[0]->SetItemIndex(2);
    QCOMPARE(groups[0]->SelectedItem()->X(), 0);
    QCOMPARE(groups[0]->SelectedItem()->Y(), -50);

    // New radii and a new centre: the regions follow both.
    m_ring.MinR = 90;
    m_ring.MaxR = 150;
    m_ring.CenterX = 300;
    m_ring.CenterY = 500;
    // A plain layout would put item 0 at the top again; the turn of the first ring has to survive.
    // Its radius becomes the new MinR, 90, while twelve items still need about 96.59, which puts
    // item 0 of the second ring at Y -97.
    RelayoutGroups(groups, m_ring);
    QCOMPARE(groups[0]->R(), 90.0f);
    QCOMPARE(groups[0]->SelectedItem()->X(), 0);
    QCOMPARE(groups[0]->SelectedItem()->Y(), -90);
    QCOMPARE(groups[1]->R(), RingRadius(m_ring, 12));
    QCOMPARE(groups[1]->Item(0)->Y(), -qRound(RingRadius(m_ring, 12)));
    for (const GroupPtr& g : groups)
        for (int i = 0; i < g->ItemNum(); ++i)
            QCOMPARE(*g->Item(i)->Region(), RegionAt(*g->Item(i)));
}

QTEST_MAIN(TestRingGeometry)
#include "tst_ringgeometry.moc"
