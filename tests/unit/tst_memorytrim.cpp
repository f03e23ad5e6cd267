// The working-set trim: which mappings lose their pages, that nothing the process wrote goes
// with them, and that the pages go only once the program is idle and allowed to.
#include "platform/core/MemoryTrim.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using platform::AddressRange;

namespace {

// One mapping as /proc/<pid>/smaps shows it, with the fields the choice reads.
QByteArray Block(const QByteArray& header, int rssKb, int anonymousKb = 0, int swapKb = 0,
                 const QByteArray& flags = "rd mr mw me") {
    // The defaults describe a clean, unlocked mapping, so a row states just what sets it apart.
    // Rss comes before Anonymous and VmFlags comes last, which the rows that cut the text short
    // depend on.
    return header +
           "\nSize:                 64 kB\nRss:                " + QByteArray::number(rssKb) +
           " kB\nPss:                  12 kB\nAnonymous:          " +
           QByteArray::number(anonymousKb) +
           " kB\nAnonHugePages:          0 kB\nSwap:        " + "          " +
           QByteArray::number(swapKb) +
           " kB\nSwapPss:                0 kB\nLocked:                 0 kB\nVmFlags: " + flags +
           " \n";
}

// The same range as kRange in numbers: 7f0000011000 - 7f0000001000 = 0x10000 bytes, the 64 kB that
// Block gives as Size.
constexpr std::uintptr_t kStart = 0x7f0000001000;
constexpr std::size_t kLength = 0x10000;
const QByteArray kRange = "7f0000001000-7f0000011000 ";

// The resident size in kB of the mapping that starts at address, from this process's smaps.
long ResidentKb(const void* address) {
    // Reading smaps does not touch the mapped pages, so measuring never makes them resident again.
    // Failure is -1, which keeps it apart from a mapping with 0 kB resident.
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The dash ends the address, so a longer address with the same leading digits does not match.
    const QByteArray start = QByteArray::number(quintptr(address), 16) + '-';
    // Set by the header line and kept for the fields below it, until the next header.
    bool inside = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Headers start with the address in lower-case hex, fields with a capital.
        if (!line.isEmpty() && std::isxdigit(uchar(line[0])) && !std::isupper(uchar(line[0])))
            inside = line.startsWith(start);
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A file of four pages, each filled with its own letter.
constexpr size_t kPages = 4;
// With pages of 4096 bytes this is 16384 bytes, "a" to "d". Distinct letters would reveal a page
// that came back from the wrong offset.
QByteArray PagesText() {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    QByteArray text;
    for (size_t i = 0; i < kPages; ++i)
        text += QByteArray(qsizetype(page), char('a' + i));
    return text;
}

// Owns one private mapping of a file and unmaps it at the end of its scope. Because the mapping is
// private, writes go to copies of the pages and never reach the file, so several mappings of one
// file can be compared with the same original text.
class Mapped {
public:
    Mapped(const QString& path, int prot, size_t size) : m_size(size) {
        // Read access is enough even for a writable mapping, as it is private. The mapping
        // outlives the descriptor, which is closed right away.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        m_data = static_cast<char*>(::mmap(nullptr, size, prot, MAP_PRIVATE, fd, 0));
        ::close(fd);
        // mmap reports failure as MAP_FAILED, which is not null. Turning it into null lets the
        // destructor and the tests check for one value.
        if (m_data == MAP_FAILED)
            m_data = nullptr;
    }
    ~Mapped() {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    char* data() const { return m_data; }
    // Reads every page, so each is resident.
    int Touch() const {
        // The volatile read keeps the compiler from dropping the loop. A step of 512 bytes is
        // smaller than a page, so no page is skipped.
        int sum = 0;
        for (size_t i = 0; i < m_size; i += 512)
            sum += static_cast<volatile char*>(m_data)[i];
        return sum;
    }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace

class TestMemoryTrim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileOwnRanges_data();
    void fileOwnRanges();
    void releaseKeepsWrittenPages();
    void releaseWaitsForIdleAndCondition();
};

void TestMemoryTrim::fileOwnRanges_data() {
    QTest::addColumn<QByteArray>("smaps");
    QTest::addColumn<bool>("taken");
    // Offset, device, inode and path, as they follow the permissions in a header line.
    const QByteArray lib = "00000000 fe:00 1234    /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6";
    QTest::newRow("code") << Block(kRange + "r-xp " + lib, 40) << true;
    QTest::newRow("read-only data") << Block(kRange + "r--p " + lib, 8) << true;
    // Shared rather than private, but read-only and backed by a file, so its pages can be read
    // again.
    QTest::newRow("shared read-only cache")
        << Block(kRange + "r--s 00000000 fe:00 77 /var/cache/fontconfig/x-le64.cache-8", 12)
        << true;
    QTest::newRow("path with spaces, replaced file")
        << Block(kRange + "r-xp 00000000 fe:00 9  /home/u/My Programs/Kurolo (deleted)", 4) << true;
    // The permissions look like those of read-only data, but the 8 kB resident are also counted as
    // Anonymous: they were written before the protection changed, and the file does not hold their
    // contents.
    QTest::newRow("relocated data made read-only") << Block(kRange + "r--p " + lib, 8, 8) << false;
    // Anonymous is 0 here because the written page has left memory. Only the Swap count still
    // shows it.
    QTest::newRow("written page swapped out") << Block(kRange + "r--p " + lib, 4, 0, 4) << false;
    QTest::newRow("writable data") << Block(kRange + "rw-p " + lib, 8) << false;
    QTest::newRow("not resident") << Block(kRange + "r-xp " + lib, 0) << false;
    // The counts and permissions would pass; the "lo" flag marks the memory as locked.
    QTest::newRow("locked") << Block(kRange + "r-xp " + lib, 8, 0, 0, "rd ex mr mw me lo") << false;
    QTest::newRow("heap") << Block(kRange + "r--p 00000000 00:00 0          [heap]", 8) << false;
    QTest::newRow("anonymous") << Block(kRange + "r--p 00000000 00:00 0 ", 8) << false;
    QTest::newRow("vdso") << Block(kRange + "r-xp 00000000 00:00 0    [vdso]", 8) << false;
    // It has a path and an inode like a file, but it is device memory, marked by the io and pf
    // flags.
    QTest::newRow("device") << Block(kRange + "r--s 00000000 00:05 88   /dev/dri/card0", 8, 0, 0,
                                     "rd sh mr io pf")
                            << false;
    // Cut before Anonymous, the text shows 8 kB resident and no sign of writing. An absent count
    // must not be taken for zero.
    const QByteArray relro = Block(kRange + "r--p " + lib, 8, 8);
    QTest::newRow("cut short before its written pages are counted")
        << relro.left(relro.indexOf("Anonymous")) << false;
    const QByteArray code = Block(kRange + "r-xp " + lib, 8);
    // Here the counts are complete and clean, but the flags are not known, so the mapping is left
    // alone.
    QTest::newRow("cut short before its last line") << code.left(code.indexOf("VmFlags")) << false;
    // The path starts with a slash, yet memfd contents live in memory and have no file on disk to
    // come back from.
    QTest::newRow("shared memory")
        << Block(kRange + "r--s 00000000 00:01 81752   /memfd:xorg (deleted)", 4) << false;
    // What one mapping holds never leaks into the next one's choice.
    QTest::newRow("written mapping before a clean one")
        << Block("7f0000000000-7f0000001000 r--p " + lib, 4, 4) + Block(kRange + "r-xp " + lib, 8)
        << true;
    // The neighbour starts exactly where the clean range ends. If the two were joined, the length
    // would differ from kLength.
    QTest::newRow("clean mapping before a written one")
        << Block(kRange + "r-xp " + lib, 8) + Block("7f0000011000-7f0000012000 r--p " + lib, 4, 4)
        << true;
}

void TestMemoryTrim::fileOwnRanges() {
    QFETCH(QByteArray, smaps);
    QFETCH(bool, taken);
    const std::vector<AddressRange> ranges =
        platform::FileOwnRanges(std::string_view(smaps.constData(), size_t(smaps.size())));
    // At most one range is expected, so a row with two mappings also fails when the written one is
    // returned.
    const std::vector<AddressRange> expected =
        taken ? std::vector<AddressRange>{{kStart, kLength}} : std::vector<AddressRange>{};
    QCOMPARE(ranges.size(), expected.size());
    QVERIFY(ranges == expected);
}

void TestMemoryTrim::releaseKeepsWrittenPages() {
    // Declared before the mappings, so it is destroyed after them and the file is removed once
    // they are gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages"));
    const QByteArray text = PagesText();
    {
        // The inner scope closes the file, which flushes it before it is mapped.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(text), text.size());
    }
    const size_t size = size_t(text.size());
    const Mapped clean(path, PROT_READ, size);
    // Written, then read-only: as relocated data of a library is.
    const Mapped relocated(path, PROT_READ | PROT_WRITE, size);
    // Written and still writable.
    const Mapped written(path, PROT_READ | PROT_WRITE, size);
    QVERIFY(clean.data() && relocated.data() && written.data());
    // Without this the clean pages might not be resident at all, and the later check for 0 kB
    // would prove nothing.
    clean.Touch();
    relocated.Touch();
    written.Touch();
    // Copies just the first page; the other three still belong to the file. After mprotect the
    // header reads like that of clean data, so the Anonymous count has to tell the two apart.
    std::memcpy(relocated.data(), "relocated", 9);
    QCOMPARE(::mprotect(relocated.data(), size, PROT_READ), 0);
    // The last 7 bytes lie on the fourth page, so this mapping is written at its other end.
    std::memcpy(written.data() + size - 7, "written", 7);
    QVERIFY(ResidentKb(clean.data()) > 0);

    platform::ReleaseFilePages();

    // Must come before the contents are compared, since reading the bytes makes the pages resident
    // again.
    QCOMPARE(ResidentKb(clean.data()), 0L);
    QVERIFY(ResidentKb(relocated.data()) > 0);
    // The dropped pages come back from the file; the written ones never left.
    QCOMPARE(QByteArray(clean.data(), qsizetype(size)), text);
    QCOMPARE(QByteArray(relocated.data(), 9), QByteArray("relocated"));
    // Covers the rest of the written page and the untouched pages behind it.
    QCOMPARE(QByteArray(relocated.data() + 9, qsizetype(size) - 9), text.mid(9));
    QCOMPARE(QByteArray(written.data() + size - 7, 7), QByteArray("written"));
    QCOMPARE(QByteArray(written.data(), qsizetype(size) - 7), text.left(qsizetype(size) - 7));
}

void TestMemoryTrim::releaseWaitsForIdleAndCondition() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(PagesText()) > 0);
    }
    const Mapped pages(path, PROT_READ, PagesText().size());
    QVERIFY(pages.data());
    bool allowed = false;
    // The flag is captured by reference, so setting it later changes the answer without a new
    // condition.
    platform::SetFilePagesCondition([&allowed] { return allowed; });

    // Refused: the pages stay past the idle time.
    pages.Touch();
    platform::TrimWorkingSet();
    QVERIFY(ResidentKb(pages.data()) > 0);
    // qWait runs the event loop, so a pending timer can fire. The extra 500 ms put the check
    // clearly past the idle time.
    QTest::qWait(platform::kFilePagesIdleMs + 500);
    QVERIFY(ResidentKb(pages.data()) > 0);

    // Allowed: kept while the program is busy, gone once it has been idle.
    allowed = true;
    // A new request, made after the condition has changed. Half the idle time later the pages must
    // still be there.
    platform::TrimWorkingSet();
    QTest::qWait(platform::kFilePagesIdleMs / 2);
    QVERIFY(ResidentKb(pages.data()) > 0);
    // Polls instead of waiting a fixed time, as the exact moment of release depends on the
    // system's load.
    QTRY_COMPARE_WITH_TIMEOUT(ResidentKb(pages.data()), 0L, platform::kFilePagesIdleMs * 2);
    // The condition refers to a local variable of this test, so it must not stay installed after
    // the return.
    platform::SetFilePagesCondition({});
}

// The idle wait needs an event loop, which the core application object created here provides.
QTEST_GUILESS_MAIN(TestMemoryTrim)
#include "tst_memorytrim.moc"
