#include "ring/RingPictures.h"

#include "model/RegionConversion.h"
#include "platform/files/RegularFile.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// Far beyond any cursor or message picture; a larger file is not one of ours.
constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;
constexpr QRgb kBlack = 0xFF000000;

// A picture at its layout size; the image half starts white and the mask half black, so
// whatever a smaller source lacks stays transparent.
QImage Normalised(const QImage& source, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(kBlack);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width / 2; ++x)
            row[x] = kWhite;
    }
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, source.convertToFormat(QImage::Format_RGB32));
    return out;
}

// The default cursor: four corner brackets around the 50 × 50 cell, a light stroke with a
// dark outline so it reads on any desktop; the inside lets clicks through.
bool CursorBracket(int x, int y, int arm, int thickness) {
    const int s = RingPictures::kCursorCell;
    const bool nearLeft = x < thickness, nearRight = x >= s - thickness;
    const bool nearTop = y < thickness, nearBottom = y >= s - thickness;
    const bool inLeftArm = x < arm, inRightArm = x >= s - arm;
    const bool inTopArm = y < arm, inBottomArm = y >= s - arm;
    return ((nearTop || nearBottom) && (inLeftArm || inRightArm)) ||
           ((nearLeft || nearRight) && (inTopArm || inBottomArm));
}

// The default message box: a rounded box inside a 4-pixel transparent margin. Inside tells
// the box apart from the margin; the border is the box's outermost pixel ring.
bool InRoundedBox(int x, int y, int inset, int size, int radius) {
    const int lo = inset, hi = size - 1 - inset;
    if (x < lo || x > hi || y < lo || y > hi)
        return false;
    const int cx = x < lo + radius ? lo + radius : (x > hi - radius ? hi - radius : x);
    const int cy = y < lo + radius ? lo + radius : (y > hi - radius ? hi - radius : y);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= (radius + 0.25) * (radius + 0.25);
}

// Through the program's one way of reading a file: a pipe or device named cur.bmp must not hold
// start-up in open().
QImage ReadPicture(const QString& file) {
    const platform::FileReadResult read = platform::ReadRegularFile(file, kMaxPictureBytes);
    return read.ok() ? QImage::fromData(read.bytes) : QImage();
}

} // namespace

RingPictures::RingPictures() : m_picCur(DefaultCursorPicture()), m_picMsg(DefaultMessagePicture()) {
    BuildMessageTiles();
}

QImage RingPictures::DefaultCursorPicture() {
    constexpr QRgb stroke = 0xFF60D0FF;
    constexpr QRgb outline = 0xFF102030;
    QImage pic(kCursorWidth, kCursorHeight, QImage::Format_RGB32);
    for (int y = 0; y < kCursorCell; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < kCursorCell; ++x) {
            const bool outer = CursorBracket(x, y, 16, 5);
            // The stroke is the bracket less its one-pixel rim, which is drawn dark.
            bool inner = outer;
            for (int dy = -1; dy <= 1 && inner; ++dy)
                for (int dx = -1; dx <= 1 && inner; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    inner = nx >= 0 && ny >= 0 && nx < kCursorCell && ny < kCursorCell &&
                            CursorBracket(nx, ny, 16, 5);
                }
            row[x] = outer ? (inner ? stroke : outline) : kWhite;
            row[kCursorCell + x] = outer ? kWhite : kBlack;
        }
    }
    return pic;
}

QImage RingPictures::DefaultMessagePicture() {
    constexpr int size = 3 * kTile;
    constexpr QRgb fill = 0xFF1C2438;
    constexpr QRgb border = 0xFF8090B8;
    QImage pic(kMessageWidth, kMessageHeight, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const bool box = InRoundedBox(x, y, 4, size, 7);
            const bool body = InRoundedBox(x, y, 5, size, 6);
            row[x] = box ? (body ? fill : border) : kWhite;
            row[size + x] = box ? kWhite : kBlack;
        }
    }
    return pic;
}

bool RingPictures::LoadCursorPicture(const QString& file) {
    const QImage loaded = ReadPicture(file);
    if (loaded.isNull())
        return false;
    m_picCur = Normalised(loaded, kCursorWidth, kCursorHeight);
    return true;
}

bool RingPictures::LoadMessagePicture(const QString& file) {
    const QImage loaded = ReadPicture(file);
    if (loaded.isNull())
        return false;
    m_picMsg = Normalised(loaded, kMessageWidth, kMessageHeight);
    return true;
}

QRegion RingPictures::CursorRegion(QPoint centre) const {
    return PictureToRegion(m_picCur, qRgb(0, 0, 0), kCursorCell, 0, kCursorWidth, kCursorHeight)
        .translated(centre.x() - kCursorCell / 2, centre.y() - kCursorCell / 2);
}

void RingPictures::BuildMessageTiles() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_tileRegions[3 * i + j] =
                PictureToRegion(m_picMsg, qRgb(0, 0, 0), 45 + kTile * j, kTile * i, 60 + kTile * j,
                                kTile + kTile * i);
}
