// The ring window against a real X server (Xvfb + openbox): its shape as the server holds it,
// what the screen shows at rest, clicks through the shape, activation and the hot-key action.
#include "ItemFileText.h"
#include "RingXView.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "app/ProgramRingServices.h"
#include "platform/x11/ScreenSnapshot.h"
#include "platform/x11/WindowSystem.h"
#include "ring/MessageFrame.h"
#include "ring/RingHotKey.h"
#include "ring/RingPainter.h"
#include "ring/RingWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

bool xdotool(const QString& commands) {
    return QProcess::execute(QStringLiteral("xdotool"), QProcess::splitCommand(commands)) == 0;
}

constexpr QRgb kDesk = 0xFF336699;

// A desktop tile whose sides are prime to each other and to the ring's tiles, so that no shift
// goes unseen.
QImage DeskTile() {
    QImage tile(61, 53, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(x * 4, y * 4, 255 - (x + y) * 2));
    return tile;
}

} // namespace

class TestRingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowIsFramelessTopmostOutsideTaskbar();
    void shapeOnServerIsComposedRegionAndWindowActive();
    void screenAtRestShowsIconsCursorAndMessage();
    void hideLeavesEmptyShapeAndUnmaps();
    void clicksOutsideShapeReachWindowBelow();
    void hotKeyWhileShownRunsHotKeyAction_data();
    void hotKeyWhileShownRunsHotKeyAction();
    void hotKeyWithModalDialogOpenDoesNothing();
    void showAfterGroupsRemovedStartsFromFirstGroup();
    void offsetWorkAreaKeepsCentreSnapshotAndPointerTogether();
    void desktopDoubleClickMessageShowsRing();
    void screenMidAnimationShowsEachFrame_data();
    void screenMidAnimationShowsEachFrame();
    void compositedWindowIsTranslucentWithInputShapeOnly();
    void compositorGoingAwayBringsShapedWindowBack();
    void compositorComingLaterMakesRingTranslucent();
    void ringCoveredAndUncoveredShowsWhole();
    void snapshotIsTheDesktopPixelForPixel();
    void snapshotKeepsWhatAFramePaintedIntoIt();

private:
    // The shape the ring window has on the server: the bounding shape, or with a compositing
    // manager the input shape.
    QRegion serverShape() {
        return m_x.composited() ? m_x.inputShape(win()) : m_x.boundingShape(win());
    }
    // What the screen should show of the ring now, as the shaped window shows it over the
    // desktop (kDesk, or deskTile repeated from the screen's corner): the group's icons and,
    // for a full frame, the cursor and the message.
    QImage expectedScreen(const Group& g, bool full, const QImage& deskTile = {});
    // Pixels of screen that differ from expected by more than tolerance in a colour channel;
    // the first of them in where.
    static int Differing(const QImage& screen, const QImage& expected, int tolerance,
                         QString* where);
    // The work area of the screen comes to show expected within a rounding step (the compositing
    // manager paints a moment after the window); what differs when it does not.
    bool ScreenShows(const QImage& expected, QString* differing);

    void show() { m_ring->Summon(false); }
    // Starts picom as tests/x11/xsession.sh does and shows the ring once the server and the
    // ring's window system both know it runs; whether the ring is then translucent, with an
    // input shape only.
    bool showUnderNewPicom(QProcess& picom);
    xcb_window_t win() const { return xcb_window_t(m_ring->winId()); }

    // Changes the running ring's settings, as the options dialog's OK does.
    template <class Change> void changeSettings(Change change) {
        Settings s = m_ring->settings();
        change(s);
        m_ring->applySettings(s);
    }

    Settings m_settings;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    ProgramRingServices m_services;
    std::unique_ptr<RingWindow> m_ring;
    XView m_x;
    xcb_window_t m_desk = 0;
    QString m_marker;
};

void TestRingWindow::initTestCase() {
    QVERIFY(!xcb_connection_has_error(m_x.c()));
    m_desk = m_x.desktopWindow(kDesk);
    QTRY_VERIFY(m_x.viewable(m_desk));
}

void TestRingWindow::init() {
    m_settings = RingAt({960, 540});
    m_settings.ring.Smooth = 6;
    m_settings.ring.RoteTime = 30.0f;
    m_settings.ring.RoteRad = 2.1f;

    m_folder = std::make_unique<ScopedProgramFolder>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_marker = m_folder->file("launched");
    const QString tmp = m_folder->path(); // the items' working folder
    const QString tools = GroupText("Tools", {{"touch", "/usr/bin/touch", tmp, m_marker},
                                              {"ls", "/bin/ls", tmp},
                                              {"cat", "/bin/cat", tmp},
                                              {"sh", "/bin/sh", tmp},
                                              {"missing", "/nonexistent/file", tmp}});
    const QString second = GroupText("Second", {{"echo", "/bin/echo", tmp}});
    QVERIFY(WriteAll(m_folder->file("items.xml"), ItemFileText({tools, second})));

    m_ring = std::make_unique<RingWindow>(m_settings, m_services);
    m_ring->Load();
    QVERIFY(!m_ring->Unloaded());
    QCOMPARE(m_ring->Groups().size(), 2);
    m_ring->InitMsg(MessageOn("%ITEM_CAPTION%", 0, 1, 0xFFFFFF, QStringLiteral("IPAPGothic"), 9));
    QVERIFY(m_ring->Scene().Message().showMessage());
    QVERIFY(m_ring->isRingHidden());
}

void TestRingWindow::cleanup() {
    m_ring.reset();
    m_boxes.reset();
    m_folder.reset();
}

void TestRingWindow::windowIsFramelessTopmostOutsideTaskbar() {
    QVERIFY(m_x.boundingShape(win()).isEmpty());
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    const QList<xcb_atom_t> state = m_x.atoms(win(), "_NET_WM_STATE");
    QVERIFY(state.contains(m_x.atom("_NET_WM_STATE_SKIP_TASKBAR")));
    QVERIFY(state.contains(m_x.atom("_NET_WM_STATE_SKIP_PAGER")));
    QVERIFY(state.contains(m_x.atom("_NET_WM_STATE_ABOVE")));
    QCOMPARE(m_ring->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(m_ring->windowTitle(), QStringLiteral("Kurolo"));
}

void TestRingWindow::shapeOnServerIsComposedRegionAndWindowActive() {
    show();
    QVERIFY(!m_ring->isRingHidden());
    const QRegion composed = m_ring->State().windowRegion;
    QVERIFY(!composed.isEmpty());
    QCOMPARE(m_x.boundingShape(win()), composed);
    // Composed again from the ring's parts: icons, cursor and message.
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    const QString text = m_ring->Scene().DecodeMsg(*g);
    QCOMPARE(text, QStringLiteral("touch"));
    const QRegion full = m_ring->Scene().FullShape(*g, m_ring->State().cursorRegion, &text);
    QCOMPARE(composed, full);
    // The cursor cell sits at the top of the ring.
    const int r = m_ring->State().cursorRadius;
    QCOMPARE(r, qRound(g->R()));
    QVERIFY(composed.intersects(QRect(960 - 25, 540 - r - 25, 50, 50)));
    // In front and with the keyboard.
    QTRY_COMPARE(m_x.focus(), win());
    QTRY_VERIFY(m_ring->isActiveWindow());
}

void TestRingWindow::screenAtRestShowsIconsCursorAndMessage() {
    show();
    const QRect area = m_ring->WorkArea();
    const GroupPtr g = m_ring->Groups().at(0);
    const QImage& picCur = m_ring->Scene().Pictures().PicCur();
    const QImage& picMsg = m_ring->Scene().Pictures().PicMsg();

    // Every pixel a part covers, from the picture it comes from.
    QList<QPair<QPoint, QRgb>> expected;
    const int r = m_ring->State().cursorRadius;
    for (int j = 0; j < 50; ++j)
        for (int i = 0; i < 50; ++i)
            if ((picCur.pixel(50 + i, j) & 0xFFFFFF) == 0xFFFFFF)
                expected.append({QPoint(960 - 25 + i, 540 - r - 25 + j), picCur.pixel(i, j)});
    const MessageFrame frame = m_ring->Scene().FrameFor(*g, QStringLiteral("touch"));
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            if ((picMsg.pixel(45 + i, j) & 0xFFFFFF) == 0xFFFFFF)
                expected.append({frame.origin + QPoint(i, j), picMsg.pixel(i, j)});
    for (int k = 0; k < g->ItemNum(); ++k) {
        const ShortcutItemPtr item = g->Item(k);
        const QImage icon = item->Icon().convertToFormat(QImage::Format_ARGB32);
        const int d = -16; // the 32 x 32 icon, centred on the item's place
        const QPoint at(960 + item->X() + d, 540 + item->Y() + d);
        for (int j = 0; j < icon.height(); ++j)
            for (int i = 0; i < icon.width(); ++i)
                if (qAlpha(icon.pixel(i, j)) == 255)
                    expected.append({at + QPoint(i, j), icon.pixel(i, j)});
    }
    QVERIFY(expected.size() > 2000);
    QImage screen;
    auto matches = [&] {
        screen = m_x.screen(area);
        for (const auto& [p, colour] : expected)
            if ((screen.pixel(p) & 0xFFFFFF) != (colour & 0xFFFFFF))
                return false;
        return true;
    };
    QTRY_VERIFY(matches());
    // Outside the shape the desktop shows.
    QCOMPARE(screen.pixel(100, 100) & 0xFFFFFF, kDesk & 0xFFFFFF);
    QCOMPARE(screen.pixel(960, 540) & 0xFFFFFF, kDesk & 0xFFFFFF);
}

void TestRingWindow::hideLeavesEmptyShapeAndUnmaps() {
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    m_ring->HideCommand();
    QVERIFY(m_ring->isRingHidden());
    QVERIFY(m_x.boundingShape(win()).isEmpty());
    QTRY_VERIFY(!m_x.viewable(win()));
    // A second hide does nothing; the next show brings back the same group.
    const qint16 group = m_ring->CurrentGroup();
    m_ring->WindowHide();
    QVERIFY(m_x.boundingShape(win()).isEmpty());
    show();
    QCOMPARE(m_ring->CurrentGroup(), group);
    QCOMPARE(m_x.boundingShape(win()), m_ring->State().windowRegion);
}

// A press outside the shape goes to the window below and hides the ring, though openbox gives
// the desktop window no focus; inside the shape the ring takes it and stays.
void TestRingWindow::clicksOutsideShapeReachWindowBelow() {
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    QTRY_COMPARE(m_x.focus(), win());
    const QPoint cursorCell(960, 540 - m_ring->State().cursorRadius);
    QVERIFY(m_ring->State().windowRegion.contains(cursorCell));
    m_x.buttonPresses(m_desk, 50); // drop what came before
    QVERIFY(
        xdotool(QStringLiteral("mousemove %1 %2 click 1").arg(cursorCell.x()).arg(cursorCell.y())));
    QCOMPARE(m_x.buttonPresses(m_desk, 300), 0);
    QVERIFY(!m_ring->isRingHidden());

    QVERIFY(!m_ring->State().windowRegion.contains(QPoint(300, 300)));
    QVERIFY(xdotool("mousemove 300 300 click 1"));
    QCOMPARE(m_x.buttonPresses(m_desk, 300), 1);
    QTRY_VERIFY(m_ring->isRingHidden());
    QTRY_VERIFY(!m_x.viewable(win()));
}

void TestRingWindow::hotKeyWhileShownRunsHotKeyAction_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("launched");
    QTest::newRow("0 nothing") << 0 << false << false;
    QTest::newRow("1 hide") << 1 << true << false;
    QTest::newRow("2 launch selected") << 2 << true << true;
}

void TestRingWindow::hotKeyWhileShownRunsHotKeyAction() {
    QFETCH(int, action);
    QFETCH(bool, hidden);
    QFETCH(bool, launched);
    changeSettings([&](Settings& s) { s.behaviour.hotKeyAction = HotKeyAction(action); });
    show();
    QVERIFY(!m_ring->isRingHidden());
    show();
    QCOMPARE(m_ring->isRingHidden(), hidden);
    QCOMPARE(m_x.boundingShape(win()).isEmpty(), hidden);
    if (launched)
        QTRY_VERIFY(QFileInfo::exists(m_marker));
    else
        QVERIFY(!QFileInfo::exists(m_marker));
    if (launched)
        QCOMPARE(m_ring->CommandItem(), qint16(0));
}

void TestRingWindow::hotKeyWithModalDialogOpenDoesNothing() {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    show();
    QVERIFY(m_ring->isRingHidden());
    QVERIFY(!m_ring->isVisible());
    QVERIFY(m_x.boundingShape(win()).isEmpty());
    dialog.close();
    show();
    QVERIFY(!m_ring->isRingHidden());
}

void TestRingWindow::showAfterGroupsRemovedStartsFromFirstGroup() {
    m_ring->State().CurrentGroup = 7; // an edit left fewer groups
    show();
    QVERIFY(!m_ring->isRingHidden());
    QCOMPARE(m_ring->CurrentGroup(), qint16(0));
    const GroupPtr g = m_ring->Groups().at(0);
    const QString text = m_ring->Scene().DecodeMsg(*g);
    QCOMPARE(m_x.boundingShape(win()),
             m_ring->Scene().FullShape(*g, m_ring->State().cursorRegion, &text));
}

void TestRingWindow::offsetWorkAreaKeepsCentreSnapshotAndPointerTogether() {
    constexpr QRgb kPanel = 0xFFCC3300;
    const xcb_window_t panel = m_x.topPanel(40, kPanel);
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry().top(), 40);
    m_ring->Summon(true);
    QCOMPARE(m_ring->WorkArea().top(), 40);
    QTRY_COMPARE(m_ring->geometry().top(), 40);
    // The snapshot starts below the panel: it is what lies under the window.
    QCOMPARE(m_ring->Scene().PicDsk().size(), m_ring->WorkArea().size());
    QCOMPARE(m_ring->Scene().PicDsk().pixel(5, 0) & 0xFFFFFF, kDesk & 0xFFFFFF);
    // The default centre is the monitor's middle, below the panel as on a screen without one;
    // the pointer is on it.
    QCOMPARE(m_ring->Scene().Centre(), QPoint(960, 540 - 40));
    QCOMPARE(QCursor::pos(), QPoint(960, 540));
    // And the cursor picture is drawn there.
    const QImage& picCur = m_ring->Scene().Pictures().PicCur();
    const int r = m_ring->State().cursorRadius;
    QPoint opaque(-1, -1);
    for (int j = 0; j < 50 && opaque.x() < 0; ++j)
        for (int i = 0; i < 50 && opaque.x() < 0; ++i)
            if ((picCur.pixel(50 + i, j) & 0xFFFFFF) == 0xFFFFFF)
                opaque = QPoint(i, j);
    QVERIFY(opaque.x() >= 0);
    const QPoint onScreen = QPoint(960 - 25, 540 - r - 25) + opaque;
    QTRY_COMPARE(m_x.screen(QRect(onScreen, QSize(1, 1))).pixel(0, 0) & 0xFFFFFF,
                 picCur.pixel(opaque) & 0xFFFFFF);
    m_ring->HideCommand();
    m_x.destroy(panel);
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry().top(), 0);
}

void TestRingWindow::desktopDoubleClickMessageShowsRing() {
    // Through the window watch the load handler started; a foreign identifier is nothing.
    m_x.sendHotKeyMessage(win(), RingHotKey::HotKeyAtom() + 1, 0);
    QTest::qWait(200);
    QVERIFY(m_ring->isRingHidden());
    changeSettings([](Settings& s) { s.behaviour.centreOnPointer = true; });
    m_x.sendHotKeyMessage(win(), RingHotKey::HotKeyAtom(), 0);
    QTRY_VERIFY(!m_ring->isRingHidden());
    QTRY_COMPARE(m_x.boundingShape(win()), m_ring->State().windowRegion);
    QCOMPARE(QCursor::pos(), QPoint(960, 540));
}

QImage TestRingWindow::expectedScreen(const Group& g, bool full, const QImage& deskTile) {
    RingScene& scene = m_ring->Scene();
    QImage expected(m_ring->WorkArea().size(), QImage::Format_RGB32);
    expected.fill(kDesk);
    if (!deskTile.isNull()) {
        QBrush tiles(deskTile);
        tiles.setTransform(
            QTransform::fromTranslate(-m_ring->WorkArea().x(), -m_ring->WorkArea().y()));
        QPainter(&expected).fillRect(expected.rect(), tiles);
    }
    RingPainter::DrawGroupIcon(expected, g, scene.Centre(), nullptr, 0);
    if (full) {
        RingPainter::DrawCursor(expected, scene.Pictures().PicCur(), scene.Centre(),
                                m_ring->State().cursorRadius);
        const QString text = scene.DecodeMsg(g);
        RingPainter::DrawMessage(expected, scene.Pictures().PicMsg(), scene.FrameFor(g, text), text,
                                 scene.Message().Font(), scene.Message().TextColor(),
                                 scene.Message().alignment());
    }
    return expected;
}

int TestRingWindow::Differing(const QImage& screen, const QImage& expected, int tolerance,
                              QString* where) {
    if (screen.size() != expected.size())
        return screen.width() * screen.height();
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (((a[x] ^ b[x]) & 0xFFFFFF) == 0)
                continue;
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (d <= tolerance)
                continue;
            if (count++ == 0 && where)
                *where = QStringLiteral("(%1, %2): %3 instead of %4")
                             .arg(x)
                             .arg(y)
                             .arg(a[x] & 0xFFFFFF, 6, 16)
                             .arg(b[x] & 0xFFFFFF, 6, 16);
        }
    }
    return count;
}

bool TestRingWindow::ScreenShows(const QImage& expected, QString* differing) {
    QElapsedTimer t;
    t.start();
    QString where;
    int count = 0;
    for (;;) {
        count = Differing(m_x.screen(m_ring->WorkArea()), expected, 2, &where);
        if (count == 0)
            return true;
        if (t.elapsed() > 3000)
            break;
        QTest::qWait(50);
    }
    *differing = QStringLiteral("%1 pixels differ, the first at %2").arg(count).arg(where);
    return false;
}

void TestRingWindow::screenMidAnimationShowsEachFrame_data() {
    QTest::addColumn<float>("dR");
    QTest::addColumn<float>("dS");
    QTest::addColumn<bool>("full");
    QTest::newRow("flight: icons alone, some off the screen") << 700.0f << 1.3f << false;
    QTest::newRow("shrunk: icons alone around the centre") << -60.0f << 0.0f << false;
    QTest::newRow("turn: icons, cursor and message") << 0.0f << 0.4f << true;
}

// A frame in the middle of an animation, made as the animations make it (the group moved, its
// shape applied, the frame painted where it changed, the window refreshed), with or without a
// compositing manager, against the frame painted in full over the desktop: equal but for a
// rounding step where an icon's edge mixes with the desktop.
void TestRingWindow::screenMidAnimationShowsEachFrame() {
    QFETCH(float, dR);
    QFETCH(float, dS);
    QFETCH(bool, full);
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    RingScene& scene = m_ring->Scene();
    g->MoveIcon(dR, dS);
    const QString text = scene.DecodeMsg(*g);
    const int cursorR = m_ring->State().cursorRadius;
    m_ring->ApplyShape(full ? scene.FullShape(*g, m_ring->State().cursorRegion, &text)
                            : scene.GroupShape(*g));
    scene.PaintFrame(*g, full ? &cursorR : nullptr, full ? &text : nullptr, true);
    m_ring->Refresh();
    const QImage expected = expectedScreen(*g, full);
    QString differing;
    QVERIFY2(ScreenShows(expected, &differing), qPrintable(differing));
    g->MoveIcon(-dR, -dS);
}

void TestRingWindow::compositedWindowIsTranslucentWithInputShapeOnly() {
    if (!m_x.composited())
        QSKIP("no compositing manager in this session (KUROLO_X11_COMPOSITOR=picom)");
    changeSettings([](Settings& s) { SetDefaultShortKeys(s.keys); });
    // Warmed up: the first show makes the window translucent.
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    m_ring->HideCommand();
    QTRY_VERIFY(!m_x.viewable(win()));
    m_x.watchShapes(win());
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    // The frames on the way bring no new shape: the compositing manager would take the whole
    // window again for each. Only the ring at rest sets where it takes clicks.
    QCOMPARE(m_x.shapeChanges(win()), 1);
    QCOMPARE(m_x.depth(win()), 32);
    QVERIFY(m_ring->Scene().Translucent());
    QVERIFY(!m_x.boundingShaped(win()));
    // Clicks go where they went with the bounding shape.
    QCOMPARE(m_x.inputShape(win()), m_ring->State().windowRegion);
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    const QString text = m_ring->Scene().DecodeMsg(*g);
    QCOMPARE(m_ring->State().windowRegion,
             m_ring->Scene().FullShape(*g, m_ring->State().cursorRegion, &text));
    // No snapshot: the live desktop shows through.
    QVERIFY(m_ring->Scene().PicDsk().isNull());
    // At rest the screen is the shaped ring's picture.
    QString where;
    QVERIFY2(ScreenShows(expectedScreen(*g, true), &where), qPrintable(where));
    // A turn too: one shape, at its end.
    QTRY_COMPARE(m_x.focus(), win());
    const qint16 index = g->ItemIndex();
    QVERIFY(xdotool("key Right"));
    QTRY_VERIFY(g->ItemIndex() != index && !m_ring->State().busy);
    QCOMPARE(m_x.shapeChanges(win()), 1);
    QCOMPARE(m_x.inputShape(win()), m_ring->State().windowRegion);
    m_ring->HideCommand();
    QTRY_VERIFY(!m_x.viewable(win()));
    QVERIFY(m_x.inputShape(win()).isEmpty());
}

// The compositing manager goes away while the ring is hidden: the next show is the shaped
// window again, and the ring takes the keys; one that comes back makes it translucent again.
void TestRingWindow::compositorGoingAwayBringsShapedWindowBack() {
    const qint64 picom = qEnvironmentVariableIntValue("KUROLO_COMPOSITOR_PID");
    if (!m_x.composited() || picom <= 0)
        QSKIP("no compositing manager in this session (KUROLO_X11_COMPOSITOR=picom)");
    changeSettings([](Settings& s) { SetDefaultShortKeys(s.keys); });
    show();
    QTRY_VERIFY(m_ring->Scene().Translucent());
    m_ring->HideCommand();
    QVERIFY(::kill(pid_t(picom), SIGTERM) == 0);
    QTRY_VERIFY(!m_x.composited());
    QTRY_VERIFY(!m_services.windowSystem().composited());

    show();
    QTRY_VERIFY(m_x.viewable(win()));
    QVERIFY(!m_ring->Scene().Translucent());
    QVERIFY(m_x.boundingShaped(win()));
    QCOMPARE(m_x.depth(win()), 24);
    QCOMPARE(m_x.boundingShape(win()), m_ring->State().windowRegion);
    // Clicks go through the bounding shape again: the input shape is unset (the whole window).
    QCOMPARE(m_x.inputShape(win()) & m_x.boundingShape(win()), m_ring->State().windowRegion);
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    QString where;
    QVERIFY2(ScreenShows(expectedScreen(*g, true), &where), qPrintable(where));
    QTRY_COMPARE(m_x.focus(), win());
    const qint16 index = g->ItemIndex();
    QVERIFY(xdotool("key Right"));
    QTRY_VERIFY(g->ItemIndex() != index);
    m_ring->HideCommand();

    // A compositing manager that comes while the program runs is followed too.
    QProcess again;
    QVERIFY(showUnderNewPicom(again));
    m_ring->HideCommand();
    again.terminate();
    QVERIFY(again.waitForFinished(5000));
}

bool TestRingWindow::showUnderNewPicom(QProcess& picom) {
    picom.start(QStringLiteral("picom"), {QStringLiteral("--config"), QStringLiteral("/dev/null"),
                                          QStringLiteral("--backend"), QStringLiteral("xrender")});
    if (!picom.waitForStarted() || !QTest::qWaitFor([this] { return m_x.composited(); }, 10000) ||
        !QTest::qWaitFor([this] { return m_services.windowSystem().composited(); }))
        return false;
    show();
    return QTest::qWaitFor([this] { return m_x.viewable(win()); }) &&
           m_ring->Scene().Translucent() && !m_x.boundingShaped(win()) &&
           m_x.inputShape(win()) == m_ring->State().windowRegion;
}

// A compositing manager that starts after the program: the window made without one shows the
// next show translucent.
void TestRingWindow::compositorComingLaterMakesRingTranslucent() {
    if (m_x.composited())
        QSKIP("a compositing manager runs already: see compositorGoingAwayBringsShapedWindowBack");
    if (QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
        QSKIP("no picom here (scripts/install-deps.sh test installs it)");
    changeSettings([](Settings& s) { SetDefaultShortKeys(s.keys); });
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    QVERIFY(!m_ring->Scene().Translucent());
    QVERIFY(m_x.boundingShaped(win()));
    // The screen's depth: a 32-bit window would cost the server a picture of its own.
    QCOMPARE(m_x.depth(win()), 24);
    m_ring->HideCommand();
    QTRY_VERIFY(!m_x.viewable(win()));

    QProcess picom;
    QVERIFY(showUnderNewPicom(picom));
    QCOMPARE(m_x.depth(win()), 32);
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    QString where;
    QVERIFY2(ScreenShows(expectedScreen(*g, true), &where), qPrintable(where));
    // The new window takes what the old one took: the keys and the desktop's message.
    QTRY_COMPARE(m_x.focus(), win());
    const qint16 index = g->ItemIndex();
    QVERIFY(xdotool("key Right"));
    QTRY_VERIFY(g->ItemIndex() != index);
    m_ring->HideCommand();
    QTRY_VERIFY(!m_x.viewable(win()));
    m_x.sendHotKeyMessage(win(), RingHotKey::HotKeyAtom(), 0);
    QTRY_VERIFY(m_x.viewable(win()));
    QTRY_COMPARE(m_x.focus(), win());
    m_ring->HideCommand();
    picom.terminate();
    QVERIFY(picom.waitForFinished(5000));
    QTRY_VERIFY(!m_x.composited());
}

// A window over the ring that goes (a menu, a tooltip): the ring shows whole again, in each
// way the window can be.
void TestRingWindow::ringCoveredAndUncoveredShowsWhole() {
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    const GroupPtr g = m_ring->Groups().at(m_ring->CurrentGroup());
    const QImage expected = expectedScreen(*g, true);
    QString where;
    QVERIFY2(ScreenShows(expected, &where), qPrintable(where));
    const QRect ring = m_ring->State().windowRegion.boundingRect();
    const xcb_window_t cover =
        m_x.cover(ring.translated(m_ring->WorkArea().topLeft()), qRgb(0xcc, 0x33, 0x00));
    QTRY_VERIFY(m_x.viewable(cover));
    QTRY_VERIFY(Differing(m_x.screen(m_ring->WorkArea()), expected, 2, &where) > 0);
    m_x.destroy(cover);
    QVERIFY2(ScreenShows(expected, &where), qPrintable(where));
}

QTEST_MAIN(TestRingWindow)
// The screen's picture under the ring is the screen's own, pixel for pixel, in the show's first
// frames and in those after them, which get it another way: over a desktop that differs
// everywhere.
void TestRingWindow::snapshotIsTheDesktopPixelForPixel() {
    const QImage tile = DeskTile();
    m_x.tileBackground(m_desk, tile);
    auto restore = qScopeGuard([&] { m_x.solidBackground(m_desk, kDesk); });
    QTRY_COMPARE(m_x.screen(QRect(QPoint(0, 0), tile.size())), tile);
    show();
    QTRY_VERIFY(m_x.viewable(win()));
    const GroupPtr g = m_ring->Groups().at(0);
    QString where;
    QVERIFY2(ScreenShows(expectedScreen(*g, true, tile), &where), qPrintable(where));
    // Icons where no frame has been yet: a flight's frame, made as the animations make it.
    RingScene& scene = m_ring->Scene();
    g->MoveIcon(300.0f, 0.9f);
    m_ring->ApplyShape(scene.GroupShape(*g));
    scene.PaintFrame(*g, nullptr, nullptr, true);
    m_ring->Refresh();
    QVERIFY2(ScreenShows(expectedScreen(*g, false, tile), &where), qPrintable(where));
    g->MoveIcon(-300.0f, -0.9f);
}

// A frame painted into the snapshot's own image outlives the whole picture the server writes
// there after the second frame; everywhere else the image is the screen.
void TestRingWindow::snapshotKeepsWhatAFramePaintedIntoIt() {
    const QImage tile = DeskTile();
    m_x.tileBackground(m_desk, tile);
    auto restore = qScopeGuard([&] { m_x.solidBackground(m_desk, kDesk); });
    QTRY_COMPARE(m_x.screen(QRect(QPoint(0, 0), tile.size())), tile);
    const QRect area(40, 30, 400, 300);
    const QImage screen = m_x.screen(area);
    platform::ScreenSnapshot snapshot;
    QVERIFY(snapshot.Take(area));
    QImage image = snapshot.Image();
    QCOMPARE(image.size(), area.size());
    const QRect frame(50, 60, 70, 40);
    snapshot.Read({frame}, image);
    QPainter(&image).fillRect(frame, QColor(0xcc, 0x33, 0x00));
    for (int shown = 0; shown < 2; ++shown)
        snapshot.FramePresented(image, QRegion(frame));
    snapshot.FinishWhole();
    // Without a server that writes into the image, the rest comes over the connection.
    std::vector<QRect> rest;
    for (const QRect& r : QRegion(image.rect()) - frame)
        rest.push_back(r);
    snapshot.Read(rest, image);
    QImage expected = screen.convertToFormat(QImage::Format_RGB32);
    QPainter(&expected).fillRect(frame, QColor(0xcc, 0x33, 0x00));
    QString where;
    QVERIFY2(Differing(image, expected, 0, &where) == 0, qPrintable(where));
}

#include "tst_ringwindow.moc"
