#pragma once

#include <QElapsedTimer>
#include <QRegion>
#include <QSize>
#include <QString>

// What the ring animations need from the window they run on. FrmMain implements the window
// side; tests put a recorder in its place. The defaults run the message loop once, sleep and
// play sounds for real.
class RingAnimationHost {
public:
    virtual ~RingAnimationHost() = default;

    // Shows the window when it is not visible and fits it to the work area (left, top, width
    // and height, each only when it differs).
    virtual void ShowFitted() = 0;
    // The size of the window's client area.
    virtual QSize ClientSize() const = 0;
    // Makes shape the window's shape, with redraw.
    virtual void ApplyShape(const QRegion& shape) = 0;
    // Puts the back buffer on the screen.
    virtual void Refresh() = 0;

    // Handles every window message that is waiting, then returns.
    virtual void PumpMessages();
    // A frame's work begins: its delay runs from here.
    virtual void BeginFrame();
    // Waits until ms milliseconds have passed since the frame began (called only for ms > 0),
    // so a frame lasts its delay whatever its work took.
    virtual void Sleep(int ms);
    // Starts playing a sound file without waiting for it.
    virtual void PlaySound(const QString& file);

private:
    QElapsedTimer m_frame;
};
