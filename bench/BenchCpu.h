#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <ctime>

// CPU time of a process in nanoseconds: the sum of its threads' time on the CPU as the
// scheduler counts it (/proc/<pid>/task/<tid>/schedstat, first field); -1 when unreadable.
inline qint64 ProcessCpuNs(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    if (!tasks.exists())
        return -1;
    qint64 total = 0;
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

// Bytes a process has written through write-like calls, sockets included (/proc/<pid>/io,
// wchar): for a client of the X server, what it sent the server, a figure the machine's load
// does not move. -1 when unreadable.
inline qint64 ProcessWrittenBytes(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The Xvfb that tests/x11/xsession.sh started for this run; 0 when not known.
inline qint64 XServerPid() {
    return qEnvironmentVariableIntValue("KUROLO_XVFB_PID");
}

// This process's CPU time in nanoseconds.
inline qint64 OwnCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
