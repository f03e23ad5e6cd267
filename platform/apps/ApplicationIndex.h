#pragma once

#include "platform/apps/DesktopApp.h"

#include <QHash>
#include <QList>
#include <QObject>

namespace platform {

// The installed applications, read once on first use and read again on the first use after GIO
// reports a change of an applications folder. Lives on the GUI thread: GIO's app-info monitor
// reports through the main context that Qt's event loop runs.
class ApplicationIndex : public QObject {
    Q_OBJECT
public:
    static ApplicationIndex& instance();
    ~ApplicationIndex() override;

    // Every entry read (shown or not).
    const QList<DesktopApp>& apps();
    // The entries the desktop's menus show.
    QList<DesktopApp> shownApps();

    // The entry that starts program, an absolute path or a name looked up on PATH: an entry
    // whose Exec starts it before one whose TryExec names it, a shown entry before a hidden one;
    // nullptr when no entry names it. The pointer stays valid until the next change.
    const DesktopApp* appForProgram(const QString& program);

    // Forgets what was read: the next use reads again.
    void invalidate();
    // How many times the index has been read; tells caches built on it that they are stale.
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    // An applications folder changed (GIO's monitor); the next use reads again.
    void changed();

private:
    ApplicationIndex();
    void ensureRead();
    void addProgramKey(const QString& key, int index);
    void ensureTargets();

    QList<DesktopApp> m_apps;
    QHash<QString, int> m_byProgram; // absolute programs, and the names Exec gives
    QHash<QString, int> m_byTarget;  // the files those programs lead to, once asked for
    bool m_targetsRead = false;
    bool m_read = false;
    quint64 m_generation = 0;
    void* m_monitor = nullptr; // GAppInfoMonitor
    unsigned long m_handler = 0;
};

} // namespace platform
