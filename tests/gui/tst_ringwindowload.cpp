// The ring window's start (Load), first-run dialogue, options re-apply and teardown, with the
// services it calls (editors, options, hot key, window watch, tray) recorded.
#include "FakeRingServices.h"
#include "TestSupport.h"
#include "editors/EditorDrops.h"
#include "launch/StartupRegistration.h"
#include "model/ItemFile.h"
#include "options/AboutBox.h"
#include "platform/ui/MessageBox.h"
#include "ring/FirstRunDialogue.h"
#include "ring/RefusedHotKey.h"
#include "ring/RingPictures.h"
#include "ring/RingWindow.h"
#include "ring/StatusIcon.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {

// The manual named where it is, not as the Windows original's relative "doc\index.html".
QString FirstRunText(const QString& programFolder) {
    // The whole text is compared with the box's, so the CRLF breaks and the punctuation count too.
    // %1 takes the program folder without a trailing slash: the folder /opt/k gives
    // /opt/k/doc/index.html on a line of its own.
    return QStringLiteral("Kuroloの初期設定を行います。「新規アイテム...」ボタンで登録します。\r\n"
                          "設定方法が分からない場合、マニュアル\r\n%1/doc/index.html\r\nを見て"
                          "ください。\r\n\r\nOKの場合設定ウインドウを開き、キャンセルの場合終了"
                          "します。")
        .arg(programFolder);
}

// A valid file with one group G holding one item a. The bytes are plain ASCII, so they read the
// same under the Shift_JIS declaration as in this source. "</GroupItem>" occurs once, which
// brokenItemFileKeptAside relies on when it inserts a second group after it, and the CRLFs fix the
// line numbers it expects.
const QByteArray kItems =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n<GroupItem><Caption>G</Caption>"
    "<Comment /><KeyChar>0</KeyChar><KeyShift>0</KeyShift><ShortcutItem><Caption>a</Caption>"
    "<Comment /><Path>/bin/true</Path><DirPath /><Param /><ShowCmd>1</ShowCmd><IconPath />"
    "<IconIndex>0</IconIndex><KeyChar>0</KeyChar><KeyShift>0</KeyShift></ShortcutItem>"
    "</GroupItem>\r\n</Kurolo>\r\n";

} // namespace

// QtTest runs the private slots as tests, pairs each X_data with X by name, and calls init() and
// cleanup() around each data row. A new test therefore starts from the state that init() builds
// and not from what an earlier one left.
class TestRingWindowLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadWithItemsStaysHiddenAndRegistersEverything();
    void firstRunCancelEndsWithoutTrayHotKeyOrHook();
    void firstRunOkOpensGroupEditorThenLoads_data();
    void firstRunOkOpensGroupEditorThenLoads();
    void firstRunEditorOpensOnTheApplications();
    void brokenItemFileKeptAside_data();
    void brokenItemFileKeptAside();
    void itemFileCutShortIsABrokenFile_data();
    void itemFileCutShortIsABrokenFile();
    void picturesThatAreNotFilesKeepTheDefaults();
    void itemsSitAroundThePlacedCentre_data();
    void itemsSitAroundThePlacedCentre();
    void refusedHotKeyAtStartKeepsRunning_data();
    void refusedHotKeyAtStartKeepsRunning();
    void optionsReapplyWhileHidden();
    void optionsMoveTheCentre();
    void menusCarryTheirCaptions();
    void textsSpeakThisDesktop_data();
    void textsSpeakThisDesktop();

private:
    // Every service call the window made, in order, and the answers.
    std::unique_ptr<FakeRingServices> m_fake;
    // The window records its teardown here as well ("tray off", "release", "unwatch"), so the fake
    // has to outlive it. init() replaces the fake, so a window must be gone before the next test
    // starts.
    RingServices& services() { return *m_fake; }
    // A test changes these before it constructs the window; later changes go through the fake's
    // optionsOk and OptionCommand().
    Settings m_settings;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    // Answers are queued before the call that raises the box, since Load() and OptionCommand() get
    // their answer before they return.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// Each row gets new settings, a new folder without items.xml, and empty call and box lists. A test
// that wants an ordinary start must write items.xml itself, otherwise Load() takes the first-run
// path.
void TestRingWindowLoad::init() {
    m_settings = Settings();
    // The middle of an 800 by 600 area. optionsMoveTheCentre measures its shift from this point,
    // so its -150 and -100 change if these numbers do.
    m_settings.ring.CenterX = 400;
    m_settings.ring.CenterY = 300;
    m_settings.ring.MinR = 50;
    m_settings.ring.MaxR = 200;
    m_settings.ring.Smooth = 2;
    // Code 32 with Alt is Alt + Space. The fake records it as "set KRLHOTKEY 1 32", where 1 is Alt
    // in the hot-key form, and the file notes a refusal of it as "1,32".
    m_settings.keys.HotKeyCode = 32;
    m_settings.keys.HotKeyShift = platform::KeyModifiers::Alt;
    m_fake = std::make_unique<FakeRingServices>();
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestRingWindowLoad::cleanup() {
    // The recorder and the folder go in the reverse of the order they were made, also after a
    // failed check. The fake stays until the next init() replaces it.
    m_boxes.reset();
    m_folder.reset();
}

void TestRingWindowLoad::loadWithItemsStaysHiddenAndRegistersEverything() {
    QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    {
        // The inner scope ends the window inside the test, so that the calls made by its
        // destructor can be compared afterwards.
        RingWindow ring(m_settings, services());
        ring.Load();
        QVERIFY(!ring.Unloaded());
        QVERIFY(ring.isRingHidden());
        QVERIFY(!ring.isVisible());
        QCOMPARE(ring.Groups().size(), 1);
        // The cursor's shape is already worked out while the ring is hidden and its radius is
        // still 0, so the first showing finds it ready.
        QVERIFY(!ring.State().cursorRegion.isEmpty());
        QCOMPARE(ring.State().cursorRadius, qint16(0));
        // The whole list is compared, so an extra call, a missing one or a changed order fails.
        // The tray comes first, then the hot key, then the window watch.
        QCOMPARE(m_fake->calls, QStringList({"tray", "set KRLHOTKEY 1 32", "watch"}));
        QVERIFY(m_boxes->boxes().isEmpty());
        // Drops the start-up calls, which leaves the teardown as the only thing in the list
        // checked after the scope.
        m_fake->calls.clear();
    }
    QCOMPARE(m_fake->calls, QStringList({"tray off", "release", "unwatch"}));
}

void TestRingWindowLoad::firstRunCancelEndsWithoutTrayHotKeyOrHook() {
    // With the desktop hook wanted, a start that went on would try to install it.
    // optionsReapplyWhileHidden shows that a failed hook raises a box, so the single box counted
    // below also speaks for the hook being left alone.
    m_settings.behaviour.desktopDoubleClick = true;
    m_boxes->queueAnswers({MessageAnswer::Cancel});
    // The window deletes itself after a cancelled start, so it lives on the heap and the test
    // never deletes it. QPointer turns null at that moment, which is what the last check waits
    // for.
    QPointer<RingWindow> ring = new RingWindow(m_settings, services());
    ring->Load();
    QVERIFY(ring->Unloaded());
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, FirstRunText(m_folder->path()));
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::Information);
    QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Kurolo"));
    // Cancel ends the start before any service is called: no editor, no tray, no hot key, no
    // watch.
    QVERIFY(m_fake->calls.isEmpty());
    QTRY_VERIFY(!ring); // the window goes once the event loop runs
}

void TestRingWindowLoad::firstRunOkOpensGroupEditorThenLoads_data() {
    QTest::addColumn<bool>("editorWrites");
    QTest::newRow("editor wrote items.xml") << true;
    QTest::newRow("editor wrote nothing") << false;
}

void TestRingWindowLoad::firstRunOkOpensGroupEditorThenLoads() {
    QFETCH(bool, editorWrites);
    // Stands in for the group editor. False means it was closed without saving, and true means
    // items.xml was written. The lambda refers to the test's locals, so it may run only while this
    // function does.
    m_fake->groupEditor = [&](GroupList& groups, qint16&) {
        if (!editorWrites)
            return false;
        // A new group already holds an item at index 0, so the fake editor fills that one in and
        // does not add another.
        groups[0]->Item(0)->SetCaption(QStringLiteral("x"));
        groups[0]->Item(0)->SetPath(QStringLiteral("/bin/true"));
        return SaveItems(groups).ok();
    };
    RingWindow* ring = new RingWindow(m_settings, services());
    ring->Load();
    // The record starts with the number of groups handed to the editor and the first one's
    // caption, here one blank "New Group0". value(0) gives an empty string for an empty list, so a
    // missing call fails the comparison and does not abort the run.
    QCOMPARE(m_fake->calls.value(0), QStringLiteral("editor 1 New Group0 0"));
    // What the editor leaves behind decides the start: with a saved file the window loads it and
    // stays, without one it unloads.
    QCOMPARE(ring->Unloaded(), !editorWrites);
    if (editorWrites) {
        QCOMPARE(ring->Groups().size(), 1);
        QCOMPARE(ring->Groups()[0]->Caption(), QStringLiteral("New Group0"));
        QVERIFY(m_fake->calls.contains("tray"));
        // A window that loaded does not delete itself, so the test has to, while the fake is still
        // there to take the teardown calls.
        delete ring;
    } else {
        QCOMPARE(m_fake->calls, QStringList({"editor 1 New Group0 0"}));
        // Load() has returned but the event loop has not run yet, so the object still exists and
        // the pointer can be guarded now. QTRY_VERIFY then runs the loop until the deletion
        // happens.
        QPointer<RingWindow> gone = ring;
        QTRY_VERIFY(!gone);
    }
}

namespace {

// What the installed applications would give: two groups of one item each.
GroupList ApplicationRing() {
    GroupList groups;
    // Captions and paths are the least that SaveItems() needs to write a file that loads again;
    // brokenItemFileKeptAside shows that an empty path makes a file unreadable.
    for (const char* caption : {"Internet", "Office"}) {
        auto g = std::make_shared<Group>();
        g->SetCaption(QString::fromLatin1(caption));
        g->Item(0)->SetCaption(QStringLiteral("app"));
        g->Item(0)->SetPath(QStringLiteral("/bin/true"));
        groups << g;
    }
    return groups;
}

} // namespace

void TestRingWindowLoad::firstRunEditorOpensOnTheApplications() {
    // The two groups replace the blank "New Group0" as the editor's starting point, hence "editor
    // 2 Internet 0" below.
    m_fake->firstRun = ApplicationRing;
    // Saves the groups just as they came, so what loads afterwards shows that the suggestions
    // survive the trip through the file.
    m_fake->groupEditor = [](GroupList& groups, qint16&) { return SaveItems(groups).ok(); };
    std::unique_ptr<RingWindow> ring = std::make_unique<RingWindow>(m_settings, services());
    ring->Load();
    QCOMPARE(m_fake->calls.value(0), QStringLiteral("editor 2 Internet 0"));
    QVERIFY(!ring->Unloaded());
    QCOMPARE(ring->Groups().size(), 2);
    QCOMPARE(ring->Groups()[1]->Caption(), QStringLiteral("Office"));
}

// The three ways out of the box: leave the file alone, start afresh with a new file, or start
// afresh and then give up. The last has to undo the setting aside.
void TestRingWindowLoad::brokenItemFileKeptAside_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("editorWrites");
    QTest::newRow("cancel") << MessageAnswer::Cancel << false;
    QTest::newRow("ok, editor wrote items.xml") << MessageAnswer::Ok << true;
    QTest::newRow("ok, editor wrote nothing") << MessageAnswer::Ok << false;
}

// Two groups, the second item of the second with an empty path: the file is never lost.
void TestRingWindowLoad::brokenItemFileKeptAside() {
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, editorWrites);
    QByteArray broken = kItems;
    broken.replace("</GroupItem>", "</GroupItem>\r\n<GroupItem><Caption>Two</Caption>"
                                   "<ShortcutItem><Caption>b</Caption><Path>/bin/b</Path>"
                                   "</ShortcutItem>\r\n<ShortcutItem><Caption>c</Caption>"
                                   "<Path /></ShortcutItem></GroupItem>");
    const QString items = m_folder->file("items.xml");
    QVERIFY(WriteAll(items, broken));
    m_boxes->queueAnswers({answer});
    // Offered on purpose although it must not be used. Were the window to treat a broken file like
    // a new user's start, the editor would see two groups, the fake would refuse, and the row that
    // writes would fail.
    m_fake->firstRun = ApplicationRing;
    m_fake->groupEditor = [&](GroupList& groups, qint16&) {
        if (!editorWrites)
            return false;
        // What the editor sees is a fresh start, not the broken file's groups nor the
        // applications of a new user's.
        if (groups.size() != 1 || groups[0]->Caption() != u"New Group0" || QFile::exists(items))
            return false;
        groups[0]->Item(0)->SetCaption(QStringLiteral("x"));
        groups[0]->Item(0)->SetPath(QStringLiteral("/bin/true"));
        return SaveItems(groups).ok();
    };
    // In two of the rows the window deletes itself and in the third the test deletes it. QPointer
    // copes with both and is null after either.
    QPointer<RingWindow> ring = new RingWindow(m_settings, services());
    ring->Load();

    QCOMPARE(m_boxes->boxes().size(), 1);
    const MessageBoxRecorder::Box box = m_boxes->boxes()[0];
    QCOMPARE(box.title, QStringLiteral("ERROR"));
    QCOMPARE(box.buttons, MessageButtons::OkCancel);
    QCOMPARE(box.icon, MessageIcon::Warning);
    // The user needs the full path of the file that failed as well as the place of the fault in
    // it.
    QVERIFY2(box.text.contains(items), qPrintable(box.text));
    QVERIFY2(box.text.contains(
                 QStringLiteral("グループ 2「Two」のアイテム 2、5 行目：パス（<Path>）が空です。")),
             qPrintable(box.text));
    // The box announces the name the file will be kept under before the answer is given. It is
    // picked out from the path up to the next CR, or to the end of the text if none follows.
    const qsizetype at = box.text.indexOf(items + ".broken-");
    QVERIFY2(at >= 0, qPrintable(box.text));
    const QString kept = box.text.mid(at).section(u'\r', 0, 0);
    // The pattern must cover the whole name: the escaped path, ".broken-", eight digits, a dash
    // and six digits. Without escape() the dots of the path would match any character.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    QRegularExpression::escape(items) + "\\.broken-\\d{8}-\\d{6}"))
                 .match(kept)
                 .hasMatch(),
             qPrintable(kept));

    // The pattern takes in both items.xml and its kept copy, so the list shows at once whether the
    // file stayed, was moved, or stands beside a new one.
    const QStringList files = QDir(m_folder->path()).entryList({"items.xml*"}, QDir::Files);
    // Cancel must leave the disk as it was: the announced name is not used, the bytes are the
    // same, and the editor was not opened.
    if (answer == MessageAnswer::Cancel) {
        QCOMPARE(m_fake->calls, QStringList());
        QCOMPARE(files, QStringList{"items.xml"});
        QCOMPARE(ReadAll(items), broken);
    } else if (editorWrites) {
        QVERIFY(!ring->Unloaded());
        QCOMPARE(ring->Groups().size(), 1);
        // The new items.xml and the kept one, which holds the broken bytes unchanged under exactly
        // the name the box gave.
        QCOMPARE(files.size(), 2);
        QCOMPARE(ReadAll(kept), broken);
        delete ring;
    } else {
        // Nothing replaced it: it is back where the next start finds it.
        QCOMPARE(files, QStringList{"items.xml"});
        QCOMPARE(ReadAll(items), broken);
    }
    // The guard is read first, so the row that deleted the window above stops there and Unloaded()
    // is not called on a null pointer.
    if (ring && ring->Unloaded())
        QTRY_VERIFY(!ring);
}

// Two groups written by the program; each broken form is cut or damaged so that the part before
// still loads as groups.
const QByteArray kTwoGroups =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n  <GroupItem>\r\n"
    "    <Caption>G</Caption>\r\n    <Comment />\r\n    <KeyChar>0</KeyChar>\r\n"
    "    <KeyShift>0</KeyShift>\r\n    <ShortcutItem>\r\n      <Caption>a</Caption>\r\n"
    "      <Comment />\r\n      <Path>/bin/true</Path>\r\n      <DirPath />\r\n"
    "      <Param />\r\n      <ShowCmd>1</ShowCmd>\r\n      <IconPath />\r\n"
    "      <IconIndex>0</IconIndex>\r\n      <KeyChar>0</KeyChar>\r\n"
    "      <KeyShift>0</KeyShift>\r\n    </ShortcutItem>\r\n  </GroupItem>\r\n  <GroupItem>\r\n"
    "    <Caption>H</Caption>\r\n    <Comment />\r\n    <KeyChar>0</KeyChar>\r\n"
    "    <KeyShift>0</KeyShift>\r\n    <ShortcutItem>\r\n      <Caption>b</Caption>\r\n"
    "      <Comment />\r\n      <Path>/bin/false</Path>\r\n      <DirPath />\r\n"
    "      <Param />\r\n      <ShowCmd>1</ShowCmd>\r\n      <IconPath />\r\n"
    "      <IconIndex>0</IconIndex>\r\n      <KeyChar>0</KeyChar>\r\n"
    "      <KeyShift>0</KeyShift>\r\n    </ShortcutItem>\r\n  </GroupItem>\r\n</Kurolo>\r\n";

void TestRingWindowLoad::itemFileCutShortIsABrokenFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Cut just before every closing tag after the first group's end: the first group is whole.
    const qsizetype firstEnd = kTwoGroups.indexOf("</GroupItem>");
    // The search starts one past the first group's own closing tag, so each cut leaves group G
    // complete. It then steps from tag to tag, through the second group and on to </Kurolo>, until
    // indexOf gives -1.
    for (qsizetype at = kTwoGroups.indexOf("</", firstEnd + 1); at >= 0;
         at = kTwoGroups.indexOf("</", at + 1)) {
        // The + 1 takes in the '>' itself: for "</Path>" the bracket is 6 places after the start,
        // which gives 7 characters.
        const QByteArray tag = kTwoGroups.mid(at, kTwoGroups.indexOf('>', at) - at + 1);
        // Tags such as </KeyChar> come more than once, so the offset keeps the row names apart.
        // The cast fits the argument to %lld, and left(at) keeps everything before the tag.
        QTest::addRow("cut before %s at %lld", tag.constData(), qint64(at)) << kTwoGroups.left(at);
    }
    QByteArray merged = kTwoGroups;
    // The first match ends the first group: 2 spaces, 12 characters of tag and the CRLF make 16
    // bytes. The second <GroupItem> then opens inside the first, so the damage is in the middle of
    // the file and not at its end.
    merged.remove(merged.indexOf("  </GroupItem>"), 16);
    QTest::newRow("first group's end tag lost") << merged;
    QByteArray noRoot = kTwoGroups;
    // Takes off 11 bytes, the tag's 9 and the CRLF. Both groups are complete and only the root is
    // left open, so counting good groups would not reveal the loss.
    noRoot.chop(QByteArray("</Kurolo>\r\n").size());
    QTest::newRow("no </Kurolo>") << noRoot;
}

// A file that lost its end is broken like any other: the box, and the file kept whole before
// the editor can write over it.
void TestRingWindowLoad::itemFileCutShortIsABrokenFile() {
    QFETCH(QByteArray, bytes);
    const QString items = m_folder->file("items.xml");
    QVERIFY(WriteAll(items, bytes));
    m_boxes->queueAnswers({MessageAnswer::Ok});
    // Starts as true so that the check below also fails when the editor was never opened.
    bool editorSawTheFile = true;
    m_fake->groupEditor = [&](GroupList& groups, qint16&) {
        // By the time the editor opens, the old file must have left its place and the editor must
        // hold the one blank group, not the groups that could still be read. Otherwise saving
        // would overwrite the user's data with a part of it.
        editorSawTheFile = QFile::exists(items) || groups.size() != 1;
        groups[0]->Item(0)->SetCaption(QStringLiteral("x"));
        groups[0]->Item(0)->SetPath(QStringLiteral("/bin/true"));
        return SaveItems(groups).ok();
    };
    QPointer<RingWindow> ring = new RingWindow(m_settings, services());
    ring->Load();
    QCOMPARE(m_boxes->boxes().size(), 1);
    const MessageBoxRecorder::Box box = m_boxes->boxes()[0];
    QCOMPARE(box.buttons, MessageButtons::OkCancel);
    QCOMPARE(box.icon, MessageIcon::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("次のファイルを読み込めませんでした。")),
             qPrintable(box.text));
    QVERIFY(!editorSawTheFile);
    // The pattern leaves out the items.xml that the fake editor has just written, so exactly one
    // match means one kept copy.
    const QStringList kept = QDir(m_folder->path()).entryList({"items.xml.broken-*"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(box.text.contains(kept[0]), qPrintable(box.text));
    // Compared byte for byte, since the kept file is what the user would repair by hand.
    QCOMPARE(ReadAll(m_folder->file(kept[0])), bytes);
    QVERIFY(!ring->Unloaded());
    QCOMPARE(ring->Groups().size(), 1);
    QCOMPARE(ring->Groups()[0]->Item(0)->Caption(), QStringLiteral("x"));
    delete ring;
}

// A pipe or device named like a picture must not hold the start in open(): the defaults stay.
void TestRingWindowLoad::picturesThatAreNotFilesKeepTheDefaults() {
    QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // A start that opened these by name alone would hang the test, so the loader has to see that
    // they are not regular files first.
    for (const char* name : {"cur.bmp", "msg.bmp"})
        QCOMPARE(::mkfifo(QFile::encodeName(m_folder->file(name)).constData(), 0600), 0);
    RingWindow ring(m_settings, services());
    ring.Load();
    QVERIFY(!ring.Unloaded());
    // Compared with the built-in pictures themselves, so an empty picture would not pass for a
    // default.
    QCOMPARE(ring.Scene().Pictures().PicCur(), RingPictures::DefaultCursorPicture());
    QCOMPARE(ring.Scene().Pictures().PicMsg(), RingPictures::DefaultMessagePicture());
    // An unusable picture is passed over silently and does not count as a failed start.
    QVERIFY(m_boxes->boxes().isEmpty());
}

// The two rows lay the ring out at different moments: once more after the options were closed, and
// for the first time after the first-run editor has saved.
void TestRingWindowLoad::itemsSitAroundThePlacedCentre_data() {
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("after options, cancelled") << false;
    QTest::newRow("first run's load") << true;
}

// The stored centre lies on the second of two screens: the ring is placed there, in the window
// on that screen's work area, and every layout is around that centre, so the icons stay inside
// the window (and its shape).
void TestRingWindowLoad::itemsSitAroundThePlacedCentre() {
    QFETCH(bool, firstRun);
    // The number of screens comes from the platform the test runs on, so on a single one the case
    // is skipped and not failed.
    if (QGuiApplication::screens().size() < 2)
        QSKIP("needs two screens: gui.tst_ringwindowload_twoscreens runs it on two");
    m_settings.ring.CenterX = 1200; // the right screen's middle, in desktop coordinates
    m_settings.ring.CenterY = 300;
    if (firstRun) {
        m_boxes->queueAnswers({MessageAnswer::Ok});
        m_fake->groupEditor = [](GroupList& groups, qint16&) {
            groups[0]->Item(0)->SetCaption(QStringLiteral("x"));
            groups[0]->Item(0)->SetPath(QStringLiteral("/bin/true"));
            return SaveItems(groups).ok();
        };
    } else {
        QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    }
    RingWindow ring(m_settings, services());
    ring.Load();
    QVERIFY(!ring.Unloaded());
    // Window coordinates of the stored centre: the second screen starts at x = 800, so 1200 - 800
    // = 400, while y stays 300.
    const QPoint placed(400, 300);
    QCOMPARE(ring.Scene().Centre(), placed);
    // Closing the dialog without OK still must not bring back a layout around the desktop
    // position.
    if (!firstRun)
        ring.OptionCommand(); // the fake's options dialog is cancelled
    const ShortcutItemPtr item = ring.Groups()[0]->Item(0);
    // Checked before it is followed below, since an item that has not been laid out may have no
    // region.
    QVERIFY(item->Region());
    // The item's X and Y are offsets from the ring's centre, so the icon must cover this point. A
    // layout around the desktop centre would put it 800 pixels further right, outside the window.
    const QPoint at = placed + QPoint(item->X(), item->Y());
    QVERIFY2(item->Region()->boundingRect().contains(at),
             qPrintable(QStringLiteral("icon at %1,%2, ring placed at %3,%4")
                            .arg(item->Region()->boundingRect().center().x())
                            .arg(item->Region()->boundingRect().center().y())
                            .arg(placed.x())
                            .arg(placed.y())));
    // The window covers the 800 by 600 work area, so valid pixels run from 0 to 799 and from 0 to
    // 599.
    QVERIFY(QRect(QPoint(0, 0), QSize(800, 600)).contains(item->Region()->boundingRect()));
}

// Each row is a whole start: the stored key, the keys that are taken, an earlier answer, the
// answer given now, and then the box, calls, file lines and tooltip expected. Modifiers are in
// hot-key form, a sum of 1 Alt, 2 Ctrl and 4 Shift, so "5 32" is Alt + Shift + Space.
void TestRingWindowLoad::refusedHotKeyAtStartKeepsRunning_data() {
    QTest::addColumn<int>("shift"); // the stored key, hot-key form
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("held"); // "shift code" of the keys another client holds
    QTest::addColumn<QString>("answered"); // HotKeyRefused as the file holds it
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("text"); // the one box, "" for none
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("written"); // krl.ini's keys after the start
    QTest::addColumn<QString>("tip");

    const QString held = QStringLiteral(
        "ホットキー（Alt + Space）は他のプログラムが使っているため設定できませんでした。");
    // Builds the expected box: the reason, an empty line, the free key on offer and what No leads
    // to. Only the reason and the key differ between the rows that use it.
    const auto offer = [](const QString& reason, const char* key) {
        return reason + QStringLiteral("\r\n\r\n代わりに空いている「%1」をホットキーにしますか？"
                                       "\r\n「いいえ」の場合はホットキーなしで動作します（リングは"
                                       "トレイアイコンとkurolo --show で表示できます）。")
                            .arg(QLatin1String(key));
    };
    const QString heldTip =
        QStringLiteral("Kurolo\nホットキー（Alt + Space）は他のプログラムが使っているため無効です");
    // The modifiers stay open as %1, so set.arg(3) gives "set KRLHOTKEY 3 32". The rows show the
    // order of trial: the stored key, then 3, 5 and 6 until one is free. Each substitute tried is
    // followed by one "release", whatever the answer.
    const QString set = QStringLiteral("set KRLHOTKEY %1 32");

    // The first usual key that is free is offered and held meanwhile; yes takes and saves it.
    QTest::newRow("Alt+Space held, yes to Ctrl+Alt+Space")
        << 1 << 32 << QStringList{"1 32"} << "" << MessageAnswer::Yes
        << offer(held, "Ctrl + Alt + Space")
        << QStringList{"tray", set.arg(1), set.arg(3), "release", "watch"}
        << QStringList{"HotKeyCode=32", "HotKeyShift=3"} << "Kurolo";
    // No: without a hot key, and not asked again while the stored key stays.
    QTest::newRow("the first two held, no to Alt+Shift+Space")
        << 1 << 32 << QStringList{"1 32", "3 32"} << "" << MessageAnswer::No
        << offer(held, "Shift + Alt + Space")
        << QStringList{"tray", set.arg(1), set.arg(3), "release", set.arg(5), "release", "watch"}
        << QStringList{"HotKeyCode=32", "HotKeyShift=1", "HotKeyRefused=1,32"} << heldTip;
    // None free: the keyboard page of the options, which opens from the event loop; closed on
    // the same refused key, it says nothing more.
    QTest::newRow("all held, yes to the keyboard page")
        << 1 << 32 << QStringList{"1 32", "3 32", "5 32", "6 32"} << "" << MessageAnswer::Yes
        << held + QStringLiteral("オプションの「キーボード」で別のキーを設定してください。\r\n\r\n"
                                 "今すぐオプションの「キーボード」を開きますか？")
        << QStringList{"tray",     set.arg(1),         set.arg(3), "release",
                       set.arg(5), "release",          set.arg(6), "release",
                       "watch",    "keyboard options", "release",  set.arg(1)}
        << QStringList{"HotKeyCode=32", "HotKeyShift=1", "HotKeyRefused=1,32"} << heldTip;
    // Answered at an earlier start: no box, the tip says why.
    QTest::newRow("answered before")
        << 1 << 32 << QStringList{"1 32"} << "1,32" << MessageAnswer::Yes << ""
        << QStringList{"tray", set.arg(1), "watch"}
        << QStringList{"HotKeyCode=32", "HotKeyShift=1", "HotKeyRefused=1,32"} << heldTip;
    // A different key than the one answered for is asked about again. Hot-key form 2 Ctrl |
    // 4 Shift is named in key-event order.
    QTest::newRow("answered for another key")
        << 6 << 116 << QStringList{"6 116"} << "1,32" << MessageAnswer::No
        << offer(QStringLiteral("ホットキー（Shift + Ctrl + F5）は他のプログラムが使っているため"
                                "設定できませんでした。"),
                 "Ctrl + Alt + Space")
        << QStringList{"tray", "set KRLHOTKEY 6 116", set.arg(3), "release", "watch"}
        << QStringList{"HotKeyCode=116", "HotKeyShift=6", "HotKeyRefused=6,116"}
        << QStringLiteral(
               "Kurolo\nホットキー（Shift + Ctrl + F5）は他のプログラムが使っているため無効です");
    // A stored code no key has says so, not that another program holds it.
    QTest::newRow("HotKeyCode=-1")
        << 1 << -1 << QStringList{"1 -1"} << "" << MessageAnswer::No
        << offer(QStringLiteral("保存されているホットキー（HotKeyCode=-1）は有効なキーではありま"
                                "せん。"),
                 "Ctrl + Alt + Space")
        << QStringList{"tray", "set KRLHOTKEY 1 -1", set.arg(3), "release", "watch"}
        << QStringList{"HotKeyCode=-1", "HotKeyShift=1", "HotKeyRefused=1,-1"}
        << QStringLiteral("Kurolo\nホットキー（HotKeyCode=-1）は有効なキーではないため無効です");
}

// The desktop often holds the key: the program goes on without it, says which and why, and
// offers a free key or the options dialog's keyboard page, once.
void TestRingWindowLoad::refusedHotKeyAtStartKeepsRunning() {
    QFETCH(int, shift);
    QFETCH(int, code);
    QFETCH(QStringList, held);
    QFETCH(QString, answered);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, written);
    QFETCH(QString, tip);
    // The settings hold modifiers in another form than the hot-key calls do, so the row's number
    // is converted: 1 becomes Alt, the value init() sets directly.
    m_settings.keys.HotKeyShift = platform::KeyModifiers::fromHotKeyForm(shift);
    m_settings.keys.HotKeyCode = code;
    m_settings.keys.HotKeyRefused = answered;
    // Written before the start because the rows also look for keys the start leaves unchanged, and
    // because an answer from an earlier start is read from what is stored.
    SaveSettings(m_settings);
    QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    // Refuses exactly the pairs listed, "1 32" for Alt + Space, and grants the rest. The list is
    // captured by value, so the function stays valid however long the fake keeps it.
    m_fake->grants = [held](qint32 s, qint32 c) {
        return !held.contains(QStringLiteral("%1 %2").arg(s).arg(c));
    };
    // Gives the window a real tray icon, whose tooltip is read below.
    m_fake->trayIcon = true;
    // In the row that expects no box the answer simply stays in the queue.
    m_boxes->queueAnswers({answer});
    {
        RingWindow ring(m_settings, services());
        ring.Load();
        QVERIFY(!ring.Unloaded());
        // A refused hot key and its box must not bring the ring up: the start ends hidden as it
        // does with a granted key.
        QVERIFY(ring.isRingHidden());
        // The keyboard page opens from the event loop, once start-up is done with the window.
        QTest::qWait(50);
        // One box at most, even in the row where the options dialog opens and the same key is
        // refused a second time.
        QCOMPARE(m_boxes->boxes().size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            QCOMPARE(m_boxes->boxes()[0].text, text);
            QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::YesNo);
        }
        QCOMPARE(m_fake->calls, calls);
        // Split into lines so that each key is compared as a whole: a search in the full text
        // would find "HotKeyShift=1" in "HotKeyShift=12" too.
        const QStringList lines =
            QString::fromUtf8(ReadAll(SettingsPath())).split(QStringLiteral("\r\n"));
        for (const QString& line : written)
            QVERIFY2(lines.contains(line), qPrintable(line));
        // Where the row lists no refusal, the file must hold none. Taking the offered key settles
        // the matter, and a leftover note would be about a key no longer stored.
        if (!written.join(u' ').contains(QStringLiteral("HotKeyRefused")))
            QVERIFY(!lines.join(u' ').contains(QStringLiteral("HotKeyRefused")));
        QVERIFY(ring.TrayIcon());
        QCOMPARE(ring.TrayIcon()->ToolTipText(), tip);
        m_fake->calls.clear();
    }
    // The atom stays held after a refusal, so it is released at the end like a granted key.
    QCOMPARE(m_fake->calls, QStringList({"tray off", "release", "unwatch"}));
}

void TestRingWindowLoad::optionsReapplyWhileHidden() {
    QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    RingWindow ring(m_settings, services());
    ring.Load();
    // From here the list holds only what the options command does.
    m_fake->calls.clear();
    const float before = ring.Groups()[0]->R();
    // Setting this function makes the fake dialog close with OK after editing the settings; left
    // unset, the dialog counts as cancelled.
    m_fake->optionsOk = [](Settings& s) { s.ring.MinR = 120; };
    // The key granted at the start is refused when it is registered again, as if another program
    // had taken it in between.
    m_fake->hotKeyGranted = false;
    ring.OptionCommand();
    // The old registration goes before the new one is made, even though the key is the same. The
    // tray and the watch are left as they are.
    QCOMPARE(m_fake->calls, QStringList({"options", "release", "set KRLHOTKEY 1 32"}));
    QCOMPARE(m_boxes->boxes().size(), 1);
    // Which key, and why: a restart would not free it.
    QCOMPARE(
        m_boxes->boxes()[0].text,
        QStringLiteral("ホットキー（Alt + Space）は他のプログラムが使っているため設定できません"
                       "でした。ホットキーなしで動作します。\r\n\r\nもう一度オプションの"
                       "「キーボード」を開きますか？"));
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::YesNo);
    // Once per key: the dialog closed again on the same refused key says nothing.
    ring.OptionCommand();
    QCOMPARE(m_boxes->boxes().size(), 1);
    // Modifiers and code of the key the user was told about. The start reads the same entry, so
    // the next one stays silent as well, as the row "answered before" shows.
    QCOMPARE(ReadIniString(SettingsPath(), kSettingsSection, "HotKeyRefused"), "1,32");
    QVERIFY(ring.Groups()[0]->R() != before);
    // The only group sits at the inner radius, so the new MinR of 120 shows up directly as its R.
    QCOMPARE(ring.Groups()[0]->R(), 120.0f);
    QCOMPARE(ring.settings().ring.MinR, 120);
    // Applying options lays the ring out again without showing it.
    QVERIFY(ring.isRingHidden());
    QVERIFY(!ring.isVisible());

    // No key stored: released, nothing registered, nothing said.
    m_fake->calls.clear();
    m_boxes->clear();
    // Code 0 stands for no hot key. Replacing the function leaves the MinR from before in place,
    // since each dialog edits the current settings.
    m_fake->optionsOk = [](Settings& s) { s.keys.HotKeyCode = 0; };
    ring.OptionCommand();
    QCOMPARE(m_fake->calls, QStringList({"options", "release"}));
    QVERIFY(m_boxes->boxes().isEmpty());

    // The desktop hook switched on: without an X display it fails and says so.
    m_fake->optionsOk = [](Settings& s) { s.behaviour.desktopDoubleClick = true; };
    // No hot key is stored any more, so the one box that follows can come only from the hook.
    ring.OptionCommand();
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("フックに失敗しました。再起動してください。"));
}

void TestRingWindowLoad::optionsMoveTheCentre() {
    QVERIFY(WriteAll(m_folder->file("items.xml"), kItems));
    RingWindow ring(m_settings, services());
    ring.Load();
    const ShortcutItemPtr item = ring.Groups()[0]->Item(0);
    QVERIFY(item->Region());
    // Copied out before the options run, because the new layout gives the same item another
    // region.
    const QRegion icon = *item->Region();
    const QRegion cursor = ring.State().cursorRegion;
    m_fake->optionsOk = [](Settings& s) {
        s.ring.CenterX = 250;
        s.ring.CenterY = 200;
    };
    ring.OptionCommand();
    // Icon and cursor regions (the default picture) follow the centre: 150 left, 100 up.
    QCOMPARE(ring.Scene().Centre(), QPoint(250, 200));
    // Exact equality with the shifted region shows that the icon only moved: neither its shape nor
    // its distance from the centre changed.
    QCOMPARE(*ring.Groups()[0]->Item(0)->Region(), icon.translated(-150, -100));
    QCOMPARE(ring.State().cursorRegion, cursor.translated(-150, -100));
}

void TestRingWindowLoad::menusCarryTheirCaptions() {
    RingWindow ring(m_settings, services());
    // Object names on the left, captions on the right. mnuManual, mnuSupport and mnuVer are in
    // neither of the two lists of entries checked below, but MenuItem() has to find them by name
    // all the same.
    const QList<QPair<const char*, QString>> items = {
        {"mnuExeItem", "「???」を起動"},
        {"mnuFolderOpen", "「???」の作業フォルダを開く"},
        {"mnuEditItem", "「???」を編集..."},
        {"mnuPop_EditGroup", "編集..."},
        {"mnuPop_Option", "オプション..."},
        {"mnuHide", "隠す"},
        {"mnuPop_Exit", "終了"},
        {"mnuShow", "アイテムの表示"},
        {"mnuEditGroup", "編集..."},
        {"mnuOption", "オプション..."},
        {"mnuStartup", "スタートアップに登録する..."},
        {"mnuExport", "ショートカットのエクスポート..."},
        {"mnuHelp", "ヘルプ"},
        {"mnuManual", "マニュアル..."},
        {"mnuSupport", "作成元へ行く..."},
        {"mnuVer", "バージョン情報..."},
        {"mnuEnd", "終了"},
    };
    for (const auto& [name, caption] : items) {
        QAction* action = ring.MenuItem(QString::fromLatin1(name));
        // Checked before use so that a missing entry is reported by its name and does not crash
        // the test.
        QVERIFY2(action, name);
        QCOMPARE(action->text(), caption);
    }
    // The default entry is the one the platform sets off from the others, and here it is the one
    // that shows the items.
    QCOMPARE(ring.findChild<QMenu*>(QStringLiteral("mnuTray"))->defaultAction(),
             ring.MenuItem("mnuShow"));
    // Separators are written as "-", so the comparison covers the grouping of the entries as well
    // as their order.
    QStringList pop;
    for (QAction* a : ring.findChild<QMenu*>(QStringLiteral("mnuPop"))->actions())
        pop << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(pop,
             QStringList({"mnuExeItem", "mnuFolderOpen", "mnuEditItem", "-", "mnuPop_EditGroup",
                          "mnuPop_Option", "-", "mnuHide", "mnuPop_Exit"}));
    QStringList tray;
    for (QAction* a : ring.findChild<QMenu*>(QStringLiteral("mnuTray"))->actions())
        tray << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(tray, QStringList({"mnuShow", "-", "mnuEditGroup", "mnuOption", "-", "mnuStartup",
                                "mnuExport", "-", "mnuHelp", "-", "mnuEnd"}));
}

// Each text that named the Windows original's world, against what the original said: the new
// one names what this desktop has, and none of the original's words is left.
void TestRingWindowLoad::textsSpeakThisDesktop_data() {
    // text is what the program says now, old the earlier wording it must differ from, and says a
    // fragment that must be in it. The texts come straight from the functions that build them, so
    // no window is needed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("says");
    QTest::newRow("start at login")
        << launch::StartupQuestion("/home/u/.config/autostart")
        << "以下のパス:\n/home/u/.config/autostart\nにショートカットを作成し、Windows起動時に実行"
           "するようにします。\nよろしいですか？"
        << "ログイン時に実行";
    QTest::newRow("first start")
        << FirstRunMessage("/usr/lib/kurolo/doc/index.html")
        << "Kuroloの初期設定を行います。「新規アイテム...」ボタンで登録します。\r\n設定方法が分から"
           "ない場合、doc\\index.htmlファイルを見てください。\r\n\r\nOKの場合設定ウインドウを"
           "開き、キャンセルの場合終了します。"
        << "/usr/lib/kurolo/doc/index.html";
    QTest::newRow("drop on an editor")
        << NotAFileDropMessage()
        << "ファイルでないものがドラッグ＆ドロップされました。\r\nデスクトップ上のマイコンピュータ"
           "、"
           "ゴミ箱、\r\nマイドキュメント、IE等はできないのでご注意ください。"
        << "trash:";
    QTest::newRow("drop on the icon picker")
        << NotAFileDropMessage(DropTarget::IconFile)
        << "ファイルでないものがドラッグ＆ドロップされました。\r\nデスクトップ上のマイコンピュータ"
           "、"
           "ゴミ箱、\r\nマイドキュメント、IE等はできないのでご注意ください。"
        << "アイコンのファイル";
    // The same reason goes into different boxes: Reason() says why, and the function around it
    // adds what the user can do. This row wants the cause named, the next one the stored code that
    // is no key.
    QTest::newRow("refused after the options")
        << RefusedHotKey::AfterOptionsText(RefusedHotKey::Reason("Alt + Space", 32, false))
        << "ホットキーの設定に失敗しました。再起動してください。"
        << "他のプログラムが使っている";
    QTest::newRow("invalid stored key")
        << RefusedHotKey::KeyboardPageText(RefusedHotKey::Reason("", -1, true))
        << "ホットキーの設定に失敗しました。他のプログラムが使っている可能性があります。オプション"
           "の"
           "「キーボード」で別のキーを設定してください。"
        << "HotKeyCode=-1";
    // KUROLO_VERSION is joined to the literals beside it, so it has to be a string literal itself.
    // Here "says" is also the start of the old text, so the row rests on the comparison with old
    // and on the word list.
    QTest::newRow("about box") << AboutBox::VersionText()
                               << "Kurolo ver." KUROLO_VERSION "\r\nCopyright (C) 2026 Kurolo "
                                  "Project\r\nhttps://kurolo.example.org/"
                               << "Kurolo ver.";
}

void TestRingWindowLoad::textsSpeakThisDesktop() {
    QFETCH(QString, text);
    QFETCH(QString, old);
    QFETCH(QString, says);
    QVERIFY(text != old);
    QVERIFY2(text.contains(says), qPrintable(text));
    // Tried on each row, whichever text it was written for. The backslash entry catches paths in
    // the Windows style, and the words are UTF-8 in this source, hence fromUtf8().
    for (const char* word : {"Windows", "マイコンピュータ", "ゴミ箱", "マイドキュメント", "IE等",
                             "\\", "再起動", "可能性があります", "example.org"})
        QVERIFY2(!text.contains(QString::fromUtf8(word)), word);
}

// Supplies main(), with the application object the windows need. The class has Q_OBJECT inside a
// .cpp file, so the .moc file must be included after it for the meta-object code to be built.
QTEST_MAIN(TestRingWindowLoad)
#include "tst_ringwindowload.moc"
