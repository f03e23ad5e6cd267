#include "platform/apps/ApplicationIndex.h"

#include "platform/core/Log.h"

#include <QFileInfo>

#include <gio/gio.h>

namespace platform {

namespace {

void OnAppsChanged(GAppInfoMonitor*, gpointer data) {
    static_cast<ApplicationIndex*>(data)->invalidate();
}

} // namespace

ApplicationIndex& ApplicationIndex::instance() {
    static ApplicationIndex index;
    return index;
}

ApplicationIndex::ApplicationIndex() {
    // The monitor reports once g_app_info_get_all has read the folders it watches.
    GAppInfoMonitor* monitor = g_app_info_monitor_get();
    m_monitor = monitor;
    m_handler = g_signal_connect(monitor, "changed", G_CALLBACK(OnAppsChanged), this);
}

ApplicationIndex::~ApplicationIndex() {
    if (m_monitor) {
        g_signal_handler_disconnect(m_monitor, m_handler);
        g_object_unref(m_monitor);
    }
}

const QList<DesktopApp>& ApplicationIndex::apps() {
    ensureRead();
    return m_apps;
}

QList<DesktopApp> ApplicationIndex::shownApps() {
    ensureRead();
    QList<DesktopApp> shown;
    for (const DesktopApp& app : m_apps)
        if (app.shown)
            shown << app;
    return shown;
}

void ApplicationIndex::invalidate() {
    const bool wasRead = m_read;
    m_read = false;
    if (wasRead)
        Q_EMIT changed();
}

void ApplicationIndex::addProgramKey(const QString& key, int index) {
    if (!key.isEmpty() && !m_byProgram.contains(key))
        m_byProgram.insert(key, index);
}

void ApplicationIndex::ensureTargets() {
    if (m_targetsRead)
        return;
    m_targetsRead = true;
    m_byTarget.clear();
    // Keys in the order of m_byProgram's priority: Exec before TryExec, shown before hidden.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_apps.size(); ++i) {
            const QString& program = pass == 0 ? m_apps[i].program : m_apps[i].tryExec;
            if (program.isEmpty())
                continue;
            const QString target = QFileInfo(program).canonicalFilePath();
            if (!target.isEmpty() && !m_byTarget.contains(target))
                m_byTarget.insert(target, i);
        }
    }
}

void ApplicationIndex::ensureRead() {
    if (m_read)
        return;
    m_read = true;
    ++m_generation;
    m_apps = ReadDesktopApps();
    // Shown entries first, then by id, so a lookup gives the same answer on every read.
    std::stable_sort(m_apps.begin(), m_apps.end(), [](const DesktopApp& a, const DesktopApp& b) {
        if (a.shown != b.shown)
            return a.shown;
        return a.id < b.id;
    });
    m_byProgram.clear();
    m_targetsRead = false;
    m_byProgram.reserve(m_apps.size() * 3);
    // Exec before TryExec: a program that only checks for another is not that one.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_apps.size(); ++i) {
            const DesktopApp& app = m_apps[i];
            const QString& program = pass == 0 ? app.program : app.tryExec;
            addProgramKey(program, i);
            if (pass == 0 && !app.execName.contains(u'/'))
                addProgramKey(app.execName, i); // an item that names it as PATH finds it
        }
    }
    qCDebug(lcPlatform) << "applications read:" << m_apps.size();
}

const DesktopApp* ApplicationIndex::appForProgram(const QString& program) {
    if (program.isEmpty())
        return nullptr;
    ensureRead();
    if (auto it = m_byProgram.constFind(program); it != m_byProgram.constEnd())
        return &m_apps[*it];
    // A link and the entry's program that lead to one file (/usr/bin/vi and Exec=vim, both
    // /usr/bin/vim.basic) are one program. Resolving every entry's links costs a few system calls
    // each, so it waits for the first program the plain keys do not know.
    if (program.startsWith(u'/')) {
        const QString target = QFileInfo(program).canonicalFilePath();
        if (!target.isEmpty()) {
            ensureTargets();
            if (auto it = m_byTarget.constFind(target); it != m_byTarget.constEnd())
                return &m_apps[*it];
        }
    }
    return nullptr;
}

} // namespace platform
