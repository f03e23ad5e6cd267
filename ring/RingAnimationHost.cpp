#include "ring/RingAnimationHost.h"

#include "platform/Sound.h"

#include <QCoreApplication>
#include <QThread>

void RingAnimationHost::PumpMessages() {
    QCoreApplication::processEvents();
}

void RingAnimationHost::BeginFrame() {
    m_frame.start();
}

void RingAnimationHost::Sleep(int ms) {
    const qint64 left =
        m_frame.isValid() ? qint64(ms) * 1000 - m_frame.nsecsElapsed() / 1000 : qint64(ms) * 1000;
    if (left > 0)
        QThread::usleep(ulong(left));
}

void RingAnimationHost::PlaySound(const QString& file) {
    platform::PlaySound(file);
}
