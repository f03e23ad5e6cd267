/*
 * Loads and saves the settings by walking one table, SettingKeys(), whose entries carry a key's
 * name, member, read rule, check and default text. LoadSettings reads through Reader and then runs
 * the checks; SaveSettings and WriteDefaultSettings gather their writes in one IniWriteBatch. The
 * SettingsText functions convert between text and values, with nullopt meaning that the caller
 * keeps the value it had. The short keys are one table entry but many INI keys, so each walk that
 * reads or writes treats ShortKeyBlock apart.
 */
#include "settings/SettingsFile.h"

#include "formats/LeadingNumber.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <cfloat>
#include <charconv>
#include <cmath>

namespace SettingsText {

// The whole text must be a number: "1e3" gives 1000, "2.5" gives 2 and "3.5" gives 4, while "12px"
// and "" give nullopt.
std::optional<qint32> ToWhole(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // "1e999" fits the pattern but has no finite value.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d); // the default rounding mode: halves to even
    // Rounding comes before the range test: 2147483647.4 becomes 2147483647 and passes,
    // 2147483647.5 becomes 2147483648 and is refused.
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt; // overflow: the variable keeps its value
    return qint32(r);
}

// Takes the two words in any case, or a number, of which every one but zero is true: "-1" and
// "0.5" are true. Other text, the empty one included, gives nullopt.
std::optional<bool> ToTruth(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d != 0.0;
}

// Unlike ToWhole, this accepts text after the number and gives 0 when there is none. The scan is
// told to take a fraction but no exponent.
double LeadingDecimal(const QString& text) {
    const platform::LeadingNumberSpan span = platform::ScanLeadingNumber(
        text, {[](QChar c) { return c.isSpace(); }, /*fraction=*/true, /*exponent=*/false});
    if (!span.found)
        return 0.0;
    bool ok = false;
    const double d = QStringView(text).sliced(span.begin, span.end - span.begin).toDouble(&ok);
    return ok ? d : 0.0;
}

// Gives the shortest digits that read back as the same float, so 0.1f is "0.1" and not its longer
// double value. The fixed form never has an exponent, which LeadingDecimal would not take.
// Infinity and NaN become "0".
QString SingleText(float value) {
    if (value == 0.0f || !std::isfinite(value))
        return QStringLiteral("0");
    // Enough for the extremes: FLT_MAX takes 39 digits and 1e-45 takes 47 characters.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace SettingsText

namespace {

using namespace SettingsText;

// A 16-bit setting: a value that does not fit is an overflow, which leaves the value as it was.
void Set16(qint16& var, qint32 v) {
    // A bare cast would turn 40000 into -25536.
    if (v >= -32768 && v <= 32767)
        var = qint16(v);
}

// Reads keys of one file into settings members. The member's type picks the apply overload, and
// the key's read rule picks the way within it.
class Reader {
public:
    explicit Reader(const QString& file) : m_file(file) {}
    QString text(const QString& key) const { return ReadIniString(m_file, kSettingsSection, key); }
    qint32 whole(const QString& key) const { return ReadIniInt(m_file, kSettingsSection, key); }

    // One key of the table into its member, by the key's read rule.
    void read(const SettingKey& key, Settings& s) const {
        const QString name = QLatin1String(key.name);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // A monostate entry has no member to read into, so it is skipped at compile time.
                if constexpr (!std::is_same_v<M, std::monostate>)
                    apply(key.read, name, member(s));
            },
            key.member);
    }

    // The seven short-key rows: a count outside 1 ... 5 means no keys.
    void readShortKeys(KeySettings& keys) const {
        for (int i = 0; i < kShortKeyActions; ++i) {
            qint32 count = whole(ShortKeyNumName(i));
            if (count < 1 || count > kShortKeySlots)
                count = 0;
            // Slots from count on keep code 0, which MatchShortKey never matches.
            for (int j = 0; j < count; ++j) {
                keys.ShortKeyCode[i][j] = whole(ShortKeyCodeName(i, j));
                keys.ShortKeyShift[i][j] =
                    platform::KeyModifiers::fromEventForm(whole(ShortKeyShiftName(i, j)));
            }
        }
    }

private:
    // The two ways differ on bad or missing text: TextWhole leaves v alone, the other sets it to
    // 0.
    void apply(ReadRule rule, const QString& name, qint32& v) const {
        if (rule == ReadRule::TextWhole) {
            if (const auto w = ToWhole(text(name)))
                v = *w;
        } else {
            v = whole(name);
        }
    }
    void apply(ReadRule, const QString& name, qint16& v) const { Set16(v, whole(name)); }
    void apply(ReadRule rule, const QString& name, bool& v) const {
        if (rule == ReadRule::TextTruth) {
            if (const auto t = ToTruth(text(name)))
                v = *t;
        } else {
            v = whole(name) != 0;
        }
    }
    void apply(ReadRule rule, const QString& name, float& v) const {
        if (rule == ReadRule::Decimal) {
            const double d = LeadingDecimal(text(name));
            if (std::fabs(d) <= double(FLT_MAX)) // beyond single precision: overflow, value kept
                v = float(d);
        } else {
            v = float(whole(name));
        }
    }
    void apply(ReadRule, const QString& name, QString& v) const { v = text(name); }
    // A stored code: read as its number.
    template <class E>
    requires std::is_enum_v<E>
    void apply(ReadRule rule, const QString& name, E& v) const {
        // Goes through the overload for the underlying type. For a qint16 enum, 40000 therefore
        // leaves the old value, while 7 is stored even if no enumerator has it.
        auto stored = std::underlying_type_t<E>(v);
        apply(rule, name, stored);
        v = E(stored);
    }
    void apply(ReadRule rule, const QString& name, platform::KeyModifiers& v) const {
        // Starts from the current value, so that a rule which keeps the old value keeps it here
        // too.
        qint32 stored = v.toHotKeyForm();
        apply(rule, name, stored);
        v = platform::KeyModifiers::fromHotKeyForm(stored);
    }

    QString m_file;
};

} // namespace

// Puts the default texts into the file; keys without one stay as they are. Returns the reason for
// a failure, or an empty text on success.
QString WriteDefaultSettings() {
    IniWriteBatch ini(SettingsPath(), kSettingsSection);
    for (const SettingKey& key : SettingKeys()) {
        if (key.read == ReadRule::ShortKeyBlock) {
            for (int i = 0; i < kShortKeyActions; ++i) {
                // A count of 1 means only slot 0 is read back, whatever the file still holds for
                // later slots.
                ini.write(ShortKeyNumName(i), QStringLiteral("1"));
                ini.write(ShortKeyCodeName(i, 0), QString::number(kDefaultShortKeyCode[i]));
                ini.write(ShortKeyShiftName(i, 0), QString::number(kDefaultShortKeyShift[i]));
            }
        } else if (key.defaultText) {
            ini.write(QLatin1String(key.name), QString::fromUtf8(key.defaultText));
        }
    }
    // Start-up tells the user; a file that cannot be written reads as empty: the fallbacks.
    QString failure;
    (void)ini.commit(&failure);
    return failure;
}

Settings LoadSettings(const QSize& screenPixels) {
    const Reader ini(SettingsPath());
    Settings s;
    // Everything is read before anything is checked: MaxR's check needs MinR as checked.
    for (const SettingKey& key : SettingKeys()) {
        if (key.read == ReadRule::ShortKeyBlock)
            ini.readShortKeys(s.keys);
        else if (!key.readWhen || key.readWhen(s))
            ini.read(key, s);
    }
    // Checks run in table order on the same s, so a later check sees what an earlier one
    // corrected.
    for (const SettingKey& key : SettingKeys())
        if (key.check && (!key.readWhen || key.readWhen(s)))
            key.check(s, screenPixels);
    return s;
}

bool SaveSettings(const Settings& settings) {
    IniWriteBatch ini(SettingsPath(), kSettingsSection);
    for (const SettingKey& key : SettingKeys()) {
        if (key.read != ReadRule::ShortKeyBlock) {
            const QString text = SettingText(settings, key);
            // A key of this port only stays out of a file that never had it while it is unset,
            // so a file shared with the original changes only when the feature is used.
            const bool unset = text.isEmpty() || text == QLatin1String("0");
            // Once the file has the key, an unset value is written as well; otherwise the old
            // value would come back at the next load.
            if (!key.defaultText && unset && !ini.has(QLatin1String(key.name)))
                continue;
            ini.write(QLatin1String(key.name), text);
            continue;
        }
        // Each row's codes up to its first empty one, then the row's count.
        const KeySettings& keys = settings.keys;
        for (int i = 0; i < kShortKeyActions; ++i) {
            // Codes 65, 0, 66 give a count of 1, so the 66 is not saved.
            const int count = ShortKeyCount(keys, i);
            for (int j = 0; j < count; ++j) {
                ini.write(ShortKeyCodeName(i, j), QString::number(keys.ShortKeyCode[i][j]));
                ini.write(ShortKeyShiftName(i, j),
                          QString::number(keys.ShortKeyShift[i][j].toEventForm()));
            }
            // Written for an empty row too: the 0 hides codes left in the file from an earlier
            // save.
            ini.write(ShortKeyNumName(i), QString::number(count));
        }
    }
    return ini.commit();
}

QSize PrimaryScreenSize() {
    // primaryScreen needs a GUI application. Without one, or without a screen, the result is an
    // invalid QSize, which the checks in LoadSettings may be handed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}
