#include "options/OptionsEntry.h"

#include "options/FrmOptn.h"
#include "options/FrmVer.h"
#include "ring/CaptionMessage.h"
#include "ring/FrmMain.h"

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
    s.boolMsg = m.boolMsg();
    s.MsgPos = m.MsgPos();
    s.MsgStyle = m.MsgStyle();
    s.MsgAlign = m.MsgAlign();
    s.MsgColor = c.red() | (c.green() << 8) | (c.blue() << 16);
    s.MsgFont = m.Font().family();
    s.MsgFontSize = qint16(m.Font().pointSize());
    return s;
}

void CommitOptions(const FrmOptn& dialog,
                   const std::function<void(const MessageSettings&)>& initMsg) {
    const Settings& s = dialog.Result();
    StoreSettingsVariables(s);
    if (initMsg)
        initMsg(s.message);
    SaveSettingsValue(s, dialog.SavedCentre());
}

bool OpenOptionsFromRing(FrmMain& window) {
    // No parent: the ring window is invisible while the dialog is open.
    FrmOptn dialog(SettingsFromVariables(MessageFromRing(window.Scene().Message())),
                   &window.Scene().Pictures());
    Centre(dialog);
    dialog.exec();
    if (!dialog.Confirmed())
        return false;
    CommitOptions(dialog, [&window](const MessageSettings& m) {
        window.InitMsg(m.boolMsg, m.MsgStyle, m.MsgPos, m.MsgAlign, m.MsgColor, m.MsgFont,
                       m.MsgFontSize);
    });
    return true;
}

void OpenAboutFromRing(FrmMain&) {
    FrmVer about;
    Centre(about);
    about.exec();
}

} // namespace options
