/*
 * Paints the parts of a ring frame straight into the caller's back buffer. Whatever is drawn later
 * covers what is already there, so the background has to be restored or cleared before the icons,
 * cursor and message go on. Icons and text go through QPainter, while the cursor and message tiles
 * go through BlendCell, which works on raw 32-bit pixels of both buffer and picture.
 */
#include "ring/RingPainter.h"

#include "ring/MessageFrame.h"
#include "ring/RingPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace RingPainter {

void EraseSquare(QImage& back, const QImage& snapshot, QPoint centre, int length) {
    // On a 1920 x 1080 snapshot, 0 becomes 1080, a square of side 2160; CopyRect cuts off what
    // lies outside the images.
    if (length == 0)
        length = std::min(snapshot.width(), snapshot.height());
    CopyRect(back, snapshot,
             QRect(centre.x() - length, centre.y() - length, 2 * length, 2 * length));
}

void ClearRect(QImage& back, const QRect& rect) {
    const QRect r = rect.intersected(back.rect());
    // The row arithmetic counts four bytes a pixel, so a buffer of another depth is left
    // untouched.
    if (r.isEmpty() || back.depth() != 32)
        return;
    const size_t bytes = size_t(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(back.scanLine(y) + size_t(r.left()) * 4, 0, bytes);
}

void CopyRect(QImage& back, const QImage& snapshot, const QRect& rect) {
    // Clipping to both images keeps the row copies below inside their memory, even when the sizes
    // differ.
    const QRect from = rect.intersected(back.rect()).intersected(snapshot.rect());
    if (from.isEmpty())
        return;
    if (snapshot.format() == back.format() && back.depth() == 32) {
        const size_t bytes = size_t(from.width()) * 4;
        for (int y = from.top(); y <= from.bottom(); ++y)
            std::memcpy(back.scanLine(y) + size_t(from.left()) * 4,
                        snapshot.constScanLine(y) + size_t(from.left()) * 4, bytes);
        return;
    }
    // With differing formats QPainter converts the pixels. Source mode replaces the destination,
    // alpha included, where the default mode would blend a translucent snapshot over the old
    // frame.
    QPainter p(&back);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(from.topLeft(), snapshot, from);
}

void DrawGroupIcon(QImage& back, const Group& group, QPoint centre, const QImage* snapshot,
                   int length) {
    // Without a snapshot length is unused, and the caller must have prepared the background.
    if (snapshot)
        EraseSquare(back, *snapshot, centre, length);
    QPainter p(&back);
    for (int i = 0; i < group.ItemNum(); ++i) {
        const ShortcutItemPtr item = group.Item(i);
        if (!item || item->Icon().isNull())
            continue;
        // The 32 x 32 icon is centred on the item's place.
        const int d = -16;
        // X and Y are offsets from the ring centre: with the centre at 400 and X 100, the icon
        // starts at 484 and covers 484 to 515.
        p.drawImage(QPoint(centre.x() + item->X() + d, centre.y() + item->Y() + d), item->Icon());
    }
}

void BlendCell(QImage& back, QPoint dest, const QImage& picture, QPoint image, QPoint mask,
               QSize size) {
    const QRect cell = QRect(dest, size).intersected(back.rect());
    const bool keepsAlpha = back.hasAlphaChannel();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        // Offsets count from dest, not from the clipped cell, so a cell cut by the buffer's edge
        // still shows the right part: with dest.x() at -10 the first visible column reads column
        // 10 of the picture.
        const int j = y - dest.y();
        const int imageY = image.y() + j, maskY = mask.y() + j;
        QRgb* row = reinterpret_cast<QRgb*>(back.scanLine(y));
        const bool imageRow = imageY >= 0 && imageY < picture.height();
        const bool maskRow = maskY >= 0 && maskY < picture.height();
        const QRgb* imagePixels =
            imageRow ? reinterpret_cast<const QRgb*>(picture.constScanLine(imageY)) : nullptr;
        const QRgb* maskPixels =
            maskRow ? reinterpret_cast<const QRgb*>(picture.constScanLine(maskY)) : nullptr;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const int i = x - dest.x();
            const int ix = image.x() + i, mx = mask.x() + i;
            // Outside the picture the image reads white and the mask black: no change.
            const QRgb m = (maskPixels && mx >= 0 && mx < picture.width()) ? maskPixels[mx] : 0;
            const QRgb c =
                (imagePixels && ix >= 0 && ix < picture.width()) ? imagePixels[ix] : 0xFFFFFF;
            // The alpha byte: opaque where the mask shows; the buffer's own where it does not
            // (always opaque in an opaque buffer). Premultiplied colours stay below their alpha.
            const QRgb alpha =
                (m & 0x00FFFFFFu) != 0 || !keepsAlpha ? 0xFF000000u : (row[x] & 0xFF000000u);
            // A black mask with a white image leaves the colour as it was; a white mask gives the
            // image's colour. For 0x204060 in the buffer and 0x60D0FF in the image, the first
            // yields 0x204060 and the second 0x60D0FF. The source alpha bytes are masked off,
            // since alpha was settled above.
            row[x] = alpha | (((row[x] | m) & c) & 0x00FFFFFFu);
        }
    }
}

void DrawCursor(QImage& back, const QImage& picCur, QPoint centre, int cursorR) {
    // The mask cell lies directly right of the image cell. With the centre at (400, 300) and
    // cursorR 100, the cell's top-left corner is (375, 175).
    constexpr int cell = RingPictures::kCursorCell;
    BlendCell(back, QPoint(centre.x() - cell / 2, centre.y() - cursorR - cell / 2), picCur,
              QPoint(0, 0), QPoint(cell, 0), QSize(cell, cell));
}

void DrawMessage(QImage& back, const QImage& picMsg, const MessageFrame& frame, const QString& text,
                 const QFont& font, QColor color, MessageAlignment alignment) {
    constexpr int t = MessageFrame::kTile;
    frame.ForEachTile([&](int tile, QPoint at) {
        // Tiles are numbered row by row: tile 5 is column 2, row 1, so its image is at (30, 15)
        // and its mask, three tiles further right, at (75, 15).
        const QPoint image(t * (tile % 3), t * (tile / 3));
        BlendCell(back, at, picMsg, image, image + QPoint(3 * t, 0), QSize(t, t));
    });

    const QRect box = frame.TextRect();
    QPainter p(&back);
    p.setFont(font);
    p.setPen(color);
    p.setClipRect(box);
    // Measured against the buffer, so that the metrics use the resolution the text is drawn at.
    const QFontMetrics metrics(font, &back);
    // drawText takes the baseline at this point, so the first line starts one ascent below the top
    // of the box.
    int y = box.top() + metrics.ascent();
    for (const QString& line : MessageLines(text)) {
        const int width = metrics.horizontalAdvance(line);
        int x = box.left();
        // A line wider than the box gets a negative offset: 140 pixels in a box of 100 start 20
        // left of it, and the clip cuts both ends equally.
        if (alignment == MessageAlignment::Centre)
            x = box.left() + (box.width() - width) / 2;
        else if (alignment == MessageAlignment::Right)
            x = box.left() + box.width() - width;
        // The point form draws the characters as they are: no '&' prefixes, no wrapping.
        p.drawText(QPoint(x, y), line);
        y += metrics.height();
    }
}

} // namespace RingPainter
