#pragma once

#include <QByteArrayView>
#include <QImage>

namespace platform {

// Icons of a PE (.exe, .dll) file: its icon group resources (RT_GROUP_ICON) in resource order,
// each drawn from the icon images (RT_ICON) it lists. Everything read is checked against the file;
// the resource tree is read at its three levels (type, name, language) and no deeper.

// True when the bytes carry a PE header.
bool IsPeFile(QByteArrayView file);

// The number of icon groups; 0 when the file is not a PE file or has none.
int PeIconGroupCount(QByteArrayView file);

// Icon group number index (from 0) fitted to size x size; a negative index names the group whose
// resource ID is -index. Null when there is no such group or none of its images decodes.
QImage PeIconGroupIcon(QByteArrayView file, int index, int size = 32);

} // namespace platform
