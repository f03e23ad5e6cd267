// What the start-up does about the desktop it finds: a Wayland session (run on XWayland, say
// once how to summon the ring there) and Qt's own Japanese texts for the standard dialogs.
#include "TestSupport.h"
#include "app/QtTranslations.h"
#include "app/WaylandSession.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QtTest>

// Several tests steer the code through environment variables, which belong to the whole process;
// they unset or restore them at their end so that later tests start clean.
class TestDesktopSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detected_data();
    void detected();
    void xcbUnlessChosen();
    void noticeOnlyTheFirstTime();
    void noticeForTheRunningDesktop_data();
    void noticeForTheRunningDesktop();
    void standardDialogsSpeakJapanese();
};

void TestDesktopSession::detected_data() {
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("x11") << QByteArray("x11") << QByteArray() << false;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
    QTest::newRow("session type") << QByteArray("wayland") << QByteArray() << true;
    QTest::newRow("session type in capitals") << QByteArray("Wayland") << QByteArray() << true;
    // A Wayland display is enough by itself, even when the session type says nothing.
    QTest::newRow("display only") << QByteArray() << QByteArray("wayland-0") << true;
}

void TestDesktopSession::detected() {
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, wayland);
    // qputenv with an empty value leaves the variable set but empty, so the rows with empty fields
    // also require Detected() to treat an empty variable like a missing one.
    qputenv("XDG_SESSION_TYPE", sessionType);
    qputenv("WAYLAND_DISPLAY", waylandDisplay);
    QCOMPARE(WaylandSession::Detected(), wayland);
    qunsetenv("XDG_SESSION_TYPE");
    qunsetenv("WAYLAND_DISPLAY");
}

void TestDesktopSession::xcbUnlessChosen() {
    const QByteArray before = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    // The test application is already running on its platform, so this changes only the
    // environment, which is what is checked.
    WaylandSession::PreferXcb();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
    // A platform chosen beforehand has to survive the call.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WaylandSession::PreferXcb();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    qputenv("QT_QPA_PLATFORM", before);
}

void TestDesktopSession::noticeOnlyTheFirstTime() {
    QTemporaryDir state;
    // The marker that the notice was shown lies below this folder. A temporary one keeps the
    // user's real marker out of the test and guarantees a first time.
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    MessageBoxRecorder boxes;
    // The offer to copy the command, taken.
    boxes.queueAnswers({platform::MessageAnswer::Yes});
    // The queued Yes has to be in place before this call, because the box is answered while it
    // runs.
    WaylandSession::ShowNoticeOnce();
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.boxes()[0].text.contains(QStringLiteral("kurolo --show")));
    QCOMPARE(boxes.boxes()[0].buttons, platform::MessageButtons::YesNo);
    QCOMPARE(QGuiApplication::clipboard()->text(), WaylandSession::ShowCommand());
    QVERIFY(WaylandSession::ShowCommand().endsWith(QStringLiteral("kurolo --show")));
    QCOMPARE(boxes.boxes()[0].icon, platform::MessageIcon::Information);
    QVERIFY(QFile::exists(WaylandSession::NoticeMarkerPath()));
    QVERIFY(WaylandSession::NoticeMarkerPath().startsWith(state.path()));
    // The marker file now exists, so the second call shows no box and the count stays at one.
    WaylandSession::ShowNoticeOnce();
    QCOMPARE(boxes.boxes().size(), 1);
    qunsetenv("XDG_STATE_HOME");
}

// How to bind the command, for the desktop that runs (XDG_CURRENT_DESKTOP may list several).
void TestDesktopSession::noticeForTheRunningDesktop_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("says");
    // The variable is a list separated by colons; GNOME has to be found although it is the second
    // entry.
    QTest::newRow("GNOME") << QStringLiteral("ubuntu:GNOME")
                           << QStringLiteral("カスタムショートカット");
    QTest::newRow("KDE") << QStringLiteral("KDE") << QStringLiteral("システム設定");
    QTest::newRow("sway") << QStringLiteral("sway") << QStringLiteral("bindsym Mod1+space exec");
    // A desktop without instructions of its own gets the general hint to look in the keyboard
    // settings.
    QTest::newRow("another") << QStringLiteral("weston") << QStringLiteral("キーボード設定");
}

void TestDesktopSession::noticeForTheRunningDesktop() {
    QFETCH(QString, desktop);
    QFETCH(QString, says);
    const QString text =
        WaylandSession::NoticeText(desktop, QStringLiteral("/opt/k/kurolo --show"));
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("/opt/k/kurolo --show")));
    // The text has to end in the question, since the box offers Yes and No as the answers to it.
    QVERIFY(text.endsWith(QStringLiteral("コピーしますか？")));
}

void TestDesktopSession::standardDialogsSpeakJapanese() {
    const QString english = QStringLiteral("Look in:");
    // translate() returns the source text when it finds no translation. Checking this first shows
    // that the change below comes from LoadQtTranslations().
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), english);
    LoadQtTranslations();
    const QString text = QCoreApplication::translate("QFileDialog", "Look in:");
    QVERIFY2(text != english, "qtbase_ja.qm (qt6-translations-l10n) did not load");
    // Kana and the common kanji lie above U+3000, so one such character tells Japanese from a
    // translation into a European language.
    QVERIFY(std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x3000; }));
}

// The clipboard needs a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
