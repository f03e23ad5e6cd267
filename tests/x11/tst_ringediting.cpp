// The editors opened from the ring's menus: the ring steps aside while they are open, then
// lets every group go, reloads items.xml and, when it was shown, shows the first group again,
// with the keyboard as after the hot key.
#include "../gui/EditorTestSupport.h"
#include "FakeRingServices.h"
#include "TestItems.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "app/ProgramRingServices.h"
#include "editors/GroupEditor.h"
#include "editors/ItemEditor.h"
#include "model/ItemFile.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingWindow.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace platform;

namespace {

GroupPtr makeGroup(const QString& caption, const QStringList& items) {
    return GroupOf(caption, ItemsOf(items, QStringLiteral("/bin/true")));
}

QStringList Captions(const GroupList& groups) {
    QStringList c;
    for (const GroupPtr& g : groups)
        c << g->Caption();
    return c;
}

QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

class TestRingEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void groupEditorCancelFromShownRing();
    void groupEditorOkWhileHidden();
    void itemEditorOnItemAtCursor_data();
    void itemEditorOnItemAtCursor();
    void fileThatDoesNotLoadBackEndsProgram();
    void optionsReShowTakesKeys();

private:
    // The shown ring has the keyboard: Right (real key presses through the server) turns it,
    // Esc hides it.
    void keysReachRing() {
        QVERIFY(!m_ring->isRingHidden());
        const GroupPtr g = m_ring->Groups().value(m_ring->CurrentGroup());
        QVERIFY(g);
        const int before = g->ItemIndex();
        QVERIFY(Xdotool(QStringLiteral("key Right")));
        QTRY_VERIFY_WITH_TIMEOUT(g->ItemIndex() != before, 3000);
        QTRY_VERIFY(!m_ring->State().busy);
        QVERIFY(Xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(m_ring->isRingHidden(), 3000);
    }
    void show() { m_ring->Summon(false); }
    // The ring's groups as weak references: gone once the ring has let them go.
    QList<std::weak_ptr<Group>> held() const {
        QList<std::weak_ptr<Group>> w;
        for (const GroupPtr& g : m_ring->Groups())
            w << g;
        return w;
    }
    static bool allReleased(const QList<std::weak_ptr<Group>>& groups) {
        for (const auto& g : groups)
            if (!g.expired())
                return false;
        return true;
    }
    QString itemsFile() const { return m_folder->file(QStringLiteral("items.xml")); }

    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    ProgramRingServices m_program;
    // The real editors, hot key, window watch and tray, unless a test scripts one of them.
    std::unique_ptr<FakeRingServices> m_services;
    std::unique_ptr<RingWindow> m_ring;
};

void TestRingEditing::init() {
    Settings settings = RingAt({960, 540});
    settings.ring.Smooth = 4;
    settings.ring.RoteTime = 20.0f;
    settings.ring.RoteRad = 2.1f;
    settings.keys.ShortKeyCode[ActionHide][0] = 27;       // Esc
    settings.keys.ShortKeyCode[ActionSlideRight][0] = 39; // Right
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    QVERIFY(SaveItems({makeGroup("Tools", {"one", "two", "three"}), makeGroup("Docs", {"readme"})})
                .ok());
    m_services = std::make_unique<FakeRingServices>(&m_program);
    m_ring = std::make_unique<RingWindow>(settings, *m_services);
    m_ring->Load();
    QVERIFY(!m_ring->Unloaded());
    QCOMPARE(Captions(m_ring->Groups()), QStringList({"Tools", "Docs"}));
}

void TestRingEditing::cleanup() {
    m_ring.reset();
    m_services.reset();
    m_boxes.reset();
    m_folder.reset();
}

void TestRingEditing::groupEditorCancelFromShownRing() {
    m_ring->State().CurrentGroup = 1;
    show();
    QVERIFY(!m_ring->isRingHidden());
    const QByteArray before = ReadAll(itemsFile());
    const auto old = held();

    bool seen = false;
    WhenShown<GroupEditor>([&](GroupEditor* d) {
        seen = true;
        // The ring's own groups, on the group it showed; the ring out of the way meanwhile.
        QCOMPARE(Lines(Find<QListWidget>(d, "LstGroup")), QStringList({"Tools", "Docs"}));
        QCOMPARE(d->SelectedGroup(), 1);
        QVERIFY(!m_ring->isVisible());
        QVERIFY(!m_ring->isRingHidden());
        Find<QLineEdit>(d, "TxtCaption")->setText(QStringLiteral("改名"));
        QTest::mouseClick(Find<QPushButton>(d, "CmdCancel"), Qt::LeftButton);
    });
    m_ring->MenuItem(QStringLiteral("mnuPop_EditGroup"))->trigger();
    QVERIFY(seen);

    // Only the file survives: the edited objects are gone, the old name is back.
    QVERIFY(allReleased(old));
    QCOMPARE(Captions(m_ring->Groups()), QStringList({"Tools", "Docs"}));
    QCOMPARE(ReadAll(itemsFile()), before);
    // Shown again, from the first group.
    QVERIFY(!m_ring->isRingHidden());
    QVERIFY(m_ring->isVisible());
    QCOMPARE(m_ring->CurrentGroup(), qint16(0));
    QVERIFY(m_boxes->boxes().isEmpty());
    keysReachRing();
}

void TestRingEditing::groupEditorOkWhileHidden() {
    const auto old = held();
    WhenShown<GroupEditor>([&](GroupEditor* d) {
        Find<QLineEdit>(d, "TxtCaption")->setText(QStringLiteral("道具"));
        QTest::mouseClick(Find<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    m_ring->MenuItem(QStringLiteral("mnuEditGroup"))->trigger();
    QVERIFY(allReleased(old));
    QCOMPARE(Captions(m_ring->Groups()), QStringList({"道具", "Docs"}));
    GroupList file;
    QVERIFY(LoadItems(itemsFile(), file, RingSettings()));
    QCOMPARE(Captions(file), QStringList({"道具", "Docs"}));
    QVERIFY(m_ring->isRingHidden());
    QVERIFY(!m_ring->isVisible());
}

void TestRingEditing::itemEditorOnItemAtCursor_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestRingEditing::itemEditorOnItemAtCursor() {
    QFETCH(bool, ok);
    show();
    // Written even by Cancel: start from a file in another layout to see the rewrite.
    const QByteArray canonical = ReadAll(itemsFile());
    QVERIFY(WriteAll(itemsFile(), QByteArray(canonical).replace("\r\n", "\n")));
    m_ring->SetCommandItem(1);
    const auto old = held();

    WhenShown<ItemEditor>([&](ItemEditor* d) {
        QCOMPARE(Find<QLineEdit>(d, "TxtCaption")->text(), QStringLiteral("two"));
        Find<QLineEdit>(d, "TxtCaption")->setText(QStringLiteral("二"));
        QTest::mouseClick(Find<QPushButton>(d, ok ? "CmdOK" : "CmdCancel"), Qt::LeftButton);
    });
    m_ring->MenuItem(QStringLiteral("mnuEditItem"))->trigger();

    QVERIFY(allReleased(old));
    QCOMPARE(m_ring->Groups().value(0)->Item(1)->Caption(),
             ok ? QStringLiteral("二") : QStringLiteral("two"));
    if (!ok)
        QCOMPARE(ReadAll(itemsFile()), canonical);
    GroupList file;
    QVERIFY(LoadItems(itemsFile(), file, RingSettings()));
    QCOMPARE(file.value(0)->Item(1)->Caption(), m_ring->Groups().value(0)->Item(1)->Caption());
    QVERIFY(!m_ring->isRingHidden());
    QCOMPARE(m_ring->CurrentGroup(), qint16(0));
    keysReachRing();
}

void TestRingEditing::fileThatDoesNotLoadBackEndsProgram() {
    m_services->groupEditor = [this](GroupList&, qint16&) {
        return WriteAll(itemsFile(), "<Kurolo><GroupItem>");
    };
    show();
    m_ring->MenuItem(QStringLiteral("mnuPop_EditGroup"))->trigger();
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, QStringLiteral("ショートカットが不正です"));
    QCOMPARE(m_boxes->boxes()[0].buttons, MessageButtons::Ok);
    QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::None);
    QVERIFY(m_ring->Unloaded());
    QVERIFY(m_ring->Groups().isEmpty());
    QVERIFY(!m_ring->isVisible());
}

void TestRingEditing::optionsReShowTakesKeys() {
    // A modal dialog in the options dialog's place, closed once it has the focus.
    m_services->options = [](RingWindow&) {
        QDialog dialog;
        dialog.resize(300, 200);
        QTimer::singleShot(300, &dialog, &QDialog::accept);
        return dialog.exec() == QDialog::Accepted;
    };
    // A granted key that grabs nothing.
    m_services->hotKeyGranted = true;
    show();
    m_ring->MenuItem(QStringLiteral("mnuPop_Option"))->trigger();
    QVERIFY(m_ring->isVisible());
    keysReachRing();
}

QTEST_MAIN(TestRingEditing)
#include "tst_ringediting.moc"
