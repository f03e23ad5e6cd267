/*
 * Builds the text for a key binding. The bare name comes first, computed for letters, digits,
 * keypad digits and F-keys and looked up in a table for the rest; modifiers are put in front only
 * when there is a name. KeyCapture relies on the empty result to leave a hot key untaken.
 */
#include "editors/KeyName.h"

namespace {

struct NamedKey {
    int code;
    const char* name;
    bool refusedForHotKey;
};

// Names of the keys outside the letter, digit, keypad-digit and F-key ranges; the punctuation
// follows the Japanese keyboard layout.
// clang-format off
constexpr NamedKey kNames[] = {
    {8, "BackSpace", true},
    {13, "Enter", true},
    {19, "Pause", true},
    {27, "Esc", true},
    {32, "Space", false},
    {33, "PageUp", false},
    {34, "PageDown", false},
    {35, "End", false},
    {36, "Home", false},
    {37, "Left", false},
    {38, "Up", false},
    {39, "Right", false},
    {40, "Down", false},
    {41, "Select", true},
    {45, "Ins", false},
    {46, "Del", true},
    {91, "Winkey", true},
    {106, "NumPad*", false},
    {107, "NumPad+", false},
    {109, "NumPad-", false},
    {110, "NumPadDot", false},
    {111, "NumPad/", false},
    {144, "NumLock", false},
    {186, "Colon", false},
    {187, "Semicolon", false},
    {188, "Comma", false},
    {189, "-", false},
    {190, "Dot", false},
    {191, "/", false},
    {192, "@", false},
    {219, "[", false},
    {220, "\\", false},
    {221, "]", false},
    {222, "^", false},
    {226, "\\", false},
    {229, "半角/全角", true},
    {240, "CapsLock", false},
};
// clang-format on

QString OwnName(int code, bool forHotKey) {
    // These codes equal the character they stand for, so 65 gives "A".
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        return QString(QChar(code));
    // 96 is keypad 0, so 100 gives "NumPad4".
    if (code >= 96 && code <= 105)
        return QStringLiteral("NumPad") + QString::number(code - 96);
    // 112 gives "F1" and 127 gives "F16".
    if (code >= 112 && code <= 127)
        return QStringLiteral("F") + QString::number(code - 111);
    for (const NamedKey& key : kNames) {
        // A refused key gives the same empty text as an unknown one. The names are read as UTF-8
        // because one of them is Japanese.
        if (key.code == code)
            return key.refusedForHotKey && forHotKey ? QString() : QString::fromUtf8(key.name);
    }
    return QString();
}

} // namespace

QString KeyName(int code, int shift, bool forHotKey) {
    const QString name = OwnName(code, forHotKey);
    // A key without a name shows as nothing, modifiers and all.
    if (name.isEmpty())
        return QString();
    QString text;
    // The bits are tested one by one and can combine: code 65 with shift 3 becomes "Shift + Ctrl +
    // A".
    if (shift & 1)
        text += QStringLiteral("Shift + ");
    if (shift & 2)
        text += QStringLiteral("Ctrl + ");
    if (shift & 4)
        text += QStringLiteral("Alt + ");
    return text + name;
}
