#include "platform/core/MemoryTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// One mapping of smaps as far as the choice needs it.
struct Mapping {
    AddressRange range;
    bool candidate = false; // a file's, not writable
    long resident = 0;      // kB
    long privateCopies = 0; // kB: anonymous (copied on write) pages, resident or swapped
    bool special = false;   // locked, device or raw-page memory
    bool anonymousRead = false;
    bool complete = false; // its last line read: a text cut short says nothing sure
};

long KiloBytes(std::string_view value) {
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    long kb = 0;
    std::from_chars(value.data(), value.data() + value.size(), kb);
    return kb;
}

bool HasFlag(std::string_view flags, std::string_view flag) {
    for (size_t at = 0; at < flags.size();) {
        const size_t end = std::min(flags.find(' ', at), flags.size());
        if (flags.substr(at, end - at) == flag)
            return true;
        at = end + 1;
    }
    return false;
}

// "start-end perms offset dev inode path"; false when the line is not a mapping's header.
bool ParseHeader(std::string_view line, Mapping* m) {
    const size_t dash = line.find('-');
    const size_t space = line.find(' ');
    if (dash == std::string_view::npos || space == std::string_view::npos || dash > space)
        return false;
    std::uintptr_t start = 0, end = 0;
    if (std::from_chars(line.data(), line.data() + dash, start, 16).ptr != line.data() + dash ||
        std::from_chars(line.data() + dash + 1, line.data() + space, end, 16).ptr !=
            line.data() + space ||
        end <= start)
        return false;
    *m = Mapping{};
    m->range = {start, size_t(end - start)};
    const std::string_view perms = line.substr(space + 1, 4);
    // The path is the sixth field; anonymous mappings have none, kernel ones are bracketed.
    std::string_view rest = line.substr(space + 1);
    for (int field = 0; field < 4; ++field) {
        const size_t next = rest.find(' ');
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    const bool file = rest.starts_with('/') && !rest.starts_with("/dev/") &&
                      !rest.starts_with("/SYSV") && !rest.starts_with("/memfd:");
    m->candidate = file && perms.size() == 4 && perms[0] == 'r' && perms[1] != 'w';
    return true;
}

void Take(const Mapping& m, std::vector<AddressRange>& out) {
    if (m.candidate && m.complete && m.anonymousRead && !m.special && m.resident > 0 &&
        m.privateCopies == 0)
        out.push_back(m.range);
}

} // namespace

std::vector<AddressRange> FileOwnRanges(std::string_view smaps) {
    std::vector<AddressRange> ranges;
    Mapping current;
    bool open = false;
    while (!smaps.empty()) {
        const size_t eol = std::min(smaps.find('\n'), smaps.size());
        const std::string_view line = smaps.substr(0, eol);
        smaps.remove_prefix(std::min(eol + 1, smaps.size()));
        Mapping header;
        if (ParseHeader(line, &header)) {
            if (open)
                Take(current, ranges);
            current = header;
            open = true;
            continue;
        }
        if (!open)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 1);
        if (key == "Rss") {
            current.resident = KiloBytes(value);
        } else if (key == "Anonymous" || key == "Swap" || key == "AnonHugePages" || key == "KSM") {
            current.privateCopies += KiloBytes(value);
            current.anonymousRead = current.anonymousRead || key == "Anonymous";
        } else if (key == "VmFlags") {
            current.complete = true;
            // lo: locked; io, pf: device or raw pages; dd: not to be dumped, i.e. special.
            for (std::string_view flag : {"lo", "io", "pf", "dd"})
                current.special = current.special || HasFlag(value, flag);
        }
    }
    if (open)
        Take(current, ranges);
    return ranges;
}

namespace {

std::string ReadWhole(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}

void TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::function<bool()>& FilePagesCondition() {
    static std::function<bool()> condition;
    return condition;
}

// Restarted by every trim, so a burst of them (a hide, a reload) releases once.
QTimer* FilePagesTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kFilePagesIdleMs);
        QObject::connect(timer.data(), &QTimer::timeout, timer.data(), [] {
            const std::function<bool()>& allowed = FilePagesCondition();
            if (!allowed || allowed()) {
                ReleaseFilePages();
                // Also what the work since the last trim left free.
                TrimHeap();
            }
        });
    }
    return timer;
}

} // namespace

void ReleaseFilePages() {
    // Read and advised on the main thread, where the program maps its libraries and fonts, so
    // the ranges are still the mappings that were read.
    const std::string smaps = ReadWhole("/proc/self/smaps");
    for (const AddressRange& r : FileOwnRanges(smaps))
        ::madvise(reinterpret_cast<void*>(r.start), r.length, MADV_DONTNEED);
}

void SetFilePagesCondition(std::function<bool()> condition) {
    FilePagesCondition() = std::move(condition);
}

void TrimWorkingSet() {
    TrimHeap();
    // What a show needs again stays mapped until the program has really gone idle.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        FilePagesTimer()->start();
}

void MapLargeBlocks() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc from raising it after the first large free, which
    // would put the next screen-sized blocks on a heap that keeps them.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace platform
