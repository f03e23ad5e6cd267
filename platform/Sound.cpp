#include "platform/Sound.h"

// Placeholder until sound playback lands.
namespace platform {
void PlaySound(const QString&) {}
void StopSound() {}
} // namespace platform
