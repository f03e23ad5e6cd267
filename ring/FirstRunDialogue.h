#pragma once

#include "model/Group.h"
#include "model/ItemLoadResult.h"

#include <QString>
#include <functional>

class QWidget;
struct RingSettings;

// The first-run dialogue, for a start whose LoadItems failed with why: for a missing file the
// first-run message (an information, titled "Kurolo"), for a file that exists but does not
// load a message that says why and where the file will be kept (a warning, titled "ERROR");
// both with OK and Cancel. Cancel returns false at once
// and leaves everything as it was (the ring unloads before tray, hot key or hook exist). OK
// first moves a broken file aside (BrokenItemFile; when that fails: a message and false), then
// runs openEditor on groups, which now hold, for a missing file, the groups firstGroups makes
// (the installed applications) or, when it makes none or the file was broken, one new group
// "New Group0", and loads
// items.xml again into groups (emptied first). When the editor wrote nothing, a broken file goes
// back to its place. False when the load fails (no further message; the program ends), true when
// groups now hold the file's groups.
bool FirstRunDialogue(GroupList& groups, const LoadResult& why, const RingSettings& ring,
                      const std::function<GroupList()>& firstGroups,
                      const std::function<void(GroupList& groups)>& openEditor, QWidget* parent);

// The first-run message: it names the manual by the path it has on this machine.
QString FirstRunMessage(const QString& manualPath);

// The message for an item file at path that does not load, to be kept as keptPath.
QString BrokenItemFileMessage(const QString& path, const LoadResult& why, const QString& keptPath);
