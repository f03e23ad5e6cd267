#include "editors/KeyCapture.h"

#include "editors/KeyName.h"
#include "platform/x11/KeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool IsTab(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}

Qt::KeyboardModifiers HeldBesidesShift(const QKeyEvent* event) {
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

bool KeyCapture::IsFocusKey(const QKeyEvent* event) const {
    if (!IsTab(event))
        return false;
    // A jump key takes every key, Tab too; there Ctrl+Tab moves the focus, as in Qt's other
    // boxes that take Tab. The other boxes leave plain Tab and Shift+Tab to the focus.
    if (m_rule == Rule::JumpKey)
        return HeldBesidesShift(event) == Qt::ControlModifier;
    return HeldBesidesShift(event) == Qt::NoModifier;
}

KeyCapture::KeyCapture(QLineEdit* box, Rule rule) : QObject(box), m_box(box), m_rule(rule) {
    m_box->setReadOnly(true);
    m_box->installEventFilter(this);
}

void KeyCapture::showBinding(int code, platform::KeyModifiers modifiers) {
    m_box->setText(KeyName(code, modifiers.toEventForm(), forHotKey()));
    m_box->setCursorPosition(0);
}

void KeyCapture::clear() {
    m_box->clear();
    Q_EMIT bindingTaken(0, platform::KeyModifiers());
}

void KeyCapture::keyDown(int code, platform::KeyModifiers modifiers) {
    // The short key is taken before its text is shown, the others after.
    if (m_rule == Rule::ShortKey)
        Q_EMIT bindingTaken(code, modifiers);
    const QString text = KeyName(code, modifiers.toEventForm(), forHotKey());
    m_box->setText(text);
    m_box->setCursorPosition(0);
    if (m_rule == Rule::JumpKey)
        Q_EMIT bindingTaken(code, modifiers);
    else if (m_rule == Rule::HotKey && !text.isEmpty())
        Q_EMIT bindingTaken(code, modifiers.namedOnly());
    Q_EMIT keyShown(code, modifiers);
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claim the key before mnemonics and dialog shortcuts see it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsFocusKey(key))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsFocusKey(key) && m_rule == Rule::JumpKey) {
            // The box would not move the focus for a Tab with Ctrl: its window does.
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & Qt::ShiftModifier);
            QCoreApplication::sendEvent(m_box->window(), &plain);
            return true;
        }
        if (IsFocusKey(key))
            return false;
        const platform::KeyStroke stroke = platform::KeyStrokeFromEvent(key);
        keyDown(stroke.code, stroke.modifiers);
        key->accept();
        return true;
    }
    case QEvent::KeyRelease:
        return !IsFocusKey(static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}
