#include "settings/IniFile.h"

#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int kReadBuffer = 256; // so at most 255 bytes come back
}

QString ReadIniString(const QString& file, const QString& section, const QString& key) {
    return platform::GetPrivateProfileString(section, key, QString(), kReadBuffer, file);
}

qint32 ReadIniInt(const QString& file, const QString& section, const QString& key) {
    return platform::GetPrivateProfileInt(section, key, 0, file);
}

void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value) {
    (void)platform::WritePrivateProfileString(section, key, value, file);
}

QString SettingsPath() {
    return platform::ProgramFile(QStringLiteral("krl.ini"));
}

IniWriteBatch::IniWriteBatch(const QString& file, const QString& section)
    : m_file(file), m_section(section) {
    bool complete = true;
    m_doc = platform::ProfileDocument::FromBytes(platform::ReadProfileBytes(file, &complete));
    m_ok = complete;
}

void IniWriteBatch::write(const QString& key, const QString& value) {
    (void)m_doc.setValue(m_section, key,
                         value); // a refused key is lost, as a single write would be
}

bool IniWriteBatch::commit() {
    return m_ok && platform::SaveProfileDocument(m_doc, m_file);
}
