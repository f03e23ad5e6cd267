#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A process's resident memory in MB as the kernel counts it (/proc/<pid>/status): the whole,
// and split into anonymous pages (heap, stacks, the libraries' written data), file pages (the
// libraries' code and read-only data, mapped fonts and caches) and shared memory.
struct ResidentMemory {
    double rss = 0, anon = 0, file = 0, shmem = 0;
};

inline ResidentMemory ResidentMemoryOf(const QString& pid = QStringLiteral("self")) {
    ResidentMemory m;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const auto value = [](const QByteArray& line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    };
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            m.rss = value(line);
        else if (line.startsWith("RssAnon:"))
            m.anon = value(line);
        else if (line.startsWith("RssFile:"))
            m.file = value(line);
        else if (line.startsWith("RssShmem:"))
            m.shmem = value(line);
    }
    return m;
}

// The page faults a process has taken so far (/proc/<pid>/stat): minor ones, served from
// memory, and major ones, read from the disk; -1 when unreadable.
struct PageFaults {
    qint64 minor = -1, major = -1;
};

inline PageFaults PageFaultsOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The fields after the command, which is in parentheses and may hold spaces.
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 10)
        return {};
    return {fields[7].toLongLong(), fields[9].toLongLong()};
}
