/*
 * Converts pictures and icons into regions by way of horizontal runs of opaque pixels.
 * CollectRowRuns scans one row, using a test that the caller supplies: a colour key for pictures,
 * alpha for icons. RunsToBandedRects then sorts and merges the runs into rectangles, which
 * RegionFromRects hands to QRegion in one call. Right edges are exclusive throughout, so a width
 * is simply right minus left.
 */
#include "model/RegionConversion.h"

#include <algorithm>

namespace {

// Appends the runs of one row of opacity flags; a run open at the row's end ends at width.
template <typename IsOpaque>
void CollectRowRuns(int y, int width, IsOpaque isOpaque, QList<Run>& runs) {
    // x only moves forward, so each pixel column yields at most one run. Flags 0 1 1 0 1 with
    // width 5 give [1, 3) and [4, 5).
    int x = 0;
    while (x < width) {
        while (x < width && !isOpaque(x))
            ++x;
        if (x >= width)
            break;
        const int left = x;
        while (x < width && isOpaque(x))
            ++x;
        runs.append({left, x, y});
    }
}

// setRects relies on its input being sorted and banded without overlaps, so only rectangles from
// RunsToBandedRects belong here.
QRegion RegionFromRects(const QList<QRect>& rects) {
    QRegion region;
    if (!rects.isEmpty())
        region.setRects(rects.constData(), int(rects.size()));
    return region;
}

} // namespace

// Works on its own copy of the runs, which may come in any order, overlap or be empty. Rows 0 and
// 1 both covering [0, 4) become one rectangle 4 wide and 2 high; the same span in row 3 starts
// another, because row 2 lies between.
QList<QRect> RunsToBandedRects(QList<Run> runs) {
    runs.erase(
        std::remove_if(runs.begin(), runs.end(), [](const Run& r) { return r.right <= r.left; }),
        runs.end());
    // With runs ordered by row and left edge, a run can only join the last span of its row, so one
    // comparison is enough.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });

    // Rows as joined spans; rows in ascending y.
    struct Span {
        int left, right;
        bool operator==(const Span&) const = default;
    };
    QList<QRect> rects;
    QList<Span> band;   // spans of the band being built
    int bandTop = 0;    // its first row
    int bandBottom = 0; // one past its last row
    QList<Span> row;
    auto flushBand = [&] {
        for (const Span& s : band)
            rects.append(QRect(s.left, bandTop, s.right - s.left, bandBottom - bandTop));
        band.clear();
    };
    qsizetype i = 0;
    while (i < runs.size()) {
        const int y = runs[i].y;
        row.clear();
        for (; i < runs.size() && runs[i].y == y; ++i) {
            // Touching counts as joined: [0, 4) and [4, 6) become [0, 6). The maximum covers a run
            // inside the previous one: after [0, 8), the run [2, 5) must not pull the edge back to
            // 5.
            if (!row.isEmpty() && runs[i].left <= row.last().right)
                row.last().right = std::max(row.last().right, runs[i].right);
            else
                row.append({runs[i].left, runs[i].right});
        }
        // A band grows only if the row follows directly and its spans are identical; a single
        // differing edge starts a new band.
        if (!band.isEmpty() && y == bandBottom && row == band) {
            ++bandBottom;
            continue;
        }
        flushBand();
        band = row;
        bandTop = y;
        bandBottom = y + 1;
    }
    // The loop writes a band only when another begins, so the last one is still pending here.
    flushBand();
    return rects;
}

// No runs gives no region, but a list holding only zero-width runs gives an empty region.
std::optional<QRegion> RunsToRegion(const QList<Run>& runs) {
    if (runs.isEmpty())
        return std::nullopt;
    return RegionFromRects(RunsToBandedRects(runs));
}

QRegion PictureToRegion(const QImage& picture, QRgb transparent, int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return {};
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off here and in the comparison, so alpha in the key cannot make equal
    // colours differ.
    const QRgb key = transparent & 0x00FFFFFF;
    QList<Run> runs;
    for (int y = y1; y < y2; ++y) {
        // Pixels outside the picture read as the transparent colour.
        const QRgb* line = (y >= 0 && y < image.height())
                               ? reinterpret_cast<const QRgb*>(image.constScanLine(y))
                               : nullptr;
        auto isOpaque = [&](int i) {
            // i counts from the rectangle's left edge: with x1 = -2, i = 3 reads picture column 1,
            // while i = 0 lies outside and is transparent.
            const int x = x1 + i;
            if (!line || x < 0 || x >= image.width())
                return false;
            return (line[x] & 0x00FFFFFF) != key;
        };
        CollectRowRuns(y - y1, x2 - x1, isOpaque, runs);
    }
    return RegionFromRects(RunsToBandedRects(std::move(runs)));
}

QList<Run> IconToRuns(const QImage& icon) {
    QList<Run> runs;
    if (icon.isNull())
        return runs;
    // The conversion guarantees 32-bit pixels with alpha, which the QRgb cast below depends on.
    // Even an alpha of 1 counts as opaque.
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        CollectRowRuns(
            y, image.width(), [&](int x) { return qAlpha(line[x]) != 0; }, runs);
    }
    return runs;
}

// A fully transparent icon yields no runs and therefore no region either, just like a null icon.
std::optional<QRegion> IconToRegion(const QImage& icon) {
    if (icon.isNull())
        return std::nullopt;
    return RunsToRegion(IconToRuns(icon));
}
