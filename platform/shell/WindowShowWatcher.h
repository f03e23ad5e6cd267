#pragma once

#include "platform/shell/ShowCommand.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>

// Applies a show command to the first top-level window a started program maps: maximise or
// minimise, through EWMH requests to the window manager. It watches the
// manager's client list (_NET_CLIENT_LIST on the root window, which changes once a new window
// is managed) on Qt's own X connection, matches windows by _NET_WM_PID (the process or one of
// its children) and gives up after a bounded wait. Only on the xcb platform.
using platform::ShowCommand;

class WindowShowWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    // Null when the show command leaves the window alone or there is no X connection.
    // Create it before starting the program so that its window cannot be missed.
    static WindowShowWatcher* create(ShowCommand show);
    ~WindowShowWatcher() override;

    void setProcessId(qint64 pid);
    // Starts the bounded wait; the watcher deletes itself when it ends or has done its job.
    void startTimeout();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WindowShowWatcher(ShowCommand show, void* connection, uint32_t root);
    QList<uint32_t> clientList() const;
    bool isOurs(qint64 pid);
    void examineWindows();
    void apply(uint32_t window);
    void finish();

    ShowCommand m_show;
    void* m_connection; // xcb_connection_t, owned by Qt
    uint32_t m_root;
    QSet<qint64> m_pids;
    QHash<qint64, bool> m_ours; // process id -> started by us
    QTimer m_timeout;
    bool m_done = false;
};
