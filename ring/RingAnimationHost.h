#pragma once

#include <QRegion>
#include <QSize>
#include <QString>
#include <QtGlobal>

// What the ring animations need from the window they run on. RingWindow implements the window
// side; tests put a recorder in its place. The defaults run the message loop once, read a
// monotonic clock, sleep and play sounds for real.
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
    // The shape of a frame on the way to rest; the last frame's shape comes again through
    // ApplyShape. A window may keep its shape until then.
    virtual void ApplyFrameShape(const QRegion& shape) { ApplyShape(shape); }
    // Puts the back buffer on the screen.
    virtual void Refresh() = 0;

    // Handles every window message that is waiting, then returns.
    virtual void PumpMessages();
    // The clock the frames are paced by, in nanoseconds; it never goes back.
    virtual qint64 ClockNs() const;
    // Waits ns nanoseconds (called only for ns > 0).
    virtual void SleepNs(qint64 ns);
    // Starts playing a sound file without waiting for it.
    virtual void PlaySound(const QString& file);
};

// The pace of one animation: frame k is due k delays after the first frame began, so a frame
// whose work ran long is made up by shorter waits after it, and the animation lasts its
// frames times the delay whatever single frames took. Each animation keeps its own pace: one
// served inside another (a hide in the middle of a show) does not move the outer one's. A frame
// far behind its time was held up by more than work (a menu served by the message loop): the
// frames after it go on at the plain pace from there rather than all at once.
// A frame that draws nothing on the screen is skipped: before the first frame that draws, and
// after the last one of a half, it takes no time; between two that draw it keeps its delay, so
// the pictures around it stay on their plan.
class RingFramePace {
public:
    RingFramePace(RingAnimationHost& host, int delayMs);
    // A frame's work begins; the first one starts the clock. After skipped frames it first waits
    // until they are due to have ended.
    void BeginFrame();
    // Waits until the frame that began last is due to end (nothing for a delay of 0).
    void Wait();
    // A frame that draws nothing after one that drew: owed unless the half ends first.
    void SkipFrame();
    // The half is over: the skipped frames since the last that drew take no time.
    void DropSkipped();

private:
    // How late a frame may be and still be made up.
    static constexpr qint64 kMakeUpNs = 250 * 1000000LL;

    RingAnimationHost& m_host;
    qint64 m_delayNs;
    qint64 m_start = -1;
    qint64 m_frames = 0; // frames begun, and skipped frames still owed
    qint64 m_owed = 0;   // skipped frames since the last that drew
};
