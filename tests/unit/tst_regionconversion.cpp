/*
 * Checks how pictures and icons become regions, by a transparent colour for pictures and by alpha
 * for icons, and how lists of horizontal runs are joined into one region. Helpers paint known
 * rectangles, and each result is compared with a region built independently through QRegion's own
 * operations. Comparison goes by covered pixels, since equal areas may be split into different
 * rectangles. The last test also inspects the rectangles themselves, on hand-made and random runs.
 */
#include "model/RegionConversion.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);

// The slow but plain reference: rectangles are added one by one and QRegion resolves any overlap.
QRegion UnionOf(const QList<QRect>& rects) {
    QRegion r;
    for (const QRect& rect : rects)
        r += rect;
    return r;
}

// A picture of the transparent colour with the given rectangles painted opaque.
QImage Picture(int w, int h, const QList<QRect>& opaque) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the painting.
    image.fill(kKey);
    // QRect's bottom() and right() are the last row and column inside it, hence <= in the loops.
    // Rectangles must lie within the image, as setPixel rejects positions outside.
    for (const QRect& r : opaque)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Unpainted pixels have alpha 0. The alpha argument sets the painted ones, so that nearly
// invisible pixels can be tested too.
QImage Icon(const QList<QRect>& opaque, int alpha = 255) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(0);
    for (const QRect& r : opaque)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgba(10, 20, 30, alpha));
    return image;
}

// Brackets of 10-pixel arms, 2 pixels thick, at the corners of a 54 x 54 picture.
QList<QRect> Brackets() {
    // The two arms of each corner share a 2 x 2 square, so the rectangles overlap. The far arms
    // start at 44 and 52, and 44 + 10 = 52 + 2 = 54 reaches the edge.
    return {QRect(0, 0, 10, 2),  QRect(0, 0, 2, 10),  QRect(44, 0, 10, 2),  QRect(52, 0, 2, 10),
            QRect(0, 52, 10, 2), QRect(0, 44, 2, 10), QRect(44, 52, 10, 2), QRect(52, 44, 2, 10)};
}

// The same pixels; QRegion's == compares its rectangle lists, which differ with the order of
// building.
bool SameArea(const QRegion& a, const QRegion& b) {
    // The exclusive or holds the pixels found in just one of the two regions; when it is empty,
    // the areas are equal.
    return a.xored(b).isEmpty();
}

// A macro, so that a failure is reported at the calling line and returns from the test itself.
// Both arguments are expanded twice, so pass nothing with side effects.
#define COMPARE_AREA(actual, expected)                                                             \
    QVERIFY2(SameArea(actual, expected),                                                           \
             qPrintable(QDebug::toString(actual) + " != " + QDebug::toString(expected)))

} // namespace

class TestRegionConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureToRegion_data();
    void pictureToRegion();
    void pictureColourIgnoresAlpha();
    void iconToRegion_data();
    void iconToRegion();
    void iconRuns();
    void runsToRegionEqualsUnion_data();
    void runsToRegionEqualsUnion();
};

void TestRegionConversion::pictureToRegion_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRect>("area"); // x1, y1 and size
    QTest::addColumn<QRegion>("expected");

    QTest::newRow("cursor brackets")
        << Picture(54, 54, Brackets()) << QRect(0, 0, 54, 54) << UnionOf(Brackets());
    // The last run of the picture: bottom row, right-most pixel.
    QTest::newRow("last run") << Picture(20, 10, {QRect(3, 9, 2, 1), QRect(19, 9, 1, 1)})
                              << QRect(0, 0, 20, 10)
                              << UnionOf({QRect(3, 9, 2, 1), QRect(19, 9, 1, 1)});
    // A run open at the rectangle's right edge ends at x2, though the picture goes on.
    QTest::newRow("run to right edge")
        << Picture(40, 4, {QRect(5, 1, 35, 1)}) << QRect(0, 0, 20, 4) << QRegion(5, 1, 15, 1);
    // Results are relative to (x1, y1).
    QTest::newRow("sub-rectangle")
        << Picture(30, 30, {QRect(10, 10, 5, 5)}) << QRect(8, 9, 10, 10) << QRegion(2, 1, 5, 5);
    // Beyond the picture everything is transparent.
    QTest::newRow("larger than picture")
        << Picture(10, 10, {QRect(0, 0, 10, 10)}) << QRect(-5, -5, 30, 30) << QRegion(5, 5, 10, 10);
    QTest::newRow("nothing opaque") << Picture(10, 10, {}) << QRect(0, 0, 10, 10) << QRegion();
    // A width of 0 makes x1 equal to x2, so no column is scanned even though the picture is opaque
    // there.
    QTest::newRow("empty rectangle")
        << Picture(10, 10, {QRect(0, 0, 10, 10)}) << QRect(3, 3, 0, 5) << QRegion();
    // A null picture has no pixels at all, and so counts as transparent throughout.
    QTest::newRow("null picture") << QImage() << QRect(0, 0, 10, 10) << QRegion();
}

void TestRegionConversion::pictureToRegion() {
    QFETCH(QImage, picture);
    QFETCH(QRect, area);
    QFETCH(QRegion, expected);
    // The far corner is exclusive, so it is computed from the size; QRect's right() and bottom()
    // would be one less. An area of x 0 and width 20 gives x2 = 20, with column 19 the last one
    // scanned.
    const QRegion region = PictureToRegion(picture, kKey, area.x(), area.y(),
                                           area.x() + area.width(), area.y() + area.height());
    COMPARE_AREA(region, expected);
}

void TestRegionConversion::pictureColourIgnoresAlpha() {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 255, 0)); // the key colour, whatever its alpha
    image.setPixel(1, 0, qRgba(255, 0, 255, 255));
    image.setPixel(2, 0, qRgba(255, 0, 254, 255)); // one step off: opaque
    image.setPixel(3, 0, qRgba(0, 0, 0, 0));       // black, though fully transparent
    // The key's alpha of 17 matches neither key-coloured pixel, yet both count as transparent.
    // Columns 2 and 3 remain as one 2 x 1 rectangle.
    COMPARE_AREA(PictureToRegion(image, qRgba(255, 0, 255, 17), 0, 0, 4, 1), QRegion(2, 0, 2, 1));
    // The cursor's middle lets clicks through.
    QVERIFY(
        !PictureToRegion(Picture(54, 54, Brackets()), kKey, 0, 0, 54, 54).contains(QPoint(27, 27)));
}

// An icon without an opaque pixel yields no region at all, unlike PictureToRegion, which returns
// an empty one. The hasRegion column keeps the two cases apart.
void TestRegionConversion::iconToRegion_data() {
    QTest::addColumn<QImage>("icon");
    QTest::addColumn<bool>("hasRegion");
    QTest::addColumn<QRegion>("expected");
    QTest::newRow("null icon") << QImage() << false << QRegion();
    QTest::newRow("fully transparent") << Icon({}) << false << QRegion();
    QTest::newRow("one run") << Icon({QRect(4, 7, 9, 1)}) << true << QRegion(4, 7, 9, 1);
    // 20 + 12 = 32: the run is still open when the row ends and has to be closed there.
    QTest::newRow("run to row end") << Icon({QRect(20, 5, 12, 1)}) << true << QRegion(20, 5, 12, 1);
    // Alpha 1 of 255 is enough; just alpha 0 counts as transparent.
    QTest::newRow("faint alpha is opaque")
        << Icon({QRect(0, 0, 3, 3)}, 1) << true << QRegion(0, 0, 3, 3);
    QTest::newRow("fully opaque") << Icon({QRect(0, 0, 32, 32)}) << true << QRegion(0, 0, 32, 32);
    // Clearing 8 to 23 in both directions leaves two runs in each middle row, 0 to 8 and 24 to 32.
    QImage ring = Icon({QRect(0, 0, 32, 32)});
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            ring.setPixel(x, y, 0);
    QTest::newRow("hole") << ring << true
                          << QRegion(0, 0, 32, 32).subtracted(QRegion(8, 8, 16, 16));
}

void TestRegionConversion::iconToRegion() {
    QFETCH(QImage, icon);
    QFETCH(bool, hasRegion);
    QFETCH(QRegion, expected);
    const std::optional<QRegion> region = IconToRegion(icon);
    QCOMPARE(region.has_value(), hasRegion);
    // The optional may be read only when it holds a region; the rows without one are settled by
    // the check before.
    if (region)
        COMPARE_AREA(*region, expected);
}

void TestRegionConversion::iconRuns() {
    const QList<Run> runs = IconToRuns(Icon({QRect(0, 0, 32, 32)}));
    QCOMPARE(runs.size(), 32);
    for (int y = 0; y < 32; ++y) {
        QCOMPARE(runs[y].left, 0);
        // The right end is exclusive: a full row runs from 0 to 32, not 31.
        QCOMPARE(runs[y].right, 32);
        QCOMPARE(runs[y].y, y);
    }
    // Two runs in one row stay separate, in order from left to right; the second ends at 10 + 22 =
    // 32.
    const QList<Run> two = IconToRuns(Icon({QRect(1, 3, 2, 1), QRect(10, 3, 22, 1)}));
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[1].left, 10);
    QCOMPARE(two[1].right, 32);
}

void TestRegionConversion::runsToRegionEqualsUnion_data() {
    QTest::addColumn<QList<Run>>("runs");
    QTest::newRow("none") << QList<Run>{};
    // One run has no width and the other ends before it starts. The list is not empty, so a region
    // is expected, but an empty one.
    QTest::newRow("only empty runs") << QList<Run>{{5, 5, 0}, {7, 3, 1}};
    // The fields are left, right and y, so this run covers columns 2 to 8 of row 4.
    QTest::newRow("one") << QList<Run>{{2, 9, 4}};
    // Rows and the runs within a row arrive out of order, one of them at a negative y, so the
    // conversion must sort them itself.
    QTest::newRow("unsorted") << QList<Run>{{10, 12, 5}, {0, 3, 5}, {1, 2, 0}, {4, 8, -3}};
    // The first three join into 0 to 12, since 9 ends one run and starts the next; 20 to 22 stays
    // apart.
    QTest::newRow("overlapping and abutting")
        << QList<Run>{{0, 5, 1}, {3, 9, 1}, {9, 12, 1}, {20, 22, 1}};
    // Rows 0 and 1 match and form one band 2 high. Row 3 has no neighbour, as row 2 is empty, so
    // it must not join them.
    QTest::newRow("equal rows merge")
        << QList<Run>{{0, 4, 0}, {6, 8, 0}, {0, 4, 1}, {6, 8, 1}, {0, 4, 3}};
    // Rows 0 and 2 are equal but row 1 lies between them, so there are three bands.
    QTest::newRow("rows that differ") << QList<Run>{{0, 4, 0}, {0, 5, 1}, {0, 4, 2}};
    // The fixed seed gives the same 20 lists on every run, so a failing row can be repeated by its
    // name.
    QRandomGenerator random(20240601);
    for (int c = 0; c < 20; ++c) {
        QList<Run> runs;
        const int n = random.bounded(1, 200);
        for (int i = 0; i < n; ++i) {
            const int left = random.bounded(-10, 60);
            // Widths run from 0 to 19, so empty runs turn up among the others. Braces evaluate
            // from left to right, which keeps the order of the random draws fixed.
            runs.append({left, left + random.bounded(0, 20), random.bounded(-5, 40)});
        }
        QTest::newRow(qPrintable(QString("random %1").arg(c))) << runs;
    }
}

// Regions built from banded rectangles must cover exactly the union of the runs, and be in the
// form setRects requires: sorted by y then x, rows of a band equally high, none touching.
void TestRegionConversion::runsToRegionEqualsUnion() {
    QFETCH(QList<Run>, runs);
    QRegion expected;
    // Empty and reversed runs are left out here, as they cover no pixel.
    for (const Run& r : runs)
        if (r.right > r.left)
            expected += QRect(r.left, r.y, r.right - r.left, 1);
    const std::optional<QRegion> region = RunsToRegion(runs);
    // Whether a region exists depends on the list, not on the area: runs that are all empty still
    // give one.
    QCOMPARE(region.has_value(), !runs.isEmpty());
    if (!region)
        return;
    COMPARE_AREA(*region, expected);
    QCOMPARE(region->boundingRect(), expected.boundingRect());
    // Equal rows must be merged at least as well as QRegion does it; one rectangle per run would
    // cover the same area but fail here.
    QVERIFY(region->rectCount() <= expected.rectCount());
    const QList<QRect> rects(region->begin(), region->end());
    // Checking neighbours is enough, because the order carries over from pair to pair. For "equal
    // rows merge", the first two share top 0 and height 2 with 3 + 1 < 6, and the third starts at
    // 3, below bottom 1.
    for (qsizetype i = 1; i < rects.size(); ++i) {
        const QRect &a = rects[i - 1], &b = rects[i];
        if (a.top() == b.top()) {
            QCOMPARE(a.height(), b.height());
            QVERIFY(a.right() + 1 < b.left()); // apart, not abutting
        } else {
            // bottom() is the last row inside, so the next band may start directly below it but
            // must not overlap.
            QVERIFY(a.bottom() < b.top());
        }
    }
}

// QImage and QRegion work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestRegionConversion)
#include "tst_regionconversion.moc"
