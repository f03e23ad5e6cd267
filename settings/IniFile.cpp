/*
 * Reads and writes single values of an INI file and tells the user when that fails. Reads go
 * straight to the platform's profile functions, while every write goes through IniWriteBatch,
 * which loads the document, edits it in memory and saves it at commit. How the load went decides
 * whether commit may touch the file at all.
 */
#include "settings/IniFile.h"

#include "platform/files/PrivateProfile.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/MessageBox.h"
#include "settings/SettingsFolder.h"

#include <QDir>

#include <cstring>

namespace {
constexpr int kReadBuffer = 256; // so at most 255 bytes come back
bool s_unreadableReported = false;
} // namespace

QString ReadIniString(const QString& file, const QString& section, const QString& key) {
    return platform::GetPrivateProfileString(section, key, QString(), kReadBuffer, file);
}

qint32 ReadIniInt(const QString& file, const QString& section, const QString& key) {
    return platform::GetPrivateProfileInt(section, key, 0, file);
}

void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value) {
    // A batch of one key. commit gets no failure pointer, so a failure is shown to the user rather
    // than returned.
    IniWriteBatch one(file, section);
    one.write(key, value);
    (void)one.commit();
}

namespace {

// The system's reason, on a line of its own, when it has one (a link loop, no permission …).
QString WhyUnreadable(const QString& file) {
    // Reads the file once more just to learn the cause. An outcome not listed below, success
    // included, adds no line to the message.
    const platform::FileReadResult r = platform::ReadRegularFile(file, 0);
    switch (r.error) {
    case platform::FileReadError::CannotOpen:
    case platform::FileReadError::ReadFailed:
        return QStringLiteral("\r\n（") + QString::fromLocal8Bit(strerror(r.systemError)) +
               QStringLiteral("）");
    case platform::FileReadError::NotAFile:
        return QStringLiteral("\r\n（通常のファイルではありません）");
    default:
        return QString();
    }
}

} // namespace

bool ReportUnreadableSettings(const QString& file) {
    platform::ProfileRead read;
    (void)platform::ReadProfileBytes(file, &read);
    if (platform::MayRewrite(read))
        return true;
    if (!s_unreadableReported) {
        // Set before the box opens, so a call made while it is still up does not open a second
        // one.
        s_unreadableReported = true;
        const QString what = read == platform::ProfileRead::Partial
                                 ? QStringLiteral("設定ファイルが大きすぎるため（上限 1 MiB）、"
                                                  "先頭の部分だけを読み込みました。")
                                 : QStringLiteral("設定ファイルを読み込めませんでした。");
        platform::showMessageBox(
            what + QStringLiteral("\r\n") + QDir::toNativeSeparators(file) + WhyUnreadable(file) +
                QStringLiteral("\r\n読み込めなかった設定は既定の動作になります。"
                               "このファイルは書き換えないため、"
                               "設定の変更は保存されません。"),
            platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    }
    return false;
}

void ResetSettingsReportsForTesting() {
    s_unreadableReported = false;
}

QString SettingsPath() {
    return SettingsFolderFile(QStringLiteral("krl.ini"));
}

IniWriteBatch::IniWriteBatch(const QString& file, const QString& section)
    : m_file(file), m_section(section) {
    // The file is read here and not at commit; m_read keeps the outcome for commit's decision.
    m_doc = platform::ProfileDocument::FromBytes(platform::ReadProfileBytes(file, &m_read));
}

// Looks in the document in memory, so a key already written in this batch counts as present too.
bool IniWriteBatch::has(const QString& key) const {
    return m_doc.value(m_section, key).has_value();
}

void IniWriteBatch::write(const QString& key, const QString& value) {
    // A refused key is lost, as a single write would be.
    if (m_doc.setValue(m_section, key, value))
        m_changed = true;
}

bool IniWriteBatch::commit(QString* failure) {
    // Tested before m_changed, so a file that may not be rewritten gives false even when there was
    // nothing to write.
    if (!platform::MayRewrite(m_read)) {
        if (failure)
            *failure = QStringLiteral("設定ファイルを読み込めないため、書き換えません。");
        else
            (void)ReportUnreadableSettings(m_file);
        return false;
    }
    // Without an accepted write the file is left untouched, and that counts as success.
    if (!m_changed)
        return true;
    const platform::FileSaveResult saved = platform::SaveProfileDocument(m_doc, m_file);
    if (saved.ok())
        return true;
    if (failure)
        *failure = saved.message;
    else
        platform::showMessageBox(
            QStringLiteral("設定ファイルに書き込めませんでした（%1）。\r\n%2\r\n"
                           "設定の変更は保存されていません。")
                .arg(saved.message, QDir::toNativeSeparators(m_file)),
            platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return false;
}
