#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A tmpfs of a few pages mounted for one test and later filled to its last block: then every
// save on it meets ENOSPC, the small ones only when their buffered bytes are flushed. Mounting
// needs root (as CI runs); elsewhere skipReason() says why the test cannot run.
class SmallTmpfs {
public:
    SmallTmpfs();
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    const char* skipReason() const { return m_skip.isEmpty() ? nullptr : m_skip.constData(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Takes every free block; "" when the file system is then full, else what went wrong.
    QByteArray fill() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_skip;
    bool m_mounted = false;
};

// Skips the test when the tmpfs could not be mounted.
#define REQUIRE_TMPFS(fs)                                                                          \
    do {                                                                                           \
        if ((fs).skipReason())                                                                     \
            QSKIP((fs).skipReason());                                                              \
    } while (false)
