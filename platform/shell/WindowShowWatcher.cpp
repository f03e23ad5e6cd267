#include "platform/shell/WindowShowWatcher.h"

#include "platform/core/Log.h"
#include "platform/shell/ShellOpen.h"
#include "platform/x11/XConnection.h"

#include <QFile>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

constexpr int kTimeoutMs = 10000; // large programs take seconds to show their first window

// The watcher exists only while the application's connection does (create() says so).
const xcb_ewmh_connection_t& Atoms() {
    return platform::XConnection::app()->ewmh();
}

qint64 parentPid(qint64 pid) {
    // /proc/<pid>/stat: "pid (comm) state ppid ..."; comm may hold spaces and parentheses.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.read(1024);
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

} // namespace

WindowShowWatcher* WindowShowWatcher::create(ShowCommand show) {
    using namespace platform;
    if (show != ShowCommand::Maximized && show != ShowCommand::ShowMinimized &&
        show != ShowCommand::Minimized && show != ShowCommand::MinimizedInactive)
        return nullptr;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const XConnection* x = XConnection::app();
    if (!x || x->root() == XCB_WINDOW_NONE || x->ewmh()._NET_CLIENT_LIST == XCB_ATOM_NONE)
        return nullptr;
    xcb_connection_t* c = x->connection();

    // Qt listens to property changes on the root already; make sure of it without dropping
    // anything Qt selected.
    xcb_get_window_attributes_reply_t* attrs =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x->root()), nullptr);
    if (attrs && !(attrs->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, x->root(), XCB_CW_EVENT_MASK, &mask);
    }
    free(attrs);
    return new WindowShowWatcher(show, c, x->root());
}

WindowShowWatcher::WindowShowWatcher(ShowCommand show, void* connection, uint32_t root)
    : m_show(show), m_connection(connection), m_root(root) {
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, this, [this] {
        qCDebug(lcPlatform) << "no window of" << m_pids << "within" << kTimeoutMs << "ms";
        finish();
    });
    qGuiApp->installNativeEventFilter(this);
}

WindowShowWatcher::~WindowShowWatcher() {
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void WindowShowWatcher::setProcessId(qint64 pid) {
    if (pid <= 0)
        return;
    m_pids.insert(pid);
    m_ours.clear();
    examineWindows();
}

void WindowShowWatcher::startTimeout() {
    if (!m_done)
        m_timeout.start(kTimeoutMs);
}

void WindowShowWatcher::finish() {
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    qGuiApp->removeNativeEventFilter(this);
    deleteLater();
}

QList<uint32_t> WindowShowWatcher::clientList() const {
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    QList<uint32_t> list;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_root, Atoms()._NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 16384),
        nullptr);
    if (r && r->format == 32) {
        const auto* w = static_cast<const uint32_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            list << w[i];
    }
    free(r);
    return list;
}

bool WindowShowWatcher::isOurs(qint64 pid) {
    // The started program itself, or a child of it (a script that runs the real program).
    const auto cached = m_ours.constFind(pid);
    if (cached != m_ours.cend())
        return *cached;
    bool ours = false;
    for (qint64 p = pid, depth = 0; p > 1 && depth < 32; ++depth) {
        if (m_pids.contains(p)) {
            ours = true;
            break;
        }
        p = parentPid(p);
    }
    m_ours.insert(pid, ours);
    return ours;
}

void WindowShowWatcher::examineWindows() {
    if (m_done || m_pids.isEmpty())
        return;
    // Every managed window is asked each time, all requests first. Ids are not remembered:
    // the server reuses them, and a window that was there before the program started cannot
    // carry its process id anyway.
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    const QList<uint32_t> windows = clientList();
    QList<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (uint32_t w : windows)
        cookies << xcb_get_property(c, 0, w, Atoms()._NET_WM_PID, XCB_ATOM_CARDINAL, 0, 1);
    uint32_t found = 0;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookies[i], nullptr);
        qint64 pid = 0;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            pid = *static_cast<const uint32_t*>(xcb_get_property_value(r));
        free(r);
        if (!found && pid > 0 && isOurs(pid))
            found = windows[i];
    }
    if (found) {
        apply(found);
        finish();
    }
}

void WindowShowWatcher::apply(uint32_t window) {
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    if (m_show == ShowCommand::Maximized) {
        ev.type = Atoms()._NET_WM_STATE;
        ev.data.data32[0] = 1; // add
        ev.data.data32[1] = Atoms()._NET_WM_STATE_MAXIMIZED_VERT;
        ev.data.data32[2] = Atoms()._NET_WM_STATE_MAXIMIZED_HORZ;
        ev.data.data32[3] = 1; // from an application
    } else {
        ev.type = platform::XConnection::app()->wmChangeState();
        ev.data.data32[0] = 3; // IconicState
    }
    xcb_send_event(c, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    qCDebug(lcPlatform) << "show command" << qint32(m_show) << "sent for window" << Qt::hex
                        << window;
}

bool WindowShowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
    if (pn->window == m_root && pn->atom == Atoms()._NET_CLIENT_LIST)
        examineWindows();
    return false; // Qt still sees every event
}
