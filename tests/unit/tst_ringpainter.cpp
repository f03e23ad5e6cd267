#include "TestItems.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "model/RingGeometry.h"
#include "ring/MessageFrame.h"
#include "ring/RingPainter.h"
#include "ring/RingScene.h"

#include <QFontMetrics>
#include <QtTest>

// A small scene painted into a back buffer, checked pixel by pixel at the places the ring's
// geometry gives.
class TestRingPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void blendIsOrThenAnd();
    void iconsOverSnapshot();
    void cursorAndMessageFrame();
    void messageText_data();
    void messageText();

private:
    GroupPtr MakeGroup(int items);
    std::unique_ptr<ScopedProgramFolder> m_folder;
    RingSettings m_ring;
};

// The two colours differ in each channel, so a pixel shows whether it was left alone or came from
// the desktop snapshot.
static constexpr QRgb kBack = 0xFF404040;
static constexpr QRgb kDesk = 0xFF2060A0;

void TestRingPainter::init() {
    m_ring = RingAt({200, 160}).ring;
    // A fixed radius of 60 keeps the expected positions computable: item 1 of four lands at (60,
    // 0), and the erase square reaches 60 + 50 from the centre.
    m_ring.AutoR = false;
    m_ring.MinR = 60;
    m_folder = std::make_unique<ScopedProgramFolder>();
}

GroupPtr TestRingPainter::MakeGroup(int items) {
    QList<ShortcutItemPtr> list;
    for (int i = 0; i < items; ++i) // each shows notfound.ico
        list << ItemOf(QString(), QStringLiteral("/kurolo-test/missing-%1").arg(i));
    const GroupPtr group = GroupOf(QString(), list);
    LayOutGroup(*group, m_ring);
    return group;
}

// Pixels whose icon alpha is full and zero, in icon coordinates.
static QPoint FindPixel(const QImage& icon, bool opaque) {
    // Scans row by row and returns the first match. Partly transparent pixels match neither
    // request, because their painted colour would be a mix.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if ((qAlpha(icon.pixel(x, y)) == 255) == opaque &&
                (opaque || qAlpha(icon.pixel(x, y)) == 0))
                return {x, y};
    // Marks "no such pixel", also for a null icon, so callers test x() >= 0 before using the
    // point.
    return {-1, -1};
}

void TestRingPainter::blendIsOrThenAnd() {
    // One 2 x 1 picture: image (0, 0), mask (1, 0).
    struct Case {
        QRgb dest, mask, image, expected;
    };
    // Each expected value is (dest | mask) & image, bit by bit. In the third case 123456 | 00FF00
    // = 12FF56, and 12FF56 & F0F0F0 = 10F050.
    for (const Case c : {Case{0xFF123456, 0xFFFFFFFF, 0xFFABCDEF, 0xFFABCDEF},    // opaque mask
                         Case{0xFF123456, 0xFF000000, 0xFFFFFFFF, 0xFF123456},    // transparent
                         Case{0xFF123456, 0xFF00FF00, 0xFFF0F0F0, 0xFF10F050},    // bitwise
                         Case{0xFF123456, 0xFF000000, 0xFF0F0F0F, 0xFF020406}}) { // dark image
        QImage pic(2, 1, QImage::Format_RGB32);
        pic.setPixel(0, 0, c.image);
        pic.setPixel(1, 0, c.mask);
        QImage back(3, 3, QImage::Format_RGB32);
        back.fill(c.dest);
        RingPainter::BlendCell(back, QPoint(1, 1), pic, QPoint(0, 0), QPoint(1, 0), QSize(1, 1));
        QCOMPARE(back.pixel(1, 1), c.expected);
        // A neighbour of the 1 x 1 cell must keep its colour, which catches a blend that writes
        // outside the given size.
        QCOMPARE(back.pixel(0, 0), c.dest);
    }
}

void TestRingPainter::iconsOverSnapshot() {
    const GroupPtr group = MakeGroup(4);
    QImage desk(400, 320, QImage::Format_RGB32);
    desk.fill(kDesk);
    RingScene scene;
    scene.SetCentre({200, 160});
    scene.ResizeBackBuffer(QSize(400, 320));
    scene.BackBuffer().fill(kBack);
    scene.SetPicDsk(desk);
    scene.PaintIcons(*group, true);
    const QImage& back = scene.BackBuffer();

    // The erase square of half-size R + 50 = 110 around (200, 160).
    QCOMPARE(back.pixel(89, 160), kBack);
    QCOMPARE(back.pixel(90, 160), kDesk);
    QCOMPARE(back.pixel(309, 50), kDesk);
    QCOMPARE(back.pixel(200, 49), kBack);
    QCOMPARE(back.pixel(310, 160), kBack);
    QCOMPARE(back.pixel(200, 160), kDesk);

    // Item 1 sits right of the centre at (R, 0); its icon's top-left corner is 16 up and left.
    const ShortcutItemPtr item = group->Item(1);
    QCOMPARE(QPoint(item->X(), item->Y()), QPoint(60, 0));
    const QImage& icon = item->Icon();
    QVERIFY(!icon.isNull());
    const QPoint corner(200 + 60 - 16, 160 - 16);
    const QPoint solid = FindPixel(icon, true);
    QVERIFY(solid.x() >= 0);
    QCOMPARE(back.pixel(corner + solid), 0xFF000000 | icon.pixel(solid));
    const QPoint clear = FindPixel(icon, false);
    if (clear.x() >= 0)
        QCOMPARE(back.pixel(corner + clear), kDesk);

    // Without a snapshot the icons go over whatever the buffer holds.
    scene.BackBuffer().fill(kBack);
    scene.PaintIcons(*group, false);
    QCOMPARE(back.pixel(200, 160), kBack);
    QCOMPARE(back.pixel(corner + solid), 0xFF000000 | icon.pixel(solid));

    // Painted into the snapshot itself, everything the icons covered comes back, an icon away
    // from the group's radius, outside the square, too.
    RingScene into;
    into.SetCentre({200, 160});
    into.SetPicDsk(desk);
    QVERIFY(into.PaintOverSnapshot(desk.size()));
    item->SetLocation(170.0f, item->Angle());
    const QPoint far(200 + 170 - 16, 160 - 16);
    into.PaintIcons(*group, true);
    QCOMPARE(into.BackBuffer().pixel(far + solid), 0xFF000000 | icon.pixel(solid));
    QVERIFY(into.PicDsk() == desk);
    item->SetLocation(60.0f, item->Angle());
    into.PaintIcons(*group, false);
    QVERIFY(into.PicDsk() == desk);
    into.PaintIcons(*group, true);
    QCOMPARE(into.BackBuffer().pixel(far + solid), kDesk);
    QVERIFY(into.PicDsk() == desk);
}

void TestRingPainter::cursorAndMessageFrame() {
    const GroupPtr group = MakeGroup(4);
    RingScene scene;
    scene.SetCentre({200, 160});
    scene.ResizeBackBuffer(QSize(400, 320));
    scene.BackBuffer().fill(kBack);
    scene.PaintCursor(60);
    const QImage& back = scene.BackBuffer();
    const QImage& cur = scene.Pictures().PicCur();
    // The cell spans x 175..224, y 75..124: brackets at the corners, the inside untouched.
    QCOMPARE(back.pixel(175, 75), cur.pixel(0, 0));
    QCOMPARE(back.pixel(222, 122), cur.pixel(47, 47));
    QCOMPARE(back.pixel(200, 100), kBack);
    QCOMPARE(back.pixel(174, 75), kBack);

    scene.Message().InitMsg(MessageOn("x", 1, 1, 0xFFFFFF, "DejaVu Sans", 9));
    QVERIFY(scene.Message().showMessage());
    const MessageFrame f = scene.FrameFor(*group, QString());
    scene.PaintMessage(*group, QString());
    const QImage& msg = scene.Pictures().PicMsg();
    // Margin stays, the box shows the tiles: left edge tile at (15, y), right edge, centre.
    QCOMPARE(back.pixel(f.origin + QPoint(1, 1)), kBack);
    QCOMPARE(back.pixel(f.origin + QPoint(7, 20)), msg.pixel(7, 20));
    QCOMPARE(back.pixel(f.origin + QPoint(f.W + 15 + 7, 20)), msg.pixel(37, 20));
    QCOMPARE(back.pixel(f.origin + QPoint(20, 20)), msg.pixel(22, 22));
    QCOMPARE(back.pixel(f.origin + QPoint(f.W + 29, f.H + 29)), kBack);
}

void TestRingPainter::messageText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::newRow("left") << "Editor" << 0;
    QTest::newRow("centre") << "Editor" << 1;
    QTest::newRow("right") << "Editor" << 2;
    // The line break is a CR LF pair and must count once, giving two lines.
    QTest::newRow("two lines") << "[Tools]\r\nEditor" << 0;
    QTest::newRow("ampersand drawn as it is") << "A&&B&C" << 0;
}

// The painted text covers what the same font measures, where the alignment puts it.
void TestRingPainter::messageText() {
    QFETCH(QString, text);
    QFETCH(int, align);
    const GroupPtr group = MakeGroup(3);
    RingScene scene;
    scene.SetCentre({200, 160});
    scene.ResizeBackBuffer(QSize(400, 320));
    scene.BackBuffer().fill(kBack);
    scene.Message().InitMsg(
        MessageOn("%ITEM_CAPTION%", 1, qint16(align), 0x00FFFF, "DejaVu Sans", 12));
    QVERIFY(scene.Message().showMessage());
    scene.PaintMessage(*group, text);
    const MessageFrame f = scene.FrameFor(*group, text);
    const QRect box = f.TextRect();
    const QImage& back = scene.BackBuffer();
    const QRgb fill = scene.Pictures().PicMsg().pixel(22, 22);

    // Bounding box of the pixels that are not the box's fill.
    QRect inked;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (back.pixel(x, y) != fill)
                inked |= QRect(x, y, 1, 1);
    QVERIFY(!inked.isEmpty());
    const QFontMetrics m(scene.Message().Font(), &back);
    const QSize size = MeasureMessageText(text, scene.Message().Font(), &back);
    const QStringList lines = MessageLines(text);
    QVERIFY(inked.width() <= size.width() + 2);
    QVERIFY(inked.width() >= size.width() - m.averageCharWidth());
    const int slack = box.width() - size.width();
    const int expectedLeft =
        align == 0 ? box.left() : box.left() + (align == 1 ? slack / 2 : slack);
    QVERIFY2(qAbs(inked.left() - expectedLeft) <= 2, qPrintable(QString::number(inked.left())));
    // One band of ink per line.
    QVERIFY(inked.top() < box.top() + m.height());
    QVERIFY(inked.bottom() >= box.top() + (int(lines.size()) - 1) * m.height());
    if (text.contains(u'&'))
        QCOMPARE(size.width(), m.horizontalAdvance(text));
    // Yellow text (0x00FFFF is red + green).
    bool yellow = false;
    for (int x = inked.left(); x <= inked.right() && !yellow; ++x)
        for (int y = inked.top(); y <= inked.bottom() && !yellow; ++y)
            yellow = back.pixel(x, y) == qRgb(255, 255, 0);
    QVERIFY(yellow);
}

QTEST_MAIN(TestRingPainter)
#include "tst_ringpainter.moc"
