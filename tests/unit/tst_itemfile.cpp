/*
 * Checks that lists of groups and items survive the trip through items.xml, and that unusable
 * lists or files are turned down with an exact reason. The small text builders make input by hand,
 * Sample() and SampleBytes() give one list and the bytes it has to become, and Dump() flattens a
 * list into one string so that two lists can be compared. Tests with many cases take their rows
 * from a matching _data method, and the ring settings that loading needs for its layout are set
 * anew before each run. Files are written to temporary or program folders, so cases do not see
 * each other's output.
 */
#include "FakeItemIcons.h"
#include "TestSupport.h"

#include "TestSettings.h"
#include "formats/CodePage.h"
#include "model/BrokenItemFile.h"
#include "model/ItemFile.h"
#include "model/RingGeometry.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

// Lets the two enums be column types of the data tables: SaveError in saveRefuses_data(),
// LoadError in loadReasons_data().
Q_DECLARE_METATYPE(SaveError)
Q_DECLARE_METATYPE(LoadError)

namespace {

// encode() returns a lazy object that points to the local encoder. The QByteArray return type
// makes the conversion happen while the encoder still lives, so do not change it to auto.
QByteArray Cp932(const QString& text) {
    QStringEncoder cp932("CP932");
    return cp932.encode(text);
}

// Nothing is escaped, because the format stores text verbatim; a value with tags in it reaches the
// loader exactly as given.
QString F(const QString& name, const QString& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}
// The extra text goes after Path and before the item's end tag, so rows can add fields, line
// breaks or unfinished tags there.
QString I(const QString& caption, const QString& path, const QString& more = {}) {
    return "<ShortcutItem>" + F("Caption", caption) + F("Path", path) + more + "</ShortcutItem>";
}
// Writes no Comment, KeyChar or KeyShift for the group itself. The loader then finds the first
// item's fields instead, which is why some rows expect an item's key on the group too.
QString G(const QString& caption, const QString& body) {
    return "<GroupItem>" + F("Caption", caption) + body + "</GroupItem>";
}

// Every stored field: group Caption/Comment/KeyChar/KeyShift, then per item Caption/Comment/
// Path/DirPath/Param/ShowCmd/IconPath/IconIndex/KeyChar/KeyShift.
QString Dump(const GroupList& groups) {
    // GroupList holds pointers, so comparing two lists directly would compare addresses. Comparing
    // these strings compares the contents, and a failed check prints both sides.
    QStringList out;
    for (const GroupPtr& g : groups) {
        QStringList items;
        for (int i = 0; i < g->ItemNum(); ++i) {
            const ShortcutItemPtr it = g->Item(i);
            items << QStringList{it->Caption(),
                                 it->Comment(),
                                 it->Path(),
                                 it->DirPath(),
                                 it->Parameter(),
                                 QString::number(qint32(it->ShowCmd())),
                                 it->IconPath(),
                                 QString::number(it->IconIndex()),
                                 QString::number(it->KeyChar()),
                                 QString::number(it->KeyShift())}
                         .join('/');
        }
        // The plus signs bind tighter than the stream operator, so group part, colon and items are
        // added as one entry per group.
        out << QStringList{g->Caption(), g->Comment(), QString::number(g->KeyChar()),
                           QString::number(g->KeyShift())}
                       .join('/') +
                   ":" + items.join(" ; ");
    }
    return out.join(" || ");
}

ShortcutItemPtr MakeItem(const QString& caption, const QString& comment, const QString& path,
                         const QString& dirPath, const QString& param, int showCmd,
                         const QString& iconPath, int iconIndex, int keyChar, int keyShift) {
    auto it = std::make_shared<ShortcutItem>();
    it->SetPath(path);
    it->SetCaption(caption);
    it->SetComment(comment);
    it->SetDirPath(dirPath);
    it->SetParameter(param);
    it->SetShowCmd(platform::ShowCommand(showCmd));
    it->SetIconPath(iconPath);
    it->SetIconIndex(qint16(iconIndex));
    it->SetKeyChar(qint16(keyChar));
    it->SetKeyShift(qint16(keyShift));
    return it;
}

// Two groups using every field, empty texts and zero keys included.
GroupList Sample() {
    // This group sets no comment and no keys, which covers the empty element and the zero defaults
    // in the saved file.
    auto tools = std::make_shared<Group>();
    tools->SetCaption("Tools");
    // A new group already holds one blank item. SetItem(0) replaces it; Add() here would leave the
    // blank one in front, and saving refuses an item without a caption.
    tools->SetItem(0, MakeItem("gedit", "エディタ", "/usr/bin/gedit", "/usr/bin",
                               R"(--new-window "a b.txt")", 3, "", 0, 71, 2));
    auto jp = std::make_shared<Group>();
    jp->SetCaption("日本語 & <b>");
    jp->SetComment("メモ");
    jp->SetKeyChar(49);
    jp->SetKeyShift(5);
    jp->SetItem(
        0, MakeItem("Home", "", "/home/u/", "/home", "", 1, "/usr/share/icons/a.png", 2, 0, 0));
    // The spaces around the caption show that nothing is trimmed, and the -1 values show that
    // index and key are signed.
    jp->Add(MakeItem(" spaced ", "c", "x", "", "", 6, "", -1, -1, 0));
    return {tools, jp};
}

// The file Sample() must give, line by line.
QByteArray SampleBytes() {
    // Empty texts become the short form with a space before the slash, numbers are written even
    // when they are 0, and the ampersand and the angle brackets of the second caption stay
    // unescaped.
    const QStringList lines{
        R"(<?xml version="1.0" encoding="Shift_JIS" ?>)",
        "<Kurolo>",
        "  <GroupItem>",
        "    <Caption>Tools</Caption>",
        "    <Comment />",
        "    <KeyChar>0</KeyChar>",
        "    <KeyShift>0</KeyShift>",
        "    <ShortcutItem>",
        "      <Caption>gedit</Caption>",
        "      <Comment>エディタ</Comment>",
        "      <Path>/usr/bin/gedit</Path>",
        "      <DirPath>/usr/bin</DirPath>",
        R"(      <Param>--new-window "a b.txt"</Param>)",
        "      <ShowCmd>3</ShowCmd>",
        "      <IconPath />",
        "      <IconIndex>0</IconIndex>",
        "      <KeyChar>71</KeyChar>",
        "      <KeyShift>2</KeyShift>",
        "    </ShortcutItem>",
        "  </GroupItem>",
        "  <GroupItem>",
        "    <Caption>日本語 & <b></Caption>",
        "    <Comment>メモ</Comment>",
        "    <KeyChar>49</KeyChar>",
        "    <KeyShift>5</KeyShift>",
        "    <ShortcutItem>",
        "      <Caption>Home</Caption>",
        "      <Comment />",
        "      <Path>/home/u/</Path>",
        "      <DirPath>/home</DirPath>",
        "      <Param />",
        "      <ShowCmd>1</ShowCmd>",
        "      <IconPath>/usr/share/icons/a.png</IconPath>",
        "      <IconIndex>2</IconIndex>",
        "      <KeyChar>0</KeyChar>",
        "      <KeyShift>0</KeyShift>",
        "    </ShortcutItem>",
        "    <ShortcutItem>",
        "      <Caption> spaced </Caption>",
        "      <Comment>c</Comment>",
        "      <Path>x</Path>",
        "      <DirPath />",
        "      <Param />",
        "      <ShowCmd>6</ShowCmd>",
        "      <IconPath />",
        "      <IconIndex>-1</IconIndex>",
        "      <KeyChar>-1</KeyChar>",
        "      <KeyShift>0</KeyShift>",
        "    </ShortcutItem>",
        "  </GroupItem>",
        "</Kurolo>",
    };
    // Lines are joined with CRLF and the last one gets its own, so the file ends with a line
    // break. The Japanese texts make the encoding matter: in UTF-8 these bytes would differ.
    return Cp932(lines.join("\r\n") + "\r\n");
}

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs load() with load_data() by
// name. A test whose slot is not listed here does not run.
class TestItemFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void savedBytes();
    void roundTrip();
    void load_data();
    void load();
    void loadReasons_data();
    void loadReasons();
    void loadReasonText();
    void brokenFileKeptAside();
    void loadAppendsAndLaysOut();
    void loadsIcons();
    void readFailures();
    void cp932File();
    void encodings_data();
    void encodings();
    void saveRefuses_data();
    void saveRefuses();
    void saveRefusesWholeLists();
    void saveWriteFailure();
    void truncatedFiles();
    void hostileText();

private:
    // Handed to each load as the basis of the layout. A test may change it freely, since init()
    // replaces it before the next one.
    RingSettings m_ring;
};

// Qt Test calls this before each test function and each data row. The centre (400, 300) is counted
// on by loadsIcons() when it works out screen positions.
void TestItemFile::init() {
    m_ring = RingAt({400, 300}).ring;
}

// Compares raw bytes, so a change in indentation, field order, line ends or encoding shows up even
// if the file would still load.
void TestItemFile::savedBytes() {
    ScopedProgramFolder folder(false);
    const SaveResult r = SaveItems(Sample());
    QVERIFY(r.ok());
    QCOMPARE(ReadAll(folder.file("items.xml")), SampleBytes());
    // Replaced at once: nothing else is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"items.xml"});
}

void TestItemFile::roundTrip() {
    ScopedProgramFolder folder(false);
    const GroupList saved = Sample();
    QVERIFY(SaveItems(saved).ok());
    GroupList loaded;
    QVERIFY(LoadItems(ItemFilePath(), loaded, m_ring));
    QCOMPARE(Dump(loaded), Dump(saved));
    // And once more: what was loaded saves to the same bytes.
    QVERIFY(SaveItems(loaded).ok());
    // Comparing the second save with the fixed bytes also catches a loader that changes a value in
    // a way Dump() does not show.
    QCOMPARE(ReadAll(folder.file("items.xml")), SampleBytes());
}

// Each row gives the text, whether loading succeeds, and the dump of what is in the list
// afterwards. The dump counts on failure too, because groups read before the failing one stay in
// the list.
void TestItemFile::load_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("dump");
    // Reads as group caption T, empty comment, keys 0 and 0; then item caption a, empty comment,
    // path p, empty folder and parameters, show command 0, empty icon path, and 0 for icon index,
    // key and shift.
    const QString a = "T//0/0:a//p///0//0/0/0";
    QTest::newRow("compact") << G("T", I("a", "p")) << true << a;
    QTest::newRow("other layout")
        << "<GroupItem>\n\n\t<Caption>T</Caption>\n<ShortcutItem>\n   <Caption>a</Caption>\n\n"
           "<Path>p</Path>\n</ShortcutItem>\n</GroupItem>"
        << true << a;
    // Group U is valid but does not load either: reading stops at the first group that fails.
    QTest::newRow("first group caption empty")
        << "<GroupItem><Caption />" + I("a", "p") + "</GroupItem>" + G("U", I("b", "q")) << false
        << "";
    QTest::newRow("second group fails, first stays")
        << G("T", I("a", "p")) + G("U", I("b", "")) << false << a;
    QTest::newRow("item path in the empty form")
        << G("T", "<ShortcutItem><Caption>a</Caption><Path /></ShortcutItem>") << false << "";
    QTest::newRow("item caption absent")
        << G("T", "<ShortcutItem><Path>p</Path></ShortcutItem>") << false << "";
    // The item left in the group is the blank one it was created with, whose show command is 1. An
    // item read from a file without ShowCmd gets 0 instead.
    QTest::newRow("group without items keeps its blank item")
        << G("T", "") << true << "T//0/0://///1//0/0/0";
    // A group without its end tag is a file cut short: nothing of it loads.
    QTest::newRow("unterminated group fails the file")
        << G("T", I("a", "p")) + "<GroupItem><Caption>U</Caption>" + I("b", "q") << false << "";
    // The next group start comes before any group end. Taking the first end tag found would give T
    // the items of both groups and lose U without a word.
    QTest::newRow("a lost group end tag would merge two groups")
        << "<GroupItem><Caption>T</Caption>" + I("a", "p") + G("U", I("b", "q")) << false << "";
    QTest::newRow("no root end after the root start")
        << "<Kurolo>" + G("T", I("a", "p")) << false << "";
    QTest::newRow("root end after the last group")
        << "<Kurolo>" + G("T", I("a", "p")) + "</Kurolo>" << true << a;
    QTest::newRow("only an unterminated group") << "<GroupItem><Caption>U</Caption>" << false << "";
    QTest::newRow("no group") << "<Kurolo></Kurolo>" << false << "";
    // Unlike an unfinished group, an unfinished item does not fail the file as long as its group
    // is closed: item b is dropped and item a loads.
    QTest::newRow("unterminated item ends the items")
        << G("T", I("a", "p") + "<ShortcutItem><Caption>b</Caption><Path>q</Path>") << true << a;
    QTest::newRow("text outside the blocks")
        << "junk <Kurolo> " + G("T", I("a", "p")) + " </GroupItem> </Kurolo> tail" << true << a;
    // The group has no KeyChar, so the search through its text runs on into the item and finds 65
    // there. Both group and item end up with it.
    QTest::newRow("group key from its first item")
        << G("T", I("a", "p", F("KeyChar", "65"))) << true << "T//65/0:a//p///0//0/65/0";
    QTest::newRow("names match as prefixes")
        << "<GroupItem><CaptionX>T</Caption>" + I("a", "p") + "</GroupItem>" << true << a;
    QTest::newRow("values verbatim")
        << G("T", I("  a &amp; <b>  ", "p")) << true << "T//0/0:  a &amp; <b>  //p///0//0/0/0";
    // Number reading skips leading spaces and stops at the first character that does not fit, so "
    // 3xyz" gives 3. Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The item's
    // key values 4 and -1 also show up on the group.
    QTest::newRow("numbers rounded half to even")
        << G("T", I("a", "p",
                    F("ShowCmd", " 3xyz") + F("IconIndex", "2.5") + F("KeyChar", "3.5") +
                        F("KeyShift", "-1")))
        << true << "T//4/-1:a//p///3//2/4/-1";
    QTest::newRow("no number gives 0, exponents count")
        << G("T", I("a", "p", F("ShowCmd", "abc") + F("IconIndex", "1e2"))) << true
        << "T//0/0:a//p///0//100/0/0";
    // The show command is wider than the keys: 40000 is kept here, while the next row refuses the
    // same number as a key because 32767 is the limit there.
    QTest::newRow("32-bit show command")
        << G("T", I("a", "p", F("ShowCmd", "40000"))) << true << "T//0/0:a//p///40000//0/0/0";
    QTest::newRow("key too large for 16 bits")
        << G("T", I("a", "p", F("KeyChar", "40000"))) << false << "";
    // One below the smallest 16-bit value, so the lower limit is tested right at its edge.
    QTest::newRow("icon index below 16 bits")
        << G("T", I("a", "p", F("IconIndex", "-32769"))) << false << "";
    QTest::newRow("show command beyond 32 bits")
        << G("T", I("a", "p", F("ShowCmd", "1e300"))) << false << "";
    QTest::newRow("unterminated field") << G("T", I("a", "p", "<Comment>abc")) << false << "";
}

// Runs each row once on the text and once through a file, and both ways must agree. The rows are
// plain ASCII, so writing them as UTF-8 brings in no question of encoding.
void TestItemFile::load() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, dump);
    GroupList groups;
    QCOMPARE(LoadItemsFromText(text, groups, m_ring), ok);
    QCOMPARE(Dump(groups), dump);
    // The same through a file.
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath("items.xml"), text.toUtf8()));
    GroupList fromFile;
    QCOMPARE(LoadItems(dir.filePath("items.xml"), fromFile, m_ring), ok);
    QCOMPARE(Dump(fromFile), dump);
}

// A file that does not load says where and why, so the user can mend it.
void TestItemFile::loadReasons_data() {
    // Group and item count from 0, with -1 for none. Line counts from 1, with 0 when there is no
    // place to point to. Field is filled for an unfinished or out-of-range element and empty
    // otherwise.
    QTest::addColumn<QString>("text");
    QTest::addColumn<LoadError>("error");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    using E = LoadError;
    const QString good = G("T", I("a", "p")) + "\n";
    QTest::newRow("item path in the empty form")
        << good + "<GroupItem>\n<Caption>U</Caption>\n" + I("b", "q") +
               "\n<ShortcutItem>\n<Caption>c</Caption>\n<Path />\n</ShortcutItem>\n</GroupItem>"
        << E::NoItemPath << 1 << 1 << 7 << "";
    QTest::newRow("item caption absent")
        << good + G("U", "\n<ShortcutItem><Path>p</Path></ShortcutItem>") << E::NoItemCaption << 1
        << 0 << 3 << "";
    QTest::newRow("group caption empty")
        << "\n\n<GroupItem><Caption></Caption>" + I("a", "p") + "</GroupItem>" << E::NoGroupCaption
        << 0 << -1 << 3 << "";
    // A group without its own fields takes them from its first item: give it all four.
    const QString head = "<GroupItem><Caption>U</Caption><Comment /><KeyChar>0</KeyChar>"
                         "<KeyShift>0</KeyShift>";
    QTest::newRow("unterminated item field")
        << good + head + "\n" + I("b", "q", "\n<Comment>abc") + "</GroupItem>" << E::Unterminated
        << 1 << 0 << 4 << "Comment";
    QTest::newRow("item number too large")
        << good + head + I("b", "q", "\n\n" + F("KeyChar", "40000")) + "</GroupItem>"
        << E::OutOfRange << 1 << 0 << 4 << "KeyChar";
    // The same open Comment as in the unterminated item row, but the group lacks a comment, so its
    // search meets the item's tag first. The error is therefore the group's, with item -1.
    QTest::newRow("group field taken from its item, unterminated")
        << good + G("U", "\n" + I("b", "q", "\n<Comment>abc")) << E::Unterminated << 1 << -1 << 4
        << "Comment";
    QTest::newRow("group number too large")
        << "<GroupItem>\n<Caption>T</Caption>\n<KeyShift>1e9</KeyShift>" + I("a", "p") +
               "</GroupItem>"
        << E::OutOfRange << 0 << -1 << 3 << "KeyShift";
    QTest::newRow("no complete group")
        << "<Kurolo>\n<GroupItem><Caption>T</Caption>" << E::NoGroup << -1 << -1 << 0 << "";
    // The line is where the unclosed group starts, not where the next group shows that an end tag
    // is missing.
    QTest::newRow("group end tag lost")
        << good + "<GroupItem>\n<Caption>U</Caption>" + I("b", "q") + "\n" + G("V", I("c", "r"))
        << E::Unterminated << 1 << -1 << 2 << "GroupItem";
    QTest::newRow("cut after a group")
        << "<Kurolo>\n" + good << E::NoRootEnd << -1 << -1 << 3 << "";
}

void TestItemFile::loadReasons() {
    QFETCH(QString, text);
    QFETCH(LoadError, error);
    QFETCH(int, group);
    QFETCH(int, item);
    QFETCH(int, line);
    QFETCH(QString, field);
    GroupList groups;
    LoadResult why;
    // The fourth argument is optional and receives the reason; load() leaves it out.
    QVERIFY(!LoadItemsFromText(text, groups, m_ring, &why));
    QCOMPARE(why.error, error);
    QCOMPARE(why.group, group);
    QCOMPARE(why.item, item);
    QCOMPARE(why.line, line);
    QCOMPARE(why.field, field);
    QVERIFY(!LoadResultText(why).isEmpty());
}

void TestItemFile::loadReasonText() {
    GroupList groups;
    LoadResult why;
    QVERIFY(!LoadItemsFromText(G("T", I("a", "p")) + "\n" +
                                   G("ツール", I("b", "q") + "\n" + I("c", "")),
                               groups, m_ring, &why));
    // The message counts from 1 for the reader: group index 1 and item index 1 both appear as 2.
    // The line already counts from 1 and stays 3.
    QCOMPARE(LoadResultText(why),
             QString("グループ 2「ツール」のアイテム 2、3 行目：パス（<Path>）が空です。"));
    QCOMPARE(LoadResultText(LoadResult(LoadError::Empty)), QString("ファイルが空です。"));
}

// A broken file is moved aside, never over another file, and back when nothing replaced it.
void TestItemFile::brokenFileKeptAside() {
    QTemporaryDir dir;
    const QString path = dir.filePath("items.xml");
    // A fixed time makes the name predictable: 4 March 2026, 05:06:07 becomes 20260304-050607,
    // each part padded with zeros.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString first = path + ".broken-20260304-050607";
    QCOMPARE(BrokenItemFile::KeptName(path, when), first);
    QVERIFY(WriteAll(first, "older"));
    // Taken names are passed over by number, beginning with -2; there is no -1.
    QCOMPARE(BrokenItemFile::KeptName(path, when), first + "-2");
    QVERIFY(WriteAll(first + "-2", "older"));
    QCOMPARE(BrokenItemFile::KeptName(path, when), first + "-3");

    QVERIFY(WriteAll(path, "broken"));
    // The target name is settled when the object is made, not when Keep() runs. Another file can
    // take it in between, which the next lines bring about.
    BrokenItemFile broken(path, when);
    QCOMPARE(broken.KeptPath(), first + "-3");
    QVERIFY(WriteAll(first + "-3", "taken meanwhile"));
    QVERIFY(!broken.Keep()); // never over another file
    QCOMPARE(ReadAll(path), QByteArray("broken"));
    QCOMPARE(ReadAll(first + "-3"), QByteArray("taken meanwhile"));

    // A failed Keep() does not look for another name. A new object does, and finds -3 taken by
    // now, so it chooses -4.
    BrokenItemFile again(path, when);
    QCOMPARE(again.KeptPath(), first + "-4");
    QVERIFY(again.Keep());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(ReadAll(again.KeptPath()), QByteArray("broken"));
    again.PutBackUnlessReplaced(); // nothing new was written: back in its place
    QCOMPARE(ReadAll(path), QByteArray("broken"));
    QVERIFY(!QFile::exists(again.KeptPath()));

    // Putting the file back freed its kept name, so this round can use it again. Now a new file
    // appears at the original path, and both files have to stay.
    BrokenItemFile replaced(path, when);
    QVERIFY(replaced.Keep());
    QVERIFY(WriteAll(path, "new"));
    replaced.PutBackUnlessReplaced();
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(ReadAll(replaced.KeptPath()), QByteArray("broken"));

    BrokenItemFile gone(dir.filePath("none.xml"), when);
    // A missing file counts as success, so a caller can treat false as the sign that an existing
    // file could not be moved.
    QVERIFY(gone.Keep()); // nothing to keep
}

void TestItemFile::loadAppendsAndLaysOut() {
    // Starts with a group already in the list: loading has to add two behind it, not clear the
    // list.
    GroupList groups{std::make_shared<Group>()};
    // Turns off the automatic radius, so that the minimum of 100 is the radius used and the
    // positions below are whole numbers.
    m_ring.AutoR = false;
    m_ring.MinR = 100;
    QVERIFY(LoadItemsFromText(G("One", "") +
                                  G("Four", I("a", "p") + I("b", "p") + I("c", "p") + I("d", "p")),
                              groups, m_ring));
    QCOMPARE(groups.size(), 3);
    const ShortcutItemPtr single = groups[1]->Item(0);
    QCOMPARE(single->R(), 100.0f);
    // Three quarters of a turn in radians, 3π/2. As y grows downwards on the screen, this is the
    // top of the ring.
    QCOMPARE(single->Angle(), 4.7123895f);
    // Four items stand a quarter turn apart, from the top and then clockwise: above, right, below,
    // left, each 100 from the centre.
    const QList<QPoint> offsets{{0, -100}, {100, 0}, {0, 100}, {-100, 0}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QPoint(groups[2]->Item(i)->X(), groups[2]->Item(i)->Y()), offsets[i]);
    QCOMPARE(groups[2]->ItemIndex(), qint16(0));
}

void TestItemFile::loadsIcons() {
    ScopedProgramFolder folder(false);
    const QString notfound = folder.file("notfound.ico");
    const QString target = folder.file("run.sh");
    const QString iconFile = folder.file("set.ico");
    // These files have to exist, as the choice of icon depends on it. The path "gone" is left out
    // on purpose.
    for (const QString& f : {notfound, target, iconFile})
        QVERIFY(WriteAll(f, "x"));
    // It is not passed to the loader, yet the loaded icons must equal the ones it hands out. Keep
    // it alive before the load starts.
    FakeItemIcons icons;
    GroupList groups;
    QVERIFY(LoadItemsFromText(
        G("T", I("own", target) +
                   I("file", folder.file("gone"), F("IconPath", iconFile) + F("IconIndex", "4")) +
                   I("missing", folder.file("gone")) +
                   I("gone icon", target, F("IconPath", "/no"))),
        groups, m_ring));
    const GroupPtr g = groups[0];
    // Four cases in order: an existing target gives its own icon; an existing icon file counts
    // even if the target is missing; a missing target gives notfound.ico; and a missing icon file
    // gives notfound.ico too, although the target exists.
    QCOMPARE(g->Item(0)->Icon(), icons.icon("shell", target));
    QCOMPARE(g->Item(1)->Icon(), icons.icon("file", iconFile, 4));
    QCOMPARE(g->Item(2)->Icon(), icons.icon("shell", notfound));
    QCOMPARE(g->Item(3)->Icon(), icons.icon("shell", notfound));
    // The stored path stays as it was: no derived caption or working folder.
    QCOMPARE(g->Item(0)->DirPath(), QString());
    for (int i = 0; i < 4; ++i) {
        const ShortcutItemPtr it = g->Item(i);
        QVERIFY(!it->Icon().isNull());
        // The region is in screen coordinates: ring centre plus item offset, less 16 to get from
        // the icon's centre to its corner. An item at offset (0, -100) would move the opaque shape
        // by (384, 184).
        QCOMPARE(*it->Region(), QRegion(FakeItemIcons::kOpaque.translated(400 + it->X() - 16,
                                                                          300 + it->Y() - 16)));
    }
}

void TestItemFile::readFailures() {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    QVERIFY(WriteAll(empty, ""));
    const QString fifo = dir.filePath("fifo");
    // Opening a FIFO for reading normally waits until someone writes to it. The kind of file must
    // be checked first, or this test would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath("big");
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte above the limit, so the size test is checked right at its edge.
        QVERIFY(f.resize(kMaxItemFileBytes + 1)); // sparse: no time spent writing
    }
    const QString dangling = dir.filePath("dangling");
    // The link itself exists while its target does not. This is reported as CannotOpen, apart from
    // the Missing of a path with nothing there.
    QVERIFY(QFile::link(dir.filePath("nowhere"), dangling));
    // What the file is, not what reading it as bytes seems to say.
    const QString utf16 = dir.filePath("utf16");
    // Eight characters of two bytes make 16, leaving out the terminator. The FF FE mark says
    // little-endian, which matches the literal on a little-endian machine.
    QVERIFY(WriteAll(utf16, QByteArray("\xFF\xFE") +
                                QByteArray(reinterpret_cast<const char*>(u"<Kurolo>"), 16)));
    const QString utf16NoMark = dir.filePath("utf16be");
    // The length is given because the data begins with a zero byte; as a plain C string it would
    // be empty. High bytes come first and there is no mark, so the zeros have to give the encoding
    // away.
    QVERIFY(WriteAll(utf16NoMark, QByteArray("\0<\0K\0u", 6)));
    // The row for /proc/self/mem ties this test to Linux. An empty path counts as Missing, like a
    // name that does not exist.
    const QList<std::pair<QString, LoadError>> cases{{dir.filePath("missing"), LoadError::Missing},
                                                     {"/proc/self/mem", LoadError::NotAFile},
                                                     {utf16, LoadError::Utf16},
                                                     {utf16NoMark, LoadError::Utf16},
                                                     {empty, LoadError::Empty},
                                                     {dir.path(), LoadError::NotAFile},
                                                     {fifo, LoadError::NotAFile},
                                                     {big, LoadError::TooLarge},
                                                     {dangling, LoadError::CannotOpen},
                                                     {QString(), LoadError::Missing}};
    for (const auto& [path, error] : cases) {
        QVERIFY2(!ReadTextFile(path), qPrintable(path));
        GroupList groups;
        LoadResult why;
        QVERIFY(!LoadItems(path, groups, m_ring, &why));
        QVERIFY(groups.isEmpty());
        QCOMPARE(why.error, error);
    }
    const QString ten = dir.filePath("ten");
    QVERIFY(WriteAll(ten, "0123456789"));
    // The limit is inclusive: ten bytes fail against 9 and pass against 10.
    QVERIFY(!ReadTextFile(ten, 9));
    QCOMPARE(ReadTextFile(ten, 10).value_or(QString()), QString("0123456789"));
}

void TestItemFile::cp932File() {
    GroupList groups;
    QVERIFY(LoadItems(FixturesFolder() + "/itemfile/cp932.xml", groups, m_ring));
    QCOMPARE(groups.size(), 1);
    // The circled digit here and the 髙 of the item comment belong to CP932's additions to
    // Shift_JIS, so a strict Shift_JIS decoder would not give these texts.
    QCOMPARE(groups[0]->Caption(), QString("ツール①"));
    QCOMPARE(groups[0]->Comment(), QString("よく使う～ソフト"));
    QCOMPARE(groups[0]->KeyChar(), qint16(84));
    const ShortcutItemPtr it = groups[0]->Item(0);
    QCOMPARE(it->Caption(), QString("メモ帳"));
    QCOMPARE(it->Comment(), QString("髙橋さんの表"));
    // In CP932 the second byte of ソ and of 表 is 5C, the code of the backslash. The path comes out
    // right only if the bytes are decoded before anything looks for separators.
    QCOMPARE(it->Path(), QString("C:\\Program Files\\ソフト\\表計算.exe"));
    QCOMPARE(it->DirPath(), QString("C:\\Program Files\\ソフト"));
    QCOMPARE(it->ShowCmd(), platform::ShowCommand::Maximized);
}

// Each file is read by its declaration and, saved again, gives the same bytes: CP932 while
// every character fits, UTF-8 under its own declaration otherwise.
void TestItemFile::encodings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("saved");
    const QString dir = FixturesFolder() + "/itemfile/";
    // Input and expected output are the same bytes, so the save must choose the encoding,
    // declaration and layout the file already had.
    const QByteArray windows = ReadAll(dir + "cp932.xml");
    QTest::newRow("CP932 from Windows") << windows << "ツール①"
                                        << "C:\\Program Files\\ソフト\\表計算.exe" << windows;
    // ﾅｶ is C5 B6 in CP932, which is also valid UTF-8 (Ŷ): only the declaration tells.
    const QByteArray kana = ReadAll(dir + "halfwidth_kana.xml");
    // Guards the fixture: if its bytes stopped being valid UTF-8, the row could pass by guessing
    // from the bytes and would no longer test the declaration.
    QVERIFY(platform::IsValidUtf8(kana));
    QTest::newRow("CP932 half-width kana") << kana << "ﾅｶ"
                                           << "C:\\Tools\\ﾅｶ.exe" << kana;
    const QByteArray utf8 = ReadAll(dir + "utf8_outside_cp932.xml");
    QTest::newRow("UTF-8 outside CP932") << utf8 << "Café"
                                         << "/home/u/한글/app" << utf8;
    // The replacement works on a copy, so kana stays as read. Spaces, single quotes and lower case
    // in the declaration are accepted, and saving brings back the usual form.
    QTest::newRow("Shift_JIS declared otherwise")
        << QByteArray(kana).replace(R"(encoding="Shift_JIS")", "encoding = 'shift_jis'") << "ﾅｶ"
        << "C:\\Tools\\ﾅｶ.exe" << kana;
    // Written by this program before it wrote CP932: UTF-8 under the Shift_JIS declaration.
    const QByteArray before = SampleBytes();
    // ItemFileText() ends without a line break, so it is added here as in a real file. The bytes
    // contradict their declaration; loading must still get the texts right, and saving then gives
    // true CP932.
    QTest::newRow("UTF-8 under Shift_JIS") << (ItemFileText(Sample()) + "\r\n").toUtf8() << "Tools"
                                           << "/usr/bin/gedit" << before;
}

void TestItemFile::encodings() {
    QFETCH(QByteArray, file);
    QFETCH(QString, caption);
    QFETCH(QString, path);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.xml");
    QVERIFY(WriteAll(in, file));
    GroupList groups;
    QVERIFY(LoadItems(in, groups, m_ring));
    QCOMPARE(groups[0]->Caption(), caption);
    QCOMPARE(groups[0]->Item(0)->Path(), path);
    // Saves to a second file, so the result cannot be the input left untouched.
    const QString out = dir.filePath("items.xml");
    QVERIFY(SaveItems(groups, out).ok());
    QCOMPARE(ReadAll(out), saved);
}

// The group at fault is index 1 in each refused row. Item is 1 for an item field and -1 for a
// group field; for rows that save, it is not looked at.
void TestItemFile::saveRefuses_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<SaveError>("error");
    QTest::addColumn<int>("item");
    using E = SaveError;
    QTest::newRow("empty group caption") << "groupCaption"
                                         << "" << E::EmptyGroupCaption << -1;
    QTest::newRow("empty item caption") << "itemCaption"
                                        << "" << E::EmptyItemCaption << 1;
    QTest::newRow("empty item path") << "itemPath"
                                     << "" << E::EmptyItemPath << 1;
    // Without escaping, the reader would stop at the first end tag and bring back just "a".
    QTest::newRow("closing tag in caption") << "itemCaption"
                                            << "a</Caption>b" << E::UnreadableText << 1;
    // The reader would take this as the end of the item and lose the fields after it.
    QTest::newRow("item end tag in caption") << "itemCaption"
                                             << "x</ShortcutItem>" << E::UnreadableText << 1;
    // Comment is written before Path, so a search for Path would find the one inside the comment
    // and load /x instead of the real path.
    QTest::newRow("later field in comment") << "itemComment"
                                            << "see <Path>/x</Path>" << E::UnreadableText << 1;
    // The same trap at group level: 5 would be read in place of the group's own key 49, which is
    // written later.
    QTest::newRow("group field in group comment")
        << "groupComment"
        << "<KeyChar>5</KeyChar>" << E::UnreadableText << -1;
    QTest::newRow("group end tag in group caption") << "groupCaption"
                                                    << "</GroupItem>" << E::UnreadableText << -1;
    // Half of a surrogate pair is no character, and neither UTF-8 nor CP932 can store it.
    QTest::newRow("lone surrogate")
        << "itemCaption" << QString(QChar(0xD800)) << E::UnreadableText << 1;
    QTest::newRow("harmless markup") << "itemCaption"
                                     << R"(a < b > c & "d")" << E::None << -1;
    // This one reads back whole: the value begins after the first start tag and runs to the end
    // tag, so a second start tag in between is just text.
    QTest::newRow("own tag inside its value") << "itemParam"
                                              << "x<Param>y" << E::None << -1;
    QTest::newRow("item start tag in caption") << "itemCaption"
                                               << "<ShortcutItem>" << E::None << -1;
}

// Each refusal names the culprit and leaves the old file as it was.
void TestItemFile::saveRefuses() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(SaveError, error);
    QFETCH(int, item);
    ScopedProgramFolder folder(false);
    // Puts a good file in place first, so the last check can show that a refused save did not
    // touch it.
    QVERIFY(SaveItems(Sample()).ok());
    GroupList groups = Sample();
    // Uses the second group and its second item, so a report that falls back to index 0 would be
    // noticed.
    const GroupPtr g = groups[1];
    const ShortcutItemPtr it = g->Item(1);
    // A new field name in the table needs a branch here; without one the list stays as it was and
    // the save succeeds.
    if (field == "groupCaption")
        g->SetCaption(value);
    else if (field == "groupComment")
        g->SetComment(value);
    else if (field == "itemCaption")
        it->SetCaption(value);
    else if (field == "itemComment")
        it->SetComment(value);
    else if (field == "itemPath")
        it->SetPath(value);
    else if (field == "itemParam")
        it->SetParameter(value);
    const SaveResult r = SaveItems(groups);
    QCOMPARE(r.error, error);
    // Accepted text has to prove itself by loading back unchanged, not just by being written.
    if (error == SaveError::None) {
        GroupList back;
        QVERIFY(LoadItems(ItemFilePath(), back, m_ring));
        QCOMPARE(Dump(back), Dump(groups));
        return;
    }
    QCOMPARE(r.group, 1);
    QCOMPARE(r.item, item);
    QCOMPARE(ReadAll(folder.file("items.xml")), SampleBytes());
}

void TestItemFile::saveRefusesWholeLists() {
    ScopedProgramFolder folder(false);
    QCOMPARE(SaveItems({}).error, SaveError::NoGroups);
    GroupList withNull = Sample();
    // Placed between two good groups, so the reported index 1 shows that the position is tracked.
    withNull.insert(1, nullptr);
    const SaveResult missing = SaveItems(withNull);
    QCOMPARE(missing.error, SaveError::MissingGroup);
    QCOMPARE(missing.group, 1);
    // A new group with only its blank item would not load back.
    GroupList withBlank = Sample();
    withBlank.append(std::make_shared<Group>());
    withBlank.last()->SetCaption("New Group0");
    const SaveResult blank = SaveItems(withBlank);
    QCOMPARE(blank.error, SaveError::EmptyItemCaption);
    QCOMPARE(blank.group, 2);
    QCOMPARE(blank.item, 0);
    // No save in this test succeeded, so a file here would mean that a refusal had already begun
    // to write.
    QVERIFY(!QFile::exists(folder.file("items.xml")));
    // Runs the checks alone, so a caller can ask whether a list can be saved without saving it.
    QCOMPARE(CheckItemsForSave(Sample()).error, SaveError::None);
}

void TestItemFile::saveWriteFailure() {
    QTemporaryDir dir;
    // Missing parent folders are not created; the save reports a failure instead.
    QCOMPARE(SaveItems(Sample(), dir.filePath("no/such/folder/items.xml")).error,
             SaveError::WriteFailed);
    QCOMPARE(SaveItems(Sample(), dir.path()).error, SaveError::WriteFailed);
    QVERIFY(!WriteTextFile(dir.path(), "x"));
    QVERIFY(WriteTextFile(dir.filePath("t.txt"), "a"));
    // The writer adds the closing CRLF itself, so callers pass text without one.
    QCOMPARE(ReadAll(dir.filePath("t.txt")), QByteArray("a\r\n"));
}

// Every cut of a good file fails cleanly, loading nothing.
void TestItemFile::truncatedFiles() {
    // Sample() builds new objects on each call, so this makes four separate groups, and many cuts
    // fall after a complete one.
    GroupList sample = Sample();
    sample.append(Sample());
    // The text ends with the root end tag and no line break, so taking off even one byte damages
    // that tag. With a line break at the end, the cut before it would load and the check below
    // would fail.
    const QByteArray bytes = ItemFileText(sample).toUtf8();
    const QStringList whole = Dump(sample).split(" || ");
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        GroupList groups;
        const bool ok = LoadItemsFromText(platform::DecodeText(bytes.left(n)), groups, m_ring);
        QVERIFY(groups.size() <= whole.size());
        // Ties the result to the list: a failed load must leave no groups behind, and a successful
        // one at least one.
        QCOMPARE(ok, !groups.isEmpty());
        // Only the whole file loads: every shorter one ends before its </Kurolo>.
        QCOMPARE(ok, n == bytes.size());
        // Cutting inside a multi-byte character turns the text into CP932: compare ASCII groups.
        if (ok && platform::IsValidUtf8(bytes.left(n)))
            QCOMPARE(Dump(groups), QStringList(whole.mid(0, groups.size())).join(" || "));
    }
}

void TestItemFile::hostileText() {
    GroupList groups;
    // About 2.2 million characters with no end tag at all. Searching to the end of the text again
    // for each start tag would make this take far too long.
    QVERIFY(!LoadItemsFromText(QString("<GroupItem>").repeated(200000), groups, m_ring));
    QVERIFY(!LoadItemsFromText(QString("<GroupItem><Caption>").repeated(100000) + "</GroupItem>",
                               groups, m_ring));
    // Start tags inside an item are plain text: the first one pairs with the single end tag, which
    // gives one item and not 100000.
    QVERIFY(LoadItemsFromText(G("T", QString("<ShortcutItem>").repeated(100000) +
                                         "<Caption>a</Caption><Path>p</Path>" + "</ShortcutItem>"),
                              groups, m_ring));
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0]->ItemNum(), 1);
    // Binary bytes read as CP932 load nothing and harm nothing.
    QByteArray noise(100000, '\0');
    // The factor is odd, so each run of 256 positions holds every byte value once, beginning 0,
    // 239, 222. The noise is the same on each run, and the product stays within int.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) & 0xff);
    GroupList none;
    QVERIFY(!LoadItemsFromText(platform::DecodeText(noise), none, m_ring));
}

// The class with Q_OBJECT stands in a .cpp file, so its generated moc code has to be included
// below by hand; without it the program would not link.
QTEST_MAIN(TestItemFile)
#include "tst_itemfile.moc"
