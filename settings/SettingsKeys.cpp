#include "settings/SettingsKeys.h"

#include "settings/MouseTrigger.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolder.h"

#include <QFileInfo>

namespace {

// A row's member, as a function the table can hold.
#define KUROLO_MEMBER(T, path) SettingMemberOf<T>([](Settings& s) -> T& { return s.path; })

// Both limits are allowed values. A value outside is replaced by the fallback, not moved to the
// nearer limit: Smooth goes to 25 from 5 as well as from 200. Callers with a qint16 name the type,
// because the int literals would otherwise make T ambiguous.
template <class T> void Bound(T& value, T low, T high, T fallback) {
    if (value < low || value > high)
        value = fallback;
}

// The centre stays strictly inside the screen, else it is the screen's middle (in twips
// W \ 15 is the width in pixels and W \ 30 half of it).
void CheckCentre(qint32& centre, qint32 extent) {
    // On a screen 1920 wide, 0 and 1920 both become 960, so the first-start default "0" means the
    // middle. For the extent -1 of an empty QSize no centre passes, and the integer division gives
    // 0.
    if (!(centre > 0 && centre < extent))
        centre = extent / 2;
}

// A function of its own because both the MinR and the MaxR row run it. A second run changes
// nothing, as the first leaves MinR within 50 to 300.
void CheckMinR(Settings& s, QSize) {
    Bound(s.ring.MinR, 50, 300, 50);
}

// A sound name as read stays when it names a file; else the program folder and then the
// settings folder are tried, and the full path kept when one names a file; else the sound is
// switched off (in memory only).
// given keeps the name as read when it is replaced.
void ResolveSoundFile(bool& flag, QString& name, QString& given) {
    given.clear();
    if (!name.isEmpty() && QFileInfo(name).isFile())
        return;
    const QString found = FindSoundFile(name);
    if (!found.isEmpty()) {
        given = name;
        name = found;
        return;
    }
    flag = false;
}

// A sound is written under the name the user gave while that name still finds the same file;
// a path set without a name (or since changed) is written as it is.
QString StoredSoundName(const QString& found, const QString& given) {
    if (!found.isEmpty() && !given.isEmpty() && found == FindSoundFile(given))
        return given;
    return found;
}

// The readWhen of MaxR and IconItv. It looks at the value read so far, so it holds just for rows
// that come after AutoR.
bool UnderAutoR(const Settings& s) {
    return s.ring.AutoR;
}

using R = ReadRule;

const SettingKey kKeys[] = {
    {"CenterX", "0", R::TextWhole, KUROLO_MEMBER(qint32, ring.CenterX), nullptr,
     [](Settings& s, QSize screen) { CheckCentre(s.ring.CenterX, screen.width()); }},
    {"CenterY", "0", R::TextWhole, KUROLO_MEMBER(qint32, ring.CenterY), nullptr,
     [](Settings& s, QSize screen) { CheckCentre(s.ring.CenterY, screen.height()); }},
    {"AutoR", "-1", R::TextTruth, KUROLO_MEMBER(bool, ring.AutoR)},
    // Checked against MinR as MinR's own check leaves it.
    {"MaxR", "200", R::Whole, KUROLO_MEMBER(qint32, ring.MaxR), UnderAutoR,
     [](Settings& s, QSize screen) {
         // MinR's row comes later, so its check has to be run here first. With MinR=20 and MaxR=40
         // in the file, MinR becomes 50, 40 is then too small and MaxR becomes 200. Against the
         // unchecked 20, the 40 would have passed.
         CheckMinR(s, screen);
         Bound(s.ring.MaxR, s.ring.MinR, 300, 200);
     }},
    {"MinR", "50", R::Whole, KUROLO_MEMBER(qint32, ring.MinR), nullptr, CheckMinR},
    {"IconItv", "25", R::Whole, KUROLO_MEMBER(qint32, ring.IconItv), UnderAutoR,
     [](Settings& s, QSize) { Bound(s.ring.IconItv, 10, 100, 25); }},
    {"Smooth", "35", R::Whole16, KUROLO_MEMBER(qint16, ring.Smooth), nullptr,
     [](Settings& s, QSize) { Bound<qint16>(s.ring.Smooth, 10, 100, 25); }},
    {"RoteRad", "2.1", R::Decimal, KUROLO_MEMBER(float, ring.RoteRad), nullptr,
     [](Settings& s, QSize) { Bound(s.ring.RoteRad, 0.0f, 5.0f, 2.1f); }},
    {"RoteTime", "500", R::WholeSingle, KUROLO_MEMBER(float, ring.RoteTime), nullptr,
     [](Settings& s, QSize) { Bound(s.ring.RoteTime, 50.0f, 1500.0f, 500.0f); }},

    // The message keys are read without checks, also while the message is off: the options
    // dialog shows them, and its OK must not write empty ones over what the file holds.
    {"boolMsg", "-1", R::TextTruth, KUROLO_MEMBER(bool, message.showMessage)},
    {"MsgPos", "0", R::Whole16, KUROLO_MEMBER(MessagePosition, message.position)},
    {"MsgStyle", "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%", R::Text,
     KUROLO_MEMBER(QString, message.MsgStyle)},
    {"MsgAlign", "1", R::Whole16, KUROLO_MEMBER(MessageAlignment, message.alignment)},
    {"MsgColor", "16777215", R::Whole, KUROLO_MEMBER(qint32, message.MsgColor)},
    {"MsgFont", "ＭＳ Ｐゴシック", R::Text, KUROLO_MEMBER(QString, message.MsgFont)},
    {"MsgFontSize", "9", R::Whole16, KUROLO_MEMBER(qint16, message.MsgFontSize)},

    {"HotKeyCode", "32", R::Whole, KUROLO_MEMBER(qint32, keys.HotKeyCode)},
    {"HotKeyShift", "1", R::Whole, KUROLO_MEMBER(platform::KeyModifiers, keys.HotKeyShift)},
    {"ShortKey", nullptr, R::ShortKeyBlock, std::monostate()},
    {"ShortKeyPriority", "-1", R::Truth, KUROLO_MEMBER(bool, keys.ShortKeyPriority)},
    {"boolAccessKey", "-1", R::Truth, KUROLO_MEMBER(bool, keys.accessKeys)},

    {"boolSEHor", "-1", R::Truth, KUROLO_MEMBER(bool, sounds.playSlideSound)},
    {"SEHor", "hor.wav", R::Text, KUROLO_MEMBER(QString, sounds.SEHor), nullptr,
     [](Settings& s, QSize) {
         ResolveSoundFile(s.sounds.playSlideSound, s.sounds.SEHor, s.sounds.givenSEHor);
     },
     [](const Settings& s) { return StoredSoundName(s.sounds.SEHor, s.sounds.givenSEHor); }},
    {"boolSEUp", "-1", R::Truth, KUROLO_MEMBER(bool, sounds.playRollUpSound)},
    {"SEUp", "up.wav", R::Text, KUROLO_MEMBER(QString, sounds.SEUp), nullptr,
     [](Settings& s, QSize) {
         ResolveSoundFile(s.sounds.playRollUpSound, s.sounds.SEUp, s.sounds.givenSEUp);
     },
     [](const Settings& s) { return StoredSoundName(s.sounds.SEUp, s.sounds.givenSEUp); }},
    {"boolSEDown", "-1", R::Truth, KUROLO_MEMBER(bool, sounds.playRollDownSound)},
    {"SEDown", "down.wav", R::Text, KUROLO_MEMBER(QString, sounds.SEDown), nullptr,
     [](Settings& s, QSize) {
         ResolveSoundFile(s.sounds.playRollDownSound, s.sounds.SEDown, s.sounds.givenSEDown);
     },
     [](const Settings& s) { return StoredSoundName(s.sounds.SEDown, s.sounds.givenSEDown); }},
    {"boolSEExe", "-1", R::Truth, KUROLO_MEMBER(bool, sounds.playLaunchSound)},
    {"SEExe", "hor.wav", R::Text, KUROLO_MEMBER(QString, sounds.SEExe), nullptr,
     [](Settings& s, QSize) {
         ResolveSoundFile(s.sounds.playLaunchSound, s.sounds.SEExe, s.sounds.givenSEExe);
     },
     [](const Settings& s) { return StoredSoundName(s.sounds.SEExe, s.sounds.givenSEExe); }},

    {"DefaultPos", "0", R::Whole16, KUROLO_MEMBER(CursorStart, behaviour.cursorStart), nullptr,
     [](Settings& s, QSize) {
         Bound(s.behaviour.cursorStart, CursorStart::WhereItWas, CursorStart::FirstItem,
               CursorStart::WhereItWas);
     }},
    {"HotKeyAction", "0", R::Whole16, KUROLO_MEMBER(HotKeyAction, behaviour.hotKeyAction), nullptr,
     [](Settings& s, QSize) {
         Bound(s.behaviour.hotKeyAction, HotKeyAction::Nothing, HotKeyAction::Launch,
               HotKeyAction::Nothing);
     }},
    {"boolDeskTopClick", "0", R::Truth, KUROLO_MEMBER(bool, behaviour.desktopDoubleClick)},
    {"boolMouseCentering", "0", R::Truth, KUROLO_MEMBER(bool, behaviour.centreOnPointer)},
    {"boolMouseCenteringMouseOnly", "0", R::Truth,
     KUROLO_MEMBER(bool, behaviour.centreOnPointerMouseOnly)},
    // Keys of this port only, after the original's: the original ignores them, and a first start
    // does not write them (no mouse trigger is the default).
    {"MouseTrigger", nullptr, R::Whole, KUROLO_MEMBER(qint32, keys.mouseTriggerButton), nullptr,
     [](Settings& s, QSize) {
         if (!MouseTrigger::IsButton(s.keys.mouseTriggerButton))
             s.keys.mouseTriggerButton = 0;
     }},
    {"MouseTriggerShift", nullptr, R::Whole, KUROLO_MEMBER(qint32, keys.mouseTriggerShift), nullptr,
     [](Settings& s, QSize) { s.keys.mouseTriggerShift &= MouseTrigger::kAllModifiers; }},
    {"HotKeyRefused", nullptr, R::Text, KUROLO_MEMBER(QString, keys.HotKeyRefused)},
};

#undef KUROLO_MEMBER

// Serves the qint16 members too, which widen to 32 bits without loss.
QString WholeText(qint32 v) {
    return QString::number(v);
}

} // namespace

std::span<const SettingKey> SettingKeys() {
    return kKeys;
}

// The action is the number the ShortKeyAction enum gives it, which is also the row in KeySettings.
QString ShortKeyNumName(int action) {
    return QStringLiteral("ShortKeyNum%1").arg(action);
}
QString ShortKeyCodeName(int action, int slot) {
    // Action and slot are joined without a separator: ShortKeyCode10 is action 1, slot 0. This
    // stays unambiguous because actions run from 0 to 6 and slots from 0 to 4, one digit each.
    return QStringLiteral("ShortKeyCode%1%2").arg(action).arg(slot);
}
QString ShortKeyShiftName(int action, int slot) {
    return QStringLiteral("ShortKeyShift%1%2").arg(action).arg(slot);
}

int ShortKeyCount(const KeySettings& keys, int action) {
    int n = 0;
    // The bound is tested before the code is looked at, so a full row ends at 5 without reading
    // past it. A gap ends the count: 13, 0, 27, 0, 0 gives 1, and the 27 is not counted.
    while (n < kShortKeySlots && keys.ShortKeyCode[action][n] != 0)
        ++n;
    return n;
}

QString SettingText(const Settings& settings, const SettingKey& key) {
    if (key.text)
        return key.text(settings);
    // The accessors hand out a writable member; here it is only read.
    Settings& s = const_cast<Settings&>(settings);
    return std::visit(
        [&s](auto member) -> QString {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>)
                return QString();
            else {
                const auto& v = member(s);
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return v ? QStringLiteral("-1") : QStringLiteral("0");
                else if constexpr (std::is_same_v<T, float>)
                    return SettingsText::SingleText(v);
                else if constexpr (std::is_same_v<T, QString>)
                    return v;
                else if constexpr (std::is_same_v<T, platform::KeyModifiers>)
                    return WholeText(v.toHotKeyForm());
                else if constexpr (std::is_enum_v<T>)
                    return WholeText(qint32(v));
                else
                    return WholeText(v);
            }
        },
        key.member);
}

std::optional<QString> SettingText(const Settings& settings, const QString& name) {
    for (const SettingKey& key : SettingKeys())
        if (key.read != ReadRule::ShortKeyBlock && name == QLatin1String(key.name))
            return SettingText(settings, key);
    for (int a = 0; a < kShortKeyActions; ++a) {
        if (name == ShortKeyNumName(a))
            return WholeText(ShortKeyCount(settings.keys, a));
        for (int j = 0; j < kShortKeySlots; ++j) {
            if (name == ShortKeyCodeName(a, j))
                return WholeText(settings.keys.ShortKeyCode[a][j]);
            if (name == ShortKeyShiftName(a, j))
                return WholeText(settings.keys.ShortKeyShift[a][j].toEventForm());
        }
    }
    return std::nullopt;
}
