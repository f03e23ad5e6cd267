#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>

namespace platform {

// An .ico (or .cur) file holds one icon made of several images of different sizes and depths.

// True when the bytes start like an icon or cursor file with at least one directory entry.
bool IsIcoFile(QByteArrayView file);

// The stored images of the file in directory order, each cut to the bytes the file really has;
// entries that point outside the file are left out.
QList<QByteArrayView> IcoFileImages(QByteArrayView file);

// The file's icon: its image best suited to size x size, fitted to that size. Null when the
// file is not an icon file or no image decodes.
QImage IcoFileIcon(QByteArrayView file, int size = 32);

} // namespace platform
