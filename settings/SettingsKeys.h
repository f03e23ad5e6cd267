#pragma once

#include "settings/Settings.h"

#include <QSize>
#include <QString>

#include <optional>
#include <span>
#include <variant>

// The one table of krl.ini's keys. Loading, saving, the first-start defaults and the tests all
// walk it, so a new setting is one row here (plus its control in the options dialog).

// How the loader turns a key's text into its value.
enum class ReadRule {
    Whole,         // the profile's whole-number read: the leading number, 0 when none
    Whole16,       // the same, kept only when it fits 16 bits (else the value stays)
    WholeSingle,   // the whole-number read, as a single
    TextWhole,     // the whole text as a number, rounded halves to even; else the value stays
    TextTruth,     // "True"/"False" in any case or a number; else the value stays
    Truth,         // the whole-number read, not 0
    Decimal,       // the leading decimal number; beyond single precision the value stays
    Text,          // the text as read, at most 255 bytes
    ShortKeyBlock, // not one key: the seven ShortKeyNum rows with their codes and shifts
};

// Where a key's value lives in the settings value.
template <class T> using SettingMemberOf = T& (*)(Settings&);
using SettingMember =
    std::variant<std::monostate, SettingMemberOf<qint32>, SettingMemberOf<qint16>,
                 SettingMemberOf<bool>, SettingMemberOf<float>, SettingMemberOf<QString>,
                 // The hot key's modifiers, stored in hot-key form.
                 SettingMemberOf<platform::KeyModifiers>, SettingMemberOf<MessagePosition>,
                 SettingMemberOf<MessageAlignment>, SettingMemberOf<CursorStart>,
                 SettingMemberOf<HotKeyAction>>;

struct SettingKey {
    const char* name;
    // null: a key of this port only, not written at a first start, nor by a save while it is
    // unset in a file that does not have it
    const char* defaultText;
    ReadRule read;
    SettingMember member;
    // Read only when this holds for what was read before (MaxR only under AutoR).
    bool (*readWhen)(const Settings&) = nullptr;
    // Brings a read value into its range; screen is the primary screen's size.
    void (*check)(Settings&, QSize screen) = nullptr;
    // The text the saver writes, when it is not the member's own.
    QString (*text)(const Settings&) = nullptr;
};

// Every key in the order the saver writes them.
std::span<const SettingKey> SettingKeys();

// The first-start short keys, one per action (slot 0): Enter, Ctrl+Enter, Esc, Left, Right, Up,
// Down; the shifts in key-event form.
inline constexpr qint32 kDefaultShortKeyCode[kShortKeyActions] = {13, 13, 27, 37, 39, 38, 40};
inline constexpr qint32 kDefaultShortKeyShift[kShortKeyActions] = {0, 2, 0, 0, 0, 0, 0};

// The key names of one short-key entry.
QString ShortKeyNumName(int action);
QString ShortKeyCodeName(int action, int slot);
QString ShortKeyShiftName(int action, int slot);

// The number of leading non-zero codes of an action's row: what the saver writes as its count.
int ShortKeyCount(const KeySettings& keys, int action);

// The text the saver writes for a key of the table.
QString SettingText(const Settings& settings, const SettingKey& key);
// The text the saver writes for any key name (ShortKeyNum/Code/Shift included); nullopt for a
// name that is no key.
std::optional<QString> SettingText(const Settings& settings, const QString& name);
