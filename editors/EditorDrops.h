#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;
class QWidget;

// Files dropped from a file manager (text/uri-list): the local paths in drop order, or none
// when the data holds no file list (text, a web address, a virtual place).
std::optional<QStringList> DroppedFiles(const QMimeData* data);

// What an item can start, as dropped: a local file or folder (path absolute, caption empty:
// the path rule names it), or a web page dragged from a browser (path its http or https
// address, caption the page title the browser gave, else the address's host).
struct DroppedPlace {
    QString path;
    QString caption;
    bool web = false;
};
// The places of a drop in drop order, or none when anything in it is neither (text, a place
// such as trash: or computer: that only the file manager can open).
std::optional<QList<DroppedPlace>> DroppedPlaces(const QMimeData* data);

// "Not a file" (three lines, stop icon, title "ERROR": what the target takes and what it
// cannot) and "only one file" (OK only).
enum class DropTarget {
    Item,     // the editors' item drops: files, folders and web pages
    IconFile, // the icon picker: files only
};
QString NotAFileDropMessage(DropTarget target = DropTarget::Item);
void ShowNotAFileDropError(QWidget* parent, DropTarget target = DropTarget::Item);
inline const QString kOneFileOnlyMessage = QStringLiteral("１ファイルのみドラッグしてください。");

// The one file of a drop onto the icon picker; shows the matching message and
// gives none when the drop holds no file list or more than one file.
std::optional<QString> SingleDroppedFile(const QMimeData* data, QWidget* parent);
// The one place of a drop onto the item editor, likewise.
std::optional<DroppedPlace> SingleDroppedPlace(const QMimeData* data, QWidget* parent);

// The name and working folder the editors derive from a chosen path: the last part of the path
// without its extension, and the folder that holds it ("/" for an entry right under the root;
// a path without "/" gives itself as name and itself followed by "/" as folder). A name that
// only has a leading "." keeps it, so ".bashrc" is not reduced to nothing.
struct ItemPathParts {
    QString name;
    QString folder;
};
ItemPathParts SplitItemPath(const QString& path);
