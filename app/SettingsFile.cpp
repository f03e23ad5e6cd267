/*
 * Moves the settings between the shared variables of namespace Settings and one section of the
 * settings file. LoadSettings reads the keys through Reader, replaces numbers outside their limits
 * and returns the caption-message values, which have no shared variable; SaveSettings writes the
 * variables back and takes those message values and the centre from its caller.
 * WriteDefaultSettings fills the file but leaves the variables alone, so the defaults take effect
 * only with a load after it. Some keys keep the variable's earlier value when their text does not
 * convert, so the state before a load matters.
 */
#include "app/SettingsFile.h"

#include "app/IniFile.h"
#include "app/Settings.h"
#include "settings/SettingsFolder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <cfloat>
#include <charconv>
#include <cmath>

using namespace Settings;

namespace SettingsText {

std::optional<qint32> ToWhole(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d); // the default rounding mode: halves to even
    // The limits are tested after rounding: 2147483647.4 becomes 2147483647 and fits, while
    // 2147483647.5 rounds to 2147483648 and is refused. Casting a double outside the range would
    // be undefined.
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt; // overflow: the variable keeps its value
    return qint32(r);
}

// The number is not rounded first, so 0.4 is true here although ToWhole makes it 0. The -1 that
// TruthText writes is true as well.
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

// An exponent is not part of the match: 2.1e3 gives 2.1, as does 2.1abc.
double LeadingDecimal(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 0.0;
    bool ok = false;
    const double d = m.captured(0).trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

// Fixed notation keeps exponents out of the file, which LeadingDecimal would not read. The first
// test also turns negative zero into a plain 0.
QString SingleText(float value) {
    if (value == 0.0f || !std::isfinite(value))
        return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace SettingsText

namespace {

using namespace SettingsText;

QString WholeText(qint32 v) {
    return QString::number(v);
}
QString TruthText(bool v) {
    return v ? QStringLiteral("-1") : QStringLiteral("0");
}

// A 16-bit setting: a value that does not fit is an overflow, which leaves the variable as it was.
void Set16(qint16& var, qint32 v) {
    if (v >= -32768 && v <= 32767)
        var = qint16(v);
}

// Offers two ways to read a key. The textTo functions leave the variable alone when the text does
// not convert, while whole() and truth() return a result in every case, so a caller of whole()
// tests the range where one matters.
class Reader {
public:
    explicit Reader(const QString& file) : m_file(file) {}
    QString text(const char* key) const {
        return ReadIniString(m_file, kSettingsSection, QLatin1String(key));
    }
    qint32 whole(const char* key) const {
        return ReadIniInt(m_file, kSettingsSection, QLatin1String(key));
    }
    qint32 whole(const QString& key) const { return ReadIniInt(m_file, kSettingsSection, key); }
    void textToWhole(const char* key, qint32& var) const {
        if (const auto v = ToWhole(text(key)))
            var = *v;
    }
    void textToTruth(const char* key, bool& var) const {
        if (const auto v = ToTruth(text(key)))
            var = *v;
    }
    bool truth(const char* key) const { return whole(key) != 0; }

private:
    QString m_file;
};

// A sound name as read stays when it names a file; else the program folder and then the
// settings folder are tried, and the full path kept when one names a file; else the sound is
// switched off (in memory only).
void ResolveSoundFile(bool& flag, QString& name) {
    if (!name.isEmpty() && QFileInfo(name).isFile())
        return;
    const QString found = FindSoundFile(name);
    if (!found.isEmpty()) {
        name = found;
        return;
    }
    // The name stays as it was read; a later SaveSettings writes whatever flag and name hold by
    // then.
    flag = false;
}

} // namespace

void WriteDefaultSettings() {
    // The keys are split into two tables because the short-key entries, built by a loop, stand
    // between them in the order of writing.
    static const char* const kDefaults[][2] = {
        {"CenterX", "0"},
        {"CenterY", "0"},
        {"AutoR", "-1"},
        {"MaxR", "200"},
        {"MinR", "50"},
        {"IconItv", "25"},
        {"Smooth", "35"},
        {"RoteRad", "2.1"},
        {"RoteTime", "500"},
        {"boolMsg", "-1"},
        {"MsgPos", "0"},
        {"MsgStyle", "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%"},
        {"MsgAlign", "1"},
        {"MsgColor", "16777215"},
        {"MsgFont", "ＭＳ Ｐゴシック"},
        {"MsgFontSize", "9"},
        {"HotKeyCode", "32"},
        {"HotKeyShift", "1"},
    };
    // Enter, Ctrl+Enter, Esc, Left, Right, Up, Down.
    static const int kCodes[kShortKeyActions] = {13, 13, 27, 37, 39, 38, 40};
    // Parallel to the codes: the same index is the same action, and also the row of ShortKeyCode
    // that LoadSettings fills. The 2 turns the second Enter into Ctrl+Enter.
    static const int kShifts[kShortKeyActions] = {0, 2, 0, 0, 0, 0, 0};
    static const char* const kTail[][2] = {
        {"ShortKeyPriority", "-1"},
        {"boolAccessKey", "-1"},
        {"boolSEHor", "-1"},
        {"SEHor", "hor.wav"},
        {"boolSEUp", "-1"},
        {"SEUp", "up.wav"},
        {"boolSEDown", "-1"},
        {"SEDown", "down.wav"},
        {"boolSEExe", "-1"},
        {"SEExe", "hor.wav"},
        {"DefaultPos", "0"},
        {"HotKeyAction", "0"},
        {"boolDeskTopClick", "0"},
        {"boolMouseCentering", "0"},
        {"boolMouseCenteringMouseOnly", "0"},
    };

    IniWriteBatch ini(SettingsPath(), kSettingsSection);
    for (const auto& kv : kDefaults)
        ini.write(QLatin1String(kv[0]), QString::fromUtf8(kv[1]));
    for (int i = 0; i < kShortKeyActions; ++i) {
        // Key names end in the action's number and then the slot's: i = 1 writes ShortKeyNum1 as
        // 1, ShortKeyCode10 as 13 and ShortKeyShift10 as 2.
        ini.write(QStringLiteral("ShortKeyNum%1").arg(i), QStringLiteral("1"));
        ini.write(QStringLiteral("ShortKeyCode%1%2").arg(i).arg(0), WholeText(kCodes[i]));
        ini.write(QStringLiteral("ShortKeyShift%1%2").arg(i).arg(0), WholeText(kShifts[i]));
    }
    for (const auto& kv : kTail)
        ini.write(QLatin1String(kv[0]), QString::fromUtf8(kv[1]));
    (void)ini.commit(); // a settings file that cannot be written reads as empty: the fallbacks
}

MsgSettings LoadSettings(const QSize& screenPixels) {
    const Reader ini(SettingsPath());
    // In twips W \ 15 is the width in pixels and W \ 30 half of it.
    const qint32 w = screenPixels.width();
    const qint32 h = screenPixels.height();

    // The centre must lie strictly inside the screen. On a screen 1920 pixels wide 1 to 1919 are
    // kept, while 0, the value of a first start, gives 960.
    ini.textToWhole("CenterX", CenterX);
    if (!(CenterX > 0 && CenterX < w))
        CenterX = w / 2;
    ini.textToWhole("CenterY", CenterY);
    if (!(CenterY > 0 && CenterY < h))
        CenterY = h / 2;

    // Settled before MaxR, whose lower limit it is.
    MinR = ini.whole("MinR");
    if (MinR < 50 || MinR > 300)
        MinR = 50;
    ini.textToTruth("AutoR", AutoR);
    // With AutoR off, MaxR and IconItv are not read and keep what they held.
    if (AutoR) {
        MaxR = ini.whole("MaxR");
        if (MaxR < MinR || MaxR > 300)
            MaxR = 200;
        IconItv = ini.whole("IconItv");
        if (IconItv < 10 || IconItv > 100)
            IconItv = 25;
    }

    // A number beyond 16 bits, such as 70000, leaves Smooth as it was, and the range test below
    // then judges that earlier value.
    Set16(Smooth, ini.whole("Smooth"));
    if (Smooth < 10 || Smooth > 100)
        Smooth = 25;
    RoteTime = float(ini.whole("RoteTime"));
    if (RoteTime < 50.0f || RoteTime > 1500.0f)
        RoteTime = 500.0f;
    const double rad = LeadingDecimal(ini.text("RoteRad"));
    if (std::fabs(rad) <= double(FLT_MAX)) // beyond single precision: overflow, value kept
        RoteRad = float(rad);
    if (RoteRad < 0.0f || RoteRad > 5.0f)
        RoteRad = 2.1f;

    MsgSettings msg;
    ini.textToTruth("boolMsg", msg.boolMsg);
    // The other message values are read only when the message is on; otherwise msg keeps the zeros
    // and empty texts it was created with.
    if (msg.boolMsg) {
        Set16(msg.MsgPos, ini.whole("MsgPos"));
        msg.MsgStyle = ini.text("MsgStyle");
        Set16(msg.MsgAlign, ini.whole("MsgAlign"));
        msg.MsgColor = ini.whole("MsgColor");
        msg.MsgFont = ini.text("MsgFont");
        Set16(msg.MsgFontSize, ini.whole("MsgFontSize"));
    }

    HotKeyCode = ini.whole("HotKeyCode");
    HotKeyShift = ini.whole("HotKeyShift");

    for (int i = 0; i < kShortKeyActions; ++i) {
        qint32 count = ini.whole(QStringLiteral("ShortKeyNum%1").arg(i));
        // A count outside 1 to kShortKeySlots is treated as none, which keeps j inside the arrays.
        // The action's slots then keep their earlier contents, as do those past a valid count.
        if (count < 1 || count > kShortKeySlots)
            count = 0;
        for (int j = 0; j < count; ++j) {
            ShortKeyCode[i][j] = ini.whole(QStringLiteral("ShortKeyCode%1%2").arg(i).arg(j));
            ShortKeyShift[i][j] = ini.whole(QStringLiteral("ShortKeyShift%1%2").arg(i).arg(j));
        }
    }

    ShortKeyPriority = ini.truth("ShortKeyPriority");
    boolAccessKey = ini.truth("boolAccessKey");

    // Ties a sound's two key names to references to its shared variables, so the loop below sets
    // the variables themselves.
    struct Sound {
        const char* flagKey;
        const char* nameKey;
        bool& flag;
        QString& name;
    };
    const Sound sounds[] = {{"boolSEHor", "SEHor", boolSEHor, SEHor},
                            {"boolSEUp", "SEUp", boolSEUp, SEUp},
                            {"boolSEDown", "SEDown", boolSEDown, SEDown},
                            {"boolSEExe", "SEExe", boolSEExe, SEExe}};
    for (const Sound& s : sounds) {
        s.flag = ini.truth(s.flagKey);
        s.name = ini.text(s.nameKey);
        // Needs both values in place: it may replace the name with a full path or clear the flag
        // just read.
        ResolveSoundFile(s.flag, s.name);
    }

    Set16(DefaultPos, ini.whole("DefaultPos"));
    if (DefaultPos < 0 || DefaultPos > 1)
        DefaultPos = 0;
    Set16(HotKeyAction, ini.whole("HotKeyAction"));
    if (HotKeyAction < 0 || HotKeyAction > 2)
        HotKeyAction = 0;
    boolDeskTopClick = ini.truth("boolDeskTopClick");
    boolMouseCentering = ini.truth("boolMouseCentering");
    boolMouseCenteringMouseOnly = ini.truth("boolMouseCenteringMouseOnly");
    return msg;
}

// The parameters CenterX and CenterY hide the shared variables of the same names, so the caller's
// centre reaches the file and the variables stay as they are.
void SaveSettings(bool boolMsg, qint16 MsgPos, qint16 MsgAlign, const QString& MsgStyle,
                  qint32 MsgColor, const QString& MsgFont, qint16 MsgFontSize, qint32 CenterX,
                  qint32 CenterY) {
    IniWriteBatch ini(SettingsPath(), kSettingsSection);
    ini.write(QStringLiteral("CenterX"), WholeText(CenterX));
    ini.write(QStringLiteral("CenterY"), WholeText(CenterY));
    ini.write(QStringLiteral("AutoR"), TruthText(AutoR));
    ini.write(QStringLiteral("MaxR"), WholeText(MaxR));
    ini.write(QStringLiteral("MinR"), WholeText(MinR));
    ini.write(QStringLiteral("IconItv"), WholeText(IconItv));
    ini.write(QStringLiteral("Smooth"), WholeText(Smooth));
    ini.write(QStringLiteral("RoteRad"), SingleText(RoteRad));
    ini.write(QStringLiteral("RoteTime"), SingleText(RoteTime));
    ini.write(QStringLiteral("boolMsg"), TruthText(boolMsg));
    ini.write(QStringLiteral("MsgPos"), WholeText(MsgPos));
    ini.write(QStringLiteral("MsgStyle"), MsgStyle);
    ini.write(QStringLiteral("MsgAlign"), WholeText(MsgAlign));
    ini.write(QStringLiteral("MsgColor"), WholeText(MsgColor));
    ini.write(QStringLiteral("MsgFont"), MsgFont);
    ini.write(QStringLiteral("MsgFontSize"), WholeText(MsgFontSize));
    ini.write(QStringLiteral("HotKeyCode"), WholeText(HotKeyCode));
    ini.write(QStringLiteral("HotKeyShift"), WholeText(HotKeyShift));

    for (int i = 0; i < kShortKeyActions; ++i) {
        int j = 0;
        // The first zero code ends an action's list, and slots after it are not written. With 13
        // in the first slot and 0 in the second, only slot 0 is written.
        for (; j < kShortKeySlots && ShortKeyCode[i][j] != 0; ++j) {
            ini.write(QStringLiteral("ShortKeyCode%1%2").arg(i).arg(j),
                      WholeText(ShortKeyCode[i][j]));
            ini.write(QStringLiteral("ShortKeyShift%1%2").arg(i).arg(j),
                      WholeText(ShortKeyShift[i][j]));
        }
        // Written after the slots because j is their number only once the loop has ended;
        // LoadSettings reads no more than this many.
        ini.write(QStringLiteral("ShortKeyNum%1").arg(i), WholeText(j));
    }

    ini.write(QStringLiteral("ShortKeyPriority"), TruthText(ShortKeyPriority));
    ini.write(QStringLiteral("boolAccessKey"), TruthText(boolAccessKey));
    ini.write(QStringLiteral("boolSEHor"), TruthText(boolSEHor));
    ini.write(QStringLiteral("SEHor"), SEHor);
    ini.write(QStringLiteral("boolSEUp"), TruthText(boolSEUp));
    ini.write(QStringLiteral("SEUp"), SEUp);
    ini.write(QStringLiteral("boolSEDown"), TruthText(boolSEDown));
    ini.write(QStringLiteral("SEDown"), SEDown);
    ini.write(QStringLiteral("boolSEExe"), TruthText(boolSEExe));
    ini.write(QStringLiteral("SEExe"), SEExe);
    ini.write(QStringLiteral("DefaultPos"), WholeText(DefaultPos));
    ini.write(QStringLiteral("HotKeyAction"), WholeText(HotKeyAction));
    ini.write(QStringLiteral("boolDeskTopClick"), TruthText(boolDeskTopClick));
    ini.write(QStringLiteral("boolMouseCentering"), TruthText(boolMouseCentering));
    ini.write(QStringLiteral("boolMouseCenteringMouseOnly"),
              TruthText(boolMouseCenteringMouseOnly));
    (void)ini.commit(); // no error handling of its own, as before
}

QSize PrimaryScreenSize() {
    // Covers both a missing application object and a plain QCoreApplication, which has no screens.
    // The QSize() returned is -1 by -1; LoadSettings finds no centre inside it and uses 0.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}
