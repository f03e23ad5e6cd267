#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The seven caption-message settings. Start-up reads them into a local value and hands them to
// the ring window; they are not kept anywhere else.
struct MsgSettings {
    bool boolMsg = false;
    qint16 MsgPos = 0;
    QString MsgStyle;
    qint16 MsgAlign = 0;
    qint32 MsgColor = 0;
    QString MsgFont;
    qint16 MsgFontSize = 0;
};

// Section of krl.ini that holds every setting.
inline const QString kSettingsSection = QStringLiteral("GENERAL");

// Writes the defaults of a first start into the settings file, in their fixed order.
void WriteDefaultSettings();

// Reads every setting into the settings variables, checking each as the program always has
// (including its oddities: a missing RoteRad gives 0, a missing Smooth 25). screenPixels is the
// primary screen's size, the limit of the ring centre. Returns the caption-message settings.
MsgSettings LoadSettings(const QSize& screenPixels);

// Writes every setting back; the caption-message values and the centre come from the caller.
// False when the file was left as it was (the user has been told why).
bool SaveSettings(bool boolMsg, qint16 MsgPos, qint16 MsgAlign, const QString& MsgStyle,
                  qint32 MsgColor, const QString& MsgFont, qint16 MsgFontSize, qint32 CenterX,
                  qint32 CenterY);

// The primary screen's size in device-independent pixels (the window coordinates); empty
// without a screen.
QSize PrimaryScreenSize();

// The conversions of the settings reader; nullopt where the conversion fails and the variable
// keeps its value.
namespace SettingsText {
// A number (optional sign, fraction and exponent) rounded to 32 bits, halves to even.
std::optional<qint32> ToWhole(const QString& text);
// A number (true when not 0) or "True"/"False" in any letter case.
std::optional<bool> ToTruth(const QString& text);
// The longest leading decimal number of text; 0 when there is none.
double LeadingDecimal(const QString& text);
// The shortest text that reads back as the same single-precision value ("2.1", "500").
QString SingleText(float value);
} // namespace SettingsText
