// The installed applications as the launcher reads them (the fixture folders through GIO): which
// entries count, the first ring made from them in both languages, the index kept up to date, and
// an item made from an entry that starts it; the application picker and the editors that use it.
#include "ApplicationFixture.h"
#include "EditorTestSupport.h"
#include "TestItems.h"
#include "TestSupport.h"
#include "app/ProgramRingServices.h"
#include "editors/ApplicationPicker.h"
#include "editors/GroupEditor.h"
#include "editors/ItemEditor.h"
#include "launch/Launcher.h"
#include "model/ApplicationGroups.h"
#include "model/ItemFile.h"
#include "platform/apps/ApplicationIndex.h"
#include "platform/icons/IconSource.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace platform;

namespace {

// Points at the fixture on main's stack, which outlives every test. It is set before qExec runs,
// and initTestCase checks it.
ApplicationFixture* g_fixture = nullptr;

// Group captions, each followed by its item captions: "Internet: Chat, Web Browser".
QStringList Outline(const GroupList& groups) {
    // Items keep the order of their group, so a comparison with an outline also checks the
    // sorting.
    QStringList lines;
    for (const GroupPtr& g : groups) {
        QStringList items;
        for (int i = 0; i < g->ItemNum(); ++i)
            items << g->Item(i)->Caption();
        lines << g->Caption() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return lines;
}

// GLib picks translated names by LANGUAGE, but entries already read keep the old ones.
// Invalidating the index makes the next access read them again in the new language.
void UseLanguage(const char* language) {
    qputenv("LANGUAGE", language);
    ApplicationIndex::instance().invalidate();
}

// Searches all entries read, including those not shown, so that a test can tell a hidden entry
// from an absent one. The first entry with the name wins; null when there is none.
const DesktopApp* AppNamed(const QString& name) {
    for (const DesktopApp& app : ApplicationIndex::instance().apps())
        if (app.name == name)
            return &app;
    return nullptr;
}

// The names the picker lists, in order.
QStringList Listed(ApplicationPicker* picker) {
    const QAbstractItemModel* model = Find<QTreeView>(picker, "LstApplication")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// Selects the rows of the names, as Ctrl+clicks do.
void Pick(ApplicationPicker* picker, const QStringList& names) {
    auto* list = Find<QTreeView>(picker, "LstApplication");
    // Ctrl+click toggles a row, so each click adds its row only if nothing was selected before. A
    // name that is not listed is passed over silently, and the caller's later checks have to
    // notice it.
    list->clearSelection();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (names.contains(index.data().toString()))
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualRect(index).center());
    }
}

} // namespace

// The tests share one fixture and one application index. They count on the ten shown entries of
// the fixture, so a test that adds an entry removes it again. The cleanup slot runs after each
// test function and each data row and returns the language to English, even when the test failed.
class TestApplications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { UseLanguage("en"); }
    void entries_data();
    void entries();
    void programLookup_data();
    void programLookup();
    void firstRing_data();
    void firstRing();
    void firstRingFromTheServices();
    void changedFolderIsReadAgainAndGroupsStopAtTwelve();
    void itemStartsItsEntry();
    void programIconFollowsItsEntry();
    void pickerFilter_data();
    void pickerFilter();
    void groupEditorAddsSeveralApplications();
    void itemEditorFillsOneItem();
};

// A failure here makes Qt Test skip all the test functions, so they can use g_fixture without
// checking it.
void TestApplications::initTestCase() {
    QVERIFY(g_fixture && g_fixture->ok());
    UseLanguage("en");
}

// "Absent" and "hidden" are different results: an absent entry is not in the index at all, while a
// hidden one is read but left out of the shown list. The user's paint entry takes the place of the
// system's, so the name "My Paint" is found and "Paint" is not.
void TestApplications::entries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // shown, hidden (read, not shown) or absent
    QTest::newRow("plain") << "Web Browser"
                           << "shown";
    QTest::newRow("no main category") << "Loose"
                                      << "shown";
    QTest::newRow("user's own replaces the system's") << "My Paint"
                                                      << "shown";
    QTest::newRow("system's replaced") << "Paint"
                                       << "absent";
    QTest::newRow("Hidden by the user") << "Mail"
                                        << "absent";
    QTest::newRow("NoDisplay") << "Helper"
                               << "hidden";
    QTest::newRow("OnlyShowIn another desktop") << "KDE Only"
                                                << "hidden";
    QTest::newRow("NotShowIn this desktop") << "Not Here"
                                            << "hidden";
    QTest::newRow("TryExec missing") << "Missing Program"
                                     << "absent";
}

void TestApplications::entries() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const DesktopApp* app = AppNamed(name);
    const QString found = !app ? QStringLiteral("absent")
                               : (app->shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    QCOMPARE(found, expected);
    // The shown flag and the shown list are checked separately, so an entry flagged as hidden that
    // still got into the list fails the test.
    bool inShown = false;
    for (const DesktopApp& a : ApplicationIndex::instance().shownApps())
        inShown = inShown || a.name == name;
    QCOMPARE(inShown, expected == u"shown");
}

// The fixture's entries start ordinary system programs, which is why date leads to the chess
// entry. The "env" row expects the program after env and its assignments to count, not env itself.
// The last row names a file that is no program.
void TestApplications::programLookup_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("entry"); // "" for none
    QTest::newRow("absolute, by Exec") << "/usr/bin/date"
                                       << "chess.desktop";
    QTest::newRow("name on PATH") << "date"
                                  << "chess.desktop";
    QTest::newRow("past env and its assignments") << "/usr/bin/wc"
                                                  << "ide.desktop";
    QTest::newRow("Exec with field codes") << "/usr/bin/cat"
                                           << "web.desktop";
    QTest::newRow("a shown entry before NoDisplay ones") << "/usr/bin/true"
                                                         << "loose.desktop";
    QTest::newRow("no entry") << "/usr/bin/yes"
                              << "";
    QTest::newRow("not a program") << "/etc/hostname"
                                   << "";
}

void TestApplications::programLookup() {
    QFETCH(QString, program);
    QFETCH(QString, entry);
    const DesktopApp* app = ApplicationIndex::instance().appForProgram(program);
    // A missing entry becomes an empty string, which equals the "" of the rows without an entry.
    QCOMPARE(app ? QFileInfo(app->file).fileName() : QString(), entry);
}

// The groups come in the same order in both languages, but the items within them are sorted by
// their translated names: Chat precedes Web Browser in English, while ウェブブラウザー precedes チャット in
// Japanese. "Loose" is shown but has no main category, so it is in no group: ten shown entries
// give nine items.
void TestApplications::firstRing_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("outline");
    QTest::newRow("Japanese") << QByteArray("ja_JP")
                              << QStringList{"インターネット: ウェブブラウザー, チャット",
                                             "オフィス: ワープロ",
                                             "グラフィックス: マイペイント",
                                             "サウンドとビデオ: 音楽プレーヤー",
                                             "開発: コードエディター",
                                             "ゲーム: チェス",
                                             "システム: 端末",
                                             "ユーティリティ: 電卓"};
    QTest::newRow("English") << QByteArray("en")
                             << QStringList{"Internet: Chat, Web Browser",
                                            "Office: Writer",
                                            "Graphics: My Paint",
                                            "Sound and Video: Music Player",
                                            "Development: Code Editor",
                                            "Games: Chess",
                                            "System: Terminal",
                                            "Utilities: Calculator"};
}

void TestApplications::firstRing() {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, outline);
    UseLanguage(language.constData());
    const GroupList groups =
        ApplicationGroups(ApplicationIndex::instance().shownApps(), UserLanguage());
    QCOMPARE(Outline(groups), outline);
    // Each item starts its entry from the home folder, with the entry's comment.
    const ShortcutItemPtr web = groups[0]->Item(language == "en" ? 1 : 0);
    QCOMPARE(web->Path(), g_fixture->systemEntry(QStringLiteral("web.desktop")));
    QCOMPARE(web->DirPath(), QDir::homePath());
    QCOMPARE(web->Comment(), language == "en" ? QStringLiteral("Browse the web")
                                              : QStringLiteral("ウェブを閲覧します"));
    QCOMPARE(web->Parameter(), QString());
    // The item stores no icon path of its own and still has an icon.
    QCOMPARE(web->IconPath(), QString());
    QVERIFY(!web->Icon().isNull());
    // The path must be the one in the home folder, since the user's entry replaces the system's of
    // the same file name.
    QCOMPARE(groups[2]->Item(0)->Path(), g_fixture->homeEntry(QStringLiteral("paint.desktop")));
}

// What the first run's editor opens with, in the user's language.
void TestApplications::firstRingFromTheServices() {
    // The value carries an encoding here, unlike the plain ja_JP of the other tests, and must give
    // the same Japanese names.
    UseLanguage("ja_JP.UTF-8");
    const GroupList groups = ProgramRingServices().firstRunGroups();
    // value(0) gives an empty string for an empty list, so having no groups fails the comparison
    // instead of reading past the end.
    QCOMPARE(Outline(groups).value(0),
             QStringLiteral("インターネット: ウェブブラウザー, チャット"));
}

void TestApplications::changedFolderIsReadAgainAndGroupsStopAtTwelve() {
    QCOMPARE(ApplicationIndex::instance().shownApps().size(), 10);
    // The spy has to exist before the first file is written, or an early signal would be missed.
    QSignalSpy changed(&ApplicationIndex::instance(), &ApplicationIndex::changed);
    QStringList added;
    for (int i = 1; i <= 13; ++i)
        added << g_fixture->addHomeEntry(QStringLiteral("tool%1.desktop").arg(i),
                                         {QStringLiteral("Name=Tool %1").arg(i),
                                          QStringLiteral("Exec=true"),
                                          QStringLiteral("Categories=Utility;")});
    // An empty path is taken as an entry that could not be written; the paths are also needed to
    // remove the files below.
    QVERIFY(!added.contains(QString()));
    // GIO's monitor reports the new entries through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(ApplicationIndex::instance().shownApps().size() == 23, 10000);
    QVERIFY(!changed.isEmpty());
    const GroupList groups =
        ApplicationGroups(ApplicationIndex::instance().shownApps(), UserLanguage());
    // The 13 tools and Calculator make 14 candidates, of which the first 12 stay: Calculator and
    // Tool 1 to Tool 11. The numbers sort by value, so Tool 2 comes before Tool 10. As this is the
    // last line of the outline, the two left over do not open a further group.
    QCOMPARE(Outline(groups).last(),
             QStringLiteral("Utilities: Calculator, Tool 1, Tool 2, Tool 3, Tool 4, Tool 5, "
                            "Tool 6, Tool 7, Tool 8, Tool 9, Tool 10, Tool 11"));

    for (const QString& file : added)
        QVERIFY(QFile::remove(file));
    // Waits until the index has dropped the entries too; the file removal alone would leave the
    // next test with the old list.
    QTRY_VERIFY_WITH_TIMEOUT(ApplicationIndex::instance().shownApps().size() == 10, 10000);
}

// An item made from an entry goes the way of every .desktop item: GIO starts the entry's Exec,
// in the item's working folder, with no arguments for its %U.
void TestApplications::itemStartsItsEntry() {
    QTemporaryDir dir;
    const QString recorder = dir.filePath(QStringLiteral("record.sh"));
    // QFile::copy keeps the permissions, so the copied script can still be run.
    QVERIFY(QFile::copy(FixturesFolder() + QStringLiteral("/launch/record.sh"), recorder));
    const QString record = dir.filePath(QStringLiteral("record.txt"));
    // The started program inherits the environment, which tells it where to write its record.
    qputenv("KUROLO_RECORD", QFile::encodeName(record));
    const QString entry = g_fixture->addHomeEntry(QStringLiteral("recorder.desktop"),
                                                  {QStringLiteral("Name=Recorder"),
                                                   QStringLiteral("Exec=%1 %U").arg(recorder),
                                                   QStringLiteral("Categories=Utility;")});
    QVERIFY(!entry.isEmpty());
    const DesktopApp* app = nullptr;
    // The assignment is inside the condition, so each try looks the entry up again until the index
    // has taken it in.
    QTRY_VERIFY_WITH_TIMEOUT((app = AppNamed(QStringLiteral("Recorder"))) != nullptr, 10000);
    const ShortcutItemPtr item = ApplicationItem(*app);
    QCOMPARE(item->Path(), entry);

    // With the recorder in place an error message is answered at once instead of blocking the
    // test, and the check at the end proves that none appeared.
    MessageBoxRecorder boxes;
    QVERIFY(launch::FileOpen(item->Path(), item->Parameter(), item->DirPath(), item->ShowCmd()) >
            32);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    const QMap<QString, QStringList> started = ReadRecord(record);
    // canonicalPath resolves symbolic links, so a home folder reached through a link still
    // compares equal to the real working folder.
    QCOMPARE(started.value(QStringLiteral("cwd")),
             QStringList{QDir(QDir::homePath()).canonicalPath()});
    // The record has no "arg" line when the program got no arguments, and value() then gives an
    // empty list. A %U passed on literally would show up here.
    QVERIFY(started.value(QStringLiteral("arg")).isEmpty());
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(QFile::remove(entry));
}

// A program's icon is its entry's: an entry that appears later gives the program its icon once
// GIO reports the folder's change, and its removal takes it away again.
void TestApplications::programIconFollowsItsEntry() {
    // This program must have no entry at the start; programLookup uses the same one for its "no
    // entry" row.
    const QString program = QStringLiteral("/usr/bin/yes");
    const QImage generic = GetShellIcon(program);
    const QImage chess = DesktopEntryIcon(QStringLiteral("kurolo-chess"));
    QVERIFY(!chess.isNull());
    // If the two pictures were equal, the comparisons below would succeed without any change of
    // icon.
    QVERIFY(generic != chess);
    const QString entry = g_fixture->addHomeEntry(
        QStringLiteral("yes.desktop"),
        {QStringLiteral("Name=Yes"), QStringLiteral("Exec=yes"),
         QStringLiteral("Icon=kurolo-chess"), QStringLiteral("Categories=Utility;")});
    QVERIFY(!entry.isEmpty());
    // Each try asks for the icon again and lets events run in between, so the folder's change can
    // arrive. An icon kept from the first call would make this time out.
    QTRY_COMPARE_WITH_TIMEOUT(GetShellIcon(program), chess, 10000);
    QVERIFY(QFile::remove(entry));
    QTRY_COMPARE_WITH_TIMEOUT(GetShellIcon(program), generic, 10000);
}

// The rows cover the fields that a filter is matched against: name, generic name, keywords and
// command. Several words must all match, in any field order that the entry offers: "word proc"
// finds Writer by parts of two words. "wc" finds Code Editor although its command begins with env.
// The Japanese rows show that the translated name and the untranslated one both match.
void TestApplications::pickerFilter_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("everything shown, by name")
        << QByteArray("en") << ""
        << QStringList{"Calculator",   "Chat",     "Chess",    "Code Editor", "Loose",
                       "Music Player", "My Paint", "Terminal", "Web Browser", "Writer"};
    QTest::newRow("name, any case") << QByteArray("en") << "CHE" << QStringList{"Chess"};
    QTest::newRow("generic name") << QByteArray("en") << "word proc" << QStringList{"Writer"};
    QTest::newRow("keyword") << QByteArray("en") << "www" << QStringList{"Web Browser"};
    QTest::newRow("keywords, two words")
        << QByteArray("en") << "letter doc" << QStringList{"Writer"};
    QTest::newRow("command") << QByteArray("en") << "expr" << QStringList{"Calculator"};
    QTest::newRow("command past env") << QByteArray("en") << "wc" << QStringList{"Code Editor"};
    QTest::newRow("full-width letters")
        << QByteArray("en") << "ｗｗｗ" << QStringList{"Web Browser"};
    QTest::newRow("no match") << QByteArray("en") << "zzz" << QStringList{};
    QTest::newRow("Japanese name")
        << QByteArray("ja_JP") << "ブラウザー" << QStringList{"ウェブブラウザー"};
    QTest::newRow("Japanese keyword")
        << QByteArray("ja_JP") << "インターネット" << QStringList{"ウェブブラウザー"};
    QTest::newRow("untranslated name in Japanese")
        << QByteArray("ja_JP") << "chess" << QStringList{"チェス"};
}

void TestApplications::pickerFilter() {
    QFETCH(QByteArray, language);
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    UseLanguage(language.constData());
    ApplicationPicker picker(ApplicationPicker::Choice::Several);
    // One character at a time, as typed (an input method commits Japanese the same way).
    for (const QChar c : filter)
        Find<QLineEdit>(&picker, "TxtFilter")->insert(QString(c));
    QCOMPARE(Listed(&picker), listed);
    // OK waits for a choice, except that a single match is taken as chosen.
    QCOMPARE(Find<QPushButton>(&picker, "CmdOK")->isEnabled(), listed.size() == 1);
}

// アプリケーション... in the group editor: two applications picked at once replace the blank
// item of a new group; a cancelled picker adds nothing; OK writes items that name the entries.
void TestApplications::groupEditorAddsSeveralApplications() {
    // An empty private folder receives the item file that OK writes, and goes away with the test.
    ScopedProgramFolder folder(false);
    MessageBoxRecorder boxes;
    GroupEditor editor;
    editor.Init({GroupOf(QStringLiteral("Mine"))}, 0);
    auto* button = Find<QPushButton>(&editor, "CmdApplication");
    QVERIFY(button->isEnabled());
    // The action must be set up before the click: the click opens a modal dialog and returns only
    // once that is closed, so the action runs from a timer inside the dialog's event loop.
    WhenShown<ApplicationPicker>([](ApplicationPicker* picker) {
        Pick(picker, {QStringLiteral("Chat"), QStringLiteral("Writer")});
        QTest::mouseClick(Find<QPushButton>(picker, "CmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    auto* items = Find<QListWidget>(&editor, "LstItem");
    // Two and not three, because the blank item of the new group gives way to the picked ones.
    QCOMPARE(items->count(), 2);
    QCOMPARE(items->item(0)->text(), QStringLiteral("Chat"));
    QCOMPARE(items->item(1)->text(), QStringLiteral("Writer"));

    WhenShown<ApplicationPicker>([](ApplicationPicker* picker) {
        // A row is selected before cancelling, so the unchanged count shows that the selection is
        // discarded.
        Pick(picker, {QStringLiteral("Chess")});
        QTest::mouseClick(Find<QPushButton>(picker, "CmdCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(items->count(), 2);

    QTest::mouseClick(Find<QPushButton>(&editor, "CmdOK"), Qt::LeftButton);
    QVERIFY(editor.Saved());
    GroupList written;
    // Reading the file back checks what was really written, apart from what the editor holds in
    // memory.
    QVERIFY(LoadItems(ItemFilePath(), written, RingSettings()));
    QCOMPARE(written[0]->ItemNum(), 2);
    QCOMPARE(written[0]->Item(0)->Path(), g_fixture->systemEntry(QStringLiteral("chat.desktop")));
    QCOMPARE(written[0]->Item(0)->Comment(), QStringLiteral("Talk to friends"));
    QCOMPARE(written[0]->Item(1)->Path(), g_fixture->systemEntry(QStringLiteral("writer.desktop")));
    QCOMPARE(written[0]->Item(1)->DirPath(), QDir::homePath());
    QVERIFY(boxes.boxes().isEmpty());
}

// The item editor's application button fills in one item from the entry typed for and taken
// with Enter; a name already typed stays.
void TestApplications::itemEditorFillsOneItem() {
    const auto item = std::make_shared<ShortcutItem>();
    ItemEditor editor;
    editor.Init(item, -1, 0, {});
    // The caption is set before the picker opens, to show that filling in from an entry does not
    // overwrite it.
    Find<QLineEdit>(&editor, "TxtCaption")->setText(QStringLiteral("Game"));
    WhenShown<ApplicationPicker>([](ApplicationPicker* picker) {
        auto* filter = Find<QLineEdit>(picker, "TxtFilter");
        // "chess" leaves a single match, so Enter takes it without a row being selected.
        QTest::keyClicks(filter, QStringLiteral("chess"));
        QTest::keyClick(filter, Qt::Key_Return);
    });
    QTest::mouseClick(Find<QPushButton>(&editor, "CmdApplication"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(&editor, "TxtPath")->text(),
             g_fixture->systemEntry(QStringLiteral("chess.desktop")));
    QCOMPARE(Find<QLineEdit>(&editor, "TxtCaption")->text(), QStringLiteral("Game"));
    QCOMPARE(Find<QLineEdit>(&editor, "TxtDirPath")->text(), QDir::homePath());
    // The fields are checked before OK and the item after it, since OK is what carries the fields
    // into the item passed to Init.
    QTest::mouseClick(Find<QPushButton>(&editor, "CmdOK"), Qt::LeftButton);
    QCOMPARE(item->Path(), g_fixture->systemEntry(QStringLiteral("chess.desktop")));
    QCOMPARE(item->Caption(), QStringLiteral("Game"));
    QCOMPARE(item->IconPath(), QString());
}

// Written out instead of using QTEST_MAIN because the fixture has to be applied before
// QApplication exists, so that start-up already meets it. The fixture is declared first and
// therefore destroyed last, after the test object and the application, which keeps g_fixture valid
// throughout.
int main(int argc, char** argv) {
    ApplicationFixture fixture;
    fixture.apply();
    g_fixture = &fixture;
    QApplication app(argc, argv);
    TestApplications test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applications.moc"
