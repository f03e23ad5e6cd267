#pragma once

#include "platform/core/KeyModifiers.h"

#include <QObject>

class QKeyEvent;
class QLineEdit;

// Turns a single-line box into a key-capture box: the box is read-only, every key going down in
// it (a modifier alone included) shows as its KeyName with the caret at the start, and the
// binding is offered to the box's owner by the box's rule. The key never types, triggers a
// dialog button or a shortcut. Tab and Shift+Tab move the focus, except in a jump-key box,
// which takes them as keys and leaves the focus to Ctrl+Tab and Ctrl+Shift+Tab.
class KeyCapture : public QObject {
    Q_OBJECT
public:
    enum class Rule {
        JumpKey,  // jump key of a group or an item: every key
        HotKey,   // the global hot key: named keys only
        ShortKey, // a ring short key: every key
    };

    // Installs itself on box and lives as long as it.
    KeyCapture(QLineEdit* box, Rule rule);

    Rule rule() const { return m_rule; }
    bool forHotKey() const { return m_rule == Rule::HotKey; }
    QLineEdit* box() const { return m_box; }

    // Shows a stored binding.
    void showBinding(int code, platform::KeyModifiers modifiers);

    // What a key-down does: the text, the caret and the binding (used by the event filter).
    void keyDown(int code, platform::KeyModifiers modifiers);

public Q_SLOTS:
    // The jump-key clear button: binding (0, 0) and an empty box.
    void clear();

Q_SIGNALS:
    // The binding a key-down takes. The hot-key box does not take a key without a name: its
    // previous hot key stays.
    void bindingTaken(int code, platform::KeyModifiers modifiers);
    // After every key-down, once text and caret are set (owners update their buttons here).
    void keyShown(int code, platform::KeyModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsFocusKey(const QKeyEvent* event) const;

    QLineEdit* m_box;
    Rule m_rule;
};
