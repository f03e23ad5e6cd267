// The desktop double-click library against a real X server (Xvfb + openbox): installed through
// the launcher's loader, driven by xdotool, its hot-key messages read by a receiver window.
#include "TestSupport.h"
#include "platform/x11/DeskHook.h"

#include <QDir>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <poll.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Holds the first three 32-bit words of a client message, in the order messages() reads them:
// data32[0], [1] and [2]. A changed order here silently swaps the values in its brace
// initialisers.
struct HotKeyMessage {
    quint32 identifier;
    qint32 pressedKey; // none from the hook
    quint32 time;
};

// A connection of the test's own, for the receiver window and the helper windows.
class XClient {
public:
    XClient() {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        // xcb_connect only reports the number of the default screen, so the iterator is stepped
        // that many times. For screen 0 the loop does not run and the first root is used.
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_screen = it.data;
    }
    ~XClient() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c) && m_screen; }
    xcb_connection_t* c() const { return m_c; }
    xcb_window_t root() const { return m_screen->root; }

    // With onlyIfExists true this is a pure query: an unknown name gives XCB_ATOM_NONE and stays
    // unknown. With false the name is created and lasts for the life of the server. Waiting for
    // the reply also means that the server has handled the earlier requests of this connection.
    xcb_atom_t atom(const char* name, bool onlyIfExists) {
        auto* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, onlyIfExists, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // Creates the window without mapping it, so a caller that wants it on screen must map it. The
    // id is returned without waiting for the server, so a failure would not show here.
    xcb_window_t createWindow(int x, int y, int w, int h) {
        const xcb_window_t win = xcb_generate_id(m_c);
        const uint32_t values[] = {m_screen->white_pixel};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, win, root(), int16_t(x), int16_t(y),
                          uint16_t(w), uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_flush(m_c);
        return win;
    }

    void setProperty(xcb_window_t win, xcb_atom_t property, xcb_atom_t type, int format,
                     const void* data, int count) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, win, property, type, uint8_t(format),
                            uint32_t(count), data);
        xcb_flush(m_c);
    }

    // Asks for zero bytes of the value, because only the type matters: the server answers type
    // None for a property that is not set. A missing reply, as for a destroyed window, counts as
    // not set.
    bool hasProperty(xcb_window_t win, xcb_atom_t property) {
        auto* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, win, property, XCB_ATOM_ANY, 0, 0), nullptr);
        const bool has = reply && reply->type != XCB_ATOM_NONE;
        free(reply);
        return has;
    }

    // Lets the server translate the window's own (0, 0) to root coordinates. That stays right when
    // a window manager has put the window inside a frame, where its geometry is relative to the
    // frame. Without a reply the result is the point (0, 0).
    QPoint rootPosition(xcb_window_t win) {
        auto* reply = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, win, root(), 0, 0), nullptr);
        const QPoint p = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
        free(reply);
        return p;
    }

    // Every hot-key message the window receives within ms milliseconds.
    QList<HotKeyMessage> messages(xcb_window_t win, xcb_atom_t type, int ms) {
        QList<HotKeyMessage> found;
        QElapsedTimer timer;
        timer.start();
        // Queued events are drained before the clock is checked, so messages that arrived while
        // xdotool ran are found, even with ms at 0. The loop runs the full time instead of
        // stopping at the first match; otherwise a surplus message would go unnoticed.
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                // The top bit of response_type marks events sent by another client, which hot-key
                // messages are, so it is masked off before the comparison.
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (cm->window == win && cm->type == type && cm->format == 32)
                        found.append(
                            {cm->data.data32[0], qint32(cm->data.data32[1]), cm->data.data32[2]});
                }
                free(event);
            }
            const qint64 left = ms - timer.elapsed();
            if (left <= 0)
                return found;
            // Sleeps until the socket has data or the time is up. This must follow the draining
            // loop, since poll() cannot see events that xcb has already read into its own queue.
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, int(left));
        }
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

// Blocks until xdotool has exited, so its clicks and sleeps are over on return. A program that
// cannot be started or crashes gives a negative code and therefore false, like a non-zero exit.
bool xdotool(const QString& commands) {
    return QProcess::execute(QStringLiteral("xdotool"), QProcess::splitCommand(commands)) == 0;
}

// Long enough for the detector to have seen every click, and longer than a double-click.
constexpr int kSettleMs = 600;

// QDir::System is needed for /proc/self/fd, whose links to sockets and pipes would otherwise be
// left out. Reading that folder opens a descriptor of its own, which is in both the count before
// and the count after and so cancels out.
int entriesIn(const char* folder) {
    return int(QDir(QString::fromLatin1(folder))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// An XSETTINGS blob (least significant byte first) with a string setting in front of the
// integers, so the reader has to step over it.
QByteArray xsettingsBlob(const QList<QPair<QByteArray, qint32>>& ints) {
    QByteArray blob;
    // Writes the lowest byte first: 1000 is 0x3e8 and becomes e8 03 00 00.
    auto card32 = [&blob](quint32 v) {
        for (int i = 0; i < 4; ++i)
            blob.append(char((v >> (8 * i)) & 0xff));
    };
    // Writes a two-byte length, the name and zeros up to a multiple of four. The padding goes by
    // the size of the whole blob, which works because the header is 12 bytes and each setting ends
    // on a boundary. "Net/ThemeName" has 13 bytes and ends at offset 29, so three zeros follow.
    auto name = [&blob](const QByteArray& n) {
        blob.append(char(n.size() & 0xff)).append(char(n.size() >> 8)).append(n);
        while (blob.size() % 4)
            blob.append('\0');
    };
    // Byte order 0 means least significant byte first, matching card32. The serial and the number
    // of settings follow; the extra one is the string, so two integers give a count of 3.
    blob.append('\0').append(QByteArray(3, '\0'));
    card32(1);
    card32(quint32(ints.size() + 1));
    blob.append(char(1)).append('\0');
    name("Net/ThemeName");
    card32(0);
    // The value length leaves out padding: "Adwaita" has 7 bytes and one zero fills it to 8, so
    // the next setting starts aligned.
    card32(7);
    blob.append("Adwaita").append('\0');
    for (const auto& [n, v] : ints) {
        blob.append('\0').append('\0');
        name(n);
        card32(0);
        card32(quint32(v));
    }
    return blob;
}

} // namespace

class TestDeskHook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Has to stay the first case: Qt Test runs the slots in declaration order, and the later cases
    // create the atom, after which this one can only skip.
    void installWithoutAtomFails();
    void installErrors_data();
    void installErrors();
    void missingLibraryFails();
    void doubleClicksOnRoot_data();
    void doubleClicksOnRoot();
    void doubleClicksOnWindows_data();
    void doubleClicksOnWindows();
    void followsDesktopSettings_data();
    void followsDesktopSettings();
    void unhookStopsAndReinstallReplaces();
    void repeatedInstallLeavesNothingBehind();

private:
    // Cases that expect an install to succeed call this first, as HookDeskTop returns 0 while the
    // atom is missing. It also sets m_hotKey, which clickAndCollect uses to pick out the messages.
    void createAtom() { m_hotKey = m_x->atom(platform::kHotKeyAtomName, false); }
    QList<HotKeyMessage> clickAndCollect(const QString& commands);

    std::unique_ptr<XClient> m_x;
    // Shared by all cases and tied to the connection in m_x: the server destroys the window when
    // that connection closes.
    xcb_window_t m_receiver = 0;
    xcb_atom_t m_hotKey = XCB_ATOM_NONE;
};

void TestDeskHook::initTestCase() {
    m_x = std::make_unique<XClient>();
    QVERIFY(m_x->ok());
    m_receiver = m_x->createWindow(0, 0, 10, 10); // never mapped: it only receives messages
}

void TestDeskHook::cleanupTestCase() {
    m_x.reset();
}

void TestDeskHook::init() {
    // UnHookDeskTop returns 0 only when nothing was installed, so this also checks that the case
    // before left no hook behind.
    QCOMPARE(platform::UnHookDeskTop(), 0);
} // each case starts unhooked

void TestDeskHook::cleanup() {
    // A failed QCOMPARE leaves its test function at once, so a case may end with the hook still
    // installed. This removes it; the result is ignored because either outcome is fine here.
    platform::UnHookDeskTop();
}

QList<HotKeyMessage> TestDeskHook::clickAndCollect(const QString& commands) {
    if (!xdotool(commands))
        return {{0xdead, -1, 0}}; // shows up as a wrong message in every comparison
    return m_x->messages(m_receiver, m_hotKey, kSettleMs);
}

void TestDeskHook::installWithoutAtomFails() {
    // X atoms live as long as the server: this holds only before anyone created the name.
    if (m_x->atom(platform::kHotKeyAtomName, true) != XCB_ATOM_NONE)
        QSKIP("the atom already exists on this server");
    QCOMPARE(platform::HookDeskTop(m_receiver), 0);
    QVERIFY2(m_x->atom(platform::kHotKeyAtomName, true) == XCB_ATOM_NONE,
             "the library must look the atom up, not create it");
    QCOMPARE(platform::UnHookDeskTop(), 0);
}

void TestDeskHook::installErrors_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("expected");
    QTest::newRow("no display") << ":987"
                                << "receiver" << -1;
    // An empty display leaves DISPLAY as it is, so these rows reach the real server and fail on
    // the window alone, with 0 instead of -1.
    QTest::newRow("window 0") << ""
                              << "zero" << 0;
    QTest::newRow("window that does not exist") << ""
                                                << "unknown" << 0;
}

void TestDeskHook::installErrors() {
    QFETCH(QString, display);
    QFETCH(QString, window);
    QFETCH(int, expected);
    createAtom();
    unsigned long id = m_receiver;
    if (window == QLatin1String("zero"))
        id = 0;
    else if (window == QLatin1String("unknown"))
        id = xcb_generate_id(m_x->c()); // an id of ours that names no window
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display.toLatin1());
    const qint32 result = platform::HookDeskTop(id);
    // Put back before the first check: a failing QCOMPARE returns from the function, and the later
    // cases would then run with the wrong display.
    qputenv("DISPLAY", savedDisplay);
    QCOMPARE(result, expected);
    QVERIFY(!platform::DeskHookInstalled(result));
    QCOMPARE(platform::UnHookDeskTop(), 0);
}

// The loader is reset once, before the failing call, and not again before the call that must
// succeed. So the case also checks that a failed load is not remembered.
void TestDeskHook::missingLibraryFails() {
    createAtom();
    platform::ForgetDeskHookForTesting();
    {
        ScopedProgramFolder empty(false);
        QCOMPARE(platform::HookDeskTop(m_receiver), 0);
        QCOMPARE(platform::UnHookDeskTop(), 0);
    }
    // Back in the real program folder the library loads at the next call.
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    QCOMPARE(platform::UnHookDeskTop(), 1);
}

void TestDeskHook::doubleClicksOnRoot_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<int>("expected");
    QTest::newRow("double-click") << "mousemove 300 300 click --repeat 2 --delay 80 1" << 1;
    // The second click is 4 pixels off on both axes and must still count; the row with 20 pixels
    // must not.
    QTest::newRow("second click a little off")
        << "mousemove 300 300 click 1 sleep 0.1 mousemove 304 296 click 1" << 1;
    QTest::newRow("triple click is one double-click")
        << "mousemove 300 300 click --repeat 3 --delay 80 1" << 1;
    QTest::newRow("too slow") << "mousemove 300 300 click --repeat 2 --delay 700 1" << 0;
    QTest::newRow("too far apart")
        << "mousemove 300 300 click 1 sleep 0.1 mousemove 320 300 click 1" << 0;
    QTest::newRow("right button") << "mousemove 300 300 click --repeat 2 --delay 80 3" << 0;
    QTest::newRow("middle button") << "mousemove 300 300 click --repeat 2 --delay 80 2" << 0;
    // The two left clicks are only about 0.1 s apart at the same point, so neither time nor
    // distance explains the 0: the right click between them must.
    QTest::newRow("other button in between resets")
        << "mousemove 300 300 click 1 sleep 0.05 click 3 sleep 0.05 click 1" << 0;
    // Button 5 is the wheel turned down. It arrives as a button press like the others, so the
    // detector has to tell it apart.
    QTest::newRow("wheel in between does not reset")
        << "mousemove 300 300 click 1 sleep 0.05 click 5 sleep 0.05 click 1" << 1;
}

void TestDeskHook::doubleClicksOnRoot() {
    QFETCH(QString, commands);
    QFETCH(int, expected);
    createAtom();
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    const QList<HotKeyMessage> messages = clickAndCollect(commands);
    QCOMPARE(messages.size(), expected);
    for (const HotKeyMessage& m : messages) {
        // The atom is used twice: as the type of the message, by which messages() filters, and as
        // the identifier in its first word.
        QCOMPARE(m.identifier, m_hotKey);
        QCOMPARE(m.pressedKey, 0);
        // Zero is X's CurrentTime, a placeholder and not the time of a real event.
        QVERIFY(m.time != 0);
    }
}

void TestDeskHook::doubleClicksOnWindows_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("expected");
    QTest::newRow("client window") << "client" << 0;
    QTest::newRow("title bar of its frame") << "title" << 0;
    QTest::newRow("file manager's desktop window") << "desktop" << 1;
}

void TestDeskHook::doubleClicksOnWindows() {
    QFETCH(QString, where);
    QFETCH(int, expected);
    createAtom();

    QPoint point;
    QWidget client;
    xcb_window_t desktop = 0;
    if (where == QLatin1String("desktop")) {
        desktop = m_x->createWindow(1200, 600, 300, 200);
        const xcb_atom_t type = m_x->atom("_NET_WM_WINDOW_TYPE_DESKTOP", false);
        // The type is set before the window is mapped, because a window manager reads it when it
        // starts to manage the window.
        m_x->setProperty(desktop, m_x->atom("_NET_WM_WINDOW_TYPE", false), XCB_ATOM_ATOM, 32, &type,
                         1);
        xcb_map_window(m_x->c(), desktop);
        xcb_flush(m_x->c());
        const xcb_atom_t wmState = m_x->atom("WM_STATE", false);
        QTRY_VERIFY(m_x->hasProperty(desktop, wmState)); // managed by the window manager
        // The middle of the 300 by 200 window. The position is asked for only now, since the
        // window manager may have moved it; left at 1200, 600 the point is 1350, 700.
        point = m_x->rootPosition(desktop) + QPoint(150, 100);
    } else {
        client.setWindowTitle(QStringLiteral("client"));
        client.setGeometry(800, 300, 300, 200);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        // The frame is added some time after the window is exposed. Until its top edge is more
        // than 4 pixels above the client, a point halfway between the two would not lie on a title
        // bar. With a frame top of 280 and a client top of 300, the click goes to y 290.
        QTRY_VERIFY(client.frameGeometry().top() < client.geometry().top() - 4);
        point = client.geometry().center();
        if (where == QLatin1String("title"))
            point.setY((client.frameGeometry().top() + client.geometry().top()) / 2);
    }

    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    const QList<HotKeyMessage> messages =
        clickAndCollect(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 80 1")
                            .arg(point.x())
                            .arg(point.y()));
    QCOMPARE(messages.size(), expected);
    if (desktop) {
        xcb_destroy_window(m_x->c(), desktop);
        xcb_flush(m_x->c());
    }
}

void TestDeskHook::followsDesktopSettings_data() {
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<int>("expected");
    // The same clicks as in the "too slow" row of doubleClicksOnRoot, where they give 0: 700 ms is
    // under the 1000 ms set here.
    QTest::newRow("slow double-click time")
        << 1000 << 5 << "mousemove 300 300 click --repeat 2 --delay 700 1" << 1;
    QTest::newRow("fast double-click time")
        << 150 << 5 << "mousemove 300 300 click --repeat 2 --delay 300 1" << 0;
    // Again clicks that fail with the default settings: 20 pixels apart, now within the allowed
    // 30.
    QTest::newRow("wide distance")
        << 400 << 30 << "mousemove 300 300 click 1 sleep 0.1 mousemove 320 300 click 1" << 1;
    QTest::newRow("zero distance")
        << 400 << 0 << "mousemove 300 300 click 1 sleep 0.1 mousemove 301 300 click 1" << 0;
}

void TestDeskHook::followsDesktopSettings() {
    QFETCH(int, time);
    QFETCH(int, distance);
    QFETCH(QString, commands);
    QFETCH(int, expected);
    createAtom();

    // The test acts as the settings manager of screen 0.
    const xcb_window_t manager = m_x->createWindow(-10, -10, 1, 1);
    const xcb_atom_t settings = m_x->atom("_XSETTINGS_SETTINGS", false);
    const QByteArray blob =
        xsettingsBlob({{"Net/DoubleClickTime", time}, {"Net/DoubleClickDistance", distance}});
    // The property's type is the same atom as its name, and format 8 makes the count one of bytes.
    m_x->setProperty(manager, settings, settings, 8, blob.constData(), int(blob.size()));
    const xcb_atom_t selection = m_x->atom("_XSETTINGS_S0", false);
    xcb_set_selection_owner(m_x->c(), manager, selection, XCB_CURRENT_TIME);
    xcb_flush(m_x->c());

    const qint32 installed = platform::HookDeskTop(m_receiver);
    // The manager is gone before any click, so the expected counts hold only if HookDeskTop itself
    // read the settings. Clearing it before the checks also keeps a failed comparison from leaving
    // these values to later cases.
    xcb_set_selection_owner(m_x->c(), XCB_NONE, selection, XCB_CURRENT_TIME);
    xcb_destroy_window(m_x->c(), manager);
    xcb_flush(m_x->c());
    QCOMPARE(installed, 1);
    QCOMPARE(clickAndCollect(commands).size(), expected);
}

void TestDeskHook::unhookStopsAndReinstallReplaces() {
    createAtom();
    const QString doubleClick = QStringLiteral("mousemove 300 300 click --repeat 2 --delay 80 1");
    QCOMPARE(platform::UnHookDeskTop(), 0);
    // Installing twice leaves one detector: one message per double-click.
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    QCOMPARE(clickAndCollect(doubleClick).size(), 1);
    QVERIFY(platform::UnHookDeskTop() != 0);
    // The same clicks that gave one message must now give none, which shows that the detector has
    // really stopped and not just that the call reported success.
    QCOMPARE(clickAndCollect(doubleClick).size(), 0);
    QCOMPARE(platform::UnHookDeskTop(), 0);
}

void TestDeskHook::repeatedInstallLeavesNothingBehind() {
    createAtom();
    // Warm up once, so lazily created resources of Xlib and Qt are not counted.
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    QCOMPARE(platform::UnHookDeskTop(), 1);
    const int threads = entriesIn("/proc/self/task");
    const int fds = entriesIn("/proc/self/fd");

    // Many rounds make a small leak plain: one thread or descriptor lost per round would raise the
    // counts below by 100.
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(platform::HookDeskTop(m_receiver), 1);
        QCOMPARE(platform::UnHookDeskTop(), 1);
    }
    // From several threads at once: each call either installs or replaces, never both halves.
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&failures, this] {
            // Failures are counted instead of checked with QCOMPARE, which would only return from
            // the lambda. The result of UnHookDeskTop is ignored, since another worker may have
            // removed the hook first and 0 is then correct.
            for (int i = 0; i < 25; ++i) {
                if (platform::HookDeskTop(m_receiver) != 1)
                    ++failures;
                platform::UnHookDeskTop();
            }
        });
    // Joined before anything is read: running workers would show up in /proc/self/task, and they
    // hold a reference to failures.
    for (std::thread& w : workers)
        w.join();
    QCOMPARE(failures.load(), 0);
    // Each worker ends with an unhook, so the last call of them all is one too and nothing may be
    // left installed.
    QCOMPARE(platform::UnHookDeskTop(), 0);
    QCOMPARE(entriesIn("/proc/self/task"), threads);
    QCOMPARE(entriesIn("/proc/self/fd"), fds);

    // And it still works afterwards.
    QCOMPARE(platform::HookDeskTop(m_receiver), 1);
    QCOMPARE(
        clickAndCollect(QStringLiteral("mousemove 300 300 click --repeat 2 --delay 80 1")).size(),
        1);
}

// With the widgets module this main creates a QApplication, which the QWidget in
// doubleClicksOnWindows needs.
QTEST_MAIN(TestDeskHook)
#include "tst_deskhook.moc"
