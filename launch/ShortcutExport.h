#pragma once

#include "model/Group.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace launch {

// A caption made into a file name: \ / : * ? " < > | become their full-width forms ("
// becomes two apostrophes). Nothing else changes.
QString CleanFileName(const QString& text);

// A text with a space gets a double quote in front and at the end, unless it has one there.
QString QuotePath(const QString& text);

// What the export reads of the groups, taken at its start: the export lets pending events run
// between groups, and the ring may reload its groups meanwhile.
struct ExportItem {
    QString caption, path, dirPath, parameter, comment, iconPath;
    int iconIndex = 0;
    platform::ShowCommand showCmd = platform::ShowCommand::Normal;
};
struct ExportGroup {
    QString caption;
    QList<ExportItem> items; // a blank item (no caption, no path) is no item to export
};
QList<ExportGroup> SnapshotGroups(const GroupList& groups);

// The folder chooser the export asks with: the prompt in, the chosen folder out ("" = cancel).
using FolderChooser = std::function<QString(const QString& prompt)>;

// "ショートカットのエクスポート...": asks, lets the user pick a folder with chooseFolder, and
// writes one shortcut per item into <folder>/KRL<yyyyMMddHHmmss>/<group>/<item>.lnk. A folder or
// file that cannot be made is reported and ends the command. Returns the export folder, "" when
// nothing was done or it failed. clock gives the time stamp (tests); by default the local time.
QString ExportShortcuts(const GroupList& groups, const FolderChooser& chooseFolder,
                        const std::function<QDateTime()>& clock = {});
QString ExportShortcuts(const QList<ExportGroup>& groups, const FolderChooser& chooseFolder,
                        const std::function<QDateTime()>& clock = {});

} // namespace launch
