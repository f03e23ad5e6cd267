#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <optional>

namespace platform {

// Size and colour depth of one stored icon image, read from its own header.
struct IconImageInfo {
    int width;
    int height;
    int bitCount; // PNG images count as 32
};

// Images larger than this in either direction are refused (icons are at most 256 wide).
inline constexpr int kMaxIconImageSide = 1024;

// Reads the header of one icon image (a DIB with its AND mask, or a PNG); none when it is
// neither or its header is out of range.
std::optional<IconImageInfo> PeekIconImage(QByteArrayView data);

// Decodes one icon image into ARGB32 whose alpha is the mask. DIBs of 1, 4, 8, 24 and 32 bits
// per pixel: the AND mask gives the alpha, except that 32-bit images with any alpha use their
// own. Null when the image is malformed.
QImage DecodeIconImage(QByteArrayView data);

// Of the images of one icon, the one best suited to size x size (the exact size, else the
// nearest larger, else the nearest smaller; then the deepest colour), decoded and fitted to
// size x size. Images that fail to decode give way to the next best. Null when none decodes.
QImage PickIconImage(const QList<QByteArrayView>& images, int size);

// The image scaled to fit size x size, aspect kept, centred on a transparent square; ARGB32.
QImage FitIconImage(const QImage& image, int size);

} // namespace platform
