#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// A black Format_RGB32 image (transparent in Format_ARGB32_Premultiplied, the other format it
// takes) whose pixels live in a private anonymous mapping: pages cost nothing until painted,
// and all of them go back to the system when the last copy of the image goes. A null image when
// the mapping is refused.
QImage ZeroedImage(QSize size, QImage::Format format = QImage::Format_RGB32);

} // namespace platform
