/*
 * Checks the settings store end to end: text written to a krl.ini in a temporary program folder
 * goes through LoadSettings, and the resulting Settings, or the bytes SaveSettings puts back, are
 * compared with exact expectations. The data-driven tests feed small INI files and look up the
 * loaded values by key name, in the same text form the saver writes. The start-up tests run
 * StartUp itself with a recorder answering its message boxes, so that the defaults, the window's
 * copy of the settings and the error boxes are seen together. A program folder has to be set
 * before SettingsPath is used, and the once-only error reports are reset before each test.
 */
#include "SmallTmpfs.h"
#include "TestSupport.h"
#include "app/Main.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QApplication>
#include <QDir>
#include <QStringEncoder>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The screen most tests load with. A centre that is out of range or not a number falls back to
// half of it, so 500 and 400 in the expected values come from here.
const QSize kScreen(1000, 800);

// The first-start file, byte for byte, as the table of defaults gives it.
QByteArray DefaultsFile() {
    // Read from a fixture and not built from SettingKeys(), so a mistake in the table of keys
    // can't also change what it is compared with.
    return ReadAll(FixturesFolder() + QStringLiteral("/settings/krl-defaults.ini"));
}

// Every line gets the line end, the last one too, so callers can append further raw lines to the
// result. The line end is a parameter because one row loads a file with bare line feeds.
QByteArray Ini(std::initializer_list<const char*> lines, const char* eol = "\r\n") {
    QByteArray out = QByteArray("[GENERAL]") + eol;
    for (const char* l : lines)
        out += QByteArray(l) + eol;
    return out;
}

// A loaded value by its key name, as the saver writes it.
QString Loaded(const QString& name, const Settings& s) {
    // SettingText gives no value for a name it doesn't know. The placeholder turns a mistyped key
    // in a test row into a failed comparison that shows the name.
    return SettingText(s, name).value_or(QStringLiteral("<unknown name %1>").arg(name));
}

} // namespace

// The private slots are the tests, run in the order declared here. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. An unreadable settings
    // file is reported only once, so without the reset a report made in one row could silence the
    // box the next row counts.
    void init() { ResetSettingsReportsForTesting(); }
    void firstStartWritesDefaultsAndLoadsThem();
    void loadValidation_data();
    void loadValidation();
    void soundFileRule_data();
    void soundFileRule();
    void saveOrderIntoNewFile();
    void saveAfterLoadReplacesInPlace();
    void mouseTriggerKeysFollowTheOriginals();
    void everyKeyRoundTrips();
    void keyAfterTheOriginalsOnlyWhenSet();
    void fileNotReadWholeIsReportedOnceAndKept_data();
    void fileNotReadWholeIsReportedOnceAndKept();
    void longLineKeepsTheKeysAfterIt();
    void firstStartOnAFullDiskSaysWhyOnce();
};

// Goes through StartUp and not LoadSettings alone, so it covers the whole path: the file is
// created, read back, checked, and handed to the ring window, its scene and the application font.
void TestSettingsFile::firstStartWritesDefaultsAndLoadsThem() {
    ScopedProgramFolder folder(false);
    // The ring window's first-run question (no items.xml here), declined: only the settings
    // matter, not the group editor.
    MessageBoxRecorder boxes;
    // StartUp shows a question here. With a fallback answer the recorder replies to it, so the
    // test doesn't wait for a user.
    boxes.setFallback(platform::MessageAnswer::Cancel);
    QVERIFY(WriteAll(folder.file("hor.wav"), "RIFF"));
    QVERIFY(WriteAll(folder.file("up.wav"), "RIFF")); // no down.wav

    // An odd width on purpose. The defaults file holds CenterX=0, which isn't accepted as a
    // centre, so the middle of the screen is used: 1365 / 2 gives 682 and 768 / 2 gives 384. The
    // file itself keeps its 0, as the byte comparison below shows.
    StartUpResult started = StartUp(QSize(1365, 768));
    QVERIFY(started.mainWindow);
    QVERIFY(!started.mainWindow->isVisible());
    QCOMPARE(ReadAll(folder.file("krl.ini")), DefaultsFile());

    // The ring window runs with what was read.
    const Settings& s = started.mainWindow->settings();
    const RingSettings& ring = s.ring;
    QCOMPARE(ring.CenterX, 682);
    QCOMPARE(ring.CenterY, 384);
    QVERIFY(ring.AutoR);
    QCOMPARE(ring.MaxR, 200);
    QCOMPARE(ring.MinR, 50);
    QCOMPARE(ring.IconItv, 25);
    QCOMPARE(ring.Smooth, qint16(35));
    QCOMPARE(ring.RoteRad, 2.1f);
    QCOMPARE(ring.RoteTime, 500.0f);
    const MessageSettings& msg = s.message;
    QVERIFY(msg.showMessage);
    QCOMPARE(msg.MsgStyle, QString("[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%"));
    QCOMPARE(msg.alignment, MessageAlignment::Centre);
    QCOMPARE(msg.MsgColor, 16777215);
    QCOMPARE(msg.MsgFont, QString("ＭＳ Ｐゴシック"));
    QCOMPARE(msg.MsgFontSize, qint16(9));
    // The values must also have reached the scene, not just the settings the window holds.
    QCOMPARE(started.mainWindow->Scene().Message().MsgStyle(), msg.MsgStyle);
    QCOMPARE(started.mainWindow->Scene().Centre(), QPoint(682, 384));
    const KeySettings& keys = s.keys;
    // Modifiers have two number forms, one for the hot key and one for key events, with separate
    // conversions. Each check has to use the form its key is stored in.
    QCOMPARE(keys.HotKeyCode, 32);
    QCOMPARE(keys.HotKeyShift.toHotKeyForm(), 1);
    // The first key code of each action, in action order. Actions 0 and 1 share code 13, so only
    // their modifiers can tell them apart. Slot 1 must be 0, since a 0 ends an action's list of
    // keys.
    const int codes[] = {13, 13, 27, 37, 39, 38, 40};
    for (int i = 0; i < kShortKeyActions; ++i) {
        QCOMPARE(keys.ShortKeyCode[i][0], codes[i]);
        QCOMPARE(keys.ShortKeyCode[i][1], 0);
    }
    QCOMPARE(keys.ShortKeyShift[ActionOpenFolder][0].toEventForm(), 2);
    QVERIFY(keys.ShortKeyPriority && keys.accessKeys);
    const SoundSettings& sounds = s.sounds;
    QVERIFY(sounds.playSlideSound && sounds.playRollUpSound && sounds.playLaunchSound);
    // down.wav wasn't created, so its flag is switched off while its name stays as the file gives
    // it. The sounds that were found have their name replaced by the full path.
    QVERIFY(!sounds.playRollDownSound);
    QCOMPARE(sounds.SEHor, folder.file("hor.wav"));
    QCOMPARE(sounds.SEDown, QString("down.wav"));
    QVERIFY(QApplication::font().styleStrategy() & QFont::PreferAntialias);
    // The first window has to go before StartUp runs again in the same process, and the reference
    // s must not be used after this line.
    delete started.mainWindow.data();

    // A second start finds the file and leaves it as it is.
    StartUpResult again = StartUp(kScreen);
    QCOMPARE(ReadAll(folder.file("krl.ini")), DefaultsFile());
    delete again.mainWindow.data();
}

// Each row gives the bytes of a file and the "key=value" texts expected after loading. Only the
// listed keys are compared, so a row can stay limited to the rule it is about. Flags appear as the
// saver writes them, -1 for on and 0 for off.
void TestSettingsFile::loadValidation_data() {
    QTest::addColumn<QByteArray>("file"); // null: no settings file
    QTest::addColumn<QStringList>("expected");

    // These fallbacks are not the first-start defaults. Without a file HotKeyCode is 0 and MaxR is
    // 0, whereas the defaults file gives 32 and 200. LoadSettings doesn't create the file; that is
    // a separate step.
    QTest::newRow("no file: the fallbacks") << QByteArray() << QStringList{"CenterX=500",
                                                                           "CenterY=400",
                                                                           "MinR=50",
                                                                           "AutoR=0",
                                                                           "MaxR=0",
                                                                           "IconItv=0",
                                                                           "Smooth=25",
                                                                           "RoteTime=500",
                                                                           "RoteRad=0",
                                                                           "boolMsg=0",
                                                                           "HotKeyCode=0",
                                                                           "ShortKeyCode00=0",
                                                                           "ShortKeyPriority=0",
                                                                           "boolSEHor=0"};
    QTest::newRow("centre kept inside the screen")
        << Ini({"CenterX=999", "CenterY=1"}) << QStringList{"CenterX=999", "CenterY=1"};
    // The width itself is already outside: with a screen 1000 wide, 999 is kept and 1000 falls
    // back to 500.
    QTest::newRow("centre at the edge or outside")
        << Ini({"CenterX=1000", "CenterY=-3"}) << QStringList{"CenterX=500", "CenterY=400"};
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give
    // 3 for the first, and cutting off would give 3 for the second.
    QTest::newRow("centre rounds halves to even")
        << Ini({"CenterX=2.5", "CenterY=3.5"}) << QStringList{"CenterX=2", "CenterY=4"};
    // The whole text has to be a number here: "12px" is refused and the middle of the screen used,
    // while the exponent form "1e2" counts as 100. RoteRad is more lenient and takes a leading
    // number.
    QTest::newRow("centre not a number")
        << Ini({"CenterX=12px", "CenterY=1e2"}) << QStringList{"CenterX=500", "CenterY=100"};
    // AutoR decides whether the two keys after it are looked at. While it is off they stay 0, even
    // though the file has usable values for them.
    QTest::newRow("AutoR missing: MaxR and IconItv not read")
        << Ini({"MaxR=250", "IconItv=30"}) << QStringList{"AutoR=0", "MaxR=0", "IconItv=0"};
    QTest::newRow("AutoR word in any case") << Ini({"AutoR=tRUE", "MaxR=250", "IconItv=30"})
                                            << QStringList{"AutoR=-1", "MaxR=250", "IconItv=30"};
    // Any number other than 0 turns the flag on, and it is written back as -1. With AutoR on and
    // no MaxR in the file, MaxR gets its default of 200 and not the 0 of the row above.
    QTest::newRow("AutoR number") << Ini({"AutoR=2"}) << QStringList{"AutoR=-1", "MaxR=200"};
    QTest::newRow("AutoR other text") << Ini({"AutoR=yes"}) << QStringList{"AutoR=0"};
    // MaxR is checked against the MinR just loaded, so 99 is refused when MinR is 100, although it
    // would be allowed with the usual MinR of 50. An interval of 9 is too small and becomes 25.
    QTest::newRow("MaxR below MinR") << Ini({"MinR=100", "AutoR=-1", "MaxR=99", "IconItv=9"})
                                     << QStringList{"MinR=100", "MaxR=200", "IconItv=25"};
    QTest::newRow("MaxR equal to MinR, limits kept")
        << Ini({"MinR=300", "AutoR=-1", "MaxR=300", "IconItv=100"})
        << QStringList{"MinR=300", "MaxR=300", "IconItv=100"};
    // Each of the three is one step past its upper limit. MinR falls back to 50 and MaxR to 200, a
    // pair that keeps MaxR at or above MinR.
    QTest::newRow("out of range") << Ini({"MinR=301", "AutoR=-1", "MaxR=301", "Smooth=101"})
                                  << QStringList{"MinR=50", "MaxR=200", "Smooth=25"};
    // 65546 is 65536 + 10. If it were narrowed to 16 bits before the range check, it would become
    // 10 and could pass as an ordinary value, so the check has to see the full number.
    QTest::newRow("Smooth beyond 16 bits") << Ini({"Smooth=65546"}) << QStringList{"Smooth=25"};
    // RoteRad takes the number at the start of the text and ignores the rest. RoteTime drops its
    // fraction without rounding: 750.9 gives 750.
    QTest::newRow("RoteRad leading decimal")
        << Ini({"RoteRad=1.5rad", "RoteTime=750.9"}) << QStringList{"RoteRad=1.5", "RoteTime=750"};
    QTest::newRow("RoteRad out of range")
        << Ini({"RoteRad=5.01", "RoteTime=49"}) << QStringList{"RoteRad=2.1", "RoteTime=500"};
    // Text without a leading number counts as 0, and that 0 is kept. It does not become 2.1, the
    // value used for a number that is too large, such as 5.01 above.
    QTest::newRow("RoteRad no number")
        << Ini({"RoteRad=abc", "RoteTime=1500"}) << QStringList{"RoteRad=0", "RoteTime=1500"};
    QTest::newRow("boolMsg off: message keys still read")
        << Ini({"boolMsg=0", "MsgPos=2", "MsgStyle=x", "MsgFontSize=12"})
        << QStringList{"boolMsg=0", "MsgPos=2", "MsgStyle=x", "MsgFontSize=12"};
    // MsgPos=7 comes back unchanged, although a choice such as DefaultPos is reset when out of
    // range. MsgAlign=40000, in contrast, comes back as 0.
    QTest::newRow("boolMsg on: read without checks")
        << Ini({"boolMsg=True", "MsgPos=7", "MsgStyle=%ITEM_CAPTION%", "MsgAlign=40000",
                "MsgColor=255", "MsgFont=IPAGothic", "MsgFontSize=12"})
        << QStringList{"boolMsg=-1",   "MsgPos=7",          "MsgStyle=%ITEM_CAPTION%", "MsgAlign=0",
                       "MsgColor=255", "MsgFont=IPAGothic", "MsgFontSize=12"};
    // A count that is too large drops the action's keys altogether; it isn't lowered to the limit,
    // so even the valid ShortKeyCode20 is not loaded.
    QTest::newRow("ShortKeyNum beyond 5: no keys")
        << Ini({"ShortKeyNum2=6", "ShortKeyCode20=27"}) << QStringList{"ShortKeyCode20=0"};
    // With a count of 2, slots 0 and 1 are read. Slot 1 isn't in the file and gives 0; slot 2 is
    // in the file but lies beyond the count, so its 9 is ignored.
    QTest::newRow("ShortKeyNum counts missing keys as 0")
        << Ini({"ShortKeyNum2=2", "ShortKeyCode20=27", "ShortKeyShift20=4", "ShortKeyCode22=9"})
        << QStringList{"ShortKeyCode20=27", "ShortKeyShift20=4", "ShortKeyCode21=0",
                       "ShortKeyCode22=0"};
    // The two choices go back to 0, their first value, when too large. boolDeskTopClick is a flag
    // and not a choice, so 5 simply means on.
    QTest::newRow("choices out of range")
        << Ini({"DefaultPos=2", "HotKeyAction=3", "boolDeskTopClick=5"})
        << QStringList{"DefaultPos=0", "HotKeyAction=0", "boolDeskTopClick=-1"};
    QTest::newRow("choices at their limits")
        << Ini({"DefaultPos=1", "HotKeyAction=2"}) << QStringList{"DefaultPos=1", "HotKeyAction=2"};
    QTest::newRow("mouse trigger") << Ini({"MouseTrigger=9", "MouseTriggerShift=10"})
                                   << QStringList{"MouseTrigger=9", "MouseTriggerShift=10"};
    // The button is refused as a whole and becomes 0, no trigger, whereas the modifiers are
    // masked: 255 & 15 leaves 15, the four known bits.
    QTest::newRow("mouse trigger not a side or middle button, unknown modifier bits")
        << Ini({"MouseTrigger=1", "MouseTriggerShift=255"})
        << QStringList{"MouseTrigger=0", "MouseTriggerShift=15"};
    // The outer QByteArray matters where string concatenation yields a builder expression: the
    // value streamed into a row must have exactly the type its column was declared with.
    QTest::newRow("text cut to 255 bytes")
        << QByteArray(Ini({"boolMsg=-1"}) + "MsgStyle=" + QByteArray(300, 's') + "\r\n")
        << QStringList{"MsgStyle=" + QString(255, QLatin1Char('s'))};
    // The font name is encoded in CP932 and is not valid UTF-8, so the loader has to recognise the
    // encoding from the bytes. The encoder is looked up by name, which needs a Qt build that knows
    // this one.
    QStringEncoder cp932("CP932");
    QTest::newRow("CP932 file") << QByteArray(Ini({"boolMsg=-1"}) + "MsgFont=" +
                                              QByteArray(cp932.encode(QString("ＭＳ ゴシック"))) +
                                              "\r\n")
                                << QStringList{"MsgFont=ＭＳ ゴシック"};
    // Key names match whatever their case, and a bare line feed ends a line as well as the usual
    // pair does.
    QTest::newRow("LF-only file") << Ini({"centerx=300", "HOTKEYCODE=65", "AutoR=-1", "MaxR=120"},
                                         "\n")
                                  << QStringList{"CenterX=300", "HotKeyCode=65", "AutoR=-1",
                                                 "MaxR=120"};
}

// Writes the row's file, or leaves the folder without one when the bytes are null, then loads once
// and compares key by key. A null array is different from an empty one here: an empty one would
// create an empty file.
void TestSettingsFile::loadValidation() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    ScopedProgramFolder folder(false);
    if (!file.isNull())
        QVERIFY(WriteAll(SettingsPath(), file));
    const Settings loaded = LoadSettings(kScreen);
    for (const QString& check : expected) {
        const QString name = check.section('=', 0, 0);
        // The name is put on both sides so that a failure shows which key differs, not just two
        // bare values.
        QCOMPARE(name + '=' + Loaded(name, loaded), check);
    }
    QCOMPARE(ReadAll(SettingsPath()), file); // loading never writes
}

// Each row gives a flag and a sound name as they stand in the file, the files to create first, and
// what both should be after loading. The folders are temporary and their paths known only at run
// time, so the rows use placeholders.
void TestSettingsFile::soundFileRule_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("name"); // {other} = a folder outside the program folder
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<bool>("expectedFlag");
    QTest::addColumn<QString>("expectedName"); // {prog} = the program folder

    QTest::newRow("full path that exists")
        << "-1"
        << "{other}/a.wav" << QStringList{"{other}/a.wav"} << true << "{other}/a.wav";
    QTest::newRow("name found in the program folder")
        << "-1"
        << "hor.wav" << QStringList{"{prog}/hor.wav"} << true << "{prog}/hor.wav";
    // Only the stored path is tried. A file of the same name in the program folder does not stand
    // in for a missing full path, so the sound is switched off and the path kept as it was.
    QTest::newRow("saved full path after the folder moved")
        << "-1"
        << "{other}/gone/hor.wav" << QStringList{"{prog}/hor.wav"} << false
        << "{other}/gone/hor.wav";
    QTest::newRow("resolved even when off")
        << "0"
        << "hor.wav" << QStringList{"{prog}/hor.wav"} << false << "{prog}/hor.wav";
    // Creating sub/x makes "sub" an existing folder. A test for mere existence would accept it as
    // a sound; the rule asks for a file.
    QTest::newRow("a folder is not a sound")
        << "-1"
        << "sub" << QStringList{"{prog}/sub/x"} << false << "sub";
    QTest::newRow("empty name") << "-1"
                                << "" << QStringList{} << false << "";
}

void TestSettingsFile::soundFileRule() {
    QFETCH(QString, flag);
    QFETCH(QString, name);
    QFETCH(QStringList, create);
    QFETCH(bool, expectedFlag);
    QFETCH(QString, expectedName);
    ScopedProgramFolder folder(false);
    QTemporaryDir other;
    // Fills in both placeholders. It takes the text by value because QString::replace changes the
    // string it is called on.
    auto expand = [&](QString s) {
        return s.replace("{other}", other.path()).replace("{prog}", folder.path());
    };
    for (const QString& f : create)
        QVERIFY(WriteAll(expand(f), "RIFF"));
    QVERIFY(WriteAll(SettingsPath(), "[GENERAL]\r\nboolSEHor=" + flag.toUtf8() +
                                         "\r\nSEHor=" + expand(name).toUtf8() + "\r\n"));
    const Settings loaded = LoadSettings(kScreen);
    QCOMPARE(loaded.sounds.playSlideSound, expectedFlag);
    QCOMPARE(loaded.sounds.SEHor, expand(expectedName));
}

// Fixes the exact layout of a file written from nothing: the order of the keys, the line ends, and
// the keys left out because they are unset, such as MouseTrigger. Any change to the order in the
// key table shows up here.
void TestSettingsFile::saveOrderIntoNewFile() {
    ScopedProgramFolder folder(false);
    Settings s;
    s.ring = {.CenterX = 300,
              .CenterY = 200,
              .AutoR = true,
              .MaxR = 180,
              .MinR = 60,
              .IconItv = 30,
              .Smooth = 40,
              .RoteRad = 0.1f,
              .RoteTime = 1250.0f};
    s.message = {.showMessage = true,
                 .position = MessagePosition::Below,
                 .MsgStyle = "%ITEM_CAPTION%",
                 .alignment = MessageAlignment::Left,
                 .MsgColor = 255,
                 .MsgFont = "IPAゴシック",
                 .MsgFontSize = 12};
    s.keys.HotKeyCode = 65;
    s.keys.HotKeyShift = platform::KeyModifiers::fromHotKeyForm(6);
    s.keys.ShortKeyCode[0][0] = 13;
    s.keys.ShortKeyCode[0][1] = 32;
    s.keys.ShortKeyShift[0][1] = platform::KeyModifiers::Shift;
    // An action's keys end at its first 0, so the 27 in slot 1 doesn't count: the expected file
    // has ShortKeyNum2=0 and no ShortKeyCode2x line.
    s.keys.ShortKeyCode[2][0] = 0;  // action 2: no keys
    s.keys.ShortKeyCode[2][1] = 27; // beyond the first 0: not written
    s.keys.ShortKeyPriority = true;
    s.sounds.playSlideSound = true;
    // This file doesn't exist and neither does up.wav. Saving writes names and flags as they are;
    // the check for existing files belongs to loading.
    s.sounds.SEHor = "/snd/hor.wav";
    s.sounds.SEUp = "up.wav";
    s.behaviour.cursorStart = CursorStart::FirstItem;
    s.behaviour.hotKeyAction = HotKeyAction::Launch;
    s.behaviour.centreOnPointer = true;
    SaveSettings(s);

    // The count of an action comes after its codes and modifiers, and is written even when it is
    // 0. RoteRad is 0.1f in memory but must be written as 0.1, without the extra digits the float
    // would show when widened to double.
    const QByteArray expected = Ini({"CenterX=300",
                                     "CenterY=200",
                                     "AutoR=-1",
                                     "MaxR=180",
                                     "MinR=60",
                                     "IconItv=30",
                                     "Smooth=40",
                                     "RoteRad=0.1",
                                     "RoteTime=1250",
                                     "boolMsg=-1",
                                     "MsgPos=2",
                                     "MsgStyle=%ITEM_CAPTION%",
                                     "MsgAlign=0",
                                     "MsgColor=255",
                                     "MsgFont=IPAゴシック",
                                     "MsgFontSize=12",
                                     "HotKeyCode=65",
                                     "HotKeyShift=6",
                                     "ShortKeyCode00=13",
                                     "ShortKeyShift00=0",
                                     "ShortKeyCode01=32",
                                     "ShortKeyShift01=1",
                                     "ShortKeyNum0=2",
                                     "ShortKeyNum1=0",
                                     "ShortKeyNum2=0",
                                     "ShortKeyNum3=0",
                                     "ShortKeyNum4=0",
                                     "ShortKeyNum5=0",
                                     "ShortKeyNum6=0",
                                     "ShortKeyPriority=-1",
                                     "boolAccessKey=0",
                                     "boolSEHor=-1",
                                     "SEHor=/snd/hor.wav",
                                     "boolSEUp=0",
                                     "SEUp=up.wav",
                                     "boolSEDown=0",
                                     "SEDown=",
                                     "boolSEExe=0",
                                     "SEExe=",
                                     "DefaultPos=1",
                                     "HotKeyAction=2",
                                     "boolDeskTopClick=0",
                                     "boolMouseCentering=-1",
                                     "boolMouseCenteringMouseOnly=0"});
    QCOMPARE(ReadAll(SettingsPath()), expected);
}

// Saving over an existing file changes values on their own lines, leaves the lines it has no new
// value for, and adds new keys at the end. The expected bytes are the defaults file with precisely
// those edits.
void TestSettingsFile::saveAfterLoadReplacesInPlace() {
    ScopedProgramFolder folder(false);
    QVERIFY(WriteAll(folder.file("hor.wav"), "RIFF"));
    WriteDefaultSettings();
    Settings s = LoadSettings(kScreen);
    s.ring.RoteRad = 1.25f;
    s.keys.ShortKeyCode[ActionLaunch][1] = 32;   // a second launch key
    s.keys.ShortKeyCode[ActionSlideLeft][0] = 0; // slide left loses its key
    SaveSettings(s);

    QByteArray expected = DefaultsFile();
    // Both line ends are part of the search, so only a whole line matches and "CenterX=0" can't
    // hit the start of a longer value. The check before the replacement catches an edit that would
    // silently do nothing.
    auto replace = [&](const QByteArray& from, const QByteArray& to) {
        QVERIFY2(expected.contains("\r\n" + from + "\r\n"), from.constData());
        expected.replace("\r\n" + from + "\r\n", "\r\n" + to + "\r\n");
    };
    // Loading replaced the 0 by the middle of the 1000 x 800 screen, and saving writes the loaded
    // value. After the first save the centre is therefore fixed in the file.
    replace("CenterX=0", "CenterX=500");
    replace("CenterY=0", "CenterY=400");
    replace("RoteRad=2.1", "RoteRad=1.25");
    replace("ShortKeyNum0=1", "ShortKeyNum0=2");
    replace("ShortKeyNum3=1", "ShortKeyNum3=0"); // ShortKeyCode30 stays, never read again
    // SEHor and SEExe stay "hor.wav": found in the program folder, written as given.
    QCOMPARE(s.sounds.SEHor, folder.file("hor.wav"));
    replace("boolSEUp=-1", "boolSEUp=0"); // no up.wav in the folder: switched off
    replace("boolSEDown=-1", "boolSEDown=0");
    expected += "ShortKeyCode01=32\r\nShortKeyShift01=0\r\n"; // new keys at the end
    QCOMPARE(ReadAll(SettingsPath()), expected);

    // The folder copied elsewhere keeps its sounds, found in the copy.
    const QByteArray saved = ReadAll(SettingsPath());
    // From here on the program folder is the copy. The first folder is still in scope, so if its
    // full path had been saved, the old hor.wav would be found and the two path comparisons below
    // would fail.
    ScopedProgramFolder moved(false);
    QVERIFY(WriteAll(moved.file("krl.ini"), saved));
    QVERIFY(WriteAll(moved.file("hor.wav"), "RIFF"));
    const Settings there = LoadSettings(kScreen);
    QVERIFY(there.sounds.playSlideSound && there.sounds.playLaunchSound);
    QCOMPARE(there.sounds.SEHor, moved.file("hor.wav"));
    QCOMPARE(there.sounds.SEExe, moved.file("hor.wav"));
}

void TestSettingsFile::mouseTriggerKeysFollowTheOriginals() {
    ScopedProgramFolder folder(false);
    WriteDefaultSettings();
    Settings s = LoadSettings(kScreen);
    // Unset, the file stays as the original writes it.
    SaveSettings(s);
    const QByteArray original = ReadAll(SettingsPath());
    QVERIFY(!original.contains("MouseTrigger"));
    // Set, its two keys come after the original's, which keep their bytes.
    s.keys.mouseTriggerButton = 8;
    // Modifier bits add up in one number: 2 | 8 is written as 10.
    s.keys.mouseTriggerShift = 2 | 8;
    SaveSettings(s);
    QCOMPARE(ReadAll(SettingsPath()), original + "MouseTrigger=8\r\nMouseTriggerShift=10\r\n");
    const Settings back = LoadSettings(kScreen);
    QCOMPARE(back.keys.mouseTriggerButton, 8);
    QCOMPARE(back.keys.mouseTriggerShift, 10);
    // Unset again, the keys the file has are written, so the next start reads no trigger.
    s.keys.mouseTriggerButton = 0;
    s.keys.mouseTriggerShift = 0;
    SaveSettings(s);
    QCOMPARE(ReadAll(SettingsPath()), original + "MouseTrigger=0\r\nMouseTriggerShift=0\r\n");
}

void TestSettingsFile::everyKeyRoundTrips() {
    // Every member a value of its own that the checks keep: a row that reads or writes the
    // wrong member shows as a difference.
    ScopedProgramFolder folder(false);
    Settings s;
    s.ring = {.CenterX = 310,
              .CenterY = 220,
              .AutoR = true,
              .MaxR = 180,
              .MinR = 60,
              .IconItv = 30,
              .Smooth = 40,
              .RoteRad = 0.5f,
              .RoteTime = 1250.0f};
    s.message = {.showMessage = true,
                 .position = MessagePosition::Below,
                 .MsgStyle = "%ITEM_CAPTION%",
                 .alignment = MessageAlignment::Left,
                 .MsgColor = 255,
                 .MsgFont = "IPAゴシック",
                 .MsgFontSize = 12};
    s.keys.HotKeyCode = 65;
    s.keys.HotKeyShift = platform::KeyModifiers::fromHotKeyForm(6);
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            // No code is 0, so no list ends early and every slot is written. Action 2, slot 1 gets
            // code 121 and modifiers 3, so a mix-up of action and slot changes the result.
            s.keys.ShortKeyCode[a][j] = 100 + 10 * a + j;
            s.keys.ShortKeyShift[a][j] = platform::KeyModifiers::fromEventForm((a + j) % 8);
        }
    s.keys.ShortKeyPriority = true;
    s.keys.accessKeys = false;
    // The files must exist, because loading switches off a sound it can't find. The flags
    // alternate between on and off so that swapping two neighbours would show.
    const QStringList names{"h.wav", "u.wav", "d.wav", "e.wav"};
    for (const QString& n : names)
        QVERIFY(WriteAll(folder.file(n), "RIFF"));
    s.sounds = {.playSlideSound = true,
                .SEHor = folder.file(names[0]),
                .playRollUpSound = false,
                .SEUp = folder.file(names[1]),
                .playRollDownSound = true,
                .SEDown = folder.file(names[2]),
                .playLaunchSound = false,
                .SEExe = folder.file(names[3])};
    s.behaviour = {.cursorStart = CursorStart::FirstItem,
                   .hotKeyAction = HotKeyAction::Launch,
                   .desktopDoubleClick = true,
                   .centreOnPointer = false,
                   .centreOnPointerMouseOnly = true};
    SaveSettings(s);
    const Settings back = LoadSettings(kScreen);
    // Comparing key by key first names the key that differs. The short keys are read as a block
    // and skipped here; the comparison of the whole Settings afterwards covers them.
    for (const SettingKey& key : SettingKeys())
        if (key.read != ReadRule::ShortKeyBlock)
            QCOMPARE(SettingText(back, key), SettingText(s, key));
    QVERIFY(back == s);
}

// HotKeyRefused follows the original's 54 keys, which stay as they were while it is unset; once
// in the file it is kept up to date, also when it is cleared.
void TestSettingsFile::keyAfterTheOriginalsOnlyWhenSet() {
    ScopedProgramFolder folder(false);
    WriteDefaultSettings();
    Settings s = LoadSettings(kScreen);
    QCOMPARE(s.keys.HotKeyRefused, QString());
    SaveSettings(s);
    QVERIFY(!ReadAll(SettingsPath()).contains("HotKeyRefused"));
    // The key is last in the table, so it lands after the last line of the defaults file and moves
    // none of the lines before it.
    s.keys.HotKeyRefused = "1,32";
    SaveSettings(s);
    QVERIFY(ReadAll(SettingsPath())
                .endsWith("boolMouseCenteringMouseOnly=0\r\nHotKeyRefused=1,32\r\n"));
    QCOMPARE(LoadSettings(kScreen).keys.HotKeyRefused, "1,32");
    s.keys.HotKeyRefused.clear();
    SaveSettings(s);
    QVERIFY(ReadAll(SettingsPath()).endsWith("\r\nHotKeyRefused=\r\n"));
    QCOMPARE(LoadSettings(kScreen).keys.HotKeyRefused, QString());
}

// Each row is a way for krl.ini to exist and yet not be read completely, with the start of the
// message expected for it. The kind is a label that the test turns into a real file, pipe, folder
// or link.
void TestSettingsFile::fileNotReadWholeIsReportedOnceAndKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("pipe") << "pipe"
                          << "設定ファイルを読み込めませんでした。";
    QTest::newRow("folder") << "folder"
                            << "設定ファイルを読み込めませんでした。";
    QTest::newRow("no read permission") << "0200"
                                        << "設定ファイルを読み込めませんでした。";
    QTest::newRow("over the cap") << "large"
                                  << "設定ファイルが大きすぎるため";
    // One box that says why; none that says the items are not saved, which is not so.
    QTest::newRow("link loop") << "loop"
                               << "設定ファイルを読み込めませんでした。";
}

// Puts the row's object at the settings path, starts the program, then tries to save twice. What
// was there must survive untouched, and all of this together may produce one box about the file.
void TestSettingsFile::fileNotReadWholeIsReportedOnceAndKept() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    if (kind == QLatin1String("0200") && geteuid() == 0)
        QSKIP("permissions do not bind root");
    ScopedProgramFolder folder(false);
    const QString path = SettingsPath();
    const QByteArray native = QFile::encodeName(path);
    QByteArray bytes;
    if (kind == QLatin1String("pipe")) {
        // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
        // does here, so a loader that simply opened the path would hang the test.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("loop")) {
        // A link that points to itself: following it fails with ELOOP, and the error text for that
        // is expected in the box.
        QCOMPARE(::symlink(native.constData(), native.constData()), 0);
    } else {
        bytes = DefaultsFile();
        // The filler comes after all the real keys, so the part that is read before the cap still
        // holds HotKeyCode=32, which the last check relies on.
        if (kind == QLatin1String("large"))
            bytes += "Filler=" + QByteArray(2 * 1024 * 1024, 'x') + "\r\n";
        QVERIFY(WriteAll(path, bytes));
        if (kind == QLatin1String("0200"))
            QCOMPARE(::chmod(native.constData(), 0200), 0);
    }
    struct stat before {};
    // lstat looks at the link itself. stat would follow it and fail in the link loop row.
    QCOMPARE(::lstat(native.constData(), &before), 0);

    MessageBoxRecorder boxes;
    boxes.setFallback(
        platform::MessageAnswer::Cancel); // no items.xml: the first-run question, declined
    StartUpResult started = StartUp(kScreen);
    QVERIFY(started.mainWindow);
    // A copy, because the window that owns the settings is deleted on the next line.
    const Settings loaded = started.mainWindow->settings();
    delete started.mainWindow.data();
    // Saves after start are refused without a second word.
    QVERIFY(!SaveSettings(loaded));
    // The second way of writing to the file, for a single key. Its effect is judged by the file's
    // bytes below, and it too must not bring up another box.
    WriteIniString(path, kSettingsSection, "NotAskKeyCompete", "-1");

    // Counted only after both attempts to write, so a second report from either would make the
    // size 2. Boxes that don't mention the path, such as the first-run question, are left out.
    QList<QString> reports;
    for (const auto& box : boxes.boxes())
        if (box.text.contains(path))
            reports << box.text;
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].startsWith(said), qPrintable(reports[0]));
    if (kind == QLatin1String("loop"))
        QVERIFY2(reports[0].contains(QString::fromLocal8Bit(strerror(ELOOP))),
                 qPrintable(reports[0]));
    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino); // never replaced, not even by the first-start defaults
    if (!bytes.isEmpty()) {
        // The write-only file can't be read back until its owner may read it. This has to wait
        // until the modes have been compared.
        QCOMPARE(::chmod(native.constData(), 0600), 0);
        QCOMPARE(ReadAll(path), bytes);
    }
    // What the start could not read gives the fallbacks; an oversized file gives what it read.
    QCOMPARE(loaded.keys.HotKeyCode, kind == QLatin1String("large") ? 32 : 0);
}

// One line of 100 KiB is unusual but no reason to treat the file as unreadable. The loaded text is
// cut, the keys after it are still found, and writing a single key must keep the long line in
// full.
void TestSettingsFile::longLineKeepsTheKeysAfterIt() {
    ScopedProgramFolder folder(false);
    QByteArray bytes = DefaultsFile();
    const QByteArray style = "MsgStyle=[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%\r\n";
    QVERIFY(bytes.contains(style));
    bytes.replace(style, "MsgStyle=" + QByteArray(100 * 1024, 'm') + "\r\n");
    QVERIFY(WriteAll(SettingsPath(), bytes));

    MessageBoxRecorder boxes;
    const Settings s = LoadSettings(kScreen);
    QCOMPARE(s.message.MsgStyle, QString(255, u'm')); // a text comes back cut to 255 bytes
    QCOMPARE(s.keys.HotKeyCode, 32);
    QCOMPARE(s.keys.ShortKeyCode[ActionRollDown][0], 40);
    QVERIFY(s.keys.accessKeys);
    // True here means the file can be read and written, so nothing is reported, and the check at
    // the end finds no box.
    QVERIFY(ReportUnreadableSettings(SettingsPath()));
    WriteIniString(SettingsPath(), kSettingsSection, "NotAskKeyCompete", "-1");
    QCOMPARE(ReadAll(SettingsPath()), bytes + "NotAskKeyCompete=-1\r\n");
    QVERIFY(boxes.boxes().isEmpty());
}

// The program folder is a small file system filled to the last byte, so creating the defaults file
// fails with ENOSPC. The start must still give a window, with one box that names the reason.
void TestSettingsFile::firstStartOnAFullDiskSaysWhyOnce() {
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    platform::SetProgramFolderForTesting(fs.path());
    // fill must succeed, shown by an empty result, before StartUp runs. With space left the
    // defaults would be written and no box would appear.
    QCOMPARE(fs.fill(), QByteArray());
    MessageBoxRecorder boxes;
    boxes.setFallback(
        platform::MessageAnswer::Cancel); // no items.xml: the first-run question, declined
    StartUpResult started = StartUp(kScreen);
    QVERIFY(started.mainWindow);
    const Settings loaded = started.mainWindow->settings();
    delete started.mainWindow.data();
    // Undone by hand, since this test sets the folder directly and has no ScopedProgramFolder to
    // do it. It comes after the window is deleted, so the window never sees the folder change.
    platform::SetProgramFolderForTesting(QString());

    QList<QString> settingsBoxes;
    for (const auto& box : boxes.boxes())
        if (box.text.contains(QStringLiteral("設定ファイル")))
            settingsBoxes << box.text;
    QCOMPARE(settingsBoxes.size(), 1);
    // The whole text is compared: the headline, the path, the system's own words for the error,
    // and the consequence. strerror gives text in the local encoding, hence the conversion.
    QCOMPARE(settingsBoxes[0], "設定ファイルを作成できませんでした。\n" + fs.file("krl.ini") +
                                   u'\n' + QString::fromLocal8Bit(strerror(ENOSPC)) +
                                   "\n設定とアイテムは保存されません。");
    QVERIFY(!QFileInfo::exists(fs.file("krl.ini"))); // not even an empty one
    QCOMPARE(loaded.keys.HotKeyCode, 0);             // the fallbacks
}

// Supplies main() with the application object that the windows and QApplication::font() need. The
// .moc include has to follow because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
