#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;
class QWidget;

// Files dropped from a file manager (text/uri-list): the local paths in drop order, or none
// when the data holds no file list (text, a web address, a virtual place).
std::optional<QStringList> DroppedFiles(const QMimeData* data);

// "Not a file" (three lines, stop icon, title "ERROR") and "only one file" (OK only).
QString NotAFileDropMessage();
void ShowNotAFileDropError(QWidget* parent);
inline const QString kOneFileOnlyMessage = QStringLiteral("１ファイルのみドラッグしてください。");

// The one file of a drop onto a box that takes a single path; shows the matching message and
// gives none when the drop holds no file list or more than one file.
std::optional<QString> SingleDroppedFile(const QMimeData* data, QWidget* parent);

// The name and working folder the editors derive from a chosen path: the last part of the path
// without its extension, and the folder that holds it ("/" for an entry right under the root;
// a path without "/" gives itself as name and itself followed by "/" as folder). A name that
// only has a leading "." keeps it, so ".bashrc" is not reduced to nothing.
struct ItemPathParts {
    QString name;
    QString folder;
};
ItemPathParts SplitItemPath(const QString& path);
