#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// Gives memory the process no longer uses back to the system, so the mostly hidden launcher
// holds little: the free heap at once, and once the program has been idle a while after the
// last call (and the condition below allows it), the pages of mapped files as well. Safe to
// call at any time.
void TrimWorkingSet();

// How long the program stays idle after the last trim before its file pages go.
constexpr int kFilePagesIdleMs = 3000;

// Asked when the idle time is over: false keeps the pages (the ring is on the screen, a
// dialog is open); the next trim asks again. Without a condition the pages always go.
void SetFilePagesCondition(std::function<bool()> condition);

// Drops, now, the pages of mapped files that are the files' own (the libraries' code and
// read-only data, fonts, caches). They stay in the page cache: the next use maps them again
// without a read from the disk, as the trimmed working set of a hidden Windows program comes
// back. Nothing the process wrote is touched.
void ReleaseFilePages();

// Large blocks (screen-sized pictures, the server's image replies) get mappings of their own,
// whichever thread allocates them, so they go back to the system when freed. Call once early.
void MapLargeBlocks();

struct AddressRange {
    std::uintptr_t start = 0;
    std::size_t length = 0;
    bool operator==(const AddressRange&) const = default;
};

// The resident ranges of a /proc/<pid>/smaps text whose pages all equal their file's: mappings
// of a file that cannot be written and hold no private copy of a page (written before the
// mapping went read-only, as relocated data is), resident or swapped out. Nothing else.
std::vector<AddressRange> FileOwnRanges(std::string_view smaps);

} // namespace platform
