/*
 * Holds one mouse button and a mask of modifiers, chosen by a press over the line edit or from a
 * drop-down menu. Both routes end in set(), which stores the pair and calls show() to rewrite the
 * text and the menu's check marks, so box and menu stay in agreement. Entry i of kButtons and
 * kModifiers belongs to action i of the matching action array, so the orders have to change
 * together.
 */
#include "options/MouseTriggerBox.h"

#include "settings/MouseTrigger.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

constexpr qint32 kButtons[4] = {MouseTrigger::kNone, MouseTrigger::kMiddle, MouseTrigger::kBack,
                                MouseTrigger::kForward};
constexpr qint32 kModifiers[4] = {MouseTrigger::kCtrl, MouseTrigger::kShift, MouseTrigger::kAlt,
                                  MouseTrigger::kSuper};
const char* const kModifierNames[4] = {"Ctrl", "Shift", "Alt", "Super"};

qint32 ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::MiddleButton:
        return MouseTrigger::kMiddle;
    case Qt::BackButton:
        return MouseTrigger::kBack;
    case Qt::ForwardButton:
        return MouseTrigger::kForward;
    default:
        return MouseTrigger::kNone;
    }
}

qint32 ModifiersOf(Qt::KeyboardModifiers held) {
    qint32 m = 0;
    if (held & Qt::ControlModifier)
        m |= MouseTrigger::kCtrl;
    if (held & Qt::ShiftModifier)
        m |= MouseTrigger::kShift;
    if (held & Qt::AltModifier)
        m |= MouseTrigger::kAlt;
    if (held & Qt::MetaModifier)
        m |= MouseTrigger::kSuper;
    return m;
}

} // namespace

// The menu has to be filled before set() is called at the end, because show() works on its
// actions. A stored number that is no button starts as kNone.
MouseTriggerBox::MouseTriggerBox(QLineEdit* box, QToolButton* menuButton, qint32 button,
                                 qint32 modifiers, QObject* parent)
    : QObject(parent), m_box(box), m_menuButton(menuButton) {
    m_box->setReadOnly(true);
    m_box->installEventFilter(this);
    auto* menu = new QMenu(m_menuButton);
    auto* buttons = new QActionGroup(menu);
    for (int i = 0; i < 4; ++i) {
        m_buttonActions[i] = menu->addAction(MouseTrigger::ButtonName(kButtons[i]));
        m_buttonActions[i]->setCheckable(true);
        buttons->addAction(m_buttonActions[i]);
        // triggered is emitted for the user's choice but not by setChecked(), so show() can update
        // the marks without coming back here.
        connect(m_buttonActions[i], &QAction::triggered, this, [this, i] {
            set(kButtons[i], kButtons[i] == MouseTrigger::kNone ? 0 : m_modifiers);
        });
    }
    menu->addSeparator();
    for (int i = 0; i < 4; ++i) {
        m_modifierActions[i] = menu->addAction(QString::fromLatin1(kModifierNames[i]));
        m_modifierActions[i]->setCheckable(true);
        connect(m_modifierActions[i], &QAction::triggered, this, [this, i](bool on) {
            set(m_button, on ? m_modifiers | kModifiers[i] : m_modifiers & ~kModifiers[i]);
        });
    }
    m_menuButton->setMenu(menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    set(MouseTrigger::IsButton(button) ? button : MouseTrigger::kNone, modifiers);
}

void MouseTriggerBox::set(qint32 button, qint32 modifiers) {
    m_button = button;
    // Keeps the rule that no button means no modifiers, and drops bits outside kAllModifiers.
    m_modifiers = button == MouseTrigger::kNone ? 0 : modifiers & MouseTrigger::kAllModifiers;
    show();
}

void MouseTriggerBox::show() {
    m_box->setText(MouseTrigger::Name(m_button, m_modifiers));
    for (int i = 0; i < 4; ++i) {
        m_buttonActions[i]->setChecked(kButtons[i] == m_button);
        // Modifiers belong to a button: with none chosen there is nothing to hold them.
        m_modifierActions[i]->setEnabled(m_button != MouseTrigger::kNone);
        m_modifierActions[i]->setChecked(m_modifiers & kModifiers[i]);
    }
}

bool MouseTriggerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Buttons that ButtonOf() does not map, left and right among them, pass on to the line
        // edit. A mapped press is swallowed and replaces the old modifiers, even when no modifier
        // is held.
        const qint32 button = ButtonOf(press->button());
        if (button != MouseTrigger::kNone) {
            set(button, ModifiersOf(press->modifiers()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
