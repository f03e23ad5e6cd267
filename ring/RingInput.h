#pragma once

#include "ring/RingAnimations.h"
#include "settings/Settings.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>

class QKeyEvent;
class QMouseEvent;
class RingInputTarget;

// Keyboard and mouse navigation of the shown ring: short keys, jump keys, access keys, drags,
// the wheel, the right button with its popup and the double-click. Key, drag and wheel input
// is dropped (not queued) while busy is set; buttons, the double-click and the popup are
// served at once.
//
// On the ring window, RingWindow hands it its key and mouse events and serves its requests.
class RingInput {
public:
    enum Button { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };

    RingInput(RingState& state, RingInputTarget& target, const Settings& settings);

    // The key-down handler; the key in stored form (virtual-key code, 1 Shift 2 Ctrl 4 Alt).
    // A press without a code (0) is nobody's key.
    void KeyDown(int keyCode, int shift);
    bool ShortKeyProc(int keyCode, int shift);
    bool JumpKeyProc(int keyCode, int shift);
    bool AccessKeyProc(int keyCode, int shift);

    // button: the mask of the button pressed or released (1 left, 2 right, 4 middle), for a
    // move the buttons held; x, y in window pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    // Launches the selected item.
    void DblClick();
    // One notch of the wheel; down when it turned toward the user.
    void WheelMove(bool down);

    // The same for Qt events.
    void KeyPress(const QKeyEvent* event);
    void MousePress(const QMouseEvent* event);
    void MouseMoveEvent(const QMouseEvent* event);
    void MouseRelease(const QMouseEvent* event);
    void MouseDoubleClick(const QMouseEvent* event);

    // The pointer state, for tests and the window.
    qint16 MouseX() const { return m_mouseX; }
    qint16 MouseY() const { return m_mouseY; }
    qint16 DragX() const { return m_dragX; }
    qint16 DragY() const { return m_dragY; }
    bool rightDown() const { return m_rightDown; }
    bool noPopup() const { return m_noPopup; }

    // The three popup captions for an item caption ("「" + caption + "」を起動" ...).
    static QString ExeItemCaption(const QString& caption);
    static QString FolderOpenCaption(const QString& caption);
    static QString EditItemCaption(const QString& caption);

private:
    GroupPtr CurrentGroupPtr() const;
    void RollUp();
    void RollDown();
    // The launch command on the selected item of the group on show.
    void LaunchSelected();
    void SlideTo(const Group& group, int target);

    RingState& m_state;
    RingInputTarget& m_target;
    const Settings& m_settings;
    qint16 m_mouseX = 0;
    qint16 m_mouseY = 0;
    qint16 m_dragX = 0;
    qint16 m_dragY = 0;
    bool m_rightDown = false;
    bool m_noPopup = false;
};
