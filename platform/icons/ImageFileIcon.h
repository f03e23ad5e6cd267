#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace platform {

// True when the bytes (or, for SVG, the file name) make a PNG, SVG or XPM picture.
bool IsImageIconFile(const QString& path, QByteArrayView bytes);

// A PNG, SVG or XPM picture as one icon fitted to size x size; null when it does not load.
QImage ImageFileIcon(const QString& path, QByteArrayView bytes, int size = 32);

} // namespace platform
