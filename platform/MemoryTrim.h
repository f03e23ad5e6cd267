#pragma once

namespace platform {

// Gives memory the process no longer uses back to the system (the hidden launcher should hold
// little). Safe to call at any time.
void TrimWorkingSet();

// Large blocks (screen-sized pictures, the server's image replies) get mappings of their own,
// whichever thread allocates them, so they go back to the system when freed. Call once early.
void MapLargeBlocks();

} // namespace platform
