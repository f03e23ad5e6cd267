/*
 * Tests reading icons from .ico files, from the resources of PE files and from ordinary pictures,
 * using fixtures with known colours and deliberately damaged ones. Most checks go through
 * GetFileIcon(path, index) and GetFileIconCount(path), whatever the format; the format readers are
 * called directly where single images or cut-off data matter. An icon that cannot be had is a null
 * image, which the tables write as kNone. Icons are cached across calls, so init() empties the
 * cache before each test and the cache has a test of its own.
 */
#include "TestSupport.h"
#include "formats/IcoReader.h"
#include "formats/IconImage.h"
#include "formats/PeIconReader.h"
#include "platform/icons/IconSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

const QRgb kRed = qRgb(220, 30, 30);
const QRgb kGreen = qRgb(30, 200, 30);
const QRgb kBlue = qRgb(30, 30, 220);
const QRgb kYellow = qRgb(230, 230, 20);
const QRgb kMagenta = qRgb(200, 20, 200);
// qRgb() sets full alpha, so no colour made with it equals 0 and this value can also mean "no
// icon" in the tables.
const QRgb kNone = 0; // transparent

// An empty name gives the icon folder itself, which the "folder" row uses.
QString Fixture(const QString& name) {
    return FixturesFolder() + "/icons/" + name;
}

// Every icon handed out is a 32 x 32 ARGB32 image.
bool IsIcon(const QImage& image) {
    return image.size() == QSize(32, 32) && image.format() == QImage::Format_ARGB32;
}

// Fixture icons are solid colours with the top-left 8 x 8 pixels transparent (when "corner").
void CheckColour(const QImage& icon, QRgb colour, bool corner) {
    // A failed check returns from this helper only; the calling test goes on with its next
    // statement.
    QVERIFY(IsIcon(icon));
    QCOMPARE(icon.pixel(20, 20), colour | 0xFF000000);
    QCOMPARE(qAlpha(icon.pixel(0, 0)), corner ? 0 : 255);
    // Column 8 is the first one right of the clear corner, so a corner that is shifted or too wide
    // is noticed here.
    QCOMPARE(qAlpha(icon.pixel(8, 7)), 255);
}

} // namespace

class TestIconReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every row too, so no row is answered from an icon cached by an
    // earlier one.
    void init() { ClearIconCache(); }
    void icoDepths_data();
    void icoDepths();
    void icoAlphaAndMask();
    void icoPicksBestImage_data();
    void icoPicksBestImage();
    void icoHoldsOneIcon();
    void hostileIco_data();
    void hostileIco();
    void peIconGroups_data();
    void peIconGroups();
    void hostilePe_data();
    void hostilePe();
    void pictureFiles_data();
    void pictureFiles();
    void noIcons_data();
    void noIcons();
    void cacheFollowsTheFile();
    void shippedNotFoundIcon();
};

void TestIconReaders::icoDepths_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("1 bpp") << "bpp1.ico" << kRed;
    QTest::newRow("4 bpp") << "bpp4.ico" << kGreen;
    QTest::newRow("8 bpp") << "bpp8.ico" << kBlue;
    QTest::newRow("24 bpp") << "bpp24.ico" << kYellow;
    // The pixels carry no alpha of their own, so the clear corner can only come from the AND mask.
    QTest::newRow("32 bpp without alpha") << "bpp32_mask.ico" << kBlue;
    QTest::newRow("PNG entry") << "png.ico" << kMagenta;
}

void TestIconReaders::icoDepths() {
    QFETCH(QString, file);
    QFETCH(QRgb, colour);
    CheckColour(GetFileIcon(Fixture(file), 0), colour, true);
    QCOMPARE(GetFileIconCount(Fixture(file)), 1);
}

// 32-bit images with alpha keep it (partial alpha too) and ignore their all-opaque AND mask.
void TestIconReaders::icoAlphaAndMask() {
    const QImage icon = GetFileIcon(Fixture("bpp32.ico"), 0);
    QVERIFY(IsIcon(icon));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(icon.pixel(20, 20), kMagenta | 0xFF000000);
    QCOMPARE(qAlpha(icon.pixel(20, 28)), 128);
    // The colour is stored unmultiplied: red stays 200 at alpha 128, where premultiplied pixels
    // would hold about 100.
    QCOMPARE(qRed(icon.pixel(20, 28)), qRed(kMagenta));
}

void TestIconReaders::icoPicksBestImage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("32 x 32 with most colours") << "multi.ico" << kBlue;
    QTest::newRow("nearest larger") << "larger_only.ico" << kGreen;
    QTest::newRow("smaller, scaled up") << "smaller_only.ico" << kRed;
}

void TestIconReaders::icoPicksBestImage() {
    QFETCH(QString, file);
    QFETCH(QRgb, colour);
    CheckColour(GetFileIcon(Fixture(file), 0), colour, false);
    // The corner opposite the origin is opaque only if the chosen image fills the whole 32 x 32
    // area after scaling.
    QCOMPARE(qAlpha(GetFileIcon(Fixture(file), 0).pixel(31, 31)), 255);
}

// Like the Windows extraction: an .ico file is one icon, whatever number of images it holds.
void TestIconReaders::icoHoldsOneIcon() {
    QCOMPARE(IcoFileImages(ReadAll(Fixture("multi.ico"))).size(), 4);
    QCOMPARE(GetFileIconCount(Fixture("multi.ico")), 1);
    QVERIFY(!GetFileIcon(Fixture("multi.ico"), 0).isNull());
    // The index counts icons, not images, so 1 is past the end although the file holds four
    // images.
    QVERIFY(GetFileIcon(Fixture("multi.ico"), 1).isNull());
    QVERIFY(GetFileIcon(Fixture("multi.ico"), -1).isNull());
}

void TestIconReaders::hostileIco_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("colour"); // kNone: no icon
    // The stored size runs past the end; the image itself is all there.
    QTest::newRow("lying size") << "hostile_lying_size.ico" << kYellow;
    QTest::newRow("offset beyond the file") << "hostile_bad_offset.ico" << kNone;
    QTest::newRow("truncated image") << "hostile_truncated.ico" << kNone;
    // The directory claims more entries than it has; the real one is still found and used.
    QTest::newRow("count beyond the directory") << "hostile_lying_count.ico" << kYellow;
    // The claimed dimensions lead to a refusal, so the file counts as having no icon.
    QTest::newRow("huge dimensions") << "hostile_huge.ico" << kNone;
    // Pixels naming colours the palette lacks are black.
    QTest::newRow("short palette") << "hostile_palette.ico" << qRgb(0, 0, 0);
}

void TestIconReaders::hostileIco() {
    QFETCH(QString, file);
    QFETCH(QRgb, colour);
    const QImage icon = GetFileIcon(Fixture(file), 0);
    if (colour == kNone) {
        QVERIFY(icon.isNull());
        QCOMPARE(GetFileIconCount(Fixture(file)), 0);
    } else {
        QVERIFY(IsIcon(icon));
        QCOMPARE(icon.pixel(20, 20), colour | 0xFF000000);
        QCOMPARE(GetFileIconCount(Fixture(file)), 1);
    }
}

void TestIconReaders::peIconGroups_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("colour");
    // Resource order: the named group "APP" first, then IDs 5 and 7.
    QTest::newRow("first group, 32 x 32 of two") << "icons.dll" << 0 << kRed;
    QTest::newRow("24-bit group") << "icons.dll" << 1 << kGreen;
    // An image listed by the group but absent from the file does not spoil the group; another of
    // its images is used.
    QTest::newRow("PNG group, missing image skipped") << "icons.dll" << 2 << kBlue;
    // The three groups have indexes 0 to 2.
    QTest::newRow("past the last group") << "icons.dll" << 3 << kNone;
    // A negative index names a resource ID instead of a place in the order: -5 is ID 5, the same
    // group as index 1, hence green again.
    QTest::newRow("resource ID 5") << "icons.dll" << -5 << kGreen;
    QTest::newRow("resource ID 7") << "icons.dll" << -7 << kBlue;
    // An ID that is not there gives no icon; the neighbouring ID is not taken in its place.
    QTest::newRow("no resource ID 6") << "icons.dll" << -6 << kNone;
    QTest::newRow("PE32+") << "icons64.exe" << 2 << kBlue;
}

void TestIconReaders::peIconGroups() {
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QRgb, colour);
    QCOMPARE(GetFileIconCount(Fixture(file)), 3);
    const QImage icon = GetFileIcon(Fixture(file), index);
    if (colour == kNone)
        QVERIFY(icon.isNull());
    else
        CheckColour(icon, colour, true);
}

void TestIconReaders::hostilePe_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    // The count and the icons are separate answers. In "loops" the dropped group "APP" is not
    // counted and the later ones move up, while the group now at index 0 is counted although it
    // yields no icon.
    QTest::addColumn<QList<QRgb>>("colours"); // per index; kNone for no icon
    // The group "APP" points back at the root and icon 3's language level at itself: both
    // are dropped instead of followed.
    QTest::newRow("loops") << "hostile_loop.dll" << 2 << QList<QRgb>{kNone, kBlue};
    // Icon 3 claims 2 GB (cut at its section's end); group 7 lies outside every section.
    QTest::newRow("lying data entries") << "hostile_lying.dll" << 2 << QList<QRgb>{kRed, kGreen};
    // The directories claim wrong numbers of entries, yet the three groups come out as in the
    // intact file.
    QTest::newRow("lying directory counts")
        << "hostile_counts.dll" << 3 << QList<QRgb>{kRed, kGreen, kBlue};
    QTest::newRow("no resource table") << "noresources.exe" << 0 << QList<QRgb>{kNone};
    QTest::newRow("PE header beyond the file") << "hostile_header.exe" << 0 << QList<QRgb>{kNone};
}

void TestIconReaders::hostilePe() {
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QList<QRgb>, colours);
    QCOMPARE(GetFileIconCount(Fixture(file)), count);
    for (int i = 0; i < colours.size(); ++i) {
        const QImage icon = GetFileIcon(Fixture(file), i);
        if (colours[i] == kNone)
            QVERIFY(icon.isNull());
        else
            CheckColour(icon, colours[i], true);
    }
    // Every prefix of a real file reads without fault.
    const QByteArray whole = ReadAll(Fixture("icons.dll"));
    // The lengths tried are 0, 97, 194 and so on. As 97 is odd, the cuts fall on odd and even
    // offsets alike and so land inside multi-byte fields too.
    for (qsizetype n = 0; n <= whole.size(); n += 97) {
        const QByteArrayView part(whole.constData(), n);
        // A shortened file may lose groups but must not show more than the three it has.
        QVERIFY(PeIconGroupCount(part) <= 3);
        // The results are not looked at, since a cut file may or may not still hold the icon; what
        // counts is that the calls return.
        PeIconGroupIcon(part, 0);
        PeIconGroupIcon(part, 2);
    }
}

void TestIconReaders::pictureFiles_data() {
    QTest::addColumn<QString>("file");
    // Both points lie in the finished 32 x 32 icon, not in the picture. The SVG's bar shrinks to
    // 16 columns, 8 to 23, so x = 4 is clear and x = 16 is inside. The XPM's clear quarter grows
    // to 16 x 16, so (10, 10) is clear and (20, 20) is not.
    QTest::addColumn<QPoint>("clear");
    QTest::addColumn<QPoint>("opaque");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("PNG") << "picture.png" << QPoint(0, 0) << QPoint(20, 20) << kMagenta;
    // 64 x 64 with a 32-wide bar in the middle: scaled to half.
    QTest::newRow("SVG") << "picture.svg" << QPoint(4, 16) << QPoint(16, 16) << kBlue;
    // 4 x 4, top-left 2 x 2 clear: scaled up eight times.
    QTest::newRow("XPM") << "picture.xpm" << QPoint(10, 10) << QPoint(20, 20) << qRgb(220, 30, 30);
}

void TestIconReaders::pictureFiles() {
    QFETCH(QString, file);
    QFETCH(QPoint, clear);
    QFETCH(QPoint, opaque);
    QFETCH(QRgb, colour);
    const QImage icon = GetFileIcon(Fixture(file), 0);
    QVERIFY(IsIcon(icon));
    QCOMPARE(qAlpha(icon.pixel(clear)), 0);
    QCOMPARE(icon.pixel(opaque), colour | 0xFF000000);
    QCOMPARE(GetFileIconCount(Fixture(file)), 1);
    // A picture file holds one icon, so index 1 is past the end.
    QVERIFY(GetFileIcon(Fixture(file), 1).isNull());
}

void TestIconReaders::noIcons_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("text file") << Fixture("make_fixtures.py");
    QTest::newRow("folder") << Fixture("");
    QTest::newRow("missing") << Fixture("missing.ico");
    QTest::newRow("empty path") << QString();
}

void TestIconReaders::noIcons() {
    QFETCH(QString, path);
    QCOMPARE(GetFileIconCount(path), 0);
    QVERIFY(GetFileIcon(path, 0).isNull());
}

// A reload asks again for the same icons: answered from the cache. A changed file is read again.
void TestIconReaders::cacheFollowsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("item.ico");
    QVERIFY(QFile::copy(Fixture("bpp1.ico"), path));
    const QImage first = GetFileIcon(path, 0);
    QCOMPARE(first.pixel(20, 20), kRed | 0xFF000000);
    // Copies of a QImage that share their pixels have the same cacheKey, so equal keys mean the
    // icon was not decoded a second time.
    QCOMPARE(GetFileIcon(path, 0).cacheKey(), first.cacheKey());
    QVERIFY(GetFileIcon(path, 1).isNull());
    // Asking twice also covers a "no icon" answer that has been given before.
    QVERIFY(GetFileIcon(path, 1).isNull());

    QVERIFY(WriteAll(path, ReadAll(Fixture("bpp24.ico")))); // another size as well
    QCOMPARE(GetFileIcon(path, 0).pixel(20, 20), kYellow | 0xFF000000);
    QVERIFY(QFile::remove(path));
    // Once the file is gone, its cached icon must no longer be handed out.
    QVERIFY(GetFileIcon(path, 0).isNull());
    QCOMPARE(GetFileIconCount(path), 0);
    QVERIFY(QFile::copy(Fixture("bpp8.ico"), path));
    // The count was 0 a moment ago for the missing file; that answer must not outlast the file's
    // return.
    QCOMPARE(GetFileIconCount(path), 1);

    const QImage again = GetFileIcon(path, 0);
    ClearIconCache();
    // The file is unchanged, so a different key shows that clearing the cache forces a new
    // decoding.
    QVERIFY(GetFileIcon(path, 0).cacheKey() != again.cacheKey());
}

// The program folder's notfound.ico: three sizes of 32-bit images, clear around the page.
void TestIconReaders::shippedNotFoundIcon() {
    const QString path = BuiltProgramFolder() + "/notfound.ico";
    const QByteArray file = ReadAll(path);
    // The views point into the bytes of file, which therefore has to outlive them.
    const QList<QByteArrayView> images = IcoFileImages(file);
    QList<int> sides;
    for (QByteArrayView image : images) {
        const std::optional<IconImageInfo> info = PeekIconImage(image);
        // Leaves the test when the image header cannot be read, before info is dereferenced below.
        QVERIFY(info);
        QCOMPARE(info->bitCount, 32);
        sides << info->width;
    }
    // The images are compared in the order of the file's directory, so a reordered icon fails as
    // well.
    QCOMPARE(sides, (QList<int>{16, 32, 48}));
    QCOMPARE(GetFileIconCount(path), 1);
    const QImage icon = GetFileIcon(path, 0);
    QVERIFY(IsIcon(icon));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(10, 20)), 255);
}

// QImage works without a window system, so the test needs no display.
QTEST_GUILESS_MAIN(TestIconReaders)
#include "tst_iconreaders.moc"
