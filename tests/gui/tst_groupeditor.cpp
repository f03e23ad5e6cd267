// The group editor as a person uses it: drops from a file manager, its buttons, the move dialog
// and the item editor, and what OK and Cancel leave in items.xml.
#include "EditorTestSupport.h"
#include "ItemFileText.h"
#include "SmallTmpfs.h"
#include "TestItems.h"
#include "TestSupport.h"
#include "editors/EditorDrops.h"
#include "editors/EditorEntry.h"
#include "editors/GroupEditor.h"
#include "editors/ItemEditor.h"
#include "editors/JumpKeyCheck.h"
#include "editors/MoveItemDialog.h"
#include "launch/Launcher.h"
#include "model/ItemFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace platform;

namespace {

// Drives the group editor with made-up drops, clicks and keys, then checks its lists, the recorded
// message boxes and items.xml. The editor shares the group objects of the ring it is given, so an
// edit inside a group shows in the ring at once. Adding, deleting and reordering groups touches
// only the dialog's own array, and the file changes when OK succeeds. A click that opens a further
// dialog returns only once that dialog closes, so WhenShown is set up before it.
QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// An editor together with its controls, looked up by object name. Members are initialised in the
// order they are declared, so dialog has to stay first. The pointers belong to the dialog and die
// with it.
struct Editor {
    GroupEditor dialog;
    QListWidget* groups = Find<QListWidget>(&dialog, "LstGroup");
    QListWidget* items = Find<QListWidget>(&dialog, "LstItem");
    QLineEdit* caption = Find<QLineEdit>(&dialog, "TxtCaption");
    QLineEdit* key = Find<QLineEdit>(&dialog, "TxtKeyChar");
    QPlainTextEdit* comment = Find<QPlainTextEdit>(&dialog, "TxtComment");
    QPushButton* button(const char* name) { return Find<QPushButton>(&dialog, name); }
    // A mouse click rather than a call to the handler, so a disabled button ignores it as it would
    // for a person.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // List views take mouse events in their viewport, and visualItemRect answers in viewport
    // coordinates, so the click goes there. The row has to exist.
    void selectGroup(int row) {
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualItemRect(groups->item(row)).center());
    }
    void selectItem(int row) {
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                          items->visualItemRect(items->item(row)).center());
    }
};

} // namespace

class TestGroupEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buildByDropsAndButtonsThenOk();
    void cancelLeavesFileAndReloadRestores();
    void newGroupNumbering_data();
    void newGroupNumbering();
    void deletingLeavesNoSelection();
    void dropsThatAreNotFiles_data();
    void dropsThatAreNotFiles();
    void webPageDropMakesAnItem_data();
    void webPageDropMakesAnItem();
    void dropsWhereNoneAreTaken();
    void okRefusals_data();
    void okRefusals();
    void okOnAFullDiskKeepsTheFile();
    void conflictAnswersOnOk();
    void moveWithMoveCheck();
    void moveThatChangesNothing();
    void helpWithoutManual();

private:
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    // Dropped files live here, apart from the program folder. The directory is not renewed between
    // tests, so files of earlier ones remain.
    QTemporaryDir m_files;
    // Creates the file and returns its full path. A second call with the same name rewrites it and
    // gives the same path, so tests may ask again instead of keeping the result.
    QString file(const QString& name) {
        const QString path = m_files.filePath(name);
        WriteAll(path, "x");
        return path;
    }
};

// QtTest calls this before every test function and every data row, so box counts start at zero and
// no test sees the items.xml of another.
void TestGroupEditor::init() {
    m_folder = std::make_unique<ScopedProgramFolder>(false);
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestGroupEditor::cleanup() {
    m_boxes.reset();
    m_folder.reset();
}

void TestGroupEditor::buildByDropsAndButtonsThenOk() {
    const QString dir = m_files.path();
    const QString app = file("app.sh"), readme = file("readme.txt"), run = file("run");
    // The name is one that the New button would give, so the next new group has to become New
    // Group1.
    GroupList ring{GroupOf("New Group0")};
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();

    // Three files onto the empty group: the first replaces its blank item.
    auto drag = FileDrag({app, readme, run});
    QVERIFY(DropOn(&e.dialog, e.items, drag.get()));
    // Captions are the file names without their extensions, in the order of the drop.
    QCOMPARE(Lines(e.items), (QStringList{"app", "readme", "run"}));
    QCOMPARE(ring[0]->ItemNum(), 3);

    // A second group, renamed and given Shift + D; a file dropped on the dialog itself.
    e.click("CmdNew");
    QCOMPARE(Lines(e.groups), (QStringList{"New Group0", "New Group1"}));
    // The caption has the focus after New, so a name can be typed straight away.
    QCOMPARE(e.dialog.focusWidget(), e.caption);
    e.caption->selectAll();
    QTest::keyClicks(e.caption, "Docs");
    // The group list follows the typing, before anything is confirmed.
    QCOMPARE(Lines(e.groups), (QStringList{"New Group0", "Docs"}));
    // The key box turns the key press itself into its text. In the file this becomes the letter D
    // and a separate 1 for Shift.
    QTest::keyClick(e.key, Qt::Key_D, Qt::ShiftModifier);
    QCOMPARE(e.key->text(), "Shift + D");
    // A drop on the dialog's own surface goes to the selected group, here Docs.
    QVERIFY(DropOn(&e.dialog, &e.dialog, FileDrag({readme}).get()));

    // Docs first; "run" moved into it and put first.
    e.click("CmdUp");
    QCOMPARE(Lines(e.groups), (QStringList{"Docs", "New Group0"}));
    // The selection travels with the group that was moved up.
    QCOMPARE(e.groups->currentRow(), 0);
    // New Group0 is row 1 now, and "run" is the last of its three items.
    e.selectGroup(1);
    e.selectItem(2);
    WhenShown<MoveItemDialog>([](MoveItemDialog* d) {
        auto* list = Find<QListWidget>(d, "LstMoveItem");
        // The groups are offered in the editor's present order, not the ring's, and the item's own
        // group is among them.
        QCOMPARE(Lines(list), (QStringList{"Docs", "New Group0"}));
        QCOMPARE(Find<QLabel>(d, "LblMoveItem")->text(), "run\nをどこに移動しますか？");
        list->setCurrentRow(0);
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    e.click("CmdMoveItem");
    QVERIFY(e.dialog.isVisible());
    // After the move the editor selects the target group, where the item has been added at the
    // end.
    QCOMPARE(e.groups->currentRow(), 0);
    QCOMPARE(Lines(e.items), (QStringList{"readme", "run"}));
    e.selectItem(1);
    e.click("CmdItemUp");
    QCOMPARE(Lines(e.items), (QStringList{"run", "readme"}));
    QCOMPARE(e.items->currentRow(), 0);

    // Edit "run": a parameter and a maximised window.
    WhenShown<ItemEditor>([](ItemEditor* d) {
        QTest::keyClicks(Find<QLineEdit>(d, "TxtParameter"), "--fast");
        // One step down from the entry the item opened with, stored as the 3 in the expected text
        // below.
        QTest::keyClick(Find<QComboBox>(d, "CmbShowCmd"), Qt::Key_Down);
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    e.click("CmdEditItem");
    QVERIFY(e.dialog.isVisible());

    e.click("CmdOK");
    QVERIFY(e.dialog.Saved());
    QVERIFY(!e.dialog.isVisible());
    QCOMPARE(m_boxes->boxes().size(), 0);
    // The whole file is compared byte by byte: Docs comes first with "run" above "readme", and New
    // Group0 has lost "run". The readme stands in both groups because it was dropped twice.
    const QByteArray expected = ItemFileText(
        {GroupText("Docs", 'D', 1, {{"run", run, dir, "--fast", 3}, {"readme", readme, dir}}),
         GroupText("New Group0", 0, 0, {{"app", app, dir}, {"readme", readme, dir}})});
    QCOMPARE(ReadAll(m_folder->file("items.xml")), expected);
}

void TestGroupEditor::cancelLeavesFileAndReloadRestores() {
    GroupList ring{GroupOf("ツール")};
    auto item = std::make_shared<ShortcutItem>();
    item->SetPath(file("app.sh"));
    ring[0]->SetItem(0, item);
    // Saved before the editor opens, so there is a known file for the cancel to leave alone.
    QVERIFY(SaveItems(ring).ok());
    const QByteArray before = ReadAll(m_folder->file("items.xml"));

    // EditGroupsFromRing creates the editor itself, so the test can reach it only once it is
    // shown.
    WhenShown<GroupEditor>([this](GroupEditor* d) {
        Find<QLineEdit>(d, "TxtCaption")->setText("改名");
        QVERIFY(DropOn(d, d, FileDrag({file("more.txt")}).get()));
        QTest::mouseClick(Find<QPushButton>(d, "CmdCancel"), Qt::LeftButton);
    });
    QVERIFY(!EditGroupsFromRing(ring, 0, nullptr));
    QCOMPARE(ring[0]->Caption(), "改名"); // the ring's own objects were edited ...
    QCOMPARE(ReadAll(m_folder->file("items.xml")), before);
    // ... and the ring's reload brings back the file's state.
    GroupList reloaded;
    QVERIFY(LoadItems(ItemFilePath(), reloaded, RingSettings()));
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(reloaded[0]->Caption(), "ツール");
    // more.txt had gone into the ring's group as well. A single item shows that the reload dropped
    // it.
    QCOMPARE(reloaded[0]->ItemNum(), 1);
}

void TestGroupEditor::newGroupNumbering_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("next");
    QTest::newRow("none") << QStringList{} << "New Group0";
    QTest::newRow("0 and 1") << QStringList{"New Group0", "New Group1"} << "New Group2";
    // The number is the lowest free one, whatever the order of the groups. Checking each group
    // once while counting up would pass New Group1, meet New Group0, move on to 1 and produce a
    // duplicate.
    QTest::newRow("1 and 0") << QStringList{"New Group1", "New Group0"} << "New Group2";
    QTest::newRow("1 alone") << QStringList{"New Group1"} << "New Group0";
    // Neither the lower-case name nor the one with a trailing space takes up number 0.
    QTest::newRow("exact match only") << QStringList{"new group0", "New Group0 "} << "New Group0";
}

void TestGroupEditor::newGroupNumbering() {
    QFETCH(QStringList, existing);
    QFETCH(QString, next);
    GroupList ring;
    for (const QString& c : existing)
        ring << GroupOf(c);
    Editor e;
    e.dialog.Init(ring, 0);
    e.click("CmdNew");
    QCOMPARE(e.groups->item(e.groups->count() - 1)->text(), next);
    // New groups go to the end and are selected, so the new row equals the old count: with two
    // groups it is row 2.
    QCOMPARE(e.groups->currentRow(), existing.size());
    QVERIFY(IsEmptyGroup(*e.dialog.WorkingGroups().last()));
    QCOMPARE(ring.size(), existing.size()); // the ring's array is not touched
}

void TestGroupEditor::deletingLeavesNoSelection() {
    GroupList ring{GroupOf("A")};
    // 65 is the code of the letter A, which is what the key box shows below.
    ring[0]->SetKeyChar(65);
    Editor e;
    e.dialog.Init(ring, 0);
    QCOMPARE(e.caption->text(), "A");
    QCOMPARE(e.key->text(), "A");
    e.click("CmdDel");
    QCOMPARE(e.groups->count(), 0);
    // -1 stands for no selection. The fields are then emptied and disabled, since there is no
    // group for an edit to go to.
    QCOMPARE(e.dialog.SelectedGroup(), -1);
    for (QWidget* w : {static_cast<QWidget*>(e.caption), static_cast<QWidget*>(e.key),
                       static_cast<QWidget*>(e.comment), static_cast<QWidget*>(e.items)})
        QVERIFY(!w->isEnabled());
    QVERIFY(e.caption->text().isEmpty() && e.key->text().isEmpty());
    QVERIFY(!e.button("CmdNewItem")->isEnabled());
    QVERIFY(!e.button("CmdEditItem")->isEnabled());
    e.click("CmdKeyClear"); // nothing to clear
    // The ring still holds the deleted group, so a clear that reached it would show up here.
    QCOMPARE(ring[0]->KeyChar(), 65);
    // An editor with no groups at all refuses to save and says so.
    e.click("CmdOK");
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, "グループがありません。");
    QVERIFY(!e.dialog.Saved());
}

void TestGroupEditor::dropsThatAreNotFiles_data() {
    QTest::addColumn<QString>("text"); // a text selection, or "" for the places below
    QTest::addColumn<QList<QUrl>>("places");
    // The text looks like the path of a program, but a text selection is refused whatever it says.
    QTest::newRow("a text selection") << "/usr/bin/env" << QList<QUrl>();
    // Places of the file manager that no program path stands for; one spoils the whole drop.
    QTest::newRow("trash: beside a file")
        << "" << QList<QUrl>{QUrl("trash:///"), QUrl::fromLocalFile(file("a"))};
    QTest::newRow("computer:") << "" << QList<QUrl>{QUrl("computer:///")};
    QTest::newRow("recent:") << "" << QList<QUrl>{QUrl("recent:///")};
}

void TestGroupEditor::dropsThatAreNotFiles() {
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, places);
    GroupList ring{GroupOf("A")};
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    auto data = text.isEmpty() ? UriDrag(places) : TextDrag(text);
    // A plain text box would take dropped text for itself. Here the drop reaches the editor, which
    // accepts it and then reports it.
    QVERIFY(DropOn(&e.dialog, e.comment, data.get()));
    QCOMPARE(m_boxes->boxes().size(), 1);
    const MessageBoxRecorder::Box box = m_boxes->boxes()[0];
    // What can be dropped here and what cannot, in this desktop's words.
    QCOMPARE(box.text,
             "ファイルでないものがドラッグ＆ドロップされました。\r\nファイル、フォルダとブラ"
             "ウザからのWebページは登録できます。\r\ntrash:、computer:、recent:などの場所や"
             "文字列はできないのでご注意ください。");
    QCOMPARE(box.title, "ERROR");
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(box.icon, MessageIcon::Critical);
    // In the first row of places an ordinary file lies beside the trash, and it must not be added
    // either.
    QVERIFY(IsEmptyGroup(*ring[0]));
    // An empty group holds a blank item, but the list does not show it.
    QCOMPARE(e.items->count(), 0);
}

void TestGroupEditor::webPageDropMakesAnItem_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mozUrl"); // what Firefox and Chromium add: address, title
    QTest::addColumn<QString>("caption");
    QTest::newRow("with the page's title")
        << "https://www.debian.org/index.ja.html"
        << "https://www.debian.org/index.ja.html\nDebian -- ユニバーサルOS"
        << "Debian -- ユニバーサルOS";
    // Without a title the caption is the host alone. Port, path, query and fragment are left out
    // of it but stay in the item's path.
    QTest::newRow("address only: the host") << "http://example.com:8080/a?b=c#d"
                                            << ""
                                            << "example.com";
}

// A link dragged from a browser: an item that opens the address, named as the page, working
// in no folder; the file beside it in the same drop stays a file.
void TestGroupEditor::webPageDropMakesAnItem() {
    QFETCH(QString, address);
    QFETCH(QString, mozUrl);
    QFETCH(QString, caption);
    GroupList ring{GroupOf("A")};
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    auto data = UriDrag({QUrl(address), QUrl::fromLocalFile(file("notes.txt"))});
    if (!mozUrl.isEmpty()) {
        // The format alternates lines of address and title, one pair for each thing dragged, in
        // the same order as the list of addresses.
        const QString moz = mozUrl + QStringLiteral("\n") +
                            QUrl::fromLocalFile(file("notes.txt")).toString() +
                            QStringLiteral("\nnotes.txt");
        // The data is UTF-16, two bytes to a code unit, hence the doubled size. QByteArray copies
        // the bytes, so moz may go out of scope.
        data->setData("text/x-moz-url",
                      QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2));
    }
    QVERIFY(DropOn(&e.dialog, e.items, data.get()));
    QCOMPARE(m_boxes->boxes().size(), 0);
    // The title goes to the page it belongs to. The file keeps its usual caption without the
    // extension, although the browser data calls it notes.txt.
    QCOMPARE(Lines(e.items), (QStringList{caption, "notes"}));
    const ShortcutItemPtr web = ring[0]->Item(0);
    // The whole address is kept in its encoded form, so nothing after the host is lost.
    QCOMPARE(web->Path(), QUrl(address).toString(QUrl::FullyEncoded));
    QCOMPARE(web->DirPath(), QString());
    QCOMPARE(ring[0]->Item(1)->DirPath(), m_files.path());
}

void TestGroupEditor::dropsWhereNoneAreTaken() {
    GroupList ring{GroupOf("A")};
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    const auto drag = FileDrag({file("a.txt")});
    // The group list, the labels and these buttons turn a file away, whereas the item list, the
    // comment box and the dialog's surface take one. The name is passed on so that a failure tells
    // which control it was.
    for (const char* name :
         {"LstGroup", "LblCaption", "LblKeyChar", "CmdOK", "CmdCancel", "CmdHelp"})
        QVERIFY2(!DropOn(&e.dialog, Find<QWidget>(&e.dialog, name), drag.get()), name);
    // With no group selected a file drop is ignored; a non-file drop is still reported.
    e.click("CmdDel");
    // The drop is still accepted, so DropOn answers true, but no item is made and no box appears.
    QVERIFY(DropOn(&e.dialog, e.items, drag.get()));
    QCOMPARE(m_boxes->boxes().size(), 0);
    QVERIFY(IsEmptyGroup(*ring[0]));
    QVERIFY(DropOn(&e.dialog, e.items, TextDrag("x").get()));
    QCOMPARE(m_boxes->boxes().size(), 1);
}

void TestGroupEditor::okRefusals_data() {
    QTest::addColumn<QString>("groupCaption");
    QTest::addColumn<QString>("fileName"); // "" for no item: an empty group
    QTest::addColumn<QString>("message");
    QTest::newRow("empty group") << "B"
                                 << "" << EmptyGroupMessage();
    QTest::newRow("empty group name") << ""
                                      << "a.txt"
                                      << "名前が入力されていないグループがあります。\r\n"
                                         "グループの名前を入力してください。";
    // The root folder has no file name to take a caption from, so its item ends up without one.
    QTest::newRow("item without a name") << "B"
                                         << "/"
                                         << "グループ「B」に名前が入力されていないアイテムがあり"
                                            "ます。\r\n「編集...」で名前を入力してください。";
    // Written out as it stands, this name would close its own element early when the file is read.
    QTest::newRow("a name the file cannot hold")
        << "B</Caption>"
        << "a.txt"
        << "グループ「B</Caption>」に、保存すると読み込めなくなる文字列（タグなど）が含まれていま"
           "す。\r\n修正してからもう一度OKを押してください。";
}

void TestGroupEditor::okRefusals() {
    QFETCH(QString, groupCaption);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    // Stands in for an earlier save, so that any write by a refused OK would be noticed.
    WriteAll(m_folder->file("items.xml"), "old");
    GroupList ring{GroupOf("A"), GroupOf(groupCaption)};
    // Group A is given a valid item. Otherwise it would be refused as an empty group, and the
    // row's own fault would not be the one reported.
    auto keep = std::make_shared<ShortcutItem>();
    keep->SetPath(file("keep"));
    ring[0]->SetItem(0, keep);
    if (!fileName.isEmpty()) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetPath(fileName == "/" ? fileName : file(fileName));
        ring[1]->SetItem(0, item);
    }
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    e.click("CmdOK");
    QVERIFY(e.dialog.isVisible());
    QVERIFY(!e.dialog.Saved());
    // The editor opened on group 0, so OK itself has selected the group that needs correcting.
    QCOMPARE(e.dialog.SelectedGroup(), 1);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, message);
    QCOMPARE(ReadAll(m_folder->file("items.xml")), QByteArray("old"));
}

void TestGroupEditor::okOnAFullDiskKeepsTheFile() {
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    // From here on items.xml is read and written on the small file system.
    platform::SetProgramFolderForTesting(fs.path());
    GroupList ring{GroupOf("ツール")};
    auto item = std::make_shared<ShortcutItem>();
    item->SetPath(file("app.sh"));
    ring[0]->SetItem(0, item);
    // Saved while there is still room, then the disk is filled, so the failing OK has an older
    // file to preserve.
    QVERIFY(SaveItems(ring).ok());
    const QByteArray before = ReadAll(fs.file("items.xml"));
    QCOMPARE(fs.fill(), QByteArray());

    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    e.caption->setText("改名");
    e.click("CmdOK");
    // Said, and the editor stays open: nothing is lost yet.
    QVERIFY(e.dialog.isVisible());
    QVERIFY(!e.dialog.Saved());
    QCOMPARE(m_boxes->boxes().size(), 1);
    // Only the beginning is compared, up to the system's own wording for a full disk, which
    // depends on the locale.
    QVERIFY2(m_boxes->boxes()[0].text.startsWith("items.xmlに書き込めませんでした。（" +
                                                 QString::fromLocal8Bit(strerror(ENOSPC))),
             qPrintable(m_boxes->boxes()[0].text));
    QCOMPARE(m_boxes->boxes()[0].title, QString("ERROR"));
    // A save that emptied items.xml before writing the new text would have destroyed it at this
    // point.
    QCOMPARE(ReadAll(fs.file("items.xml")), before);
    GroupList reloaded; // what the ring reads back
    QVERIFY(LoadItems(ItemFilePath(), reloaded, RingSettings()));
    QCOMPARE(reloaded[0]->Caption(), "ツール");
    // Points back to the test's own folder before the small file system goes away at the end of
    // this function.
    platform::SetProgramFolderForTesting(m_folder->path());
}

void TestGroupEditor::conflictAnswersOnOk() {
    // Group B's key is the key of an item of group A.
    GroupList ring{GroupOf("A"), GroupOf("B")};
    for (const GroupPtr& g : ring) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetPath(file(g->Caption()));
        g->SetItem(0, item);
    }
    // 66 is the code of the letter B. An item inside A and the group B both claim it.
    ring[0]->Item(0)->SetKeyChar(66);
    ring[1]->SetKeyChar(66);
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    // One answer for each box, in order. Abort returns to the editor with group B selected, and
    // Ignore on the second OK lets the save go ahead.
    m_boxes->queueAnswers({MessageAnswer::Abort, MessageAnswer::Ignore});
    e.click("CmdOK");
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(e.dialog.SelectedGroup(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, GroupKeyOfItemText("B", "A", "A", "B"));
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::AbortRetryIgnore);
    QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::Warning);
    e.click("CmdOK");
    QVERIFY(e.dialog.Saved());
    // Ignore is also remembered, as -1 in the settings.
    QCOMPARE(ReadNotAskKeyCompete(), -1);
    // A duplicate between groups is still refused afterwards.
    GroupList twice{ring[0], ring[1], GroupOf("C")};
    twice[2]->SetKeyChar(66);
    // C borrows an item so that it is not refused for being empty.
    twice[2]->SetItem(0, ring[0]->Item(0));
    Editor again;
    again.dialog.Init(twice, 0);
    again.click("CmdOK");
    QCOMPARE(m_boxes->boxes().last().text, SharedGroupKeyText("B", "C"));
    // Of the two groups that share the key, the first one is selected.
    QCOMPARE(again.dialog.SelectedGroup(), 1);
}

void TestGroupEditor::moveWithMoveCheck() {
    GroupList ring{GroupOf("A"), GroupOf("B")};
    auto moved = std::make_shared<ShortcutItem>();
    moved->SetPath(file("moved"));
    // 77 is the letter M, and the item waiting in B has it too. The two may share it while they
    // are in different groups, but not within one.
    moved->SetKeyChar(77);
    ring[0]->SetItem(0, moved);
    auto there = std::make_shared<ShortcutItem>();
    there->SetPath(file("there"));
    there->SetKeyChar(77);
    ring[1]->SetItem(0, there);
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    e.selectItem(0);
    WhenShown<MoveItemDialog>([](MoveItemDialog* d) {
        auto* ok = Find<QPushButton>(d, "CmdOK");
        // OK without a choice brings up a box and keeps the dialog open, so this box comes before
        // the one about the key.
        QTest::mouseClick(ok, Qt::LeftButton); // nothing chosen yet
        QVERIFY(d->isVisible());
        Find<QListWidget>(d, "LstMoveItem")->setCurrentRow(1);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    e.click("CmdMoveItem");
    QCOMPARE(m_boxes->boxes().size(), 2);
    QCOMPARE(m_boxes->boxes()[0].text, "グループを選択してください。");
    QCOMPARE(m_boxes->boxes()[1].text, MovedItemKeyClearedText("there", "moved"));
    // The item that arrives gives up its key, and the message names both items.
    QCOMPARE(moved->KeyChar(), 0);
    QCOMPARE(e.dialog.SelectedGroup(), 1);
    QCOMPARE(Lines(e.items), (QStringList{"there", "moved"}));
    // Moving out the last item leaves the group with a blank one instead of removing the group.
    QVERIFY(IsEmptyGroup(*ring[0])); // which OK then reports
    e.click("CmdOK");
    QCOMPARE(m_boxes->boxes().last().text, EmptyGroupMessage());
    // The move had left group B selected, so OK has switched back to the empty one.
    QCOMPARE(e.dialog.SelectedGroup(), 0);
}

void TestGroupEditor::moveThatChangesNothing() {
    GroupList ring{GroupOf("A"), GroupOf("B")};
    auto item = std::make_shared<ShortcutItem>();
    item->SetPath(file("x"));
    ring[0]->SetItem(0, item);
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    // The first pass closes the dialog without an answer, the second picks the group the item is
    // already in. Both run on the same editor, so the first must leave everything as it was for
    // the second.
    for (const bool cancel : {true, false}) {
        e.selectItem(0);
        WhenShown<MoveItemDialog>([cancel](MoveItemDialog* d) {
            if (cancel) {
                d->close(); // the close box
                return;
            }
            Find<QListWidget>(d, "LstMoveItem")->setCurrentRow(0); // its own group
            QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
        });
        e.click("CmdMoveItem");
        QVERIFY(e.dialog.isVisible());
        // Compares pointers: the group must still hold the very same item, not a copy put in its
        // place.
        QCOMPARE(ring[0]->Item(0), item);
        QVERIFY(IsEmptyGroup(*ring[1]));
    }
}

void TestGroupEditor::helpWithoutManual() {
    GroupList ring{GroupOf("A")};
    Editor e;
    e.dialog.Init(ring, 0);
    e.dialog.show();
    e.click("CmdHelp"); // the program folder holds no doc folder
    QCOMPARE(m_boxes->boxes().size(), 1);
    // The failure is reported in the launcher's own words for error 3, and the editor stays open
    // behind it.
    QCOMPARE(m_boxes->boxes()[0].text, launch::ShellErrorText(3));
    QCOMPARE(m_boxes->boxes()[0].title, "ERROR");
    QVERIFY(e.dialog.isVisible());
}

QTEST_MAIN(TestGroupEditor)
#include "tst_groupeditor.moc"
