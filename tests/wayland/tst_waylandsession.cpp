// The real program in a Wayland session (weston with XWayland, two outputs), started and
// driven as a user would: "kurolo --show", keys and clicks through the compositor's seat, the
// ring's menu, the editors and the options dialog.
#include "TestSupport.h"
#include "WaylandInput.h"
#include "XTestClient.h"
#include "model/ItemFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

constexpr int kItems = 4;
// The compositor's outputs, side by side.
const QRect kFirstOutput(0, 0, 1920, 1080);
const QRect kSecondOutput(1920, 0, 1920, 1080);

// What the compositor shows on its outputs, side by side.
QImage Screen() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("KUROLO_WAYLAND_INPUT"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

QRgb Average(const QImage& image) {
    return image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0);
}

// Where weston shows the ring's icons (it puts the window near the first output's origin).
const QRect kRingArea(800, 400, 400, 330);

// The blocks of the first output, away from its edges and from spared, that do not look like
// the bare desktop: their colour is off that of a block of the second output, where nothing of
// the ring goes (a window shown whole), or they hold a piece of an icon (blue, where the
// desktop and the test's windows are grey and white).
QList<QPoint> NotDesktop(const QImage& screen, const QList<QRect>& spared) {
    constexpr int kBlock = 64;
    const QRgb desktop = Average(screen.copy(QRect(3000, 700, kBlock, kBlock)));
    QList<QPoint> differing;
    for (int y = 128; y + kBlock <= 1000; y += kBlock)
        for (int x = 128; x + kBlock <= 1800; x += kBlock) {
            const QRect block(x, y, kBlock, kBlock);
            if (std::any_of(spared.cbegin(), spared.cend(),
                            [&](const QRect& r) { return r.intersects(block); }))
                continue;
            const QRgb here = Average(screen.copy(block));
            int blue = 0;
            for (int py = y; py < y + kBlock; ++py)
                for (int px = x; px < x + kBlock; ++px) {
                    const QRgb c = screen.pixel(px, py);
                    blue += qBlue(c) > qRed(c) + 60;
                }
            if (blue > 8 || qAbs(qRed(here) - qRed(desktop)) +
                                    qAbs(qGreen(here) - qGreen(desktop)) +
                                    qAbs(qBlue(here) - qBlue(desktop)) >
                                24)
                differing << block.topLeft();
        }
    return differing;
}

// One start of the program in a folder of its own, through the command users run, in the
// session's environment (the program chooses its platform itself).
class Program {
public:
    Program(const QString& record, const QStringList& arguments, bool noticeShown = true) {
        for (const QString& name : {QStringLiteral("Kurolo"), QStringLiteral("kurolo")}) {
            QFile::copy(BuiltProgramFolder() + u'/' + name, m_folder.file(name));
            QFile(m_folder.file(name)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        WriteDefaultSettings();
        const QMap<QString, QString> settings = QuickRingSettings();
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            WriteIniString(SettingsPath(), kSettingsSection, it.key(), it.value());
        WriteItems();
        if (noticeShown)
            WriteAll(m_state.filePath(QStringLiteral("kurolo/wayland-notice-shown")), {});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_state.path());
        env.insert(QStringLiteral("KUROLO_RECORD"), record);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(m_folder.file("kurolo"), arguments);
    }
    ~Program() { EndProcess(m_process); }
    QProcess& process() { return m_process; }
    // "kurolo --show" once more, as a desktop shortcut runs it.
    bool show() {
        QProcess p;
        p.setProcessEnvironment(m_process.processEnvironment());
        p.start(m_folder.file("kurolo"), {QStringLiteral("--show")});
        return p.waitForFinished(15000) && p.exitCode() == 0;
    }
    QString dir(int item) const { return m_work.filePath(QStringLiteral("dir%1").arg(item)); }

private:
    void WriteItems() {
        auto group = std::make_shared<Group>();
        group->SetCaption(QStringLiteral("G"));
        for (int i = 0; i < kItems; ++i) {
            QDir().mkpath(dir(i));
            auto item = std::make_shared<ShortcutItem>();
            item->SetCaption(QStringLiteral("item%1").arg(i));
            item->SetPath(FixturesFolder() + QStringLiteral("/launch/record.sh"));
            item->SetDirPath(dir(i));
            item->SetParameter(QStringLiteral("item%1").arg(i));
            if (i == 0)
                group->SetItem(0, item);
            else
                group->Add(item);
        }
        (void)SaveItems({group}, m_folder.file(QStringLiteral("items.xml")));
    }

    ScopedProgramFolder m_folder;
    QTemporaryDir m_work;
    QTemporaryDir m_state;
    QProcess m_process;
};

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void showKeysAndClickOutside();
    void editorsAndOptionsGiveTheKeysBack_data();
    void editorsAndOptionsGiveTheKeysBack();
    void placedOnTheLastKnownOutput();

private:
    // The ring window of the process, once the program is up.
    bool WaitRing(qint64 pid);
    bool WaitShown() { return WaitRingAtRest(*m_x, m_ring); }
    bool WaitHidden() { return WaitRingHidden(*m_x, m_ring); }
    // A point of the ring's shape, in root coordinates.
    QPoint OnRing();
    QRect RingGeometry() { return QRect(m_x->rootPosition(m_ring), m_x->size(m_ring)); }
    // The place the ring asked the compositor for (its size hints' user position and size).
    QRect AskedGeometry();

    std::unique_ptr<XTestClient> m_x;
    xcb_window_t m_ring = 0;
};

void TestWaylandSession::initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QVERIFY(!qEnvironmentVariableIsEmpty("KUROLO_WAYLAND_INPUT"));
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    // XWayland's root spans both outputs.
    QCOMPARE(m_x->size(m_x->root()), QSize(3840, 1080));
    QCOMPARE(Screen().size(), QSize(3840, 1080));
}

bool TestWaylandSession::WaitRing(qint64 pid) {
    m_ring = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && !m_ring) {
        QTest::qWait(100);
        for (quint32 w : XdotoolSearch(QStringLiteral("--pid %1 --name ^Kurolo$").arg(pid)))
            if (m_x->size(w).width() > 100 &&
                (!m_ring || m_x->size(w).width() > m_x->size(m_ring).width()))
                m_ring = w; // not Qt's one-pixel helper window
    }
    return m_ring != 0;
}

QPoint TestWaylandSession::OnRing() {
    return m_x->rootPosition(m_ring) + m_x->shape(m_ring).begin()->center();
}

void TestWaylandSession::showKeysAndClickOutside() {
    QTemporaryDir records;
    const QString rec = records.filePath(QStringLiteral("record"));
    // The first start with --show shows the ring once it is loaded.
    Program kurolo(rec, {QStringLiteral("--show")});
    QVERIFY(WaitRing(kurolo.process().processId()));
    QVERIFY(WaitShown());

    // Nothing of the ring stays behind once it hides; shown again, the desktop shows through
    // around it: weston shows a window whole, whatever its shape.
    QVERIFY(WaylandKeys(QStringLiteral("Escape")));
    QVERIFY(WaitHidden());
    // weston fades the window's last picture out when it goes.
    QTRY_VERIFY_WITH_TIMEOUT(NotDesktop(Screen(), {}).isEmpty(), 8000);
    QVERIFY(kurolo.show());
    QVERIFY(WaitShown());
    QCOMPARE(NotDesktop(Screen(), {kRingArea}), QList<QPoint>());
    // A roll flies the group in again on the mapped window: nothing of its frames stays on the
    // screen outside the ring at rest.
    QVERIFY(WaylandKeys(QStringLiteral("Down")));
    QTest::qWait(1000);
    QCOMPARE(NotDesktop(Screen(), {kRingArea}), QList<QPoint>());

    // The ring has the keyboard: Right turns it, Enter starts the item it turned to.
    QVERIFY(WaylandKeys(QStringLiteral("Right")));
    QTest::qWait(300);
    QVERIFY(WaylandKeys(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rec), 10000);
    QCOMPARE(ReadRecord(rec).value("arg"), QStringList{"item3"});
    QVERIFY(WaitHidden());

    // "kurolo --show" in the running copy; Esc hides.
    QVERIFY(kurolo.show());
    QVERIFY(WaitShown());
    QVERIFY(WaylandKeys(QStringLiteral("Escape")));
    QVERIFY(WaitHidden());

    // A click beside the ring, on its own output, hides it; the next show takes keys again.
    QVERIFY(kurolo.show());
    QVERIFY(WaitShown());
    const QRect ring = RingGeometry();
    QVERIFY(WaylandInput(
        QStringLiteral("mousemove %1 %2 click 1").arg(ring.left() + 60).arg(ring.bottom() - 60)));
    QVERIFY(WaitHidden());
    QVERIFY(kurolo.show());
    QVERIFY(WaitShown());
    QVERIFY(WaylandKeys(QStringLiteral("Escape")));
    QVERIFY(WaitHidden());
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

void TestWaylandSession::editorsAndOptionsGiveTheKeysBack_data() {
    QTest::addColumn<int>("entry"); // downs in the ring's menu
    QTest::addColumn<QString>("title");
    QTest::newRow("item editor") << 3 << QStringLiteral("^アイテムの設定$");
    QTest::newRow("group editor") << 4 << QStringLiteral("^グループの設定$");
    QTest::newRow("options") << 5 << QStringLiteral("^Kurolo$"); // the ring is hidden by then
}

void TestWaylandSession::editorsAndOptionsGiveTheKeysBack() {
    QFETCH(int, entry);
    QFETCH(QString, title);
    QTemporaryDir records;
    Program kurolo(records.filePath(QStringLiteral("record")), {QStringLiteral("--show")});
    const qint64 pid = kurolo.process().processId();
    QVERIFY(WaitRing(pid));
    QVERIFY(WaitShown());

    // The ring's menu on an item, and its entry from the keyboard.
    const QPoint item = OnRing();
    QVERIFY(WaylandInput(QStringLiteral("mousemove %1 %2 click 3").arg(item.x()).arg(item.y())));
    QTest::qWait(300);
    QVERIFY(WaylandKeys(QStringLiteral("Down ").repeated(entry) + QStringLiteral("Return")));
    const quint32 dialog = WaitForProgramWindow(pid, title);
    QVERIFY2(dialog, qPrintable(title));
    QVERIFY(!m_x->viewable(m_ring));
    QTest::qWait(300);
    QVERIFY(WaylandKeys(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_x->viewable(dialog), 10000);

    // The ring comes back with the keyboard.
    QVERIFY(WaitShown());
    QVERIFY(WaylandKeys(QStringLiteral("Escape")));
    QVERIFY(WaitHidden());
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

// XWayland knows the pointer only while it is over one of its windows; over a Wayland surface
// the ring goes to the focused window's output, and without one to the primary output. What is
// checked is the place the ring asks for (weston puts managed X windows where its shell likes).
void TestWaylandSession::placedOnTheLastKnownOutput() {
    QTemporaryDir records;
    Program kurolo(records.filePath(QStringLiteral("record")), {});
    QVERIFY(WaitRing(kurolo.process().processId()));
    QList<QRect> spared = {kRingArea}; // and the test's windows
    const auto showAndAsk = [&](QRect* asked) {
        QVERIFY(kurolo.show());
        QVERIFY(WaitShown());
        *asked = AskedGeometry();
        // Nothing of an earlier show stays on the screen.
        QCOMPARE(NotDesktop(Screen(), spared), QList<QPoint>());
        QVERIFY(WaylandKeys(QStringLiteral("Escape")));
        QVERIFY(WaitHidden());
        // weston fades the window out, and until then its picture takes the pointer.
        QTest::qWait(1000);
    };

    // The pointer over an X client on the second output.
    const xcb_window_t client = m_x->createWindow(2300, 300, 400, 300, true);
    spared << QRect(2200, 200, 600, 500);
    QTRY_VERIFY(m_x->viewable(client));
    QTest::qWait(300);
    const QPoint onClient = m_x->rootPosition(client) + QPoint(200, 150);
    QVERIFY(kSecondOutput.contains(onClient));
    QVERIFY(WaylandInput(QStringLiteral("mousemove %1 %2").arg(onClient.x()).arg(onClient.y())));
    QVERIFY(WaylandInput(QStringLiteral("mousemove_relative 5 5")));
    QRect asked;
    showAndAsk(&asked);
    QCOMPARE(asked, kSecondOutput);

    // The pointer on the first output's bare desktop, a Wayland surface, where XWayland does
    // not see it; a new X client there has the focus.
    QVERIFY(WaylandInput(QStringLiteral("mousemove 300 900")));
    const xcb_window_t focused = m_x->createWindow(300, 300, 400, 300, true);
    spared << QRect(200, 200, 600, 500);
    QTRY_VERIFY(m_x->viewable(focused));
    QTest::qWait(300);
    QVERIFY(kFirstOutput.contains(m_x->rootPosition(focused)));
    showAndAsk(&asked);
    QCOMPARE(asked, kFirstOutput);

    // Nothing to go by (the pointer still off XWayland, the focus on no X window once the ring
    // has gone): the primary output.
    m_x->destroyWindow(focused);
    QVERIFY(WaylandInput(QStringLiteral("mousemove 3500 900")));
    showAndAsk(&asked);
    QCOMPARE(asked, kFirstOutput);
    m_x->destroyWindow(client);
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

QRect TestWaylandSession::AskedGeometry() {
    xcb_connection_t* c = m_x->c();
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_ring, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    QRect asked;
    // flags, x, y, width, height: USPosition | USSize
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 20) {
        const auto* v = static_cast<const qint32*>(xcb_get_property_value(r));
        if ((v[0] & 3) == 3)
            asked = QRect(v[1], v[2], v[3], v[4]);
    }
    free(r);
    return asked;
}

QTEST_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
