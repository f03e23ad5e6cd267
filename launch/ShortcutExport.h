#pragma once

#include "model/KRGroupItem.h"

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
    int showCmd = 1;
};
struct ExportGroup {
    QString caption;
    QList<ExportItem> items; // a blank item (no caption, no path) is no item to export
};
QList<ExportGroup> SnapshotGroups(const GroupList& groups);

// "ショートカットのエクスポート...": asks, lets the user pick a folder, and writes one shortcut per
// item into <folder>/KRL<yyyyMMddHHmmss>/<group>/<item>.lnk. A folder or file that cannot be
// made is reported and ends the command. Returns the export folder, "" when nothing was done
// or it failed. clock gives the time stamp (tests); by default the local time.
QString ExportShortcuts(const GroupList& groups, const std::function<QDateTime()>& clock = {});
QString ExportShortcuts(const QList<ExportGroup>& groups,
                        const std::function<QDateTime()>& clock = {});

} // namespace launch
