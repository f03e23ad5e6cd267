/*
 * Checks the exact text KeyName returns for a key code, a set of modifier bits and a flag for the
 * hot-key case. One table drives names(), a loop over code ranges covers the codes that must give
 * empty text, and a last table first sends a hot-key modifier value through
 * platform::KeyModifiers, so the conversion and the text are checked as one chain. QtTest pairs a
 * test with the function of the same name plus _data and runs it once per row; the tests share no
 * state.
 */
#include "editors/KeyName.h"
#include "platform/x11/KeyMap.h"

#include <QtTest>

class TestKeyName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void unnamedCodes();
    void hotKeyBindingsShowConverted_data();
    void hotKeyBindingsShowConverted();
};

void TestKeyName::names_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("forHotKey");
    QTest::addColumn<QString>("text");

    // Ranges and their ends.
    QTest::newRow("0") << 48 << 0 << false << "0";
    QTest::newRow("9") << 57 << 0 << false << "9";
    QTest::newRow("A") << 65 << 0 << false << "A";
    QTest::newRow("Z") << 90 << 0 << true << "Z";
    QTest::newRow("NumPad0") << 96 << 0 << false << "NumPad0";
    QTest::newRow("NumPad9") << 105 << 0 << false << "NumPad9";
    QTest::newRow("F1") << 112 << 0 << false << "F1";
    // 127 is the last function key: 127 - 112 + 1 = 16. The next row is one past the end and must
    // be empty although Ctrl is set.
    QTest::newRow("F16 Ctrl") << 127 << 2 << false << "Ctrl + F16";
    QTest::newRow("128 nothing") << 128 << 2 << false << "";

    // Prefix order and its bits.
    QTest::newRow("Shift Ctrl A") << 65 << 3 << false << "Shift + Ctrl + A";
    QTest::newRow("Alt A") << 65 << 4 << false << "Alt + A";
    QTest::newRow("all F12") << 123 << 7 << false << "Shift + Ctrl + Alt + F12";
    QTest::newRow("Ctrl NumPad5") << 101 << 2 << false << "Ctrl + NumPad5";
    // 8 | 16 | 2 is 26, of which just the 2 is a known modifier.
    QTest::newRow("other bits ignored") << 65 << (8 | 16 | 2) << false << "Ctrl + A";
    // -1 has its three low bits set as well, so it reads like 7.
    QTest::newRow("negative shift") << 65 << -1 << false << "Shift + Ctrl + Alt + A";

    // Modifier keys and other unnamed keys drop the prefix.
    QTest::newRow("Shift alone") << 16 << 1 << false << "";
    QTest::newRow("Ctrl alone") << 17 << 2 << false << "";
    QTest::newRow("Alt alone") << 18 << 4 << true << "";
    QTest::newRow("Tab") << 9 << 1 << false << "";
    QTest::newRow("separator") << 108 << 0 << false << "";
    QTest::newRow("none") << 0 << 0 << false << "";
    QTest::newRow("negative") << -65 << 0 << false << "";

    // Every named key of the table, and the ones refused for the hot key.
    struct Named {
        int code;
        const char* name;
        bool refused;
    };
    // The names are UTF-8 bytes because of 229. A refused key has a name in general but gives
    // empty text when asked for as a hot key.
    const Named named[] = {
        {8, "BackSpace", true},    {13, "Enter", true},     {19, "Pause", true},
        {27, "Esc", true},         {32, "Space", false},    {33, "PageUp", false},
        {34, "PageDown", false},   {35, "End", false},      {36, "Home", false},
        {37, "Left", false},       {38, "Up", false},       {39, "Right", false},
        {40, "Down", false},       {41, "Select", true},    {45, "Ins", false},
        {46, "Del", true},         {91, "Winkey", true},    {106, "NumPad*", false},
        {107, "NumPad+", false},   {109, "NumPad-", false}, {110, "NumPadDot", false},
        {111, "NumPad/", false},   {144, "NumLock", false}, {186, "Colon", false},
        {187, "Semicolon", false}, {188, "Comma", false},   {189, "-", false},
        {190, "Dot", false},       {191, "/", false},       {192, "@", false},
        {219, "[", false},         {220, "\\", false},      {221, "]", false},
        {222, "^", false},         {226, "\\", false},      {229, "半角/全角", true},
        {240, "CapsLock", false},
    };
    for (const Named& n : named) {
        const QString name = QString::fromUtf8(n.name);
        // Rows are named by code, since 220 and 226 share one name.
        QTest::addRow("%d", n.code) << n.code << 0 << false << name;
        // A refused key must lose its Ctrl prefix too. The null QString here compares equal to an
        // empty one.
        QTest::addRow("%d Ctrl for hot key", n.code)
            << n.code << 2 << true << (n.refused ? QString() : QStringLiteral("Ctrl + ") + name);
    }
}

void TestKeyName::names() {
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(bool, forHotKey);
    QFETCH(QString, text);
    QCOMPARE(KeyName(code, shift, forHotKey), text);
}

// The codes the table leaves without a name stay without one, with or without modifiers.
void TestKeyName::unnamedCodes() {
    // Both ends are included. The gaps between ranges are the named codes: {0, 7} stops before
    // BackSpace at 8 and {9, 12} before Enter at 13. A code that gains a name must leave its range
    // here.
    const QList<QPair<int, int>> ranges = {
        {0, 7},     {9, 12},    {14, 18},   {20, 26},   {28, 31},   {42, 44},
        {47, 47},   {58, 64},   {92, 95},   {108, 108}, {128, 143}, {145, 185},
        {193, 218}, {223, 225}, {227, 228}, {230, 239}, {241, 400},
    };
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code) {
            // 7 asks for the three prefixes, so a prefix without a key after it would fail here.
            // The message carries the code, as the loop has no row names.
            QVERIFY2(KeyName(code, 7, false).isEmpty(), qPrintable(QString::number(code)));
            QVERIFY2(KeyName(code, 0, true).isEmpty(), qPrintable(QString::number(code)));
        }
    }
}

void TestKeyName::hotKeyBindingsShowConverted_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("hotKeyShift");
    QTest::addColumn<QString>("text");
    // The hot-key form numbers the bits differently: 1 is Alt, 2 is Ctrl and 4 is Shift, so Alt
    // and Shift trade places with the event form.
    QTest::newRow("default Alt Space") << 32 << 1 << "Alt + Space";
    // 6 is Ctrl 2 plus Shift 4 and becomes 3 in event form. Passed on unconverted it would read
    // Ctrl + Alt.
    QTest::newRow("Ctrl Shift") << 32 << 6 << "Shift + Ctrl + Space";
    QTest::newRow("Ctrl Alt") << 65 << 3 << "Ctrl + Alt + A";
    QTest::newRow("Esc refused") << 27 << 1 << "";
}

void TestKeyName::hotKeyBindingsShowConverted() {
    QFETCH(int, code);
    QFETCH(int, hotKeyShift);
    QFETCH(QString, text);
    QCOMPARE(KeyName(code, platform::KeyModifiers::fromHotKeyForm(hotKeyShift).toEventForm(), true),
             text);
}

QTEST_GUILESS_MAIN(TestKeyName)
#include "tst_keyname.moc"
