#pragma once

#include "platform/shell/ShowCommand.h"

#include <QByteArray>
#include <QString>

namespace launch {

// Writes a shortcut file in the published binary shell-link format (.lnk), the way the shell's
// link object does: the target in a LinkInfo structure (local base path, ANSI and Unicode),
// and the description, working folder, arguments and icon location as Unicode strings. No
// item-ID list: the target need not exist on this machine.
class ShellLinkWriter {
public:
    void SetArguments(const QString& arguments) { m_arguments = arguments; }
    void SetDescription(const QString& description) { m_description = description; }
    void SetHotkey(quint16 hotKey) { m_hotKey = hotKey; }
    void SetIconLocation(const QString& iconPath, int iconIndex);
    // 1 normal, 3 maximised; the minimised commands (2, 6, 7) are stored as 7, the one
    // minimised value the format knows; anything else as normal.
    void SetShowCmd(platform::ShowCommand show);
    void SetWorkingDirectory(const QString& dir) { m_workingDirectory = dir; }
    // Like the link object, takes a path in double quotes without them.
    void SetPath(const QString& path);

    // The file's bytes; empty when a text is too long for the format (65535 UTF-16 units).
    QByteArray ToBytes() const;
    // Writes fileName, replacing a file of that name. On failure returns false with a reason.
    bool Save(const QString& fileName, QString* error = nullptr) const;

private:
    QString m_path;
    QString m_arguments;
    QString m_description;
    QString m_workingDirectory;
    QString m_iconPath;
    int m_iconIndex = 0;
    int m_showCmd = 1;
    quint16 m_hotKey = 0;
};

} // namespace launch
