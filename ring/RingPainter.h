#pragma once

#include "model/Group.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

struct MessageFrame;

// Painting one ring frame into the window's back buffer (Format_RGB32, or premultiplied
// ARGB for a translucent window): the background square
// restored from the screen snapshot, the icons with their alpha, the cursor and the message
// frame blended as destination := (destination OR mask) AND image, and the message text.
namespace RingPainter {

// Copies the square of side 2 length centred on centre from snapshot to the same place in
// back; length 0 means the smaller side of the snapshot (the screen).
void EraseSquare(QImage& back, const QImage& snapshot, QPoint centre, int length);

// Makes rect of back transparent (black for an opaque buffer), inside back.
void ClearRect(QImage& back, const QRect& rect);

// Copies rect from snapshot to the same place in back, inside both.
void CopyRect(QImage& back, const QImage& snapshot, const QRect& rect);

// DrawGroupIcon: the background square first when a snapshot is given, then every item's
// icon at (centre + X + d, centre + Y + d), d = -16 (32-pixel icons) or -8.
void DrawGroupIcon(QImage& back, const Group& group, QPoint centre, const QImage* snapshot,
                   int length);

// One cell of a picture: for every pixel (i, j) of size at dest,
// back := (back OR picture(mask + (i, j))) AND picture(image + (i, j)).
// In a buffer with alpha (premultiplied) a pixel the mask shows becomes opaque, and one it
// leaves (black) keeps its alpha: over transparent pixels the cell shows exactly what its mask
// shows.
void BlendCell(QImage& back, QPoint dest, const QImage& picture, QPoint image, QPoint mask,
               QSize size);

// DrawCursor: the 50 x 50 cursor cell centred on (CenterX, CenterY - cursorRadius).
void DrawCursor(QImage& back, const QImage& picCur, QPoint centre, int cursorR);

// DrawMessage: the frame's nine tiles at their places, then the text, one line after another,
// aligned in the text rectangle; no prefix characters, no wrapping, clipped to the rectangle.
void DrawMessage(QImage& back, const QImage& picMsg, const MessageFrame& frame, const QString& text,
                 const QFont& font, QColor color, MessageAlignment alignment);

} // namespace RingPainter
