#include "ring/RingAnimationHost.h"

#include "platform/Sound.h"

#include <QCoreApplication>
#include <QThread>

void RingAnimationHost::PumpMessages() {
    QCoreApplication::processEvents();
}

void RingAnimationHost::Sleep(int ms) {
    QThread::msleep(ulong(ms));
}

void RingAnimationHost::PlaySound(const QString& file) {
    platform::PlaySound(file);
}
