#pragma once

#include "settings/Settings.h"

#include <QSize>
#include <QString>

#include <optional>

// Section of krl.ini that holds every setting.
inline const QString kSettingsSection = QStringLiteral("GENERAL");

// Writes the defaults of a first start into the settings file, in their fixed order. Says
// nothing itself: returns why the file could not be written, "" when it was.
QString WriteDefaultSettings();

// Reads every setting, checking each as the program always has (including its oddities: a
// missing RoteRad gives 0, a missing Smooth 25). screenPixels is the primary screen's size, the
// limit of the ring centre.
Settings LoadSettings(const QSize& screenPixels);

// Writes every setting back, in the saver's order. Short-key entries beyond a row's first empty
// code are not written. False when the file was left as it was (the user has been told why).
bool SaveSettings(const Settings& settings);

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
