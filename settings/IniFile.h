#pragma once

#include "platform/PrivateProfile.h"

#include <QString>

// The three INI operations every read and write of krl.ini goes through.

// The value of key, "" when missing; at most 255 bytes come back.
QString ReadIniString(const QString& file, const QString& section, const QString& key);
// The leading whole number of the value; 0 when missing or not a number.
qint32 ReadIniInt(const QString& file, const QString& section, const QString& key);
// Writes the value; a failed write is lost silently, as callers expect.
void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value);

// The settings file: the program folder followed by "/krl.ini".
QString SettingsPath();

// A run of WriteIniString calls to one file, applied as one replacement of the file: the file
// ends as the single writes would leave it, but is rewritten once and never left half-done.
class IniWriteBatch {
public:
    IniWriteBatch(const QString& file, const QString& section);
    void write(const QString& key, const QString& value);
    // False when the file could not be written (or was too large to rewrite); it is then unchanged.
    bool commit();

private:
    QString m_file;
    QString m_section;
    platform::ProfileDocument m_doc;
    bool m_ok = true;
};
