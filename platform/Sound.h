#pragma once

#include <QString>

namespace platform {

// Plays a wave file asynchronously. A new sound cuts off the one playing; a missing or
// unplayable file is silence. Never blocks the caller for longer than it takes to read the file.
void PlaySound(const QString& file);

// Stops what is playing, if anything.
void StopSound();

} // namespace platform
