/*
 * Checks the pixel regions taken up by the cursor picture and the message box, and the composer
 * that merges many regions into one. Composer and mask results are held against slow references
 * built here: Union adds regions one at a time, and MaskPixels reads a mask pixel by pixel.
 * RingPictures supplies the cursor region and the nine message tiles; LayoutMessageFrame turns a
 * text size into a frame, and MessageRegion joins the tiles laid over it. Each test builds its own
 * objects, so the slots can run in any order.
 */
#include "TestSupport.h"
#include "ring/MessageFrame.h"
#include "ring/RingPainter.h"
#include "ring/RingPictures.h"
#include "ring/RingScene.h"
#include "ring/ShapeComposer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtTest>

// Lets a test data column hold a list of regions.
Q_DECLARE_METATYPE(QList<QRegion>)

class TestRingShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void composerEqualsUnion_data();
    void composerEqualsUnion();
    void composerManyRandomParts();
    void defaultCursorRegion();
    void defaultMessageTiles();
    void smallPictureFileReadsTransparent();
    void messageSize_data();
    void messageSize();
    void messageRegionIsUnionOfTiles();
    void measureLines();
};

// The union the slow way, one region at a time.
static QRegion Union(const QList<QRegion>& parts) {
    QRegion all;
    for (const QRegion& r : parts)
        all += r;
    return all;
}

// Same pixels; QRegion's == also compares how the rectangles are cut.
static bool SameArea(const QRegion& a, const QRegion& b) {
    // The exclusive or keeps the pixels that lie in just one of the two regions, so an empty
    // result means equal areas.
    return (a ^ b).isEmpty();
}

// Every opaque pixel of a picture's mask rectangle, read pixel by pixel.
static QRegion MaskPixels(const QImage& pic, QRect mask, QPoint to) {
    // A mask pixel counts as opaque as soon as any colour bit is set, not only when it is white.
    // The alpha byte is left out because an RGB32 image reads it as 0xFF even for black.
    QRegion r;
    for (int y = mask.top(); y <= mask.bottom(); ++y)
        for (int x = mask.left(); x <= mask.right(); ++x)
            if ((pic.pixel(x, y) & 0xFFFFFF) != 0)
                r += QRect(to.x() + x - mask.left(), to.y() + y - mask.top(), 1, 1);
    return r;
}

void TestRingShape::composerEqualsUnion_data() {
    QTest::addColumn<QList<QRegion>>("parts");
    const QRegion icon = QRegion(0, 0, 32, 32, QRegion::Ellipse);
    QTest::newRow("empty") << QList<QRegion>{};
    QTest::newRow("one rect") << QList<QRegion>{QRegion(5, 6, 7, 8)};
    QTest::newRow("overlapping icons") << QList<QRegion>{
        icon.translated(100, 100), icon.translated(120, 110), icon.translated(90, 125)};
    QTest::newRow("touching sideways joins")
        << QList<QRegion>{QRegion(0, 0, 10, 10), QRegion(10, 0, 10, 10)};
    QTest::newRow("stacked rows merge into a band")
        << QList<QRegion>{QRegion(0, 0, 10, 3), QRegion(0, 3, 10, 4), QRegion(0, 7, 10, 1)};
    // The frame leaves a hole at 10..39 with a 5 x 5 island in it, so some rows hold several
    // separate spans. The strip at x -40 starts at y -3 and adds negative coordinates and rows
    // above and below the frame.
    QTest::newRow("gaps and nesting")
        << QList<QRegion>{QRegion(0, 0, 50, 50) - QRegion(10, 10, 30, 30), QRegion(20, 20, 5, 5),
                          QRegion(-40, -3, 4, 90)};
    QTest::newRow("same part twice") << QList<QRegion>{icon, icon};
    QTest::newRow("empty part") << QList<QRegion>{QRegion(), QRegion(1, 1, 2, 2)};
}

void TestRingShape::composerEqualsUnion() {
    QFETCH(QList<QRegion>, parts);
    ShapeComposer composer;
    for (const QRegion& r : parts)
        composer.Add(r);
    const QRegion composed = composer.Compose();
    QVERIFY(SameArea(composed, Union(parts)));
    // Bounds are compared on their own because SameArea looks only at the pixels covered, not at
    // the bounding rectangle a region reports.
    QCOMPARE(composed.boundingRect(), Union(parts).boundingRect());
    // The same composer gives the same shape again after Clear.
    composer.Clear();
    // The shift by (3, -2) makes parts left over from the first round show up as extra area;
    // adding the same parts unshifted would hide them.
    for (const QRegion& r : parts)
        composer.Add(r.translated(3, -2));
    QVERIFY(SameArea(composer.Compose(), Union(parts).translated(3, -2)));
}

void TestRingShape::composerManyRandomParts() {
    // The fixed seed keeps the parts the same from run to run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (int round = 0; round < 20; ++round) {
        QList<QRegion> parts;
        ShapeComposer composer;
        const int count = 1 + rng.bounded(40);
        for (int i = 0; i < count; ++i) {
            // Corners lie in -50..299, sizes in 1..59 and offsets in -20..19. Parts therefore stay
            // within -70..376, inside the -80..379 range that the point tests below walk through.
            const QRect rect(rng.bounded(-50, 300), rng.bounded(-50, 300), rng.bounded(1, 60),
                             rng.bounded(1, 60));
            QRegion part = (i % 3 == 0) ? QRegion(rect, QRegion::Ellipse) : QRegion(rect);
            const QPoint offset(rng.bounded(-20, 20), rng.bounded(-20, 20));
            // The offset given to Add must have the same effect as translating the region
            // beforehand, which is how the reference list gets it.
            composer.Add(part, offset);
            parts << part.translated(offset);
        }
        const QRegion composed = composer.Compose();
        const QRegion expected = Union(parts);
        QVERIFY(SameArea(composed, expected));
        QCOMPARE(composed.boundingRect(), expected.boundingRect());
        // Region operations on the composed bands work: point tests agree everywhere.
        for (int y = -80; y < 380; y += 7)
            for (int x = -80; x < 380; x += 5)
                QCOMPARE(composed.contains(QPoint(x, y)), expected.contains(QPoint(x, y)));
        QVERIFY((composed - expected).isEmpty() && (expected - composed).isEmpty());
    }
}

void TestRingShape::defaultCursorRegion() {
    const RingPictures pictures;
    QCOMPARE(pictures.PicCur().size(), QSize(100, 50));
    // Centred on (600, 400) and moved up by cursorRadius 50: the cell spans x 575..624, y 325..374.
    const QRegion cursor = pictures.CursorRegion(QPoint(600, 400)).translated(0, -50);
    // A full 50 x 50 bounding box shows that the opaque pixels reach all four sides of the cell.
    QCOMPARE(cursor.boundingRect(), QRect(575, 325, 50, 50));
    QVERIFY(
        SameArea(cursor, MaskPixels(pictures.PicCur(), QRect(50, 0, 50, 50), QPoint(575, 325))));
    // Four corner brackets: the corners take clicks, the middle and the edge centres let
    // them through.
    for (QPoint p : {QPoint(575, 325), QPoint(624, 325), QPoint(575, 374), QPoint(624, 374)})
        QVERIFY(cursor.contains(p));
    for (QPoint p : {QPoint(600, 350), QPoint(600, 325), QPoint(575, 350), QPoint(590, 340)})
        QVERIFY(!cursor.contains(p));
    // Where the mask is transparent the image is white, so the blend leaves the desktop.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if ((pictures.PicCur().pixel(50 + x, y) & 0xFFFFFF) == 0)
                QCOMPARE(pictures.PicCur().pixel(x, y), qRgb(255, 255, 255));
}

void TestRingShape::defaultMessageTiles() {
    const RingPictures pictures;
    QCOMPARE(pictures.PicMsg().size(), QSize(90, 45));
    const auto& tiles = pictures.tileRegions();
    for (int t = 0; t < 9; ++t) {
        // Tiles are numbered row by row. Tile 5 is column 2, row 1, so its cell is at (30, 15);
        // its mask lies 45 pixels further right, at (75, 15). The regions are relative to the
        // tile's own corner, ready to be translated.
        const QPoint cell(15 * (t % 3), 15 * (t / 3));
        QVERIFY(
            SameArea(tiles[size_t(t)], MaskPixels(pictures.PicMsg(),
                                                  QRect(cell + QPoint(45, 0), QSize(15, 15)), {})));
    }
    // The centre tile is solid; the box keeps a 4-pixel transparent margin.
    QVERIFY(SameArea(tiles[4], QRegion(0, 0, 15, 15)));
    QVERIFY(SameArea(tiles[1], QRegion(0, 4, 15, 11)));
    QVERIFY(SameArea(tiles[3], QRegion(4, 0, 11, 15)));
    QVERIFY(SameArea(tiles[5], QRegion(0, 0, 11, 15)));
    QVERIFY(SameArea(tiles[7], QRegion(0, 0, 15, 11)));
    QVERIFY(!tiles[0].contains(QPoint(4, 4))); // rounded corner
    QVERIFY(tiles[0].contains(QPoint(10, 10)));
    // The opaque part of the right and bottom tiles ends at 10, so 11 is the first margin pixel in
    // both directions.
    QVERIFY(!tiles[8].contains(QPoint(11, 11)));
}

void TestRingShape::smallPictureFileReadsTransparent() {
    ScopedProgramFolder folder(false);
    // 70 x 30: the image half and the left part of the mask, all opaque mask.
    QImage small(70, 30, QImage::Format_RGB32);
    small.fill(qRgb(200, 10, 10));
    QVERIFY(small.save(folder.file("cur.bmp"), "BMP"));
    RingPictures pictures;
    QVERIFY(pictures.LoadCursorPicture(folder.file("cur.bmp")));
    QCOMPARE(pictures.PicCur().size(), QSize(100, 50));
    // The picture is padded to 100 x 50 and its mask starts at x 50. The file's 70 columns
    // therefore give 20 mask columns, 30 rows high; the rest reads as transparent. Centring on
    // (25, 25) puts the cell's corner at (0, 0).
    QVERIFY(SameArea(pictures.CursorRegion(QPoint(25, 25)), QRegion(0, 0, 20, 30)));
    QImage back(50, 50, QImage::Format_RGB32);
    back.fill(qRgb(1, 2, 3));
    RingPainter::DrawCursor(back, pictures.PicCur(), QPoint(25, 25), 0);
    // The blend is (destination OR mask) AND image. For red that is (1 | 200) & 200 = 200, so the
    // image colour comes out unchanged.
    QCOMPARE(back.pixel(5, 5), qRgb(200, 10, 10));
    // Mask black over an image that is not white: destination AND image.
    QCOMPARE(back.pixel(30, 5), 0xFF000000 | (qRgb(1, 2, 3) & pictures.PicCur().pixel(30, 5)));
    // Row 40 is below the file's 30 rows, and the padding there must leave the destination as it
    // was.
    QCOMPARE(back.pixel(5, 40), qRgb(1, 2, 3));
    // A file that is no picture leaves the current one.
    QVERIFY(WriteAll(folder.file("msg.bmp"), "not a bitmap"));
    QVERIFY(!pictures.LoadMessagePicture(folder.file("msg.bmp")));
    QCOMPARE(pictures.PicMsg(), RingPictures::DefaultMessagePicture());
}

void TestRingShape::messageSize_data() {
    QTest::addColumn<QSize>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<float>("ringR");
    QTest::addColumn<QRect>("frame");
    const QPoint c(600, 400);
    QTest::newRow("example, middle")
        << QSize(100, 16) << 1 << 96.6f << QRect(c.x() - 67, c.y() - 30, 135, 60);
    // An exact multiple still gains a whole tile: 45 gives 60, not 45, so the frame is 90 wide.
    // The height 14 gives 15.
    QTest::newRow("exactly 45 wide")
        << QSize(45, 14) << 1 << 50.0f << QRect(c.x() - 30 - 15, c.y() - 7 - 15, 90, 45);
    // Zero width still gives one 15-pixel column between the edge tiles.
    QTest::newRow("empty text") << QSize(0, 16) << 1 << 50.0f
                                << QRect(c.x() - 7 - 15, c.y() - 15 - 15, 45, 60);
    // Up by H \ 2 + R + 15 + 50 = 15 + 96.6 + 65 = 176.6, rounded to 177.
    QTest::newRow("top") << QSize(100, 16) << 0 << 96.6f
                         << QRect(c.x() - 67, c.y() - 30 - 177, 135, 60);
    QTest::newRow("bottom") << QSize(100, 16) << 2 << 96.6f
                            << QRect(c.x() - 67, c.y() - 30 + 177, 135, 60);
    // 15 + 49.5 + 65 = 129.5 rounds to the even 130.
    QTest::newRow("top, half rounds to even")
        << QSize(100, 16) << 0 << 49.5f << QRect(c.x() - 67, c.y() - 30 - 130, 135, 60);
}

void TestRingShape::messageSize() {
    QFETCH(QSize, text);
    QFETCH(int, pos);
    QFETCH(float, ringR);
    QFETCH(QRect, frame);
    const MessageFrame f = LayoutMessageFrame(text, QPoint(600, 400), MessagePosition(pos), ringR);
    QCOMPARE(QRect(f.origin, f.FrameSize()), frame);
    // The text rectangle is the frame without its outer ring of 15-pixel tiles.
    QCOMPARE(f.TextRect(), QRect(frame.topLeft() + QPoint(15, 15), frame.size() - QSize(30, 30)));
}

void TestRingShape::messageRegionIsUnionOfTiles() {
    const RingPictures pictures;
    const MessageFrame f =
        LayoutMessageFrame(QSize(100, 16), QPoint(600, 400), MessagePosition::Middle, 80.0f);
    QRegion expected;
    int placements = 0;
    const QList<int> columns = {0, 15, 30, 45, 60, 75, 90, 105, 120};
    const QList<int> rows = {0, 15, 30, 45};
    for (int row = 0; row < rows.size(); ++row)
        for (int col = 0; col < columns.size(); ++col) {
            // The first and last rows use the edge tiles and the rows between repeat the middle
            // one; columns work alike. Row 2, column 8 gives i = 1, j = 2, so tile 5 goes to (120,
            // 30).
            const int i = row == 0 ? 0 : (row == rows.size() - 1 ? 2 : 1);
            const int j = col == 0 ? 0 : (col == columns.size() - 1 ? 2 : 1);
            expected += pictures.tileRegions()[size_t(3 * i + j)].translated(
                f.origin + QPoint(columns[col], rows[row]));
            ++placements;
        }
    int seen = 0;
    f.ForEachTile([&](int, QPoint) { ++seen; });
    // Both counts are 9 x 4 = 36. A tile visited twice would not change the union, so only the
    // count can show it.
    QCOMPARE(seen, placements);
    const QRegion region = MessageRegion(f, pictures.tileRegions());
    QVERIFY(SameArea(region, expected));
    // The default frame is the 135 x 60 box less its 4-pixel margin.
    QCOMPARE(region.boundingRect(), QRect(f.origin + QPoint(4, 4), QSize(127, 52)));
}

void TestRingShape::measureLines() {
    // A carriage return with its line feed is one break; counted as two, it would add empty lines
    // here.
    QCOMPARE(MessageLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
    QCOMPARE(MessageLines("a\nb\rc"), QStringList({"a", "b", "c"}));
    QCOMPARE(MessageLines(""), QStringList({""}));
    QFont font("DejaVu Sans");
    font.setPointSize(9);
    // Font metrics depend on the resolution of the paint device, so the expected and the measured
    // sizes must use the same one.
    QImage device(10, 10, QImage::Format_RGB32);
    const QFontMetrics m(font, &device);
    // Widest line, all lines; an empty text is one line high.
    QCOMPARE(
        MeasureMessageText("[Tools]\r\n\r\nEditor", font, &device),
        QSize(qMax(m.horizontalAdvance("[Tools]"), m.horizontalAdvance("Editor")), 3 * m.height()));
    QCOMPARE(MeasureMessageText("", font, &device), QSize(0, m.height()));
    // The ampersand is measured as an ordinary character, not dropped as a shortcut mark.
    QCOMPARE(MeasureMessageText("A&B", font, &device).width(), m.horizontalAdvance("A&B"));
}

// Fonts need a running GUI application object, which this macro creates before the tests start.
QTEST_MAIN(TestRingShape)
#include "tst_ringshape.moc"
