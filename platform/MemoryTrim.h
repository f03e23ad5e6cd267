#pragma once

namespace platform {

// Gives memory the process no longer uses back to the system (the hidden launcher should hold
// little). Safe to call at any time.
void TrimWorkingSet();

} // namespace platform
