#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// An image of zero pixels (black in Format_RGB32, transparent in a premultiplied format with
// alpha) that live in a private anonymous mapping: pages cost nothing until painted, and all of
// them go back to the system when the last copy of the image goes. A null image when the
// mapping is refused. Only 32-bit formats.
QImage ZeroedImage(QSize size, QImage::Format format = QImage::Format_RGB32);

} // namespace platform
