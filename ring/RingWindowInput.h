#pragma once

#include "ring/RingInput.h"
#include "ring/RingInputTarget.h"

#include <QObject>

class RingWindow;

// The ring's navigation on the ring window: a RingInput whose requests go to RingWindow's
// animations, commands and popupMenu, fed by an event filter on the window that takes its key
// presses and mouse buttons, moves and double-clicks. It is a child of the window and ends
// with it.
//
// RingWindow wires it with one member and two forwards (RingWindow.cpp):
//   constructor:                   m_input = new RingWindowInput(*this);   (RingWindowInput*
//   m_input) RingWindow::WheelMove(bool& down): m_input->Input().WheelMove(down);
//   RingWindow::DblClick():            m_input->Input().DblClick();
// The wheel and the middle button reach the ring only through the window procedure
// (RingHotKey calls those two); this filter leaves wheel events and the middle button alone,
// so the order of the two filters does not matter.
class RingWindowInput : public QObject, public RingInputTarget {
    Q_OBJECT
public:
    explicit RingWindowInput(RingWindow& window);
    ~RingWindowInput() override;

    RingInput& Input() { return m_input; }

    // RingInputTarget.
    void SlideItems(qint16 steps) override;
    void ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) override;
    void ReturnToFirst() override;
    void WindowHide() override;
    void HideCommand() override;
    void LaunchCommand() override;
    void FolderOpenCommand() override;
    void SetExeItemTag(qint16 index) override;
    void SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                          const QString& editItem) override;
    void ShowPopup(QPointF pos) override;
    void PlaySound(const QString& file) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RingWindow& m_window;
    RingInput m_input;
};
