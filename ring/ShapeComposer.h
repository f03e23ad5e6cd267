#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <vector>

// Builds a window shape from prepared regions without region arithmetic: the rectangles of
// every part are cut into one-row spans, sorted by row then x, joined where they touch, and
// equal neighbouring rows merged into bands, which QRegion::setRects takes as they are. The
// result equals the union of the parts. Buffers are kept between frames.
class ShapeComposer {
public:
    void Clear() { m_spans.clear(); }
    void Add(const QRegion& region, QPoint offset = {});
    void Add(const QRect& rect);
    QRegion Compose();

private:
    struct Span {
        int y;
        int left;
        int right; // exclusive
    };
    std::vector<Span> m_spans;
    std::vector<Span> m_sorted;
    std::vector<int> m_rowStart;
    std::vector<int> m_cursor;
    std::vector<Span> m_merged;
    std::vector<QRect> m_rects;
};
