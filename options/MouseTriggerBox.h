#pragma once

#include <QObject>
#include <QtGlobal>

class QAction;
class QLineEdit;
class QToolButton;

// The mouse trigger's control on the behaviour page: a read-only box that takes the next middle,
// back or forward button pressed over it, with the modifiers held at that moment, as the hot-key
// box takes a key; and a menu button that sets the button and each modifier one by one, for a
// mouse without side buttons, or no trigger at all.
class MouseTriggerBox : public QObject {
    Q_OBJECT
public:
    MouseTriggerBox(QLineEdit* box, QToolButton* menuButton, qint32 button, qint32 modifiers,
                    QObject* parent = nullptr);

    qint32 button() const { return m_button; }
    qint32 modifiers() const { return m_modifiers; }
    void set(qint32 button, qint32 modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();

    QLineEdit* m_box;
    QToolButton* m_menuButton;
    QAction* m_buttonActions[4] = {};
    QAction* m_modifierActions[4] = {};
    qint32 m_button = 0;
    qint32 m_modifiers = 0;
};
