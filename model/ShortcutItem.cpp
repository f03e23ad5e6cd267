/*
 * Keeps an item's paths, icon and place on the ring in step. Path, icon and file changes end in
 * LoadItemIcon, which picks the image and builds its region at the item's current position.
 * Changes of radius, angle or centre only shift that region by the distance moved, so they must go
 * through SetLocation or SetCentre, or the region stays behind.
 */
#include "model/ShortcutItem.h"

#include "model/ItemFileFormat.h"
#include "model/ItemIcons.h"
#include "model/RingGeometry.h"
#include "platform/apps/ProgramOnPath.h"
#include "platform/core/ProgramFolder.h"
#include "platform/icons/IconSource.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Half the 32-pixel icon: the region's top-left corner sits this far up and left of the item.
constexpr int kIconHalf = 16;

} // namespace

ShortcutItem::ShortcutItem() = default;
ShortcutItem::~ShortcutItem() = default;

qint32 ShortcutItem::X() const {
    return RoundOffset(double(m_r) * std::cos(double(m_angle)));
}
qint32 ShortcutItem::Y() const {
    return RoundOffset(double(m_r) * std::sin(double(m_angle)));
}

// Setting the same path again changes nothing. Otherwise "/usr/bin/tool.sh" gives the folder
// "/usr/bin" and the name "tool".
void ShortcutItem::SetPath(const QString& value) {
    if (value == m_path)
        return;
    QString d = value;
    // Without this a folder such as "/data/docs/" would yield an empty name; now it gives "docs"
    // in "/data".
    if (d.endsWith(u'/'))
        d.chop(1);
    QString name;
    const qsizetype slash = d.lastIndexOf(u'/');
    if (slash < 0) {
        name = d;
        d += u'/';
    } else {
        name = d.mid(slash + 1);
        // An entry right under the root works in the root, not in "".
        d = slash == 0 ? QStringLiteral("/") : d.left(slash);
        const qsizetype dot = name.lastIndexOf(u'.');
        // ".bashrc" keeps its name: dropping the "extension" would leave nothing.
        if (dot > 0)
            name.truncate(dot);
    }
    // The name only fills an empty caption, while the folder is replaced on every change of path.
    if (m_caption.isEmpty())
        m_caption = name;
    m_dirPath = d;
    LoadItemIcon(IconSource::Path, value, -1);
}

void ShortcutItem::SetIconPath(const QString& value) {
    LoadItemIcon(IconSource::IconFile, value, m_iconIndex);
}

void ShortcutItem::SetIconIndex(qint16 value) {
    LoadItemIcon(IconSource::IconFile, m_iconPath, value);
}

bool ShortcutItem::FileExist() const {
    if (m_path.isEmpty())
        return false;
    // A bare name is the program on PATH the launcher runs.
    return QFileInfo::exists(m_path) || !platform::ProgramOnPath(m_path).isEmpty();
}

// Without an icon path the item shows the icon of its own path, so that path decides. A theme icon
// name is no file and is looked up by its icon count instead.
bool ShortcutItem::IconExist() const {
    if (m_iconPath.isEmpty())
        return FileExist();
    if (platform::IsThemeIconName(m_iconPath))
        return platform::GetFileIconCount(m_iconPath) > 0;
    return QFileInfo(m_iconPath).isFile();
}

// An unset or non-finite argument leaves its value alone, and a negative radius becomes 0. The old
// offsets must be read before either value changes.
void ShortcutItem::SetLocation(LocationArg r, LocationArg angle) {
    const qint32 oldX = X();
    const qint32 oldY = Y();
    if (r && std::isfinite(*r))
        m_r = *r < 0.0f ? 0.0f : *r;
    if (angle && std::isfinite(*angle))
        m_angle = WrapAngle(*angle);
    // Moving by the difference of rounded offsets keeps the region on whole pixels without drift:
    // from 10.4 to 10.6 the offset goes from 10 to 11, and the region moves by 1.
    MoveRegionBy(X() - oldX, Y() - oldY);
}

void ShortcutItem::AddLocation(LocationArg dR, LocationArg dAngle) {
    LocationArg r = dR ? LocationArg(m_r + *dR) : Unchanged;
    LocationArg angle = dAngle ? LocationArg(m_angle + *dAngle) : Unchanged;
    SetLocation(r, angle);
}

void ShortcutItem::LoadItemIcon(IconSource kind, const QString& source, qint16 index) {
    m_icon = QImage();
    m_region.reset();
    // The new source is stored first because IconExist below reads the members. For Path the index
    // is ignored.
    if (kind == IconSource::Path) {
        m_path = source;
    } else {
        m_iconPath = source;
        m_iconIndex = index;
    }
    if (!IconExist())
        m_icon = ItemShellIcon(platform::ProgramFile(QStringLiteral("notfound.ico")));
    else if (kind == IconSource::Path || m_iconPath.isEmpty())
        m_icon = ItemShellIcon(m_path);
    else
        m_icon = ItemFileIcon(m_iconPath, m_iconIndex);
    m_region = ItemIconRegion(m_icon);
    // The region arrives relative to the icon's corner. With the centre at (400, 300) and the
    // offset (0, -100) it moves to (384, 184).
    if (m_region)
        m_region->translate(X() + m_centre.x() - kIconHalf, Y() + m_centre.y() - kIconHalf);
}

void ShortcutItem::SetCentre(QPoint centre) {
    const QPoint d = centre - m_centre;
    m_centre = centre;
    MoveRegionBy(d.x(), d.y());
}

void ShortcutItem::MoveRegionBy(int dx, int dy) {
    if (m_region && (dx != 0 || dy != 0))
        m_region->translate(dx, dy);
}

// Fields are parsed into a local first, so a refused block leaves the item as it was. Radius and
// angle are not in the file and stay unchanged.
bool ShortcutItem::ReadXml(QStringView text) {
    itemfile::ItemFields f;
    if (!itemfile::ParseItemFields(text, f))
        return false;
    m_caption = f.caption;
    m_comment = f.comment;
    m_path = f.path; // as stored: no derived caption or folder
    m_dirPath = f.dirPath;
    m_parameter = f.param;
    m_showCmd = platform::ShowCommand(f.showCmd);
    m_iconPath = f.iconPath;
    m_iconIndex = f.iconIndex;
    m_keyChar = f.keyChar;
    m_keyShift = f.keyShift;
    // The Path branch leaves m_iconIndex as read from the file.
    if (!m_iconPath.isEmpty())
        LoadItemIcon(IconSource::IconFile, m_iconPath, m_iconIndex);
    else
        LoadItemIcon(IconSource::Path, m_path, -1);
    return true;
}
