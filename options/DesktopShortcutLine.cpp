/*
 * Puts a label on the keyboard page, with a button where the portal can be configured, and keeps
 * both in step with a GlobalShortcutsPortal. One update closure reads the portal's state, writes
 * the text and lays out the row; it runs once at creation and again on settled and triggerChanged.
 * The page owns both widgets, while the portal is only watched.
 */
#include "options/DesktopShortcutLine.h"

#include "platform/portal/GlobalShortcutsPortal.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

using platform::GlobalShortcutsPortal;

namespace {

QString LineText(const GlobalShortcutsPortal& shortcut) {
    switch (shortcut.state()) {
    case GlobalShortcutsPortal::State::Asking:
        return QStringLiteral("デスクトップのショートカット: 問い合わせ中");
    case GlobalShortcutsPortal::State::Bound:
        return QStringLiteral("デスクトップのショートカット: ") +
               (shortcut.trigger().isEmpty() ? QStringLiteral("（未割り当て）")
                                             : shortcut.trigger());
    case GlobalShortcutsPortal::State::Refused:
        return QStringLiteral("デスクトップが登録を断りました（Xのホットキーを使います）");
    // Falls through to an empty text, so a portal that becomes unavailable after the line was made
    // leaves a blank label.
    case GlobalShortcutsPortal::State::Unavailable:
        break;
    }
    return {};
}

} // namespace

void AddDesktopShortcutLine(QWidget* keyboardPage, GlobalShortcutsPortal* shortcut) {
    if (!keyboardPage || !shortcut ||
        shortcut->state() == GlobalShortcutsPortal::State::Unavailable)
        return;
    // Below the page's last row.
    auto* label = new QLabel(keyboardPage);
    label->setObjectName(QStringLiteral("LblDesktopShortcut"));
    auto* button = new QPushButton(QStringLiteral("設定..."), keyboardPage);
    button->setObjectName(QStringLiteral("CmdDesktopShortcut"));
    button->setToolTip(QStringLiteral("デスクトップのショートカットの設定を開きます"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open the desktop's
    // settings.
    button->setAutoDefault(false);
    button->setGeometry(216, 276, 68, 22);
    QPointer<GlobalShortcutsPortal> portal = shortcut;
    const auto update = [label, button, portal] {
        if (!portal)
            return;
        const bool configurable = portal->CanConfigure();
        label->setText(LineText(*portal));
        label->setToolTip(label->text());
        // With the button the label ends at 8 + 204 = 212, four pixels before it; without, it
        // reaches 284, the button's right edge.
        label->setGeometry(8, 276, configurable ? 204 : 276, 22);
        button->setVisible(configurable);
    };
    update();
    QObject::connect(shortcut, &GlobalShortcutsPortal::settled, label, update);
    QObject::connect(shortcut, &GlobalShortcutsPortal::triggerChanged, label, update);
    QObject::connect(button, &QPushButton::clicked, shortcut, &GlobalShortcutsPortal::Configure);
}
