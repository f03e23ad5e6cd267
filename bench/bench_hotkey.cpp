// The real program seen from outside (run it through tests/x11/xsession.sh, with
// KUROLO_X11_COMPOSITOR=picom for a composited desktop): the time from a press of the hot key
// (Alt+Space through XTEST) to the first pixels of the ring on the screen, found by reading back
// every drawing the server reports on the screen (XDamage on the root) until one differs from the
// screen before the press, and on the way the time to the ring window's map. Beside it, in the
// same run against the same program, the time from starting "kurolo --show" (the command users
// run, which hands the summons over without loading the program) to the ring mapped with its
// first non-empty shape, and the same for the full program "Kurolo --show", which is what the
// command falls back to. Each repetition is one summons; the median over 20 is the figure. Then,
// for rings of 12 and of 100 items, what a show costs: the program's CPU, the X server's CPU (the
// Xvfb of the session), how long it takes against frames x delay, and the shapes that reached
// the server; and what a whole cycle of show and hide costs the program, the X server and the
// compositing manager. Last, the hidden program's resident memory. The mouse trigger (the
// forward button) is timed beside the hot key, press to mapped and shaped. Last of all, run in
// the Wayland session with the test portal (tests/wayland/session.sh
// tests/portal/portal-session.sh kurolo_test_portal bench_hotkey), the desktop's shortcut: the
// portal's Activated to the ring mapped and shaped, against the hot key's figure of the same run.
#include "BenchCpu.h"
#include "BenchItemFile.h"
#include "BenchMemory.h"
#include "platform/core/ProgramFolder.h"
#include "ring/RingFramePlan.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

class XSide {
public:
    XSide() {
        m_c = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_screen = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_c);
        for (auto [sym, code] : {std::pair{XK_Alt_L, &m_alt}, std::pair{XK_space, &m_space},
                                 std::pair{XK_Escape, &m_escape}}) {
            xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
            *code = codes ? codes[0] : 0;
            free(codes);
        }
        xcb_key_symbols_free(symbols);
        m_shapeEvent = xcb_get_extension_data(m_c, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (damage && damage->present) {
            free(xcb_damage_query_version_reply(
                m_c, xcb_damage_query_version(m_c, XCB_DAMAGE_MAJOR_VERSION, 1), nullptr));
            m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        }
    }
    ~XSide() { xcb_disconnect(m_c); }
    QRect Screen() const { return m_screen; }
    bool ok() const { return !xcb_connection_has_error(m_c) && m_alt && m_space; }

    void Key(xcb_keycode_t code, bool press) {
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    }
    void HotKey() {
        Key(m_alt, true);
        Key(m_space, true);
        Key(m_space, false);
        Key(m_alt, false);
        xcb_flush(m_c);
    }
    // A press and release of a mouse button where the pointer is.
    void Button(quint8 button) {
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }
    void Escape() {
        Key(m_escape, true);
        Key(m_escape, false);
        xcb_flush(m_c);
    }

    // The program's ring window: its Qt::Tool window, a utility window of that process (on
    // XWayland a normal window, the one titled "Kurolo" beside Qt's helper windows).
    xcb_window_t FindRing(quint32 pid) {
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        const xcb_atom_t type = Atom("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t utility =
            Atom(qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? "_NET_WM_WINDOW_TYPE_NORMAL"
                                                              : "_NET_WM_WINDOW_TYPE_UTILITY");
        auto* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
        xcb_window_t found = 0;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !found; ++i) {
            const xcb_window_t w = xcb_query_tree_children(tree)[i];
            if (Cardinals(w, pidAtom).value(0) == pid && Cardinals(w, type).contains(utility))
                found = w;
        }
        free(tree);
        if (found) {
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, found, XCB_CW_EVENT_MASK, &mask);
            xcb_shape_select_input(m_c, found, 1);
            xcb_flush(m_c);
        }
        return found;
    }

    // In a Wayland session XWayland sees keys only while one of its windows has the focus: a
    // window of the bench's own, mapped (the compositor activates it) until it has the focus.
    // Nothing outside a Wayland session.
    void FocusOwnWindow() {
        if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            return;
        DropOwnWindow();
        m_own = xcb_generate_id(m_c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_own, m_root, 100, 100, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_c, m_own);
        xcb_flush(m_c);
        for (int i = 0; i < 200; ++i) {
            auto* r = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
            const bool focused = r && r->focus == m_own;
            free(r);
            if (focused)
                break;
            QThread::msleep(10);
        }
        QThread::msleep(100);
    }
    void DropOwnWindow() {
        if (!m_own)
            return;
        xcb_destroy_window(m_c, m_own);
        xcb_flush(m_c);
        m_own = 0;
    }

    // Presses the hot key, timed from t's start, and waits for the ring as below.
    bool SummonAndWait(xcb_window_t ring, QElapsedTimer& t, QRect* extents) {
        t.start();
        HotKey();
        return WaitMappedAndShaped(ring, 5000, extents);
    }
    // Waits for the ring's map and its first non-empty shape; false on timeout.
    bool WaitMappedAndShaped(xcb_window_t ring, int timeoutMs, QRect* extents) {
        bool mapped = false;
        bool shaped = false;
        QElapsedTimer t;
        t.start();
        while (!(mapped && shaped) && t.elapsed() < timeoutMs) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                QThread::usleep(100);
                continue;
            }
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t*>(e)->window == ring) {
                mapped = true;
            } else if (type == m_shapeEvent) {
                auto* s = reinterpret_cast<xcb_shape_notify_event_t*>(e);
                // The bounding shape without a compositing manager, the input shape with one.
                if (s->affected_window == ring && s->shape_kind != XCB_SHAPE_SK_CLIP &&
                    s->extents_width > 0 && s->extents_height > 0) {
                    shaped = true;
                    *extents =
                        QRect(s->extents_x, s->extents_y, s->extents_width, s->extents_height);
                }
            }
            free(e);
        }
        return mapped && shaped;
    }

    // The times (ms on clock) of the ring's bounding-shape changes during the next ms
    // milliseconds.
    QList<double> ShapeTimes(xcb_window_t ring, int ms, const QElapsedTimer& clock) {
        QList<double> times;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                QThread::usleep(100);
                continue;
            }
            if ((e->response_type & 0x7f) == m_shapeEvent) {
                auto* s = reinterpret_cast<xcb_shape_notify_event_t*>(e);
                if (s->affected_window == ring && s->shape_kind != XCB_SHAPE_SK_CLIP)
                    times << double(clock.nsecsElapsed()) / 1e6;
            }
            free(e);
        }
        return times;
    }

    bool damage() const { return m_damageEvent > 0; }

    // Starts reporting every drawing on the screen (the root and all inside it), as raw
    // rectangles: with a compositing manager that is its painting of the screen, without one
    // the windows' own.
    void WatchScreen() {
        if (!damage() || m_damage)
            return;
        m_damage = xcb_generate_id(m_c);
        xcb_damage_create(m_c, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // The server reports the whole screen at once as damaged: that report goes before the
        // press, or reading it back would load the server inside the time measured.
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            free(e);
    }
    void StopWatchingScreen() {
        if (!m_damage)
            return;
        xcb_damage_destroy(m_c, m_damage);
        m_damage = 0;
        xcb_flush(m_c);
    }

    // Waits for the first pixels on the screen that differ from before (the whole screen taken
    // before the press): each drawing the server reports is read back and compared, and the
    // time is the report's, not the end of the comparison. Notes the ring's map on the way.
    // Returns the milliseconds on t, or -1 on timeout.
    double WaitFirstPixels(xcb_window_t ring, const QByteArray& before, const QElapsedTimer& t,
                           int timeoutMs, double* mappedMs) {
        while (t.elapsed() < timeoutMs) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                QThread::usleep(50);
                continue;
            }
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t*>(e)->window == ring && mappedMs) {
                *mappedMs = double(t.nsecsElapsed()) / 1e6;
            } else if (type == m_damageEvent) {
                const double at = double(t.nsecsElapsed()) / 1e6;
                auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                const QRect r =
                    QRect(d->area.x, d->area.y, d->area.width, d->area.height) & m_screen;
                if (!r.isEmpty() && Differs(r, before)) {
                    free(e);
                    return at;
                }
            }
            free(e);
        }
        return -1;
    }

    bool Differs(const QRect& r, const QByteArray& before) {
        const QByteArray now = Pixels(r);
        if (now.size() < qsizetype(r.width()) * r.height() * 4)
            return false;
        for (int row = 0; row < r.height(); ++row) {
            const qsizetype offset = (qsizetype(r.y() + row) * m_screen.width() + r.x()) * 4;
            for (int x = 0; x < r.width(); ++x) {
                // The pixel's colour, not the unused fourth byte.
                const char* a = now.constData() + (qsizetype(row) * r.width() + x) * 4;
                const char* b = before.constData() + offset + qsizetype(x) * 4;
                if (std::memcmp(a, b, 3) != 0)
                    return true;
            }
        }
        return false;
    }

    bool WaitUnmapped(xcb_window_t ring, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                QThread::usleep(500);
                continue;
            }
            const bool unmapped = (e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                                  reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == ring;
            free(e);
            if (unmapped)
                return true;
        }
        return false;
    }

    // The window's bounding rectangles in root coordinates.
    QList<QRect> ShapeOnRoot(xcb_window_t w) {
        QList<QRect> rects;
        auto* tr = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        auto* r = xcb_shape_get_rectangles_reply(
            m_c, xcb_shape_get_rectangles(m_c, w, XCB_SHAPE_SK_BOUNDING), nullptr);
        if (tr && r) {
            const xcb_rectangle_t* list = xcb_shape_get_rectangles_rectangles(r);
            for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
                rects << QRect(list[i].x + tr->dst_x, list[i].y + tr->dst_y, list[i].width,
                               list[i].height);
        }
        free(tr);
        free(r);
        return rects;
    }

    QByteArray Pixels(const QRect& r) {
        auto* reply = xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(r.x()), int16_t(r.y()),
                          uint16_t(r.width()), uint16_t(r.height()), ~0u),
            nullptr);
        QByteArray bytes;
        if (reply)
            bytes = QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                               xcb_get_image_data_length(reply));
        free(reply);
        return bytes;
    }

private:
    xcb_atom_t Atom(const char* name) {
        auto* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name),
                                        nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    QList<quint32> Cardinals(xcb_window_t w, xcb_atom_t property) {
        QList<quint32> values;
        auto* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, property, XCB_ATOM_ANY, 0, 16), nullptr);
        if (r && r->format == 32)
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
                values << static_cast<const quint32*>(xcb_get_property_value(r))[i];
        free(r);
        return values;
    }

    xcb_window_t m_own = 0;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    QRect m_screen;
    xcb_keycode_t m_alt = 0, m_space = 0, m_escape = 0;
    int m_shapeEvent = 0;
    int m_damageEvent = 0;
    xcb_damage_damage_t m_damage = 0;
};

// The program in a folder of its own with the default settings and a ring of some items.
struct Running {
    QTemporaryDir folder;
    QProcess process;
    XSide x;
    xcb_window_t ring = 0;
    ~Running() {
        process.terminate();
        process.waitForFinished(3000);
    }
};
Running* g_run = nullptr;
// The program that the portal bound, for the portal's benchmark.
Running* g_portalRun = nullptr;

// Starts the program and waits for its ring window; with warmUp, one show and hide follow.
// Without the desktop's portal (throughPortal false) the program gets no session bus, so it
// takes the X grab in a Wayland session too; with it, the summons comes from the portal.
bool StartProgram(int itemCount = 12, bool warmUp = true, bool throughPortal = false) {
    delete g_run;
    g_run = new Running;
    const QString src = QCoreApplication::applicationDirPath();
    const QDir from(src);
    for (const QString& name : from.entryList(QDir::Files))
        if (!name.startsWith(QLatin1String("tst_")) && !name.startsWith(QLatin1String("bench_")))
            QFile::copy(from.filePath(name), g_run->folder.filePath(name));
    QFile::setPermissions(g_run->folder.filePath("Kurolo"), QFile::ReadOwner | QFile::ExeOwner);
    platform::SetProgramFolderForTesting(g_run->folder.path());
    WriteDefaultSettings();
    {
        // The forward button as the mouse trigger, beside the hot key.
        QFile ini(SettingsPath());
        if (!ini.open(QIODevice::Append) || ini.write("MouseTrigger=9\r\n") < 0)
            return false;
    }
    QFile items(g_run->folder.filePath("items.xml"));
    if (!items.open(QIODevice::WriteOnly) || items.write(OneGroupItemFile(itemCount)) < 0)
        return false;
    items.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!throughPortal)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent"));
    // The Wayland session's first-start notice has been seen.
    env.insert(QStringLiteral("XDG_STATE_HOME"), g_run->folder.filePath(QStringLiteral("state")));
    QDir().mkpath(g_run->folder.filePath(QStringLiteral("state/kurolo")));
    QFile(g_run->folder.filePath(QStringLiteral("state/kurolo/wayland-notice-shown")))
        .open(QIODevice::WriteOnly);
    g_run->process.setProcessEnvironment(env);
    g_run->process.setProcessChannelMode(QProcess::ForwardedChannels);
    g_run->process.start(g_run->folder.filePath("Kurolo"), {});
    if (!g_run->process.waitForStarted() || !g_run->x.ok())
        return false;
    const quint32 pid = quint32(g_run->process.processId());
    for (int i = 0; i < 100 && !g_run->ring; ++i) {
        QThread::msleep(100);
        g_run->ring = g_run->x.FindRing(pid);
    }
    if (!g_run->ring)
        return false;
    if (!warmUp || throughPortal)
        return true;
    // Warm-up: the first presses may come before the grab is in place.
    QRect extents;
    for (int i = 0; i < 20; ++i) {
        g_run->x.FocusOwnWindow();
        g_run->x.HotKey();
        if (g_run->x.WaitMappedAndShaped(g_run->ring, 1000, &extents)) {
            QThread::msleep(1500);
            g_run->x.Escape();
            return g_run->x.WaitUnmapped(g_run->ring, 5000);
        }
    }
    return false;
}

void BM_HotKeyToFirstFrameOnScreen(benchmark::State& state) {
    if (!g_run || !g_run->ring) {
        state.SkipWithError("the program did not start");
        return;
    }
    XSide& x = g_run->x;
    const int pauseMs = int(state.range(0));
    double minorFaults = 0;
    int shows = 0;
    for (auto _ : state) {
        QThread::msleep(pauseMs);
        const QByteArray before = x.Pixels(x.Screen());
        const PageFaults faults0 = PageFaultsOf(g_run->process.processId());
        // Every drawing on the screen from the press on is read back: the first that changes a
        // pixel is the first frame seen.
        x.WatchScreen();
        QElapsedTimer t;
        t.start();
        x.HotKey();
        double mapped = -1;
        const double seen = x.WaitFirstPixels(g_run->ring, before, t, 5000, &mapped);
        x.StopWatchingScreen();
        if (seen < 0 || mapped < 0) {
            state.SkipWithError("the ring did not show");
            return;
        }
        state.counters["mapped_ms"] = mapped;
        minorFaults += double(PageFaultsOf(g_run->process.processId()).minor - faults0.minor);
        ++shows;
        // Per show, from the press to the first frame on the screen.
        state.counters["minor_faults"] = minorFaults / shows;
        state.SetIterationTime(seen / 1e3);
        // Let the show end, then hide for the next press.
        QThread::msleep(1500);
        x.Escape();
        if (!x.WaitUnmapped(g_run->ring, 5000)) {
            state.SkipWithError("the ring did not hide");
            return;
        }
    }
}
// The pause before each press: a short one, and one long enough for the hidden program to
// have let go of its file pages.
BENCHMARK(BM_HotKeyToFirstFrameOnScreen)
    ->Arg(300)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One summons: timed from summon() to the ring mapped with its first shape, then the show left
// to settle and the ring hidden again with Escape. False, with the state's error set, when the
// ring did not show or did not hide.
bool TimeOneSummons(benchmark::State& state, XSide& x, xcb_window_t ring,
                    const std::function<void()>& summon) {
    QElapsedTimer t;
    t.start();
    summon();
    QRect extents;
    if (!x.WaitMappedAndShaped(ring, 5000, &extents)) {
        state.SkipWithError("the ring did not show");
        return false;
    }
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    QThread::msleep(1500);
    x.Escape();
    if (!x.WaitUnmapped(ring, 5000)) {
        state.SkipWithError("the ring did not hide");
        return false;
    }
    return true;
}

// Press to the ring mapped with its first shape, for the hot key and for the mouse trigger (the
// forward button) one after the other in the same run: the two should cost the same.
void BM_SummonToMappedAndShaped(benchmark::State& state, bool button) {
    if (!g_run || !g_run->ring) {
        state.SkipWithError("the program did not start");
        return;
    }
    XSide& x = g_run->x;
    for (auto _ : state) {
        QThread::msleep(300);
        if (!button)
            x.FocusOwnWindow();
        const bool cycled = TimeOneSummons(state, x, g_run->ring, [&x, button] {
            if (button)
                x.Button(9);
            else
                x.HotKey();
        });
        if (!cycled)
            return;
    }
}
BENCHMARK_CAPTURE(BM_SummonToMappedAndShaped, hot_key, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummonToMappedAndShaped, mouse_button, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The ring summoned by "<command> --show", which hands the summons to the running copy through
// the single-instance channel.
void BM_ShowCommandToMappedAndShaped(benchmark::State& state, const char* command) {
    if (!g_run || !g_run->ring) {
        state.SkipWithError("the program did not start");
        return;
    }
    XSide& x = g_run->x;
    const QString program = g_run->folder.filePath(QLatin1String(command));
    for (auto _ : state) {
        QThread::msleep(300);
        QProcess show;
        const bool cycled = TimeOneSummons(state, x, g_run->ring, [&show, &program] {
            show.start(program, {QStringLiteral("--show")});
        });
        show.waitForFinished(5000);
        state.counters["exit_code"] = show.exitCode();
        if (!cycled)
            return;
    }
}
BENCHMARK_CAPTURE(BM_ShowCommandToMappedAndShaped, client, "kurolo")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowCommandToMappedAndShaped, program, "Kurolo")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Per show: from the press until the ring has rested a while, the CPU of the program and of
// the X server; the time from the press to the last shape of the show (the ring at rest)
// against frames x delay at the default pace (RoteTime 500, Smooth 35: 27 arriving frames of
// 14 ms); the shapes that reached the server (frames whose visible shape changed).
void BM_ShowCost(benchmark::State& state) {
    const int items = int(state.range(0));
    if (!StartProgram(items)) {
        state.SkipWithError("the program did not start");
        return;
    }
    const qint64 server = XServerPid();
    if (server <= 0) {
        state.SkipWithError("no KUROLO_XVFB_PID: run through tests/x11/xsession.sh");
        return;
    }
    XSide& x = g_run->x;
    const qint64 program = g_run->process.processId();
    double cpu = 0, serverCpu = 0, animation = 0, shapes = 0;
    int shows = 0;
    for (auto _ : state) {
        QThread::msleep(300);
        const qint64 cpu0 = ProcessCpuNs(program), server0 = ProcessCpuNs(server);
        QElapsedTimer t;
        t.start();
        x.HotKey();
        const QList<double> times = x.ShapeTimes(g_run->ring, 1500, t);
        cpu += double(ProcessCpuNs(program) - cpu0) / 1e6;
        serverCpu += double(ProcessCpuNs(server) - server0) / 1e6;
        if (times.size() < 2) {
            state.SkipWithError("the ring did not show");
            return;
        }
        animation += times.last();
        shapes += double(times.size());
        ++shows;
        state.SetIterationTime(times.last() / 1e3);
        x.Escape();
        if (!x.WaitUnmapped(g_run->ring, 5000)) {
            state.SkipWithError("the ring did not hide");
            return;
        }
    }
    state.counters["cpu_ms"] = cpu / shows;
    state.counters["xserver_cpu_ms"] = serverCpu / shows;
    state.counters["press_to_rest_ms"] = animation / shows;
    // The defaults the program was started with.
    constexpr qint16 smooth = 35;
    constexpr float roteTime = 500.0f;
    state.counters["planned_ms"] =
        RingFramePlan::ArrivingFrames(smooth, true) * RingFramePlan::FrameDelay(roteTime, smooth);
    state.counters["shapes"] = shapes / shows;
}
BENCHMARK(BM_ShowCost)
    ->Arg(12)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Per cycle (press, the show to rest, Escape, the hide until the window is unmapped and the
// screen has settled): the CPU of the program, of the X server and, when the session runs one
// (KUROLO_X11_COMPOSITOR=picom), of the compositing manager; and two figures of the program that
// the machine's load does not move as it moves the CPU: the kilobytes it wrote, nearly all of it
// to the X server, and its minor page faults.
void BM_CycleCost(benchmark::State& state) {
    const int items = int(state.range(0));
    if (!StartProgram(items)) {
        state.SkipWithError("the program did not start");
        return;
    }
    const qint64 server = XServerPid();
    if (server <= 0) {
        state.SkipWithError("no KUROLO_XVFB_PID: run through tests/x11/xsession.sh");
        return;
    }
    const qint64 compositor = qEnvironmentVariableIntValue("KUROLO_COMPOSITOR_PID");
    XSide& x = g_run->x;
    const qint64 program = g_run->process.processId();
    double cpu = 0, serverCpu = 0, compositorCpu = 0, sent = 0, faults = 0;
    int cycles = 0;
    for (auto _ : state) {
        QThread::msleep(300);
        const qint64 cpu0 = ProcessCpuNs(program), server0 = ProcessCpuNs(server);
        const qint64 sent0 = ProcessWrittenBytes(program);
        const qint64 faults0 = PageFaultsOf(program).minor;
        const qint64 compositor0 = compositor > 0 ? ProcessCpuNs(compositor) : 0;
        QElapsedTimer t;
        t.start();
        x.HotKey();
        const QList<double> times = x.ShapeTimes(g_run->ring, 1200, t);
        if (times.isEmpty()) {
            state.SkipWithError("the ring did not show");
            return;
        }
        x.Escape();
        if (!x.WaitUnmapped(g_run->ring, 5000)) {
            state.SkipWithError("the ring did not hide");
            return;
        }
        QThread::msleep(300);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        cpu += double(ProcessCpuNs(program) - cpu0) / 1e6;
        serverCpu += double(ProcessCpuNs(server) - server0) / 1e6;
        if (compositor > 0)
            compositorCpu += double(ProcessCpuNs(compositor) - compositor0) / 1e6;
        sent += double(ProcessWrittenBytes(program) - sent0) / 1024;
        faults += double(PageFaultsOf(program).minor - faults0);
        ++cycles;
    }
    state.counters["cpu_ms"] = cpu / cycles;
    state.counters["sent_kB"] = sent / cycles;
    state.counters["minor_faults"] = faults / cycles;
    state.counters["xserver_cpu_ms"] = serverCpu / cycles;
    state.counters["compositor_cpu_ms"] = compositorCpu / cycles;
    state.counters["total_cpu_ms"] = (cpu + serverCpu + compositorCpu) / cycles;
}
BENCHMARK(BM_CycleCost)
    ->Arg(12)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Waits until the program has used less than 2 ms of CPU in half a second (start-up done, the
// idle work after it too), at most timeoutMs.
void WaitIdle(qint64 pid, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    qint64 before = ProcessCpuNs(pid);
    while (t.elapsed() < timeoutMs) {
        QThread::msleep(500);
        const qint64 now = ProcessCpuNs(pid);
        if (now - before < 2000000)
            return;
        before = now;
    }
}

void MemoryCounters(benchmark::State& state, const char* when, const ResidentMemory& m) {
    const std::string w(when);
    state.counters["rss_" + w + "_MB"] = m.rss;
    state.counters["anon_" + w + "_MB"] = m.anon;
    state.counters["file_" + w + "_MB"] = m.file;
    state.counters["shmem_" + w + "_MB"] = m.shmem;
}

// The hidden program's resident memory once start-up is done and it has been idle for 5 s,
// and again after 10 shows; between them the first show after start: press to the ring mapped and
// shaped. With KUROLO_X11_TRAY=1 under dbus-run-session the tray and the session bus are there too,
// as on a desktop.
void BM_HiddenMemory(benchmark::State& state) {
    for (auto _ : state) {
        if (!StartProgram(12, false)) {
            state.SkipWithError("the program did not start");
            return;
        }
        XSide& x = g_run->x;
        const qint64 pid = g_run->process.processId();
        WaitIdle(pid, 10000);
        QThread::msleep(5000);
        MemoryCounters(state, "start", ResidentMemoryOf(QString::number(pid)));
        for (int i = 0; i < 10; ++i) {
            const PageFaults faults0 = PageFaultsOf(pid);
            QElapsedTimer t;
            QRect extents;
            if (!x.SummonAndWait(g_run->ring, t, &extents)) {
                state.SkipWithError("the ring did not show");
                return;
            }
            if (i == 0) {
                state.counters["first_show_ms"] = double(t.nsecsElapsed()) / 1e6;
                const PageFaults faults = PageFaultsOf(pid);
                state.counters["first_show_minor_faults"] = double(faults.minor - faults0.minor);
                state.counters["first_show_major_faults"] = double(faults.major - faults0.major);
            }
            QThread::msleep(1000);
            x.Escape();
            if (!x.WaitUnmapped(g_run->ring, 5000)) {
                state.SkipWithError("the ring did not hide");
                return;
            }
            QThread::msleep(300);
        }
        WaitIdle(pid, 10000);
        QThread::msleep(5000);
        MemoryCounters(state, "after10", ResidentMemoryOf(QString::number(pid)));
    }
}
BENCHMARK(BM_HiddenMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another launcher summoned by the same key, measured the same way, for figures side by side:
// KUROLO_BENCH_OTHER is its command line (set up by hand to open on Alt+Space and to close on
// Escape; never in CI). The program is stopped first, as the two would fight for the key. Per
// summons: press to the first pixels on the screen, and the CPU of the launcher, the X server and
// the compositing manager over a cycle (press, 1.2 s, Escape, 0.5 s).
void BM_OtherLauncher(benchmark::State& state) {
    const QStringList command =
        QProcess::splitCommand(QString::fromLocal8Bit(qgetenv("KUROLO_BENCH_OTHER")));
    if (command.isEmpty()) {
        state.SkipWithError("KUROLO_BENCH_OTHER names no launcher");
        return;
    }
    delete g_run;
    g_run = nullptr;
    XSide x;
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(command.first(), command.mid(1));
    if (!other.waitForStarted() || !x.ok() || !x.damage()) {
        state.SkipWithError("the launcher did not start");
        return;
    }
    QThread::msleep(4000);
    const qint64 server = XServerPid();
    const qint64 compositor = qEnvironmentVariableIntValue("KUROLO_COMPOSITOR_PID");
    const qint64 pid = other.processId();
    double cpu = 0, serverCpu = 0, compositorCpu = 0;
    QList<double> seen;
    for (auto _ : state) {
        QThread::msleep(300);
        const QByteArray before = x.Pixels(x.Screen());
        const qint64 cpu0 = ProcessCpuNs(pid), server0 = ProcessCpuNs(server);
        const qint64 compositor0 = compositor > 0 ? ProcessCpuNs(compositor) : 0;
        x.WatchScreen();
        QElapsedTimer t;
        t.start();
        x.HotKey();
        const double first = x.WaitFirstPixels(0, before, t, 5000, nullptr);
        x.StopWatchingScreen();
        if (first < 0) {
            state.SkipWithError("the launcher showed nothing");
            return;
        }
        QThread::msleep(1200);
        x.Escape();
        QThread::msleep(500);
        cpu += double(ProcessCpuNs(pid) - cpu0) / 1e6;
        serverCpu += double(ProcessCpuNs(server) - server0) / 1e6;
        if (compositor > 0)
            compositorCpu += double(ProcessCpuNs(compositor) - compositor0) / 1e6;
        seen << first;
        state.SetIterationTime(first / 1e3);
    }
    std::sort(seen.begin(), seen.end());
    const double n = double(seen.size());
    state.counters["first_pixels_median_ms"] = seen.value(seen.size() / 2);
    state.counters["cpu_ms"] = cpu / n;
    state.counters["xserver_cpu_ms"] = serverCpu / n;
    state.counters["compositor_cpu_ms"] = compositorCpu / n;
    state.counters["total_cpu_ms"] = (cpu + serverCpu + compositorCpu) / n;
    other.terminate();
    other.waitForFinished(3000);
}
BENCHMARK(BM_OtherLauncher)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The desktop's shortcut: from the portal's Activated (the tests' back end behind the real
// xdg-desktop-portal, run through tests/portal/portal-session.sh inside the Wayland session) to
// the ring mapped with its first shape, in a program of its own that the portal bound; set
// against BM_SummonToMappedAndShaped/hot_key, which the same run measures earlier on a program
// without the portal.
void BM_PortalActivatedToMappedAndShaped(benchmark::State& state) {
    QDBusInterface backend(QStringLiteral("org.freedesktop.impl.portal.desktop.kurolotest"),
                           QStringLiteral("/org/kurolo/TestPortal"),
                           QStringLiteral("org.kurolo.TestPortal"));
    if (!backend.isValid()) {
        state.SkipWithError("no test portal: run through tests/portal/portal-session.sh");
        return;
    }
    const auto bound = [&backend] {
        const QDBusReply<QStringList> binds = backend.call(QStringLiteral("Binds"));
        return binds.isValid() ? binds.value().size() : -1;
    };
    // One program for every repetition, started at the first.
    Running*& portalRun = g_portalRun;
    static bool failed = false;
    if (failed) {
        state.SkipWithError("the portal's program failed before");
        return;
    }
    failed = true;
    if (!portalRun) {
        // One copy of the program runs at a time: the X grab's goes (this runs last).
        const int before = bound();
        delete std::exchange(g_run, nullptr);
        const bool started = StartProgram(12, false, true);
        portalRun = std::exchange(g_run, nullptr);
        for (int i = 0; started && i < 100 && bound() == before; ++i)
            QThread::msleep(100);
        QThread::msleep(300); // the bind's answer on its way to the program
        if (!started || bound() == before) {
            state.SkipWithError("the portal did not bind the program's shortcut");
            return;
        }
    }
    XSide& x = portalRun->x;
    for (auto _ : state) {
        QThread::msleep(300);
        const bool cycled = TimeOneSummons(state, x, portalRun->ring, [&backend] {
            backend.call(QDBus::NoBlock, QStringLiteral("Activate"), QStringLiteral("show"));
        });
        if (!cycled)
            return;
    }
    failed = false;
}
BENCHMARK(BM_PortalActivatedToMappedAndShaped)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!StartProgram())
        fprintf(stderr, "bench_hotkey: the program did not come up\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_portalRun;
    delete g_run;
    return 0;
}
