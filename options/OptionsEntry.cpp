#include "options/OptionsEntry.h"

#include "options/AboutBox.h"
#include "options/DesktopShortcutLine.h"
#include "options/OptionsDialog.h"
#include "ring/CaptionMessage.h"
#include "ring/RingWindow.h"
#include "settings/SettingsFile.h"
#include "ui_OptionsDialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace options {
namespace {

// Centred on the primary screen, as the dialogs always opened.
void Centre(QWidget& dialog) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
}

} // namespace

MessageSettings MessageFromRing(const CaptionMessage& m) {
    const QColor c = m.TextColor();
    MessageSettings s;
    s.showMessage = m.showMessage();
    s.position = m.position();
    s.MsgStyle = m.MsgStyle();
    s.alignment = m.alignment();
    s.MsgColor = c.red() | (c.green() << 8) | (c.blue() << 16);
    s.MsgFont = m.Font().family();
    s.MsgFontSize = qint16(m.Font().pointSize());
    return s;
}

bool SaveOptions(const OptionsDialog& dialog) {
    // The file takes the centre of the boxes; the ring keeps its own until the next start.
    Settings saved = dialog.Result();
    saved.ring.CenterX = dialog.SavedCentre().x();
    saved.ring.CenterY = dialog.SavedCentre().y();
    return SaveSettings(saved);
}

void CommitOptions(const OptionsDialog& dialog, const std::function<void(const Settings&)>& apply) {
    if (apply)
        apply(dialog.Result());
    (void)SaveOptions(dialog);
}

bool OpenOptionsFromRing(RingWindow& window, int page) {
    Settings initial = window.settings();
    // A message that is off (switched off, or refused at start) shows what the file holds, so
    // an OK does not replace the user's template and font with the ring's blanks.
    if (window.Scene().Message().showMessage())
        initial.message = MessageFromRing(window.Scene().Message());
    else
        initial.message.showMessage = false;
    // No parent: the ring window is invisible while the dialog is open.
    OptionsDialog dialog(initial, &window.Scene().Pictures());
    Centre(dialog);
    AddDesktopShortcutLine(dialog.Form().FmKey, window.DesktopShortcut());
    dialog.Form().TSOptn->setCurrentIndex(page);
    // Written before the dialog closes: a failed write keeps it open, so no edit is lost.
    dialog.SetCommit(SaveOptions);
    dialog.exec();
    if (!dialog.Confirmed())
        return false;
    window.applySettings(dialog.Result());
    window.InitMsg(dialog.Result().message);
    return true;
}

void OpenAboutFromRing(RingWindow&) {
    AboutBox about;
    Centre(about);
    about.exec();
}

} // namespace options
