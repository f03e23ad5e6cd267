/*
 * Carries a MessageSettings into the widgets of the message page and back, and edits the ring's
 * cursor and message pictures. The constructor fills the widgets and the font and colour members,
 * the font and colour dialogs change those members and redraw, and Result() gathers both into a
 * new value. Pictures take another path: EditPicture() writes and opens a bitmap file,
 * ReloadPictures() loads it into the shared RingPictures, and DrawCur() and DrawMsg() paint the
 * previews from there. Those picture changes do not wait for Result().
 */
#include "options/MessagePage.h"

#include "editors/CommonDialogs.h"
#include "launch/Launcher.h"
#include "platform/core/ProgramFolder.h"
#include "platform/files/WholeFileSave.h"
#include "platform/shell/GioOpen.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingPictures.h"
#include "settings/SettingsFolder.h"
#include "ui_OptionsDialog.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// The user's own pictures are settings: beside krl.ini, so an installed program can keep them.
QString PictureFile(bool cursor) {
    return SettingsFolderFile(cursor ? QStringLiteral("cur.bmp") : QStringLiteral("msg.bmp"));
}

// nearbyint rounds halves to even in the default rounding mode, so 12.5 gives 12 and 13.5 gives
// 14.
int Round(double v) {
    return int(std::nearbyint(v));
}

// Preview background: 6-pixel squares, white at the top left, grey RGB(200, 200, 200) between.
void DrawChecker(QImage& img) {
    QPainter p(&img);
    for (int top = 0; top < img.height(); top += 6)
        for (int left = 0; left < img.width(); left += 6)
            p.fillRect(left, top, 6, 6,
                       (top / 6 + left / 6) % 2 == 0 ? QColor(Qt::white) : QColor(200, 200, 200));
}

// A picture half over its mask half: the mask ORed in, then the image ANDed, as the ring draws.
void Combine(QImage& dst, int x, int y, const QImage& pic, int cell) {
    // pic holds the image in columns 0 to cell - 1 and the mask from column cell on. The loop
    // bounds stop at the edge of a smaller picture, and pixels that fall outside dst are skipped.
    for (int by = 0; by < cell && by < pic.height(); ++by) {
        if (y + by < 0 || y + by >= dst.height())
            continue;
        // The cast needs 32-bit pixels, which Preview() provides with Format_RGB32.
        QRgb* row = reinterpret_cast<QRgb*>(dst.scanLine(y + by));
        for (int bx = 0; bx < cell && cell + bx < pic.width(); ++bx) {
            if (x + bx < 0 || x + bx >= dst.width())
                continue;
            const QRgb mask = pic.pixel(cell + bx, by);
            const QRgb image = pic.pixel(bx, by);
            // A white mask wipes the background, so the image remains: (C8 | FF) & 40 = 40. A
            // black mask under a white image keeps the background: (C8 | 00) & FF = C8. The alpha
            // byte is forced to FF, as RGB32 expects.
            row[x + bx] = ((row[x + bx] | mask) & image) | 0xFF000000u;
        }
    }
}

QImage Preview(const QLabel* box) {
    QImage img(box->size(), QImage::Format_RGB32);
    DrawChecker(img);
    return img;
}

// Packs red into the low byte: RGB(255, 128, 0) gives 255 + 128 * 256 = 33023. The top byte stays
// 0, so a packed colour cannot equal the -1 that ChooseColor() takes as no choice.
qint32 ToColorRef(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor FromColorRef(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

MessagePage::MessagePage(Ui::OptionsDialog& form, const MessageSettings& m, RingPictures* pictures,
                         QWidget* owner)
    : QObject(owner), ui(form), m_pictures(pictures) {
    // The page starts from the ring's message state, not from the settings file.
    ui.ChkMsg->setChecked(m.showMessage);
    QRadioButton* pos[] = {ui.OptPos_0, ui.OptPos_1, ui.OptPos_2};
    QRadioButton* align[] = {ui.OptAlign_0, ui.OptAlign_1, ui.OptAlign_2};
    // qBound moves a stored number outside 0 to 2 to the nearest button, which keeps the array
    // index valid.
    pos[qBound<int>(0, int(m.position), 2)]->setChecked(true);
    align[qBound<int>(0, int(m.alignment), 2)]->setChecked(true);
    ui.TxtStyle->setPlainText(
        HalfDecodeMsg(m.MsgStyle).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_color = FromColorRef(m.MsgColor);
    m_fontName = m.MsgFont;
    m_fontSize = m.MsgFontSize;
    // DrawMsg() paints with m_fontName, m_fontSize and m_color, so those are set first.
    DrawMsg();
    DrawCur();

    EnableMessageControls();
    connect(ui.ChkMsg, &QCheckBox::toggled, this, [this] { EnableMessageControls(); });
    connect(ui.CmdFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
    connect(ui.CmdColor, &QPushButton::clicked, this, [this] { ChooseColor(); });
    ui.PicCursor->installEventFilter(this);
    ui.PicMsg->installEventFilter(this);
}

QWidget* MessagePage::Owner() const {
    return ui.PicMsg->window();
}

void MessagePage::EnableMessageControls() {
    const bool on = ui.ChkMsg->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui.FmAlign), static_cast<QWidget*>(ui.FmPos),
                       static_cast<QWidget*>(ui.FmStyle), static_cast<QWidget*>(ui.PicMsg),
                       static_cast<QWidget*>(ui.CmdFont), static_cast<QWidget*>(ui.CmdColor)})
        w->setEnabled(on);
}

// Undoes HalfEncodeMsg(): "a%SPACE%b%RETURN%c" becomes "a b", a CR LF and "c". Other tokens such
// as %ITEM_PATH% stay in the text as they are.
QString MessagePage::HalfDecodeMsg(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("%SPACE%"), QStringLiteral(" "));
    out.replace(QStringLiteral("%RETURN%"), QStringLiteral("\r\n"));
    return out;
}

QString MessagePage::HalfEncodeMsg(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral(" "), QStringLiteral("%SPACE%"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("%RETURN%"));
    return out;
}

MessageSettings MessagePage::Result() const {
    MessageSettings m;
    m.showMessage = ui.ChkMsg->isChecked();
    m.position = ui.OptPos_2->isChecked()   ? MessagePosition::Below
                 : ui.OptPos_1->isChecked() ? MessagePosition::Middle
                                            : MessagePosition::Above;
    m.alignment = ui.OptAlign_2->isChecked()   ? MessageAlignment::Right
                  : ui.OptAlign_1->isChecked() ? MessageAlignment::Centre
                                               : MessageAlignment::Left;
    // Line ends are first brought to LF and then to CR LF, because HalfEncodeMsg() turns only the
    // CR LF pair into %RETURN%. Going straight from LF to CR LF would double the CR of a pair
    // already there.
    QString box = ui.TxtStyle->toPlainText();
    box.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.replace(u'\n', QStringLiteral("\r\n"));
    m.MsgStyle = HalfEncodeMsg(box);
    m.MsgColor = ToColorRef(m_color);
    m.MsgFont = m_fontName;
    // The setting holds a whole number: 10.5 is stored as 10.
    m.MsgFontSize = qint16(Round(m_fontSize));
    return m;
}

void MessagePage::DrawCur() {
    QImage img = Preview(ui.PicCursor);
    if (m_pictures)
        Combine(img, Round(img.width() / 2.0 - 25), Round(img.height() / 2.0 - 25),
                m_pictures->PicCur(), RingPictures::kCursorCell);
    ui.PicCursor->setPixmap(QPixmap::fromImage(img));
}

void MessagePage::DrawMsg() {
    QImage img = Preview(ui.PicMsg);
    if (m_pictures)
        Combine(img, Round(img.width() / 2.0 - 22.5), Round(img.height() / 2.0 - 22.5),
                m_pictures->PicMsg(), RingPictures::kMessageHeight);
    {
        // The inner scope ends the painter before the finished image is turned into a pixmap.
        QPainter p(&img);
        QFont font(m_fontName);
        // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
        if (m_fontSize > 0)
            font.setPointSizeF(m_fontSize);
        p.setFont(font);
        p.setPen(m_color);
        const QRect box(Round(img.width() / 2.0 - 7), Round(img.height() / 2.0 - 7), 15, 15);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QStringLiteral("KRL"));
    }
    ui.PicMsg->setPixmap(QPixmap::fromImage(img));
}

void MessagePage::InsertToken(const QString& token) {
    // Replaces the selection, or goes in at the caret; the box may be disabled.
    QTextCursor cursor = ui.TxtStyle->textCursor();
    cursor.insertText(token);
    // textCursor() returns a copy, so it is set back to move the visible caret behind the inserted
    // token.
    ui.TxtStyle->setTextCursor(cursor);
}

void MessagePage::ChooseFont() {
    editors::FontRecord record;
    record.name = m_fontName;
    record.size = Round(m_fontSize);
    if (editors::FontDlg(Owner(), record) != 0)
        return;
    m_fontName = record.name;
    m_fontSize = record.size;
    DrawMsg();
}

void MessagePage::ChooseColor() {
    const qint32 chosen = editors::ColorDlg(Owner(), ToColorRef(m_color));
    if (chosen == -1)
        return;
    m_color = FromColorRef(chosen);
    DrawMsg();
}

void MessagePage::EditPicture(bool cursor) {
    const QString file = PictureFile(cursor);
    // A missing file starts as the picture the ring shows now; one that cannot be written whole
    // is said, and no half-written picture is left for the editor or the next start.
    if (!QFileInfo::exists(file) && m_pictures) {
        const platform::FileSaveResult saved = platform::SaveImageFile(
            file, cursor ? m_pictures->PicCur() : m_pictures->PicMsg(), "BMP");
        if (!saved.ok()) {
            platform::showMessageBox(
                QStringLiteral("画像ファイルを書き込めませんでした（%1）。\n").arg(saved.message) +
                    QDir::toNativeSeparators(file),
                platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                platform::kDefaultMessageTitle, Owner());
            return;
        }
    }
    const int result =
        platform::OpenWithDefaultApplication(file, platform::ProgramFolder(), nullptr);
    // As with ShellExecute, a result above 32 means the start succeeded. The message box holds the
    // method until the user confirms that editing is done, so that the reload below picks up the
    // saved file.
    if (result > 32)
        platform::showMessageBox(QStringLiteral("画像の編集が終わったらＯＫを押してください。"),
                                 platform::MessageButtons::Ok, platform::MessageIcon::None,
                                 platform::kDefaultMessageTitle, Owner());
    else
        launch::ShowShellError(result);
    ReloadPictures();
}

// A file that does not exist leaves the ring's picture as it is. Loading comes before drawing
// because both Draw methods paint from m_pictures.
void MessagePage::ReloadPictures() {
    if (m_pictures) {
        if (QFileInfo::exists(PictureFile(true)))
            m_pictures->LoadCursorPicture(PictureFile(true));
        if (QFileInfo::exists(PictureFile(false)))
            m_pictures->LoadMessagePicture(PictureFile(false));
    }
    DrawCur();
    DrawMsg();
}

// Without a picture file there is nothing to reset, and no question is asked. The method works on
// the file only: m_pictures and the previews keep what they hold.
void MessagePage::ResetPicture(bool cursor) {
    const QString file = PictureFile(cursor);
    if (!QFileInfo::exists(file))
        return;
    const QString text =
        QStringLiteral("次のファイル\n") + QDir::toNativeSeparators(file) +
        (cursor ? QStringLiteral("\nを削除して初期のカーソルに戻します。よろしいですか？")
                : QStringLiteral("\nを削除して初期のメッセージに戻します。よろしいですか？"));
    if (platform::showMessageBox(text, platform::MessageButtons::OkCancel,
                                 platform::MessageIcon::Information, platform::kDefaultMessageTitle,
                                 Owner()) == platform::MessageAnswer::Ok)
        QFile::remove(file);
    platform::showMessageBox(QStringLiteral("再起動後有効になります。"),
                             platform::MessageButtons::Ok, platform::MessageIcon::None,
                             platform::kDefaultMessageTitle, Owner());
}

// Takes a left-button release over either preview as a request to edit its picture and consumes
// the event; other events go on to QObject.
bool MessagePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui.PicCursor) {
            EditPicture(true);
            return true;
        }
        if (watched == ui.PicMsg) {
            EditPicture(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
