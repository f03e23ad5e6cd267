#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <optional>

// One horizontal stretch of opaque pixels: [left, right) in row y.
struct Run {
    int left;
    int right;
    int y;
};

// The pixels of picture's rectangle x1 <= x < x2, y1 <= y < y2 whose colour differs from
// transparent (RGB, alpha ignored), relative to (x1, y1). Pixels outside the picture are
// transparent.
QRegion PictureToRegion(const QImage& picture, QRgb transparent, int x1, int y1, int x2, int y2);

// The opaque pixels of an icon (alpha != 0), relative to its top-left corner; none for a null icon.
std::optional<QRegion> IconToRegion(const QImage& icon);

// The runs of an icon's opaque pixels, row by row from the top, left to right.
QList<Run> IconToRuns(const QImage& icon);

// The union of the runs; none when there are no runs.
std::optional<QRegion> RunsToRegion(const QList<Run>& runs);

// The union of the runs as the banded rectangles QRegion::setRects expects: sorted by y then x,
// touching or overlapping runs of a row joined, equal neighbouring rows merged into one band.
QList<QRect> RunsToBandedRects(QList<Run> runs);
