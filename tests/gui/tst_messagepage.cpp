// The message page: the template box with its tokens, the font and colour choosers, and the
// cursor and message pictures edited in the desktop's picture editor (a private one made here),
// reloaded and reset.
#include "EditorTestSupport.h"
#include "SmallTmpfs.h"
#include "TestSupport.h"
#include "launch/StartupRegistration.h"
#include "options/MessagePage.h"
#include "options/OptionsDialog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/FontAliases.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace platform;

namespace {

// Looks a control up by object name at any depth below w. A missing name ends the run through
// qFatal, so callers use the result without a null check; a renamed control stops here and not in
// a later crash.
template <typename T> T* C(QWidget& w, const char* name) {
    T* control = w.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// AnswerBoxes compares each box's text with this string to decide whether to wait for the editor.
// It has to match the program's wording exactly; otherwise the box is answered before the editor
// has finished.
const QString kWait = QStringLiteral("画像の編集が終わったらＯＫを押してください。");

// The picture the fake editor leaves behind: a PNG under the .bmp name, image red on the left,
// mask opaque (white) on the right.
QImage EditedPicture(int width, int height) {
    // RGB32 carries no alpha, so this picture can be compared pixel by pixel with others once they
    // are converted to the same format.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    // With a width of 100 the columns 0 to 49 turn red and 50 to 99 stay white. The halves are the
    // image and its mask, laid side by side.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

// Only the on flag varies between callers. The font name matters too: fontAndColourChoosers relies
// on it being known only through an alias.
MessageSettings Message(bool on) {
    return {on,
            MessagePosition::Above,
            "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%",
            MessageAlignment::Centre,
            0xFFFFFF,
            "ＭＳ Ｐゴシック",
            9};
}

} // namespace

// The desktop set up in initTestCase serves all the tests, while the program folder, the pictures,
// the recorded boxes and the prepared answers start afresh in init for each test and each data
// row.
class TestMessagePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void templateCodingRoundTrips_data();
    void templateCodingRoundTrips();
    void tokensGoInAtTheCaret();
    void fontAndColourChoosers();
    void editPicture_data();
    void editPicture();
    void failingOpenIsReported();
    void pictureOnAFullDiskIsNotOpened();
    void reloadAndPreview();
    void resetDeletesAfterConfirmation();

private:
    // The painter script creates this file as its last step, so its existence means that the edit
    // is complete. The copy of the picture as it was opened lies beside it with ".before" added.
    QString Record() const { return m_xdg.filePath("record"); }
    // Answers the wait box once the editor has finished; every other box as recorded.
    void AnswerBoxes();

    // Lives as long as the test object, because the environment variables set in initTestCase
    // point into it.
    QTemporaryDir m_xdg;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    // Every box shown since init or the last clear, in the order shown.
    QList<MessageBoxRecorder::Box> m_boxes;
    // Answers handed out from the front, one for each box. Once the list is empty, boxes get Ok,
    // so a test lists only the answers up to the last one that differs from Ok.
    QList<MessageAnswer> m_answers;
    RingPictures m_pictures;
};

// Builds a small desktop of its own under m_xdg and points the XDG variables at it, so that
// opening a picture starts the painter script and no editor installed on the machine.
void TestMessagePage::initTestCase() {
    QVERIFY(LoadFontAliases());
    // Before anything touches GIO: the only picture editor is ours.
    const QString root = m_xdg.path();
    for (const char* d : {"home", "config", "configdirs", "data/applications"})
        QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(d)));
    // XDG_DATA_DIRS is about to be replaced, which would put the system's MIME database out of
    // reach. The link keeps it available for recognising image files.
    QFile::link("/usr/share/mime", root + "/data/mime");
    // An empty default section: no preset default competes with the painter entry.
    QVERIFY(WriteAll(root + "/config/mimeapps.list", "[Default Applications]\n"));
    const QString painter = root + "/painter.sh";
    // Keeps the file as it was opened, records where it ran, then saves the edited picture.
    QVERIFY(WriteAll(painter, "#!/bin/sh\ncp \"$1\" \"$KUROLO_RECORD.before\"\n"
                              "cp \"$KUROLO_EDITED\" \"$1\"\n"
                              "printf '%s\\n%s\\n' \"$1\" \"$(pwd)\" > \"$KUROLO_RECORD.tmp\"\n"
                              "mv \"$KUROLO_RECORD.tmp\" \"$KUROLO_RECORD\"\n"));
    // The desktop entry runs the script directly, so it needs the execute bit.
    QFile::setPermissions(painter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script's path goes through QuoteExecArgument because Exec has quoting rules of its own;
    // %f passes the one picture file as the script's first argument.
    QVERIFY(WriteAll(root + "/data/applications/kurolo-test-painter.desktop",
                     ("[Desktop Entry]\nType=Application\nName=Painter\nExec=" +
                      launch::QuoteExecArgument(painter) + " %f\nMimeType=image/bmp;image/png;\n")
                         .toUtf8()));
    // Normally a desktop tool generates this index from the entries. It is written by hand here so
    // that both image types lead to the painter without running that tool.
    QVERIFY(WriteAll(root + "/data/applications/mimeinfo.cache",
                     "[MIME Cache]\nimage/bmp=kurolo-test-painter.desktop;\n"
                     "image/png=kurolo-test-painter.desktop;\n"));
    qputenv("XDG_DATA_HOME", (root + "/home").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (root + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root + "/configdirs").toLocal8Bit());
    // With a desktop name set, lists meant for that desktop alone could also take part in choosing
    // the editor.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // The script inherits this variable and derives its three output names from it.
    qputenv("KUROLO_RECORD", Record().toLocal8Bit());
}

// Runs before each data row as well, so no row sees the pictures, files or boxes of the row
// before.
void TestMessagePage::init() {
    m_folder = std::make_unique<ScopedProgramFolder>(false);
    // editPicture changes the pictures in this object; a new one brings back the state before any
    // edit.
    m_pictures = RingPictures();
    m_boxes.clear();
    m_answers.clear();
    // A record left over from an earlier test would end the wait for the editor at once.
    QFile::remove(Record());
    QFile::remove(Record() + ".before");
    AnswerBoxes();
}

// The handler captures this test object and is taken out first, so no box reaches it after the
// program folder has gone.
void TestMessagePage::cleanup() {
    setMessageBoxHandler({});
    m_folder.reset();
}

void TestMessagePage::AnswerBoxes() {
    setMessageBoxHandler([this](const MessageBoxRequest& box) {
        // Recorded before the wait, so the box is in the list even when the editor never finishes.
        m_boxes.append(box);
        if (box.text == kWait) {
            QElapsedTimer t;
            t.start();
            // qWait keeps the event loop running while the editor works. After 10 seconds the box
            // is answered anyway, so a missing editor shows up as a failed comparison and not as a
            // hang.
            while (!QFile::exists(Record()) && t.elapsed() < 10000)
                QTest::qWait(10);
        }
        return m_answers.isEmpty() ? MessageAnswer::Ok : m_answers.takeFirst();
    });
}

void TestMessagePage::templateCodingRoundTrips_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The text expected when the shown form is encoded again. In the rows here it equals the
    // stored text, which is the round trip being checked.
    QTest::addColumn<QString>("storedAgain");
    // Each %RETURN% becomes "\r\n", so the two in a row give an empty line between the captions.
    QTest::newRow("default") << "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%"
                             << "[%GROUP_CAPTION%]\r\n\r\n%ITEM_CAPTION%"
                             << "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%";
    QTest::newRow("leading space, trailing break") << "%SPACE%a%RETURN%"
                                                   << " a\r\n"
                                                   << "%SPACE%a%RETURN%";
    // A typed token is only text: it comes back as what it stands for.
    QTest::newRow("typed token") << "%SPACE%SPACE%"
                                 << " SPACE%"
                                 << "%SPACE%SPACE%";
    // Spaces go first: the "%SPACE%" inside "%RETURN%SPACE%" is the one decoded.
    QTest::newRow("spaces before line breaks") << "%RETURN%SPACE%"
                                               << "%RETURN "
                                               << "%RETURN%SPACE%";
}

// Checks each template twice: first through the two conversion functions alone, then through the
// whole dialog.
void TestMessagePage::templateCodingRoundTrips() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, storedAgain);
    QCOMPARE(MessagePage::HalfDecodeMsg(stored), shown);
    QCOMPARE(MessagePage::HalfEncodeMsg(shown), storedAgain);
    // Through the box and OK.
    Settings s;
    s.message = Message(true);
    s.message.MsgStyle = stored;
    // This route differs from the direct calls: the text box gives its line breaks back as "\n"
    // and not "\r\n", and they must still come out as %RETURN%.
    OptionsDialog d(s, nullptr);
    // click() works without showing the dialog, and the result can be read as soon as it returns.
    C<QPushButton>(d, "CmdOK")->click();
    QCOMPARE(d.Result().message.MsgStyle, storedAgain);
}

void TestMessagePage::tokensGoInAtTheCaret() {
    Settings s;
    s.message = Message(false);
    s.message.MsgStyle = "ab";
    OptionsDialog d(s, nullptr);
    auto* box = C<QPlainTextEdit>(d, "TxtStyle");
    QVERIFY(!box->isEnabled()); // the message is off; the menu still inserts
    QTextCursor caret = box->textCursor();
    // Position 1 lies between "a" and "b", so a token put at either end of the text would be
    // noticed.
    caret.setPosition(1);
    box->setTextCursor(caret);
    d.MenuItem("mnuItemPath")->trigger();
    QCOMPARE(box->toPlainText(), "a%ITEM_PATH%b");
    caret = box->textCursor();
    caret.setPosition(1);
    // "%ITEM_PATH%" is 11 characters long, so 1 to 12 selects exactly that token. The next
    // insertion has to replace the selection and not add to it.
    caret.setPosition(12, QTextCursor::KeepAnchor);
    box->setTextCursor(caret);
    d.MenuItem("mnuKeyChar")->trigger();
    QCOMPARE(box->toPlainText(), "a%GROUP_KEYCHAR%b");
    const QStringList names = {"mnuGroupName",   "mnuGroupComment", "mnuItemName",
                               "mnuItemComment", "mnuItemDirPath",  "mnuItemParameter",
                               "mnuItemShowCmd"};
    // The caret is not moved between the items. Each insertion must leave it behind the new token,
    // or the tokens would not line up in the order of the list.
    for (const QString& name : names)
        d.MenuItem(name)->trigger();
    QCOMPARE(box->toPlainText(), "a%GROUP_KEYCHAR%%GROUP_CAPTION%%GROUP_COMMENT%%ITEM_CAPTION%"
                                 "%ITEM_COMMENT%%ITEM_DIRPATH%%ITEM_PARAMETER%%ITEM_SHOWCMD%b");
}

// Each WhenShown handler is set up before the click it belongs to, because the click returns only
// when the chooser has been closed.
void TestMessagePage::fontAndColourChoosers() {
    Settings s;
    s.message = Message(true);
    OptionsDialog d(s, nullptr);
    d.show();
    // The default font is known only through an alias; an unchanged OK keeps its name.
    WhenShown<QFontDialog>([](QFontDialog* f) { f->accept(); });
    C<QPushButton>(d, "CmdFont")->click();
    QCOMPARE(d.Message().FontName(), "ＭＳ Ｐゴシック");
    WhenShown<QFontDialog>([](QFontDialog* f) {
        // This name and the size 15 differ from the starting values, so they can reach the result
        // only through the accepted chooser.
        QFont other("IPAGothic");
        other.setPointSize(15);
        f->setCurrentFont(other);
        f->accept();
    });
    C<QPushButton>(d, "CmdFont")->click();
    // A chooser that is cancelled must leave IPAGothic at 15 points in place, which the
    // comparisons at the end confirm.
    WhenShown<QFontDialog>([](QFontDialog* f) { f->reject(); });
    C<QPushButton>(d, "CmdFont")->click();
    WhenShown<QColorDialog>([](QColorDialog* c) {
        c->setCurrentColor(QColor(0x12, 0x34, 0x56));
        c->accept();
    });
    C<QPushButton>(d, "CmdColor")->click();
    // Cancelling must likewise keep the colour accepted just before.
    WhenShown<QColorDialog>([](QColorDialog* c) { c->reject(); });
    C<QPushButton>(d, "CmdColor")->click();
    C<QPushButton>(d, "CmdOK")->click();
    const MessageSettings m = d.Result().message;
    QCOMPARE(m.MsgFont, "IPAGothic");
    QCOMPARE(m.MsgFontSize, 15);
    // The stored number holds red in its lowest byte: red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    QCOMPARE(m.MsgColor, 0x563412);
}

void TestMessagePage::editPicture_data() {
    QTest::addColumn<bool>("cursor");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("cursor, preview clicked") << true << false;
    QTest::newRow("cursor, menu") << true << true;
    QTest::newRow("message, preview clicked") << false << false;
    QTest::newRow("message, menu, message off") << false << true;
}

void TestMessagePage::editPicture() {
    QFETCH(bool, cursor);
    QFETCH(bool, byMenu);
    const QString file = m_folder->file(cursor ? "cur.bmp" : "msg.bmp");
    // Taken before the dialog touches anything, as the reference for what the editor should be
    // given.
    const QImage builtIn = cursor ? m_pictures.PicCur() : m_pictures.PicMsg();
    const QImage edited = EditedPicture(builtIn.width(), builtIn.height());
    // Saved as PNG although the script copies it over a .bmp name, so reloading has to go by the
    // content and not by the suffix.
    const QString editedFile = m_xdg.filePath("edited.png");
    QVERIFY(edited.save(editedFile, "PNG"));
    // The script reads this when it is started, so it has to be set before the first edit.
    qputenv("KUROLO_EDITED", editedFile.toLocal8Bit());

    Settings s;
    // The message is off only in the last row (message, by menu). Its preview is disabled then,
    // but the menu item must still open the picture; the rows that click a preview need the
    // message on.
    s.message = Message(!byMenu || cursor);
    OptionsDialog d(s, &m_pictures);
    d.show();
    // Opens the editor by the route of this row. It returns after the wait box has been answered,
    // so the results can be read directly afterwards.
    auto edit = [&] {
        if (byMenu)
            d.MenuItem(cursor ? "mnuPicCur" : "mnuPicMsg")->trigger();
        else
            QTest::mouseClick(C<QLabel>(d, cursor ? "PicCursor" : "PicMsg"), Qt::LeftButton);
    };
    edit();
    // The editor got the file written from the built-in picture, in the program folder, and
    // the dialog waited for it.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, kWait);
    QCOMPARE(m_boxes[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes[0].icon, MessageIcon::None);
    // The script writes the picture's path and then its working directory. value() yields an empty
    // string for a missing line, so a missing record fails the comparison and does not go out of
    // range.
    const QStringList record = QString::fromUtf8(ReadAll(Record())).split('\n');
    QCOMPARE(record.value(0), file);
    QCOMPARE(record.value(1), m_folder->path());
    // Both sides are converted to one format, because QImage takes pictures of different formats
    // as unequal even when they look the same.
    QCOMPARE(QImage(Record() + ".before").convertToFormat(QImage::Format_RGB32),
             builtIn.convertToFormat(QImage::Format_RGB32));
    // Reloaded at once, whatever the format under the name.
    const QImage now = cursor ? m_pictures.PicCur() : m_pictures.PicMsg();
    QCOMPARE(now.convertToFormat(QImage::Format_RGB32), edited);

    // A second edit opens the file as it is.
    QFile::remove(Record());
    edit();
    // If the second edit wrote the built-in picture out again, this copy would show it in place of
    // the edited one.
    QCOMPARE(QImage(Record() + ".before").convertToFormat(QImage::Format_RGB32), edited);
}

void TestMessagePage::failingOpenIsReported() {
    // A folder under the picture's name: nothing opens it.
    QVERIFY(QDir().mkpath(m_folder->file("cur.bmp")));
    const QImage before = m_pictures.PicCur();
    OptionsDialog d(Settings{}, &m_pictures);
    d.show();
    QTest::mouseClick(C<QLabel>(d, "PicCursor"), Qt::LeftButton);
    // A single box, and by its title and icon the error: the wait box must not appear when the
    // opening failed.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, "ERROR");
    QCOMPARE(m_boxes[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes[0].icon, MessageIcon::Critical);
    // Only checked for being there, not for its wording.
    QVERIFY(!m_boxes[0].text.isEmpty());
    QCOMPARE(m_pictures.PicCur(), before);
}

void TestMessagePage::pictureOnAFullDiskIsNotOpened() {
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    // The dialog now takes its picture path from the small file system. This comes before the
    // fill, and the dialog opens only once no room is left.
    SetProgramFolderForTesting(fs.path());
    QCOMPARE(fs.fill(), QByteArray());
    const QImage before = m_pictures.PicCur();
    {
        // The block ends the dialog's life before the program folder changes back.
        OptionsDialog d(Settings{}, &m_pictures);
        d.show();
        QTest::mouseClick(C<QLabel>(d, "PicCursor"), Qt::LeftButton);
    }
    // Put back before the checks below, because a failing QCOMPARE leaves the function at once.
    SetProgramFolderForTesting(m_folder->path());
    // Said with the reason; no cut picture for the editor, nor for the next start.
    QCOMPARE(m_boxes.size(), 1);
    // The reason is fetched from strerror in the same way, so the comparison holds in any system
    // language.
    QCOMPARE(m_boxes[0].text, "画像ファイルを書き込めませんでした（" +
                                  QString::fromLocal8Bit(strerror(ENOSPC)) + "）。\n" +
                                  fs.file("cur.bmp"));
    QCOMPARE(m_boxes[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes[0].icon, MessageIcon::Warning);
    QVERIFY(!QFileInfo::exists(fs.file("cur.bmp")));
    // No record means that the painter was never started.
    QVERIFY(!QFile::exists(Record()));
    QCOMPARE(m_pictures.PicCur(), before);
}

void TestMessagePage::reloadAndPreview() {
    OptionsDialog d(Settings{}, &m_pictures);
    d.show();
    auto* preview = C<QLabel>(d, "PicCursor");
    // A copy of the preview's pixels, which does not follow later changes and so is fetched again
    // after the reload.
    QImage shown = preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The checkerboard: white at the top left, grey beside it.
    QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
    // The sample points fit squares of 6 pixels. 54 / 6 is 9, an odd step, so (54, 0) is grey; at
    // (54, 54) the steps add up to 18, which is even, so it is white again.
    QCOMPARE(shown.pixel(6, 0), qRgb(200, 200, 200));
    QCOMPARE(shown.pixel(54, 0), qRgb(200, 200, 200));
    QCOMPARE(shown.pixel(54, 54), qRgb(255, 255, 255));
    // The file is written behind the dialog's back; the menu item then makes it read the file.
    QVERIFY(EditedPicture(100, 50).save(m_folder->file("cur.bmp"), "BMP"));
    d.MenuItem("mnuReload")->trigger();
    shown = preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The 50 x 50 cell sits in the middle, rounded halves to even: at 4 in a 59-pixel box.
    QCOMPARE(shown.pixel(4, 4), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(53, 53), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(3, 3), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(54, 54), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(54, 48), qRgb(200, 200, 200));
    // The shared pictures must change too, not only the preview.
    QCOMPARE(m_pictures.PicCur().pixel(0, 0), qRgb(255, 0, 0));
    QVERIFY(m_boxes.isEmpty());
}

void TestMessagePage::resetDeletesAfterConfirmation() {
    const QString file = m_folder->file("cur.bmp");
    QVERIFY(EditedPicture(100, 50).save(file, "BMP"));
    OptionsDialog d(Settings{}, &m_pictures);
    const QString confirm = "次のファイル\n" + QDir::toNativeSeparators(file) +
                            "\nを削除して初期のカーソルに戻します。よろしいですか？";
    // One answer for the confirmation; the notice after it finds the list empty and gets Ok.
    m_answers = {MessageAnswer::Cancel};
    d.MenuItem("mnuCurDefault")->trigger();
    QVERIFY(QFile::exists(file));
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[0].text, confirm);
    QCOMPARE(m_boxes[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(m_boxes[0].icon, MessageIcon::Information);
    QCOMPARE(m_boxes[1].text, "再起動後有効になります。");
    // Cleared so that the indices below count from this round. m_answers is used up, so the
    // confirmation is now answered with Ok.
    m_boxes.clear();
    d.MenuItem("mnuCurDefault")->trigger();
    QVERIFY(!QFile::exists(file));
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[1].text, "再起動後有効になります。");
    // Nothing to delete: nothing said.
    m_boxes.clear();
    d.MenuItem("mnuCurDefault")->trigger();
    // Neither picture file exists at this point, so both reset items have to stay silent.
    d.MenuItem("mnuMsgDefault")->trigger();
    QVERIFY(m_boxes.isEmpty());
}

// The test class is defined in this .cpp file, so the code moc generates for it has to be included
// here after the class.
QTEST_MAIN(TestMessagePage)
#include "tst_messagepage.moc"
