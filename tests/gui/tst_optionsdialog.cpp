// The options dialog as a person uses it: every page filled from krl.ini, edits written back by
// OK with every key in its form, and Cancel or the close box leaving krl.ini and the settings
// as they were.
#include "EditorTestSupport.h"
#include "SmallTmpfs.h"
#include "TestSupport.h"
#include "app/ProgramRingServices.h"
#include "options/AboutBox.h"
#include "options/OptionsDialog.h"
#include "options/OptionsEntry.h"
#include "options/SoundPage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/FontAliases.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingWindow.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

using Edit = std::function<void(OptionsDialog&)>;
using Keys = QMap<QString, QString>;

// Every key with the text written into krl.ini before the dialog opens and the text OK writes
// back untouched, in the order the program writes them. "@" stands for the program folder.
struct KeyRow {
    // Also decides the place in the file: rows are written and compared in the order of the table.
    const char* key;
    // Goes into the file as it stands; "@" is replaced only in Expected.
    const char* written;
    // Differs from the written text where loading or saving normalises the value, as "True"
    // becoming "-1", or drops it.
    const char* saved;
};
// The file is compared byte for byte with text built from this table, so a key that is added,
// removed or moved in the program needs the same change here. Keys that an untouched OK does not
// write, such as MouseTrigger, must stay out.
const KeyRow kKeys[] = {
    {"CenterX", "123", "123"},
    {"CenterY", "45", "45"},
    {"AutoR", "True", "-1"},
    {"MaxR", "250", "250"},
    {"MinR", "60", "60"},
    {"IconItv", "30", "30"},
    {"Smooth", "40", "40"},
    {"RoteRad", "2.1", "2.1"},
    {"RoteTime", "400", "400"},
    {"boolMsg", "1", "-1"},
    {"MsgPos", "2", "2"},
    {"MsgStyle", "<%GROUP_CAPTION%>%RETURN%%ITEM_CAPTION%",
     "<%GROUP_CAPTION%>%RETURN%%ITEM_CAPTION%"},
    {"MsgAlign", "0", "0"},
    {"MsgColor", "255", "255"},
    {"MsgFont", "ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック"},
    {"MsgFontSize", "11", "11"},
    {"HotKeyCode", "75", "75"},
    {"HotKeyShift", "3", "3"},
    {"ShortKeyCode00", "13", "13"},
    {"ShortKeyShift00", "0", "0"},
    {"ShortKeyCode01", "32", "32"},
    {"ShortKeyShift01", "0", "0"},
    {"ShortKeyNum0", "2", "2"},
    {"ShortKeyCode10", "13", "13"},
    {"ShortKeyShift10", "2", "2"},
    {"ShortKeyNum1", "1", "1"},
    {"ShortKeyCode20", "27", "27"},
    {"ShortKeyShift20", "0", "0"},
    {"ShortKeyNum2", "1", "1"},
    {"ShortKeyCode30", "37", "37"},
    {"ShortKeyShift30", "0", "0"},
    {"ShortKeyNum3", "1", "1"},
    {"ShortKeyCode40", "39", "39"},
    {"ShortKeyShift40", "0", "0"},
    {"ShortKeyNum4", "1", "1"},
    {"ShortKeyCode50", "38", "38"},
    {"ShortKeyShift50", "0", "0"},
    {"ShortKeyNum5", "1", "1"},
    {"ShortKeyNum6", "0", "0"},
    {"ShortKeyPriority", "0", "0"},
    {"boolAccessKey", "-1", "-1"},
    {"boolSEHor", "-1", "-1"},
    {"SEHor", "hor.wav", "hor.wav"}, // found in the program folder, written as given
    {"boolSEUp", "0", "0"},
    {"SEUp", "up.wav", ""}, // an effect that is off opens with an empty box
    {"boolSEDown", "-1", "0"},
    {"SEDown", "nothere.wav", ""}, // found nowhere: off at start
    {"boolSEExe", "-1", "-1"},
    {"SEExe", "down.wav", "down.wav"},
    {"DefaultPos", "1", "1"},
    {"HotKeyAction", "2", "2"},
    {"boolDeskTopClick", "-1", "-1"},
    {"boolMouseCentering", "-1", "-1"},
    {"boolMouseCenteringMouseOnly", "0", "0"},
};

// Ends the run when the name is unknown, so the tests can use the returned pointer unchecked, even
// inside the handlers that run while a dialog is open.
template <typename T> T* C(QWidget& w, const char* name) {
    T* control = w.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

} // namespace

// Lets a std::function travel through a test data column and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestOptionsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithEveryPageFilled();
    void unchangedOkRewritesEveryKey();
    void editsReachTheirKeys_data();
    void editsReachTheirKeys();
    void dependentControlsFollowTheirBoxes();
    void menuFollowsTheTab();
    void cancelAndCloseBoxKeepEverything_data();
    void cancelAndCloseBoxKeepEverything();
    void okFromTheRingHandsTheMessageOver();
    void okOnAFullDiskStaysOpen();
    void messageOffKeepsItsStoredSettings();
    void previewFindsTheFile_data();
    void previewFindsTheFile();
    void helpWithoutManualReportsTheFailure();
    void ringCommandsOpenTheDialogs();
    void mouseTriggerBoxTakesButtonAndModifiers();

private:
    // krl.ini from kKeys, loaded into the settings variables; the dialog on them.
    std::unique_ptr<OptionsDialog> OpenOnFile(const Keys& written = {});
    // The whole text krl.ini should have after OK, with the keys in changed replacing the table's
    // saved values.
    QByteArray Expected(const QMap<QString, QString>& changed = {}) const;
    // Does what follows a confirmed dialog: writes krl.ini and keeps the settings handed over in
    // m_applied.
    void Commit(const OptionsDialog& dialog);

    // Set as the program folder for the length of one test or data row.
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    Settings m_loaded; // as start-up read krl.ini
    ProgramRingServices m_services;
    Settings m_applied; // what OK handed to the window
    QString m_oldCwd;
};

void TestOptionsDialog::initTestCase() {
    QVERIFY(platform::LoadFontAliases());
    // Relative sound names are looked for in the current directory first.
    m_oldCwd = QDir::currentPath();
    // A hor.wav lying in the directory the tests were started from would otherwise be found before
    // the one in the program folder.
    QDir::setCurrent(QDir::tempPath());
}

void TestOptionsDialog::init() {
    // Cleared so that a row whose OK hands nothing over cannot pass on the values of the row
    // before.
    m_applied = Settings();
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestOptionsDialog::cleanup() {
    m_boxes.reset();
    m_folder.reset();
}

// Goes through the real loader, so the tests cover reading krl.ini as well as showing it. Entries
// in written replace the text of keys in the table, for example {"boolMsg", "0"} in place of "1";
// keys the table lacks are ignored.
std::unique_ptr<OptionsDialog> TestOptionsDialog::OpenOnFile(const Keys& written) {
    QByteArray ini = "[GENERAL]\r\n";
    for (const KeyRow& k : kKeys)
        ini += QByteArray(k.key) + '=' +
               written.value(k.key, QString::fromUtf8(k.written)).toUtf8() + "\r\n";
    // QVERIFY cannot be used in a function that returns a value, so a failed write is reported as
    // null and the callers check the pointer.
    if (!WriteAll(SettingsPath(), ini))
        return nullptr;
    // Kept in a member because several tests build a RingWindow from it and later compare against
    // it.
    m_loaded = LoadSettings(PrimaryScreenSize());
    auto dialog = std::make_unique<OptionsDialog>(m_loaded, nullptr);
    // Shown because the tests click in it and check what is visible.
    dialog->show();
    return dialog;
}

QByteArray TestOptionsDialog::Expected(const QMap<QString, QString>& changed) const {
    QByteArray out = "[GENERAL]\r\n";
    for (const KeyRow& k : kKeys) {
        // An edit names only the keys it should change; the others are expected with their saved
        // text, so a side effect on another key fails the comparison.
        QString value = changed.value(k.key, QString::fromUtf8(k.saved));
        // Done here and not in the data tables, because the folder's path is known only once the
        // test is running.
        value.replace('@', m_folder->path());
        out += QByteArray(k.key) + '=' + value.toUtf8() + "\r\n";
    }
    return out;
}

// The dialog only collects the values. Tests that open it directly call this after OK, while those
// going through OpenOptionsFromRing get the same work done there.
void TestOptionsDialog::Commit(const OptionsDialog& dialog) {
    options::CommitOptions(dialog, [this](const Settings& s) { m_applied = s; });
}

void TestOptionsDialog::opensWithEveryPageFilled() {
    auto d = OpenOnFile();
    QVERIFY(d);
    // Animation: the speed runs the other way, the turn in tenths.
    QVERIFY(C<QCheckBox>(*d, "ChkAutoR")->isChecked());
    QCOMPARE(C<QSlider>(*d, "SldIconInterval")->value(), 30);
    QCOMPARE(C<QSlider>(*d, "SldMaxR")->value(), 250);
    QCOMPARE(C<QSlider>(*d, "SldMinR")->value(), 60);
    QCOMPARE(C<QSlider>(*d, "SldSmooth")->value(), 40);
    // The slider shows 1050 minus the stored time: 1050 - 400 = 650. A longer time is a slower
    // turn, so moving the slider up means faster.
    QCOMPARE(C<QSlider>(*d, "SldRoteTime")->value(), 650);
    // Sliders hold whole numbers, so 2.1 is shown as 21.
    QCOMPARE(C<QSlider>(*d, "SldRoteRad")->value(), 21);
    // Message.
    QVERIFY(C<QCheckBox>(*d, "ChkMsg")->isChecked());
    // The number at the end of a radio button's name is the stored value it stands for.
    QVERIFY(C<QRadioButton>(*d, "OptPos_2")->isChecked());
    QVERIFY(C<QRadioButton>(*d, "OptAlign_0")->isChecked());
    QCOMPARE(C<QPlainTextEdit>(*d, "TxtStyle")->toPlainText(), "<%GROUP_CAPTION%>\n%ITEM_CAPTION%");
    // Sounds: an effect that is off shows no path.
    QVERIFY(C<QCheckBox>(*d, "ChkSEHor")->isChecked());
    // The file holds only "hor.wav"; the box shows where it was found. OK still writes the short
    // name back.
    QCOMPARE(C<QLineEdit>(*d, "TxtSEHor")->text(), m_folder->file("hor.wav"));
    QVERIFY(!C<QCheckBox>(*d, "ChkSEUp")->isChecked());
    QCOMPARE(C<QLineEdit>(*d, "TxtSEUp")->text(), "");
    // krl.ini has this effect switched on, but its file does not exist, so it opens as off.
    QVERIFY(!C<QCheckBox>(*d, "ChkSEDown")->isChecked());
    // Keyboard: the hot key in key-event order, the first action listed, the key box empty.
    QCOMPARE(C<QLineEdit>(*d, "TxtHotKey")->text(), "Ctrl + Alt + K");
    QCOMPARE(C<QComboBox>(*d, "CmbShortKey")->currentIndex(), 0);
    auto* list = C<QListWidget>(*d, "LstShortKey");
    // ShortKeyNum0 is 2, so the first action lists two keys, from the codes 13 and 32.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), "Enter");
    QCOMPARE(list->item(1)->text(), "Space");
    QCOMPARE(C<QLineEdit>(*d, "TxtShortKey")->text(), "");
    QVERIFY(!C<QCheckBox>(*d, "ChkShortKeyPriority")->isChecked());
    QVERIFY(C<QCheckBox>(*d, "ChkAccessKey")->isChecked());
    // Behaviour: a centre off the screen's middle is a free one.
    QCOMPARE(C<QComboBox>(*d, "CmbDefaultPos")->currentData().toInt(), 1);
    QCOMPARE(C<QComboBox>(*d, "CmbHotKeyAction")->currentData().toInt(), 2);
    QVERIFY(C<QCheckBox>(*d, "ChkDeskTopClick")->isChecked());
    QVERIFY(C<QCheckBox>(*d, "ChkMouseCentering")->isChecked());
    // Available because the mouse centring box above it is ticked.
    QVERIFY(C<QCheckBox>(*d, "ChkMouseCenteringMouseOnly")->isEnabled());
    QVERIFY(C<QRadioButton>(*d, "OptCenter_1")->isChecked());
    QCOMPARE(C<QLineEdit>(*d, "TxtCenter_0")->text(), "123");
    QCOMPARE(C<QLineEdit>(*d, "TxtCenter_1")->text(), "45");
    QVERIFY(C<QLineEdit>(*d, "TxtCenter_0")->isEnabled());
    QCOMPARE(C<QTabWidget>(*d, "TSOptn")->currentIndex(), 0);
}

// Untouched does not mean that the file stays as it was: "True" is saved as "-1", and the sound
// that was not found is saved as off with an empty name.
void TestOptionsDialog::unchangedOkRewritesEveryKey() {
    auto d = OpenOnFile();
    QVERIFY(d);
    QTest::mouseClick(C<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    QVERIFY(d->Confirmed());
    Commit(*d);
    QCOMPARE(ReadAll(SettingsPath()), Expected());
    // The missing sound is switched off without a message.
    QVERIFY(m_boxes->boxes().isEmpty());
}

// Each row carries a function that edits the open dialog and the keys this should change in the
// file. The functions run later, inside the test.
void TestOptionsDialog::editsReachTheirKeys_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Keys>("changed");
    using M = QMap<QString, QString>;
    // The lambda copies only the pointer to the name, which is enough because the callers pass
    // string literals.
    auto slider = [](const char* name, int v) {
        return Edit([=](OptionsDialog& d) { C<QSlider>(d, name)->setValue(v); });
    };
    auto text = [](const char* name, const char* v) {
        return Edit(
            [=](OptionsDialog& d) { C<QLineEdit>(d, name)->setText(QString::fromUtf8(v)); });
    };
    QTest::newRow("speed runs the other way")
        << slider("SldRoteTime", 800) << M{{"RoteTime", "250"}};
    // 35 tenths are saved as 3.5.
    QTest::newRow("turn in tenths") << slider("SldRoteRad", 35) << M{{"RoteRad", "3.5"}};
    QTest::newRow("radius and spacing") << Edit([](OptionsDialog& d) {
        // Taken because automatic placement is on in the loaded file; the rows below show the
        // cases in which the same sliders are ignored.
        C<QSlider>(d, "SldMaxR")->setValue(290);
        C<QSlider>(d, "SldIconInterval")->setValue(55);
        C<QSlider>(d, "SldSmooth")->setValue(90);
    }) << M{{"MaxR", "290"}, {"IconItv", "55"}, {"Smooth", "90"}};
    // Limits in the wrong order switch automatic placement off and keep the old limits.
    for (int maxR : {150, 200})
        QTest::addRow("lower limit %d against upper %d", 200, maxR)
            << Edit([maxR](OptionsDialog& d) {
                   // Tried with an upper limit of 150 and of 200: equal limits count as wrong too.
                   // MinR is still saved as 200, but MaxR stays at 250 and IconItv at 30 although
                   // their sliders were moved.
                   C<QSlider>(d, "SldMinR")->setValue(200);
                   C<QSlider>(d, "SldMaxR")->setValue(maxR);
                   C<QSlider>(d, "SldIconInterval")->setValue(80);
               })
            << M{{"AutoR", "0"}, {"MinR", "200"}};
    QTest::newRow("automatic placement off: disabled sliders are not taken")
        << Edit([](OptionsDialog& d) {
               // The box is cleared first, which disables both sliders. Their new values 100 and
               // 80 must not reach the file, which keeps 250 and 30.
               C<QCheckBox>(d, "ChkAutoR")->setChecked(false);
               C<QSlider>(d, "SldMaxR")->setValue(100);
               C<QSlider>(d, "SldIconInterval")->setValue(80);
           })
        << M{{"AutoR", "0"}};
    QTest::newRow("defaults button: animation and initial position only")
        << Edit([](OptionsDialog& d) {
               // The expected keys do not include AutoR, so the button has to tick the box again;
               // otherwise "0" would be saved. The centre stays at 123, 45 as well.
               C<QCheckBox>(d, "ChkAutoR")->setChecked(false);
               C<QPushButton>(d, "CmdDefault")->click();
           })
        << M{{"IconItv", "25"},   {"MaxR", "200"},    {"MinR", "50"},     {"Smooth", "25"},
             {"RoteTime", "550"}, {"RoteRad", "2.1"}, {"DefaultPos", "0"}};
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Text that does not
    // start as a number, an empty box and values beyond the int range give 0, while negative
    // values are kept.
    for (const auto& [typed, saved] : QList<QPair<const char*, const char*>>{{"12.5", "12"},
                                                                             {"13.5", "14"},
                                                                             {"x40", "0"},
                                                                             {"-40", "-40"},
                                                                             {"", "0"},
                                                                             {"2147483647.6", "0"},
                                                                             {"99999999999", "0"}})
        QTest::addRow("centre box \"%s\"", typed)
            << text("TxtCenter_0", typed) << M{{"CenterX", saved}};
    QTest::newRow("screen centre, free and back: the screen's middle")
        << Edit([](OptionsDialog& d) {
               // Starts from the free centre 123, 45 of the file. Going to the screen's centre,
               // back to free and to the screen's centre again must end at the middle and not at
               // an earlier free position.
               C<QRadioButton>(d, "OptCenter_0")->click();
               C<QRadioButton>(d, "OptCenter_1")->click();
               C<QRadioButton>(d, "OptCenter_0")->click();
           })
        << M{{"CenterX", QString::number(PrimaryScreenSize().width() / 2)},
             {"CenterY", QString::number(PrimaryScreenSize().height() / 2)}};
    QTest::newRow("behaviour lists and boxes") << Edit([](OptionsDialog& d) {
        C<QComboBox>(d, "CmbDefaultPos")->setCurrentIndex(0);
        C<QComboBox>(d, "CmbHotKeyAction")->setCurrentIndex(1);
        C<QCheckBox>(d, "ChkDeskTopClick")->setChecked(false);
        // Ticked before the box it depends on is cleared. That disables it, yet its tick is still
        // saved as -1, unlike the disabled sliders above.
        C<QCheckBox>(d, "ChkMouseCenteringMouseOnly")->setChecked(true);
        C<QCheckBox>(d, "ChkMouseCentering")->setChecked(false);
        C<QCheckBox>(d, "ChkShortKeyPriority")->setChecked(true);
        C<QCheckBox>(d, "ChkAccessKey")->setChecked(false);
    })
                                               << M{{"DefaultPos", "0"},
                                                    {"HotKeyAction", "1"},
                                                    {"boolDeskTopClick", "0"},
                                                    {"boolMouseCentering", "0"},
                                                    {"boolMouseCenteringMouseOnly", "-1"},
                                                    {"ShortKeyPriority", "-1"},
                                                    {"boolAccessKey", "0"}};
    QTest::newRow("message: spaces and line breaks become tokens")
        << Edit([](OptionsDialog& d) {
               // Both spaces become %SPACE% and the line break %RETURN%, while the typed %SPACE%
               // stays as it is. That is why two tokens stand between "a" and "b".
               C<QPlainTextEdit>(d, "TxtStyle")->setPlainText(" a %SPACE%b\n");
               C<QRadioButton>(d, "OptPos_1")->setChecked(true);
               C<QRadioButton>(d, "OptAlign_2")->setChecked(true);
               // Switching the message off must not lose the template, position and alignment set
               // just before.
               C<QCheckBox>(d, "ChkMsg")->setChecked(false);
           })
        << M{{"MsgStyle", "%SPACE%a%SPACE%%SPACE%b%RETURN%"},
             {"MsgPos", "1"},
             {"MsgAlign", "2"},
             {"boolMsg", "0"}};
    // Sounds: a name found in the program folder is stored as typed, so a moved folder keeps
    // it; one found nowhere switches its effect off and keeps the typed name; an effect on
    // without a path stays on; a full path stays full.
    QTest::newRow("sounds") << Edit([](OptionsDialog& d) {
        C<QCheckBox>(d, "ChkSEUp")->setChecked(true);
        C<QLineEdit>(d, "TxtSEUp")->setText("up.wav");
        C<QLineEdit>(d, "TxtSEHor")->setText("gone.wav");
        // Its box opened empty, so this is the effect that is on without a path.
        C<QCheckBox>(d, "ChkSEDown")->setChecked(true);
        // Only the switch changes; SEExe keeps "down.wav".
        C<QCheckBox>(d, "ChkSEExe")->setChecked(false);
    }) << M{{"boolSEUp", "-1"},    {"SEUp", "up.wav"},   {"boolSEHor", "0"},
            {"SEHor", "gone.wav"}, {"boolSEDown", "-1"}, {"boolSEExe", "0"}};
    QTest::newRow("sound by full path") << Edit([](OptionsDialog& d) {
        C<QCheckBox>(d, "ChkSEUp")->setChecked(true);
        // ProgramFile is called inside the edit, since the row's program folder does not exist yet
        // while the data is collected.
        C<QLineEdit>(d, "TxtSEUp")->setText(platform::ProgramFile("up.wav"));
    }) << M{{"boolSEUp", "-1"}, {"SEUp", "@/up.wav"}};
}

void TestOptionsDialog::editsReachTheirKeys() {
    QFETCH(Edit, edit);
    QFETCH(Keys, changed);
    auto d = OpenOnFile();
    QVERIFY(d);
    // Runs on a dialog freshly filled from the table, so rows do not build on one another.
    edit(*d);
    QTest::mouseClick(C<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    QVERIFY(d->Confirmed());
    Commit(*d);
    QCOMPARE(ReadAll(SettingsPath()), Expected(changed));
    // The window keeps the centre in use until the next start.
    QCOMPARE(m_applied.ring.CenterX, 123);
    QCOMPARE(m_applied.ring.CenterY, 45);
}

// Checks the dependent controls first with their boxes off, then again after ticking them, so both
// directions are covered.
void TestOptionsDialog::dependentControlsFollowTheirBoxes() {
    Settings s;
    s.ring.MaxR = 400; // beyond the range: shown at its end
    const QPoint centre = OptionsDialog::ScreenCentre();
    // A stored centre equal to the screen's middle has to select the screen centre option and not
    // the free one.
    s.ring.CenterX = centre.x();
    s.ring.CenterY = centre.y();
    OptionsDialog d(s, nullptr);
    d.show();
    QCOMPARE(C<QSlider>(d, "SldMaxR")->value(), 300);
    QVERIFY(!C<QSlider>(d, "SldMaxR")->isEnabled());
    QVERIFY(!C<QSlider>(d, "SldIconInterval")->isEnabled());
    // The lower limit does not depend on automatic placement.
    QVERIFY(C<QSlider>(d, "SldMinR")->isEnabled());
    QVERIFY(!C<QCheckBox>(d, "ChkMouseCenteringMouseOnly")->isEnabled());
    for (const char* name : {"FmAlign", "FmPos", "FmStyle", "PicMsg", "CmdFont", "CmdColor"})
        QVERIFY2(!C<QWidget>(d, name)->isEnabled(), name);
    // The cursor picture is independent of the message, so its preview stays usable.
    QVERIFY(C<QWidget>(d, "PicCursor")->isEnabled());
    QVERIFY(C<QRadioButton>(d, "OptCenter_0")->isChecked());
    QVERIFY(!C<QLineEdit>(d, "TxtCenter_0")->isEnabled());

    C<QCheckBox>(d, "ChkAutoR")->setChecked(true);
    C<QCheckBox>(d, "ChkMouseCentering")->setChecked(true);
    C<QCheckBox>(d, "ChkMsg")->setChecked(true);
    // Clicked and not just checked, to go the way a person's choice does.
    C<QRadioButton>(d, "OptCenter_1")->click();
    QVERIFY(C<QSlider>(d, "SldMaxR")->isEnabled());
    QVERIFY(C<QSlider>(d, "SldIconInterval")->isEnabled());
    QVERIFY(C<QCheckBox>(d, "ChkMouseCenteringMouseOnly")->isEnabled());
    for (const char* name : {"FmAlign", "FmPos", "FmStyle", "PicMsg", "CmdFont", "CmdColor"})
        QVERIFY2(C<QWidget>(d, name)->isEnabled(), name);
    QVERIFY(C<QLineEdit>(d, "TxtCenter_0")->isEnabled());
    // Switching to the free centre offers the centre in use as the starting value.
    QCOMPARE(C<QLineEdit>(d, "TxtCenter_0")->text(), QString::number(centre.x()));
}

void TestOptionsDialog::menuFollowsTheTab() {
    OptionsDialog d(Settings{}, nullptr);
    d.show();
    auto* tabs = C<QTabWidget>(d, "TSOptn");
    const QStringList captions = {"アニメーション", "メッセージ", "効果音", "キーボード", "動作"};
    // Page 1 is the message page, the only one with the insert and picture menus. On the other
    // pages a disabled entry is shown in their place.
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), captions[i]);
        tabs->setCurrentIndex(i);
        QCOMPARE(d.MenuItem("mnuInsert")->isVisible(), i == 1);
        QCOMPARE(d.MenuItem("mnuPic")->isVisible(), i == 1);
        QCOMPARE(d.MenuItem("mnuMsgError")->isVisible(), i != 1);
        QVERIFY(!d.MenuItem("mnuMsgError")->isEnabled());
    }
    QCOMPARE(d.mnuMsg()->title(), "メッセージ");
}

void TestOptionsDialog::cancelAndCloseBoxKeepEverything_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestOptionsDialog::cancelAndCloseBoxKeepEverything() {
    QFETCH(bool, closeBox);
    // Called for the file and m_loaded only. The returned dialog is destroyed at the end of this
    // statement, so the handler below meets the dialog opened by the ring.
    QVERIFY(OpenOnFile());
    const QByteArray before = ReadAll(SettingsPath());
    RingWindow ring(m_loaded, m_services);
    // Gives the ring its message state from the same settings, as the reference for the last
    // check.
    ring.InitMsg(m_loaded.message);
    // Has to be set up before OpenOptionsFromRing, which returns only after the dialog has closed.
    WhenShown<OptionsDialog>([closeBox](OptionsDialog* d) {
        // One edit on each of the five pages, so a page that passes its values on before OK would
        // be noticed.
        C<QSlider>(*d, "SldMinR")->setValue(100);
        C<QCheckBox>(*d, "ChkDeskTopClick")->setChecked(false);
        QTest::keyClick(C<QLineEdit>(*d, "TxtHotKey"), Qt::Key_J, Qt::ControlModifier);
        C<QLineEdit>(*d, "TxtSEHor")->setText("up.wav");
        C<QPlainTextEdit>(*d, "TxtStyle")->setPlainText("x");
        if (closeBox)
            d->close();
        else
            C<QPushButton>(*d, "CmdCancel")->click();
    });
    // The return value tells whether the options were confirmed, so both ways of leaving give
    // false.
    QVERIFY(!options::OpenOptionsFromRing(ring));
    QCOMPARE(ReadAll(SettingsPath()), before);
    QCOMPARE(ring.settings(), m_loaded);
    QCOMPARE(ring.Scene().Message().MsgStyle(), m_loaded.message.MsgStyle);
}

// Follows one OK to its three destinations: the message in the ring's scene, the ring's settings
// and krl.ini.
void TestOptionsDialog::okFromTheRingHandsTheMessageOver() {
    QVERIFY(OpenOnFile());
    RingWindow ring(m_loaded, m_services);
    ring.InitMsg(m_loaded.message);
    WhenShown<OptionsDialog>([](OptionsDialog* d) {
        // The page shows the ring's own message state.
        QCOMPARE(C<QPlainTextEdit>(*d, "TxtStyle")->toPlainText(),
                 "<%GROUP_CAPTION%>\n%ITEM_CAPTION%");
        C<QPlainTextEdit>(*d, "TxtStyle")->setPlainText("%ITEM_CAPTION% !");
        C<QRadioButton>(*d, "OptPos_0")->setChecked(true);
        C<QSlider>(*d, "SldMinR")->setValue(100);
        C<QLineEdit>(*d, "TxtCenter_0")->setText("300");
        C<QPushButton>(*d, "CmdOK")->click();
    });
    QVERIFY(options::OpenOptionsFromRing(ring));
    // The space before "!" is stored as a token, in the scene as well as in the file.
    QCOMPARE(ring.Scene().Message().MsgStyle(), "%ITEM_CAPTION%%SPACE%!");
    QCOMPARE(ring.Scene().Message().position(), MessagePosition::Above);
    QVERIFY(ring.Scene().Message().showMessage());
    QCOMPARE(ring.settings().ring.MinR, 100);
    QCOMPARE(ring.settings().ring.CenterX, 123); // until the next start
    QCOMPARE(ring.settings().message.MsgStyle, "%ITEM_CAPTION%%SPACE%!");
    // The file already holds the new centre 300, while the ring above still works with 123.
    QCOMPARE(ReadAll(SettingsPath()), Expected({{"MsgStyle", "%ITEM_CAPTION%%SPACE%!"},
                                                {"MsgPos", "0"},
                                                {"MinR", "100"},
                                                {"CenterX", "300"}}));
}

// krl.ini cannot be written (a full disk): OK says so and the dialog stays open with the edits;
// the ring and the file keep what they had.
void TestOptionsDialog::okOnAFullDiskStaysOpen() {
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    platform::SetProgramFolderForTesting(fs.path());
    // Runs on every way out of the function, including a failed QVERIFY.
    const auto restore =
        qScopeGuard([this] { platform::SetProgramFolderForTesting(m_folder->path()); });
    // krl.ini is written while there is still room; the disk is filled afterwards.
    QVERIFY(OpenOnFile());
    const QByteArray before = ReadAll(SettingsPath());
    QCOMPARE(fs.fill(), QByteArray());
    RingWindow ring(m_loaded, m_services);
    ring.InitMsg(m_loaded.message);
    bool stayedOpen = false;
    WhenShown<OptionsDialog>([&stayedOpen](OptionsDialog* d) {
        C<QSlider>(*d, "SldMinR")->setValue(100);
        C<QPushButton>(*d, "CmdOK")->click();
        // Read after the click has returned, when the write has already failed. The result is
        // checked outside the handler.
        stayedOpen = d->isVisible() && C<QSlider>(*d, "SldMinR")->value() == 100;
        // The dialog is still open, and OpenOptionsFromRing would not return until it closes.
        C<QPushButton>(*d, "CmdCancel")->click();
    });
    QVERIFY(!options::OpenOptionsFromRing(ring));
    QVERIFY(stayedOpen);
    QCOMPARE(m_boxes->boxes().size(), 1);
    // The failed write must leave the old content whole, neither emptied nor cut short.
    QCOMPARE(ReadAll(SettingsPath()), before);
    QCOMPARE(ring.settings(), m_loaded);
}

void TestOptionsDialog::messageOffKeepsItsStoredSettings() {
    // The ring never took the message, yet the page shows and OK keeps the file's template.
    QVERIFY(OpenOnFile({{"boolMsg", "0"}}));
    // InitMsg is left out on purpose: the ring holds no message state, so the page has to take the
    // template from the settings.
    RingWindow ring(m_loaded, m_services);
    WhenShown<OptionsDialog>([](OptionsDialog* d) {
        QCOMPARE(C<QPlainTextEdit>(*d, "TxtStyle")->toPlainText(),
                 "<%GROUP_CAPTION%>\n%ITEM_CAPTION%");
        C<QPushButton>(*d, "CmdOK")->click();
    });
    QVERIFY(options::OpenOptionsFromRing(ring));
    QVERIFY(!ring.Scene().Message().showMessage());
    // Apart from the switch itself the file is as after an unchanged OK, so no message key was
    // replaced by an empty or default one.
    QCOMPARE(ReadAll(SettingsPath()), Expected({{"boolMsg", "0"}}));
}

void TestOptionsDialog::previewFindsTheFile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("played"); // "@" is the program folder; "" plays nothing
    QTest::newRow("full path") << "@/hor.wav"
                               << "@/hor.wav";
    QTest::newRow("name in the program folder") << "up.wav"
                                                << "@/up.wav";
    QTest::newRow("found nowhere") << "nothere.wav"
                                   << "";
    QTest::newRow("empty") << ""
                           << "";
    // The path exists but is not a file, so it must not count as playable.
    QTest::newRow("a folder") << "@"
                              << "";
}

void TestOptionsDialog::previewFindsTheFile() {
    QFETCH(QString, text);
    QFETCH(QString, played);
    // The data is collected before the row's program folder is made, so "@" can be replaced only
    // here.
    text.replace('@', m_folder->path());
    played.replace('@', m_folder->path());
    // Only the lookup is tested; no sound is played.
    QCOMPARE(SoundPage::PlayablePath(text), played);
}

void TestOptionsDialog::helpWithoutManualReportsTheFailure() {
    // The help button then has nothing to open.
    QFile::remove(m_folder->file("doc/index.html"));
    OptionsDialog d(Settings{}, nullptr);
    d.show();
    C<QPushButton>(d, "CmdHelp")->click();
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].title, "ERROR");
    QCOMPARE(m_boxes->boxes()[0].buttons, platform::MessageButtons::Ok);
    QCOMPARE(m_boxes->boxes()[0].icon, platform::MessageIcon::Critical);
    // A failed help call must not close the dialog.
    QVERIFY(d.isVisible());
}

void TestOptionsDialog::ringCommandsOpenTheDialogs() {
    ProgramRingServices services; // the dialogs as start-up hands them over
    RingWindow ring(Settings(), services);
    // Set only inside the handlers, so a command that opens nothing leaves its flag false and
    // fails at the end.
    bool options = false, about = false;
    WhenShown<OptionsDialog>([&](OptionsDialog* d) {
        options = true;
        d->close();
    });
    ring.OptionCommand();
    WhenShown<AboutBox>([&](AboutBox* d) {
        // Kept in a flag and checked after the box has closed.
        about = d->windowTitle() == "Kurolo";
        C<QPushButton>(*d, "CmdOK")->click();
    });
    ring.AboutCommand();
    QVERIFY(options);
    QVERIFY(about);
}

void TestOptionsDialog::mouseTriggerBoxTakesButtonAndModifiers() {
    auto d = OpenOnFile();
    QVERIFY(d);
    auto* box = C<QLineEdit>(*d, "TxtMouseTrigger");
    // The table has no mouse trigger keys, so the dialog opens without a trigger.
    QCOMPARE(box->text(), "なし");
    // The button pressed over the box with the modifiers held; the left button is no trigger.
    QTest::mousePress(box, Qt::BackButton, Qt::ControlModifier | Qt::MetaModifier);
    QCOMPARE(box->text(), "Ctrl + Super + 戻るボタン");
    QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier);
    // The left button changes nothing, and the Shift held with it is not taken over either.
    QCOMPARE(box->text(), "Ctrl + Super + 戻るボタン");
    // The menu sets a modifier one by one.
    QMenu* menu = C<QToolButton>(*d, "CmdMouseTrigger")->menu();
    QVERIFY(menu);
    // Entries are found by their caption. Triggering Shift adds it to the two modifiers already
    // set, and the text lists it first whatever the order of setting.
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Shift"))
            a->trigger();
    QCOMPARE(box->text(), "Shift + Ctrl + Super + 戻るボタン");
    QTest::mouseClick(C<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    Commit(*d);
    // With a trigger set, two more lines follow the keys of the table. 8 is the value of
    // Qt::BackButton.
    QCOMPARE(ReadAll(SettingsPath()), Expected() + "MouseTrigger=8\r\nMouseTriggerShift=14\r\n");
    QCOMPARE(m_applied.keys.mouseTriggerButton, 8);

    // "なし" takes the modifiers with it.
    auto again = OpenOnFile();
    for (QAction* a : C<QToolButton>(*again, "CmdMouseTrigger")->menu()->actions())
        if (a->text() == QStringLiteral("なし"))
            a->trigger();
    QCOMPARE(C<QLineEdit>(*again, "TxtMouseTrigger")->text(), "なし");
    QTest::mouseClick(C<QPushButton>(*again, "CmdOK"), Qt::LeftButton);
    Commit(*again);
    // m_applied still held 8 from the first Commit, so the zeros come from the second one.
    QCOMPARE(m_applied.keys.mouseTriggerButton, 0);
    QCOMPARE(m_applied.keys.mouseTriggerShift, 0);
}

// The moc output is included below because the test class is defined in this .cpp file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
