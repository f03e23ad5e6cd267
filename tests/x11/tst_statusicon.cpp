// The tray icon against a real tray host (Xvfb + openbox + tint2): embedding, the property
// rules, and the double-click and context request reaching a recording ring window.
#include "FakeRing.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "ring/StatusIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QtTest>

// Ties a StatusIcon to a FakeRing that counts show commands and tray menus, sends real pointer
// input to the embedded icon and compares the counts. Whether an icon is in the tray is read from
// the X window tree, not from the class's own Visible(). The host embeds and releases icons in its
// own time, so those states are polled, while things that must not happen get a fixed wait. Each
// case starts with a new ring and an empty tray.
class TestStatusIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void trayPictureIsCarried();
    void embeddedAndDoubleClickShows();
    void rightButton_data();
    void rightButton();
    void propertyRules();
    void toolTipIsCut_data();
    void toolTipIsCut();
    void withoutWindowNothingHappens();

private:
    // Our windows that the tray host has embedded.
    QList<QWidget*> embeddedIcons();
    QPoint iconCentre(QWidget* icon);

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<FakeRing> m_ring;
    QIcon m_picture;
};

void TestStatusIcon::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    // embeddedIcons() depends on finding the host by this class. If it were not found, the list
    // would stay empty and the checks for a missing icon would pass for nothing.
    QVERIFY(!XdotoolSearch(QStringLiteral("--class tint2")).isEmpty());
    m_picture = StatusIcon::TrayPicture();
}

void TestStatusIcon::init() {
    // A new ring for each case, so its counters do not carry over.
    m_ring = std::make_unique<FakeRing>();
    m_ring->setGeometry(300, 300, 300, 200);
}

void TestStatusIcon::cleanup() {
    // The cases hold their StatusIcon as a local, so it is gone before the ring it points to.
    m_ring.reset();
    // An icon left over from one case would upset the counts of the next.
    QTRY_VERIFY(embeddedIcons().isEmpty());
}

QList<QWidget*> TestStatusIcon::embeddedIcons() {
    const QList<quint32> hosts = XdotoolSearch(QStringLiteral("--class tint2"));
    QList<QWidget*> icons;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->internalWinId() || w == m_ring.get())
            continue;
        // The host may put its own windows in between, so the whole chain of ancestors is searched
        // and not just the direct parent.
        for (xcb_window_t parent : m_x->ancestors(xcb_window_t(w->internalWinId())))
            if (hosts.contains(parent)) {
                icons.append(w);
                break;
            }
    }
    return icons;
}

// Takes an icon that is already embedded; its position on the screen is settled by the host.
QPoint TestStatusIcon::iconCentre(QWidget* icon) {
    const xcb_window_t win = xcb_window_t(icon->winId());
    const QSize size = m_x->size(win);
    return m_x->rootPosition(win) + QPoint(size.width() / 2, size.height() / 2);
}

void TestStatusIcon::trayPictureIsCarried() {
    const QImage image = StatusIcon::TrayPicture().pixmap(16, 16).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the corners are transparent
    // A point near the middle of the top edge is fully opaque, so the picture is not simply empty.
    QVERIFY(qAlpha(image.pixel(7, 1)) == 255);
}

void TestStatusIcon::embeddedAndDoubleClickShows() {
    StatusIcon tray;
    tray.Initialize(m_ring.get(), m_picture, QStringLiteral("Kurolo"), true);
    QTRY_COMPARE(embeddedIcons().size(), 1);
    QCOMPARE(tray.findChild<QSystemTrayIcon*>()->toolTip(), QStringLiteral("Kurolo"));
    QVERIFY(tray.Visible());

    const QPoint centre = iconCentre(embeddedIcons().first());
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 1").arg(centre.x()).arg(centre.y())));
    // Longer than the usual double-click interval, so this click cannot pair up with the first of
    // the two below.
    QTest::qWait(600);
    QCOMPARE(m_ring->showCommands, 0); // a single click does nothing
    QVERIFY(Xdotool(QStringLiteral("click --repeat 2 --delay 80 1")));
    QTRY_COMPARE(m_ring->showCommands, 1);
    // Time for a second show command to turn up, should one double click be reported twice.
    QTest::qWait(200);
    QCOMPARE(m_ring->showCommands, 1);
    QCOMPARE(m_ring->trayMenus, 0);
}

void TestStatusIcon::rightButton_data() {
    QTest::addColumn<bool>("ringShown");
    QTest::addColumn<int>("menus");
    QTest::newRow("ring hidden: the tray menu") << false << 1;
    QTest::newRow("ring shown: nothing") << true << 0;
}

void TestStatusIcon::rightButton() {
    QFETCH(bool, ringShown);
    QFETCH(int, menus);
    if (ringShown) {
        m_ring->show();
        // The ring has to be on screen before the click, since the expected result depends on its
        // being shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_ring.get()));
    }
    StatusIcon tray;
    tray.Initialize(m_ring.get(), m_picture, QStringLiteral("Kurolo"), true);
    QTRY_COMPARE(embeddedIcons().size(), 1);
    const QPoint centre = iconCentre(embeddedIcons().first());
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(centre.x()).arg(centre.y())));
    // One row expects no menu at all, so both wait a fixed time instead of polling the count.
    QTest::qWait(400);
    QCOMPARE(m_ring->trayMenus, menus);
    QCOMPARE(m_ring->showCommands, 0);
}

void TestStatusIcon::propertyRules() {
    {
        // The inner scope ends the icon's life before the last check of this case.
        StatusIcon tray;
        tray.Initialize(m_ring.get(), m_picture, QStringLiteral("Kurolo"), true);
        QTRY_COMPARE(embeddedIcons().size(), 1);
        // Visible twice: added once, then modified.
        tray.setVisible(true);
        tray.setToolTipText(QStringLiteral("ツールチップ"));
        QTest::qWait(300);
        QCOMPARE(embeddedIcons().size(), 1);
        QCOMPARE(tray.findChild<QSystemTrayIcon*>()->toolTip(), QStringLiteral("ツールチップ"));

        // No picture clears the property and leaves the tray as it is.
        tray.setImage(QIcon());
        QVERIFY(tray.Image().isNull());
        // Image() is null now, yet the system icon underneath keeps its earlier picture.
        QVERIFY(!tray.findChild<QSystemTrayIcon*>()->icon().isNull());
        QCOMPARE(embeddedIcons().size(), 1);

        tray.Hide();
        QVERIFY(!tray.Visible());
        QTRY_VERIFY(embeddedIcons().isEmpty());
        tray.Hide(); // hiding a hidden icon does nothing
        tray.setImage(m_picture);
        // Setting a picture on a hidden icon must not bring it back; the wait gives the host time
        // to show a wrong one.
        QTest::qWait(200);
        QVERIFY(embeddedIcons().isEmpty());
        tray.Show();
        QTRY_COMPARE(embeddedIcons().size(), 1);
    }
    // Termination removes the icon.
    QTRY_VERIFY(embeddedIcons().isEmpty());
}

void TestStatusIcon::toolTipIsCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The limit is 63 UTF-16 units, not bytes: the 70 Japanese characters below are cut to 63 as
    // well.
    const QString sixtyThree(63, QLatin1Char('a'));
    QTest::newRow("63 characters stay") << sixtyThree << sixtyThree;
    QTest::newRow("64 are cut to 63") << sixtyThree + QLatin1Char('b') << sixtyThree;
    QTest::newRow("Japanese") << QString(70, QChar(0x30AD)) << QString(63, QChar(0x30AD));
    // One character that takes two UTF-16 units. After 62 letters a cut at 63 would split it, so
    // it is dropped whole and 62 units remain.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("no half character") << QString(62, QLatin1Char('a')) + smile + QLatin1Char('z')
                                       << QString(62, QLatin1Char('a'));
}

void TestStatusIcon::toolTipIsCut() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    StatusIcon tray;
    tray.Initialize(m_ring.get(), m_picture, text, true);
    // The property keeps the full text; only what is handed to the system icon is cut.
    QCOMPARE(tray.ToolTipText(), text);
    QCOMPARE(tray.findChild<QSystemTrayIcon*>()->toolTip(), shown);
}

void TestStatusIcon::withoutWindowNothingHappens() {
    StatusIcon tray;
    tray.setImage(m_picture);
    tray.setVisible(true);
    // Without Initialize() the property still says visible, while the system icon below stays
    // hidden.
    QVERIFY(tray.Visible());
    // With no ring to pass it to, the double click has to be dropped quietly.
    tray.Notify(StatusIcon::kLeftDoubleClick);
    QTest::qWait(300);
    QVERIFY(!tray.findChild<QSystemTrayIcon*>()->isVisible());
    QVERIFY(embeddedIcons().isEmpty());
}

QTEST_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"
