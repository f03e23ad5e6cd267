/*
 * Runs the event loop, clock, sleep and sound for the ring animations and works out when each
 * frame is due. Waits are measured from the first frame's start, so small delays do not add up.
 */
#include "ring/RingAnimationHost.h"

#include "platform/sound/Sound.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

void RingAnimationHost::PumpMessages() {
    QCoreApplication::processEvents();
}

qint64 RingAnimationHost::ClockNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RingAnimationHost::SleepNs(qint64 ns) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

void RingAnimationHost::PlaySound(const QString& file) {
    platform::PlaySound(file);
}

RingFramePace::RingFramePace(RingAnimationHost& host, int delayMs)
    : m_host(host), m_delayNs(qint64(qMax(delayMs, 0)) * 1000000) {}

void RingFramePace::BeginFrame() {
    if (m_start < 0)
        m_start = m_host.ClockNs();
    // m_frames already counts the skipped frames but not yet this one, so Wait ends where the last
    // skipped frame does.
    if (m_owed > 0) {
        m_owed = 0;
        Wait();
    }
    ++m_frames;
}

void RingFramePace::SkipFrame() {
    if (m_start < 0)
        return;
    ++m_frames;
    ++m_owed;
}

void RingFramePace::DropSkipped() {
    m_frames -= m_owed;
    m_owed = 0;
}

void RingFramePace::Wait() {
    if (m_delayNs == 0 || m_start < 0)
        return;
    const qint64 now = m_host.ClockNs();
    // With 20 ms frames the third ends 60 ms after the start: at 50 ms this sleeps 10 ms.
    const qint64 left = m_start + m_frames * m_delayNs - now;
    if (left > 0)
        m_host.SleepNs(left);
    else if (left < -kMakeUpNs)
        m_start = now - m_frames * m_delayNs; // this frame is due now
}
