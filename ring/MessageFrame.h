#pragma once

#include "settings/Settings.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

class QPaintDevice;
class QRegion;
class ShapeComposer;

// The framed caption message: its text measured in the window's font, the frame's size as
// whole tiles around the text, and its place above, on or below the ring.
struct MessageFrame {
    static constexpr int kTile = 15;

    int W = kTile; // text area, the next multiple of 15 above the text width
    int H = kTile; // the same for the text height
    QPoint origin; // top-left corner of the frame

    QSize FrameSize() const { return {W + 2 * kTile, H + 2 * kTile}; }
    QRect TextRect() const { return {origin + QPoint(kTile, kTile), QSize(W, H)}; }

    // Calls place(tile, topLeft) for tile t = 3 row + column at every position of its column
    // and row, in window coordinates.
    template <typename Place> void ForEachTile(Place&& place) const {
        // Column 0 at 0, column 1 at 15, 30, ..., W, column 2 at W + 15; rows alike with H.
        const int first[2][3] = {{0, kTile, W + kTile}, {0, kTile, H + kTile}};
        const int last[2][3] = {{0, W, W + kTile}, {0, H, H + kTile}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int y = first[1][i]; y <= last[1][i]; y += kTile)
                    for (int x = first[0][j]; x <= last[0][j]; x += kTile)
                        place(3 * i + j, origin + QPoint(x, y));
    }
};

// The lines of a message: CR LF, and a lone CR or LF, break a line.
QStringList MessageLines(const QString& text);

// The text's width (its widest line) and height (all lines) in pixels, measured in font on
// device, the same way DrawMessageText draws it.
QSize MeasureMessageText(const QString& text, const QFont& font, const QPaintDevice* device);

// Frame size for a text of that size and its place: centred on the ring centre, then moved up
// (above the ring) or down (below it) by H \ 2 + R + 15 + 50, rounded.
MessageFrame LayoutMessageFrame(QSize textSize, QPoint centre, MessagePosition position,
                                float ringR);

// The frame's region: every tile's region at each of its places.
void AddMessageRegion(ShapeComposer& composer, const MessageFrame& frame,
                      const std::array<QRegion, 9>& tiles);
QRegion MessageRegion(const MessageFrame& frame, const std::array<QRegion, 9>& tiles);
