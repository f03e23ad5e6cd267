// The item editor and the icon picker: the path rule, drops, keys, the icon box and what OK,
// Cancel and the ring's entry leave behind.
#include "EditorTestSupport.h"
#include "SmallTmpfs.h"
#include "TestSupport.h"
#include "editors/CommonDialogs.h"
#include "editors/EditorDrops.h"
#include "editors/EditorEntry.h"
#include "editors/IconPicker.h"
#include "editors/ItemEditor.h"
#include "editors/JumpKeyCheck.h"
#include "model/ItemFile.h"
#include "model/ItemFileEncoding.h"
#include "platform/core/ProgramFolder.h"
#include "platform/icons/IconSource.h"
#include "platform/icons/ThemeIcon.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Joins text only and does not look at the disk. It takes a const char*, so pickerFill turns its
// QString column into UTF-8 before passing it on.
QString Fixture(const char* name) {
    return FixturesFolder() + "/icons/" + name;
}

// Sets all ten fields that Values compares, so a write-back that drops or alters one of them shows
// up in Of(*item) == before. The path comes from the caller, usually through file(), so that it
// names a file on disk.
ShortcutItemPtr FullItem(const QString& path) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetPath(path);
    item->SetCaption("エディタ");
    item->SetDirPath("/srv");
    item->SetParameter("-n file.txt");
    // One CR LF, the line end the item stores. enterKey counts these after adding a line, and
    // ringEntry checks that the pair survives a save and a load.
    item->SetComment("一行目\r\n二行目");
    item->SetShowCmd(platform::ShowCommand::Maximized);
    item->SetIconPath(Fixture("icons.dll"));
    item->SetIconIndex(2);
    // Code 69 with shift 2 is what the key box shows as "Ctrl + E". duplicateKeyInGroup relies on
    // this pair when it presses the same keys for another item.
    item->SetKeyChar(69);
    item->SetKeyShift(2);
    return item;
}

// A copy of an item's fields, not a link to the item: a snapshot taken before the editor runs
// keeps the old values whatever OK writes later.
struct Values {
    QString caption, comment, path, dirPath, parameter, iconPath;
    int showCmd, iconIndex, keyChar, keyShift;
    bool operator==(const Values&) const = default;
};
// The braces fill Values by position, so the order here must follow the member order in the
// struct. Swapping two of the strings would still compile and would compare the wrong fields.
Values Of(const ShortcutItem& i) {
    return {i.Caption(),  i.Comment(),      i.Path(),      i.DirPath(), i.Parameter(),
            i.IconPath(), int(i.ShowCmd()), i.IconIndex(), i.KeyChar(), i.KeyShift()};
}

// Holds the dialog by value, so it goes away at the end of the test. The helpers find widgets by
// object name and click them as a user would. The dialog is empty of data until the test calls
// Init on it.
struct Editor {
    ItemEditor dialog;
    QLineEdit* box(const char* name) { return Find<QLineEdit>(&dialog, name); }
    QPushButton* button(const char* name) { return Find<QPushButton>(&dialog, name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The image has whatever format the pixmap converts to. Tests that compare it with Boxed
    // convert it to RGB32 first, because QImage equality also looks at the format.
    QImage icon() { return Find<QLabel>(&dialog, "PicIcon")->pixmap().toImage(); }
};

// An icon as the icon box shows it: on white, at the top-left corner.
QImage Boxed(const QImage& icon) {
    // RGB32 has no transparency, so the see-through parts of an icon become the white that is
    // filled in next.
    QImage box(36, 36, QImage::Format_RGB32);
    box.fill(Qt::white);
    // The painter is a temporary: it ends at the semicolon, so painting is finished before the
    // image is returned.
    QPainter(&box).drawImage(0, 0, icon);
    return box;
}

// Stops at the first pixel that differs. An image with no pixels counts as white, so a test that
// wants !IsWhite also proves that the box holds a picture. The compared value is opaque white; a
// transparent pixel does not match it.
bool IsWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

// Qt Test runs the slots as tests, feeding a test from the slot of the same name with _data where
// there is one. init and cleanup run around each test and each data row, so the program folder and
// the message box recorder start fresh, while m_files lasts as long as the object.
class TestItemEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void okWritesBackOldValues_data();
    void okWritesBackOldValues();
    void pathRule_data();
    void pathRule();
    void droppedFileFollowsPathRule();
    void dropsRefused();
    void enterKey_data();
    void enterKey();
    void missingNameOrPath();
    void jumpKeyBox();
    void duplicateKeyInGroup();
    void choosers();
    void iconBoxOpensPicker();
    void pickerFill_data();
    void pickerFill();
    void pickerAnswers();
    void pickerThemeNamesAndEntries();
    void pickerDrops();
    void ringEntry();
    void ringEntryOnAFullDiskStaysOpen();

private:
    // A pointer, so that init can build a new folder for the next test and cleanup can end the old
    // one at a set moment.
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    // Shared by the tests in this class. A file made by one test is still there for the next, and
    // file() simply writes its content again.
    QTemporaryDir m_files;
    // Puts a small script under the given name and returns its full path. Its folder is
    // m_files.path(), which is what the tests expect to find in the working folder box.
    QString file(const QString& name) {
        const QString path = m_files.filePath(name);
        WriteAll(path, "#!/bin/sh\n");
        return path;
    }
};

void TestItemEditor::init() {
    m_folder = std::make_unique<ScopedProgramFolder>(false);
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

// The chooser handlers outlive a test, and the lambdas set in choosers and pickerAnswers hold
// references to local variables there. Clearing them keeps a later test from calling into
// variables that no longer exist. The two guards then end in the reverse of the order init made
// them.
void TestItemEditor::cleanup() {
    editors::SetOpenFileChooserHandler({});
    editors::SetFolderChooserHandler({});
    m_boxes.reset();
    m_folder.reset();
}

// entry is the index expected in the show command list. The second row stores 5, which the list
// does not have, so nothing is selected and the index is -1.
void TestItemEditor::okWritesBackOldValues_data() {
    QTest::addColumn<int>("showCmd");
    QTest::addColumn<int>("entry");
    QTest::newRow("maximised") << 3 << 1;
    QTest::newRow("a value the list does not offer") << 5 << -1;
}

void TestItemEditor::okWritesBackOldValues() {
    QFETCH(int, showCmd);
    QFETCH(int, entry);
    const ShortcutItemPtr item = FullItem(file("ed"));
    // Replaces the value FullItem set. It has to come before the snapshot, or the comparison at
    // the end would expect the wrong show command.
    item->SetShowCmd(platform::ShowCommand(showCmd));
    const Values before = Of(*item);
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    QCOMPARE(Find<QComboBox>(&e.dialog, "CmbShowCmd")->currentIndex(), entry);
    // Shows that the stored pair 69 and 2 reached the key box; without this a box left blank could
    // go unnoticed until OK.
    QCOMPARE(e.box("TxtKeyChar")->text(), "Ctrl + E");
    e.click("CmdOK");
    QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    // For the row with 5 this is the real point: the list has no selection, and OK must still put
    // 5 back instead of the -1 of the list or a default.
    QVERIFY(Of(*item) == before);
}

// Each row gives a path with the name and working folder expected from it. The name is the last
// part without its extension, the folder is what stands before it: "/opt/tools/app.sh" gives "app"
// and "/opt/tools".
void TestItemEditor::pathRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("program") << "/opt/tools/app.sh"
                             << "app"
                             << "/opt/tools";
    // The slash at the end marks a folder and is dropped before splitting, so the name is "Docs"
    // and not empty, and the folder is its parent.
    QTest::newRow("folder") << "/home/u/Docs/"
                            << "Docs"
                            << "/home/u";
    // Nothing is left to serve as a name, and the root has no parent, so it is its own folder.
    QTest::newRow("root") << "/"
                          << ""
                          << "/";
    QTest::newRow("under the root") << "/etc"
                                    << "etc"
                                    << "/";
    QTest::newRow("no extension") << "/usr/bin/run"
                                  << "run"
                                  << "/usr/bin";
    // Only the part after the last dot goes: "b.tar.gz" becomes "b.tar".
    QTest::newRow("last dot only") << "/a/b.tar.gz"
                                   << "b.tar"
                                   << "/a";
    // A dot in first place does not start an extension. Cutting there would leave the item with no
    // name.
    QTest::newRow("leading dot kept") << "/home/u/.bashrc"
                                      << ".bashrc"
                                      << "/home/u";
    // With no slash to split at, the whole text is the name, extension included, and the folder is
    // the same text with a slash added.
    QTest::newRow("no slash") << "name.txt"
                              << "name.txt"
                              << "name.txt/";
}

void TestItemEditor::pathRule() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    const ItemPathParts parts = SplitItemPath(path);
    QCOMPARE(parts.name, name);
    QCOMPARE(parts.folder, folder);
}

void TestItemEditor::droppedFileFollowsPathRule() {
    const ShortcutItemPtr item = FullItem(file("ed"));
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    e.dialog.show();
    // FullItem gave the item an icon of its own, so the box shows a picture before the drop. The
    // later comparison then proves a change and not a first fill.
    QVERIFY(!IsWhite(e.icon()));
    const QString ico = m_files.filePath("other.ico");
    QVERIFY(QFile::copy(Fixture("bpp32.ico"), ico));
    // Aimed at the comment box and not at the dialog itself: a file dropped on a text field has to
    // reach the path rule too, instead of being pasted as text.
    QVERIFY(DropOn(&e.dialog, Find<QWidget>(&e.dialog, "TxtComment"), FileDrag({ico}).get()));
    QCOMPARE(e.box("TxtPath")->text(), ico);
    QCOMPARE(e.box("TxtCaption")->text(), "エディタ"); // a typed name stays
    // The old value was "/srv". Unlike a typed name, the working folder is replaced by the new
    // path's folder.
    QCOMPARE(e.box("TxtDirPath")->text(), m_files.path());
    QCOMPARE(e.icon().convertToFormat(QImage::Format_RGB32), Boxed(GetFileIcon(ico, 0)));
    e.click("CmdOK");
    QCOMPARE(item->IconPath(), ""); // the earlier icon choice is gone
    QCOMPARE(item->IconIndex(), 0);
    QCOMPARE(item->Path(), ico);
    QCOMPARE(item->DirPath(), m_files.path());

    // A link from a browser: the address, the page's host as the name of an unnamed item, and
    // no working folder.
    Editor web;
    // An item with no caption, so that the drop may fill one in; with the caption FullItem sets,
    // the host name would not appear.
    const ShortcutItemPtr page = std::make_shared<ShortcutItem>();
    web.dialog.Init(page, 0, 0, groups);
    web.dialog.show();
    QVERIFY(DropOn(&web.dialog, &web.dialog,
                   UriDrag({QUrl("https://www.debian.org/intro/about")}).get()));
    // A web address is taken without a message here, while the icon picker answers one with a box,
    // as pickerDrops shows.
    QVERIFY(m_boxes->boxes().isEmpty());
    QCOMPARE(web.box("TxtPath")->text(), "https://www.debian.org/intro/about");
    QCOMPARE(web.box("TxtCaption")->text(), "www.debian.org");
    QCOMPARE(web.box("TxtDirPath")->text(), "");
    web.click("CmdOK");
    QCOMPARE(page->Path(), "https://www.debian.org/intro/about");
    QCOMPARE(page->DirPath(), "");
}

void TestItemEditor::dropsRefused() {
    const ShortcutItemPtr item = FullItem(file("ed"));
    const Values before = Of(*item);
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    e.dialog.show();
    // This drop and the next return true and still change nothing: the dialog takes them and
    // answers each with a message box.
    QVERIFY(DropOn(&e.dialog, &e.dialog, FileDrag({file("a"), file("b")}).get()));
    QVERIFY(DropOn(&e.dialog, e.box("TxtPath"), TextDrag("/usr/bin/env").get()));
    // OK and Cancel take no drops at all. DropOn returns false for them and no box is added, which
    // is why the count below stays at two.
    QVERIFY(!DropOn(&e.dialog, e.button("CmdOK"), FileDrag({file("a")}).get()));
    QVERIFY(!DropOn(&e.dialog, e.button("CmdCancel"), FileDrag({file("a")}).get()));
    QCOMPARE(m_boxes->boxes().size(), 2);
    QCOMPARE(m_boxes->boxes()[0].text, "１ファイルのみドラッグしてください。");
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::None);
    QCOMPARE(m_boxes->boxes()[1].text, NotAFileDropMessage());
    QCOMPARE(e.box("TxtPath")->text(), before.path);
    // Pressing OK after the refusals proves that they also left no hidden change behind, such as
    // an icon choice reset to nothing.
    e.click("CmdOK");
    QVERIFY(Of(*item) == before);
}

// closes tells whether Enter in that box acts as OK. In the working folder box it does nothing to
// the dialog, and in the comment it belongs to the text.
void TestItemEditor::enterKey_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("closes");
    QTest::newRow("name") << "TxtCaption" << true;
    QTest::newRow("path") << "TxtPath" << true;
    QTest::newRow("working folder") << "TxtDirPath" << false;
    QTest::newRow("comment") << "TxtComment" << false;
}

void TestItemEditor::enterKey() {
    QFETCH(QString, box);
    QFETCH(bool, closes);
    const ShortcutItemPtr item = FullItem(file("ed"));
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    e.dialog.show();
    // Looked up as a plain QWidget because the rows name both QLineEdit boxes and the
    // QPlainTextEdit of the comment.
    QWidget* w = e.dialog.findChild<QWidget*>(box);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(e.dialog.isVisible(), !closes);
    // True for the comment row alone. The dialog is still open there, so OK can be pressed to
    // write the text back.
    if (qobject_cast<QPlainTextEdit*>(w)) {
        e.click("CmdOK");
        // The item came with one CR LF and Enter added a line, so 1 + 1 = 2. It also shows that
        // line ends are turned back into CR LF on the way out.
        QCOMPARE(item->Comment().count("\r\n"), 2); // Enter started a new line
    }
}

void TestItemEditor::missingNameOrPath() {
    auto item = std::make_shared<ShortcutItem>();
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, -1, 0, groups);
    e.dialog.show();
    // A caption without a path: one of the two missing is enough for OK to refuse.
    e.box("TxtCaption")->setText("名前だけ");
    e.click("CmdOK");
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, "名前かパスが入力されていません。");
    QCOMPARE(item->Path(), ""); // nothing written: the group editor discards it
    QCOMPARE(item->Caption(), "");
}

void TestItemEditor::jumpKeyBox() {
    const ShortcutItemPtr item = FullItem(file("ed"));
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    QLineEdit* key = e.box("TxtKeyChar");
    // Shift pressed by itself. It is a valid jump key, stored as code 16 with shift 1, but it has
    // no name to show.
    QTest::keyClick(key, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(key->text(), "");
    e.click("CmdOK");
    // The binding is kept apart from the text of the box: the text was empty and the item still
    // gets 16. Reading the key back from the text would lose it.
    QCOMPARE(item->KeyChar(), 16);
    QCOMPARE(item->KeyShift(), 1);
    // The same dialog is filled a second time, now from the values OK has just written.
    e.dialog.Init(item, 0, 0, groups);
    QCOMPARE(key->text(), "");
    // The box looks the same for "no key" and for "Shift alone", so the clear button has to reset
    // the held binding as well as the text. The zeros below show that it does.
    e.click("CmdKeyClear");
    e.click("CmdOK");
    QCOMPARE(item->KeyChar(), 0);
    QCOMPARE(item->KeyShift(), 0);
}

void TestItemEditor::duplicateKeyInGroup() {
    auto group = std::make_shared<Group>();
    group->SetCaption("G");
    // This item already holds 69 with shift 2, that is Ctrl+E, in the group the new item is
    // checked against.
    const ShortcutItemPtr other = FullItem(file("other"));
    group->SetItem(0, other);
    const GroupList groups{group};
    auto item = std::make_shared<ShortcutItem>();
    Editor e;
    e.dialog.Init(item, -1, 0, groups);
    e.dialog.show();
    // Gives the new item what OK asks for, so that the single message expected below is about the
    // key and not about a missing name or path.
    e.dialog.ApplyPath(file("new"));
    QTest::keyClick(e.box("TxtKeyChar"), Qt::Key_E, Qt::ControlModifier);
    e.click("CmdOK");
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(m_boxes->boxes().size(), 1);
    // The message names the item that has the key already, by its caption, and not the one being
    // edited.
    QCOMPARE(m_boxes->boxes()[0].text, SameGroupItemKeyText("エディタ"));
    QCOMPARE(item->Path(), "");
}

void TestItemEditor::choosers() {
    const ShortcutItemPtr item = FullItem(file("ed"));
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    QStringList seenFilters;
    // Both answers start empty, which stands for a cancelled chooser. The handlers hold
    // references, so assigning to them later changes what the next click gets without setting the
    // handlers again.
    QString answer, seenTitle, folderAnswer, seenFolderTitle;
    editors::SetOpenFileChooserHandler([&](const QString& title, const QStringList& filters) {
        seenTitle = title;
        seenFilters = filters;
        return answer;
    });
    editors::SetFolderChooserHandler([&](const QString& title) {
        seenFolderTitle = title;
        return folderAnswer;
    });
    e.click("CmdPath"); // cancelled: nothing changes
    e.click("CmdDirPath");
    QCOMPARE(seenTitle, "ファイルを開く");
    QCOMPARE(seenFilters, QStringList{"全てのファイル (*)"});
    QCOMPARE(seenFolderTitle, "フォルダを選択してください");
    // An empty answer must not be run through the path rule, which would wipe the path and the
    // working folder.
    QCOMPARE(e.box("TxtPath")->text(), item->Path());
    QCOMPARE(e.box("TxtDirPath")->text(), "/srv");
    // A chosen file goes the way of a dropped one: the path box takes it and the working folder
    // moves from "/srv" to the folder that holds the file.
    answer = file("tool.sh");
    e.click("CmdPath");
    QCOMPARE(e.box("TxtPath")->text(), answer);
    QCOMPARE(e.box("TxtDirPath")->text(), m_files.path());
    folderAnswer = QDir::tempPath();
    e.click("CmdDirPath");
    QCOMPARE(e.box("TxtDirPath")->text(), QDir::tempPath());
}

void TestItemEditor::iconBoxOpensPicker() {
    const ShortcutItemPtr item = FullItem(file("ed"));
    // Removes the item's own icon but leaves icon index 2 in place, so the picker has to fall back
    // to the path and must not carry that index over to it.
    item->SetIconPath("");
    const GroupList groups;
    Editor e;
    e.dialog.Init(item, 0, 0, groups);
    e.dialog.show();
    e.box("TxtPath")->setText(Fixture("icons.dll")); // typed: the icon box does not follow
    bool seen = false;
    // Set up before the click because the picker is opened and closed within it. A failed check in
    // the lambda leaves only the lambda, and seen proves that it ran at all.
    WhenShown<IconPicker>([&](IconPicker* d) {
        seen = true;
        // The editor steps aside while the picker is open and is visible again once it has closed,
        // which is checked after the click.
        QVERIFY(!e.dialog.isVisible());
        // No icon of its own: the icons inside the item's path, the first selected.
        QCOMPARE(Find<QLineEdit>(d, "TxtIconPath")->text(), Fixture("icons.dll"));
        auto* combo = Find<QComboBox>(d, "ICIcon");
        QCOMPARE(combo->count(), 3);
        // Index 1 is neither the first icon nor the item's old index 2, so the result below can
        // only come from this choice.
        combo->setCurrentIndex(1);
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QLabel>(&e.dialog, "PicIcon"), Qt::RightButton);
    QVERIFY(seen);
    QVERIFY(e.dialog.isVisible());
    QCOMPARE(e.icon().convertToFormat(QImage::Format_RGB32),
             Boxed(GetFileIcon(Fixture("icons.dll"), 1)));
    e.click("CmdOK");
    // The picker's answer is now an icon of the item's own, although its path came from the item
    // path box.
    QCOMPARE(item->IconPath(), Fixture("icons.dll"));
    QCOMPARE(item->IconIndex(), 1);
}

void TestItemEditor::pickerFill_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    // The columns are the file, the index asked for, the number of icons listed and the index
    // selected.
    QTest::newRow("icon file") << "bpp32.ico" << 0 << 1 << 0;
    QTest::newRow("library, third icon") << "icons.dll" << 2 << 3 << 2;
    // The library has three icons, numbered 0 to 2. Index 3 is one too many and falls back to the
    // first.
    QTest::newRow("index past the icons") << "icons.dll" << 3 << 3 << 0;
    // A file without icons leaves the list empty, so no entry can be selected and the index is -1.
    QTest::newRow("no icons") << "hostile_header.exe" << 0 << 0 << -1;
    QTest::newRow("PNG picture") << "picture.png" << 0 << 1 << 0;
    QTest::newRow("SVG picture") << "picture.svg" << 0 << 1 << 0;
    QTest::newRow("XPM picture") << "picture.xpm" << 0 << 1 << 0;
}

void TestItemEditor::pickerFill() {
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(int, entries);
    QFETCH(int, selected);
    IconPicker picker;
    picker.Init(Fixture(file.toUtf8()), index);
    auto* combo = Find<QComboBox>(&picker, "ICIcon");
    QCOMPARE(combo->count(), entries);
    QCOMPARE(combo->currentIndex(), selected);
}

void TestItemEditor::pickerAnswers() {
    IconPicker picker;
    QSignalSpy answers(&picker, &IconPicker::IconChange);
    picker.Init(Fixture("hostile_header.exe"), 0);
    picker.show();
    // With an empty list there is nothing to answer: OK shows a message, keeps the picker open and
    // sends no signal.
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdOK"), Qt::LeftButton);
    QVERIFY(picker.isVisible());
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, "パスが不正です。");
    QCOMPARE(m_boxes->boxes()[0].title, "ERROR");
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::None);
    QCOMPARE(answers.size(), 0);

    // Browsing always starts at the new file's first icon.
    picker.Init(Fixture("icons.dll"), 2);
    QStringList filters;
    editors::SetOpenFileChooserHandler([&](const QString&, const QStringList& offered) {
        filters = offered;
        return Fixture("icons.dll");
    });
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdIconPath"), Qt::LeftButton);
    // The filters are compared with their exact text. The commas in the first brackets are only
    // for the reader; the file dialog takes its patterns from the last brackets, where spaces part
    // them.
    QCOMPARE(filters.size(), 8);
    QCOMPARE(filters[0],
             "アイコンを含むファイル(*.png,*.svg,*.xpm,*.desktop,*.dll,*.exe,*.ico,*.icl) "
             "(*.png *.svg *.xpm *.desktop *.dll *.exe *.ico *.icl)");
    QCOMPARE(filters[4], "ICLファイル(*.icl) (*.icl)");
    QCOMPARE(filters[5], "画像(*.png,*.svg,*.xpm) (*.png *.svg *.xpm)");
    QCOMPARE(filters[7], "全てのファイル (*)");
    QCOMPARE(Find<QComboBox>(&picker, "ICIcon")->currentIndex(), 0);
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdOK"), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0], (QVariantList{Fixture("icons.dll"), 0}));

    // The same picker is shown again, and the spy goes on counting: Default adds the second answer
    // and Cancel must add none.
    picker.show();
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdDefault"), Qt::LeftButton);
    QCOMPARE(answers.size(), 2);
    // An empty path with index 0 is the answer for "no icon of its own", the state
    // iconBoxOpensPicker begins with.
    QCOMPARE(answers[1], (QVariantList{QString(), 0}));
    picker.show();
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdCancel"), Qt::LeftButton);
    QCOMPARE(answers.size(), 2);
}

// A theme icon name typed in the picker stands for its icon: one entry, and OK answers the
// name, which the item keeps as its icon path; a desktop entry offers its Icon.
void TestItemEditor::pickerThemeNamesAndEntries() {
    IconPicker picker;
    QSignalSpy answers(&picker, &IconPicker::IconChange);
    picker.Init(QString(), 0);
    picker.show();
    auto* name = Find<QLineEdit>(&picker, "TxtThemeIcon");
    // Asks the completer's list for an exact "folder", starting at the first row and stopping at
    // one hit, so the test does not depend on which other names the theme offers.
    QVERIFY(name->completer()
                ->model()
                ->match(name->completer()->model()->index(0, 0), Qt::DisplayRole, "folder", 1,
                        Qt::MatchExactly)
                .size() == 1);
    // The list follows the text as it changes, without Enter. An unknown name must leave it empty
    // and not keep earlier entries.
    name->setText("no-such-icon-anywhere");
    QCOMPARE(Find<QComboBox>(&picker, "ICIcon")->count(), 0);
    name->setText("folder");
    // The theme name also lands in the path box, so OK has one place to read its answer from.
    QCOMPARE(Find<QLineEdit>(&picker, "TxtIconPath")->text(), "folder");
    QCOMPARE(Find<QComboBox>(&picker, "ICIcon")->count(), 1);
    QTest::mouseClick(Find<QPushButton>(&picker, "CmdOK"), Qt::LeftButton);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0], (QVariantList{"folder", 0}));

    // The other side of that answer: an item given the name as its icon path must find the same
    // icon, and must report an unknown name as missing.
    ShortcutItem item;
    item.SetIconPath("folder");
    QVERIFY(item.IconExist());
    QCOMPARE(item.Icon(), ThemeIcon({"folder"}));
    item.SetIconPath("no-such-icon-anywhere");
    QVERIFY(!item.IconExist());

    const QString entry = m_files.filePath("viewer.desktop");
    QVERIFY(WriteAll(entry, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true\nIcon=" +
                                Fixture("picture.png").toUtf8() + "\n"));
    picker.Init(entry, 0);
    QCOMPARE(Find<QComboBox>(&picker, "ICIcon")->count(), 1);
    // The icon comes from the picture the entry's Icon line points at, so both calls must give the
    // same image.
    QCOMPARE(GetFileIcon(entry, 0), GetFileIcon(Fixture("picture.png"), 0));
}

void TestItemEditor::pickerDrops() {
    IconPicker picker;
    picker.Init(QString(), 0);
    picker.show();
    // After this drop the path box holds icons.dll. The refused drops that follow are checked
    // against that value.
    QVERIFY(DropOn(&picker, Find<QWidget>(&picker, "TxtIconPath"),
                   FileDrag({Fixture("icons.dll")}).get()));
    QCOMPARE(Find<QComboBox>(&picker, "ICIcon")->count(), 3);
    QVERIFY(DropOn(&picker, &picker, FileDrag({Fixture("a"), Fixture("b")}).get()));
    QVERIFY(DropOn(&picker, &picker, TextDrag("x").get()));
    QCOMPARE(m_boxes->boxes().size(), 2);
    QCOMPARE(m_boxes->boxes()[0].text, "１ファイルのみドラッグしてください。");
    QCOMPARE(m_boxes->boxes()[1].text, NotAFileDropMessage(DropTarget::IconFile));
    // Neither the two files nor the text replaced the path that was dropped first.
    QCOMPARE(Find<QLineEdit>(&picker, "TxtIconPath")->text(), Fixture("icons.dll"));
    // A web page is no icon file; the picker says so in its own words.
    QVERIFY(DropOn(&picker, &picker, UriDrag({QUrl("https://example.com/a.png")}).get()));
    QCOMPARE(m_boxes->boxes().size(), 3);
    QCOMPARE(m_boxes->boxes()[2].text,
             "ファイルでないものがドラッグ＆ドロップされました。\r\nアイコンのファイルをドラッ"
             "グしてください。\r\ntrash:、computer:、recent:などの場所やWebページはできない"
             "のでご注意ください。");
}

void TestItemEditor::ringEntry() {
    auto group = std::make_shared<Group>();
    group->SetCaption("G");
    group->SetItem(0, FullItem(file("ed")));
    GroupList ring{group};
    // A file that loads but is not in the writer's own form (LF line ends): a rewrite shows.
    QVERIFY(WriteAll(m_folder->file("items.xml"),
                     itemfile::EncodeItemFile(ItemFileText(ring).replace("\r\n", "\n"))));
    // The expected content after a save: CR LF line ends and one more CR LF at the end. It is
    // taken before any edit, so the comparison after Cancel also shows that the typed caption was
    // not saved.
    const QByteArray canonical = itemfile::EncodeItemFile(ItemFileText(ring) + "\r\n");

    // Cancel still writes the ring's unchanged groups.
    WhenShown<ItemEditor>([](ItemEditor* d) {
        Find<QLineEdit>(d, "TxtCaption")->setText("変更");
        QTest::mouseClick(Find<QPushButton>(d, "CmdCancel"), Qt::LeftButton);
    });
    // Returns only after the editor has closed, so what the user does has to be set up beforehand
    // with WhenShown. It returns true after Cancel too, since the file was written.
    QVERIFY(EditItemFromRing(ring, 0, 0, nullptr));
    QCOMPARE(ReadAll(m_folder->file("items.xml")), canonical);

    // A caption the file could not load back: refused, the editor stays open, the item keeps
    // its old values; then a good caption goes through.
    WhenShown<ItemEditor>([this](ItemEditor* d) {
        auto* caption = Find<QLineEdit>(d, "TxtCaption");
        // The closing tag inside the caption would end the element early when the file is read.
        caption->setText("a</Caption>");
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(m_boxes->boxes().size(), 1);
        QVERIFY(m_boxes->boxes()[0].text.contains("保存すると読み込めなくなる文字列"));
        caption->setText("新しい名前");
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    QVERIFY(EditItemFromRing(ring, 0, 0, nullptr));
    // A separate list read from the file. Looking at ring would only prove the change in memory.
    GroupList reloaded; // what the ring reads back
    QVERIFY(LoadItems(ItemFilePath(), reloaded, RingSettings()));
    QCOMPARE(reloaded[0]->Item(0)->Caption(), "新しい名前");
    QCOMPARE(reloaded[0]->Item(0)->Comment(), "一行目\r\n二行目");

    // The group has an item in place 0 and none in place 5. No WhenShown is set up, so an editor
    // opened here would have nobody to close it.
    QVERIFY(!EditItemFromRing(ring, 0, 5, nullptr)); // no such item: nothing opens
}

// A write that fails at OK (a full disk) is said and the editor stays open with the edit, as the
// group editor does; the file and the ring's item keep what they had.
void TestItemEditor::ringEntryOnAFullDiskStaysOpen() {
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    // Points the program folder at the small file system before the first save, so that items.xml
    // is created there.
    platform::SetProgramFolderForTesting(fs.path());
    auto group = std::make_shared<Group>();
    group->SetCaption("G");
    group->SetItem(0, FullItem(file("ed")));
    GroupList ring{group};
    // Saved while there is still room: the file has to exist with known content before the disk is
    // filled, or there would be nothing to compare with afterwards.
    QVERIFY(SaveItems(ring).ok());
    const QByteArray before = ReadAll(fs.file("items.xml"));
    const QString caption = ring[0]->Item(0)->Caption();
    QCOMPARE(fs.fill(), QByteArray());

    bool stayedOpen = false;
    WhenShown<ItemEditor>([&](ItemEditor* d) {
        Find<QLineEdit>(d, "TxtCaption")->setText("改名");
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
        // Noted while the editor is still open, as the dialog can't be asked after the call
        // returns. Both parts matter: an open editor that had lost the typed name would not do.
        stayedOpen = d->isVisible() && Find<QLineEdit>(d, "TxtCaption")->text() == "改名";
        // The refused OK left the editor open, so it must be closed here for EditItemFromRing to
        // return.
        QTest::mouseClick(Find<QPushButton>(d, "CmdCancel"), Qt::LeftButton);
    });
    // False, unlike after Cancel in ringEntry: there the groups could be written, here the disk is
    // still full.
    QVERIFY(!EditItemFromRing(ring, 0, 0, nullptr));
    QVERIFY(stayedOpen);
    QVERIFY(!m_boxes->boxes().isEmpty());
    QVERIFY2(m_boxes->boxes()[0].text.startsWith("items.xmlに書き込めませんでした。"),
             qPrintable(m_boxes->boxes()[0].text));
    // The item in the ring must not be ahead of the file: as the write failed, the new caption may
    // not stay in memory either.
    QCOMPARE(ring[0]->Item(0)->Caption(), caption);
    QCOMPARE(ReadAll(fs.file("items.xml")), before);
    // Points the program folder back at this test's own folder before the small file system goes
    // out of scope.
    platform::SetProgramFolderForTesting(m_folder->path());
}

QTEST_MAIN(TestItemEditor)
#include "tst_itemeditor.moc"
