#pragma once

#include <QString>

namespace platform {

// Plays a wave file asynchronously. A new sound cuts off the one playing; a missing or
// unplayable file is silence. Returns at once: the file is read and played on a worker thread.
// A relative path counts from the current directory.
void PlaySound(const QString& file);

// Stops what is playing, if anything.
void StopSound();

// Cuts off the sound and ends the worker; later calls are silent. Runs by itself when the
// application object goes away.
void ShutdownSound();

} // namespace platform
