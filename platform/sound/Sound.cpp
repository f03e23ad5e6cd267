#include "platform/sound/Sound.h"

#include "platform/sound/PulseSoundPlayer.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Held across each call, which only hands a request to the worker.
std::mutex g_mutex;
std::unique_ptr<PulseSoundPlayer> g_player;
bool g_shutDown = false;

} // namespace

void PlaySound(const QString& file) {
    std::lock_guard lock(g_mutex);
    // The player starts with the first sound, so a launcher that never plays one never connects.
    if (!g_player && !g_shutDown) {
        g_player = std::make_unique<PulseSoundPlayer>();
        if (QCoreApplication::instance())
            qAddPostRoutine(&ShutdownSound);
    }
    if (g_player)
        g_player->play(file);
}

void StopSound() {
    std::lock_guard lock(g_mutex);
    if (g_player)
        g_player->stop();
}

void ShutdownSound() {
    std::unique_ptr<PulseSoundPlayer> player;
    {
        std::lock_guard lock(g_mutex);
        g_shutDown = true;
        player.swap(g_player);
    }
    // Joined outside the lock.
}

} // namespace platform
