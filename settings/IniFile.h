#pragma once

#include "platform/files/PrivateProfile.h"

#include <QString>

// The three INI operations every read and write of krl.ini goes through.

// The value of key, "" when missing; at most 255 bytes come back.
QString ReadIniString(const QString& file, const QString& section, const QString& key);
// The leading whole number of the value; 0 when missing or not a number.
qint32 ReadIniInt(const QString& file, const QString& section, const QString& key);
// Writes the value. A failed write leaves the file as it was and is reported in a message box;
// the callers go on as before.
void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value);

// The settings file: krl.ini in the settings folder (the program folder when portable).
QString SettingsPath();

// Tells the user, once per process, that the settings file exists but could not be read whole,
// naming it; says nothing when it was read whole or is missing. Start-up asks first; a refused
// write asks again, so the refusal is said once whichever comes first. True when the file may
// be written.
bool ReportUnreadableSettings(const QString& file);
// Tests start each case with nothing said yet.
void ResetSettingsReportsForTesting();

// A run of WriteIniString calls to one file, applied as one replacement of the file: the file
// ends as the single writes would leave it, but is rewritten once and never left half-done.
// A file that could not be read whole is never rewritten.
class IniWriteBatch {
public:
    IniWriteBatch(const QString& file, const QString& section);
    void write(const QString& key, const QString& value);
    // The key is in the section as the file was read.
    bool has(const QString& key) const;
    // False when the file could not be written, or was not read whole: it is then unchanged and
    // the user has been told, or with failure given, nothing is said and *failure says why.
    bool commit(QString* failure = nullptr);

private:
    QString m_file;
    QString m_section;
    platform::ProfileDocument m_doc;
    platform::ProfileRead m_read = platform::ProfileRead::Whole;
    bool m_changed = false;
};
