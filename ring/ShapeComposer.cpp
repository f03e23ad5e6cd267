/*
 * Turns overlapping rectangles into one region in a single pass over one-row spans. Both Add
 * overloads append to m_spans, and Compose sorts, joins and bands them into m_rects. Compose
 * leaves m_spans in place, so Clear has to come before the parts of the next shape. The other
 * vectors are refilled by each Compose that has spans and serve only to keep their capacity.
 */
#include "ring/ShapeComposer.h"

#include <algorithm>

void ShapeComposer::Add(const QRect& rect) {
    if (rect.isEmpty())
        return;
    // left + width is the exclusive end; QRect::right() is one less and would break the touching
    // test in Compose.
    const int left = rect.left(), right = rect.left() + rect.width();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        m_spans.push_back({y, left, right});
}

void ShapeComposer::Add(const QRegion& region, QPoint offset) {
    for (const QRect& r : region) {
        const int left = r.left() + offset.x(), right = left + r.width();
        const int top = r.top() + offset.y(), bottom = top + r.height();
        for (int y = top; y < bottom; ++y)
            m_spans.push_back({y, left, right});
    }
}

QRegion ShapeComposer::Compose() {
    if (m_spans.empty())
        return {};

    // Counting sort by row, then by x inside each (short) row.
    int minY = m_spans.front().y, maxY = minY;
    for (const Span& s : m_spans) {
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    // The row table covers the whole height from the topmost to the lowest span, gaps included, so
    // its size follows that distance and not the number of spans.
    const int rows = maxY - minY + 1;
    m_rowStart.assign(size_t(rows) + 1, 0);
    for (const Span& s : m_spans)
        ++m_rowStart[size_t(s.y - minY) + 1];
    // Running sums turn counts into start positions: spans in rows 5, 5 and 7 give counts 0, 2, 0,
    // 1 and starts 0, 2, 2, 3, so row 6 is empty.
    for (int r = 0; r < rows; ++r)
        m_rowStart[size_t(r) + 1] += m_rowStart[size_t(r)];
    m_sorted.resize(m_spans.size());
    // A copy of the starts to advance while placing, since m_rowStart is still needed to find each
    // row's range.
    m_cursor.assign(m_rowStart.begin(), m_rowStart.end() - 1);
    for (const Span& s : m_spans)
        m_sorted[size_t(m_cursor[size_t(s.y - minY)]++)] = s;

    // Per row: sort by left, join touching spans; then emit bands of equal rows.
    m_merged.clear();
    m_rects.clear();
    size_t bandBegin = 0, bandEnd = 0; // the current band's spans in m_merged
    int bandTop = 0, bandBottom = 0;   // rows [top, bottom)
    auto flushBand = [&] {
        for (size_t k = bandBegin; k < bandEnd; ++k)
            m_rects.emplace_back(m_merged[k].left, bandTop, m_merged[k].right - m_merged[k].left,
                                 bandBottom - bandTop);
    };
    for (int r = 0; r < rows; ++r) {
        const auto begin = m_sorted.begin() + m_rowStart[size_t(r)];
        const auto end = m_sorted.begin() + m_rowStart[size_t(r) + 1];
        if (begin == end)
            continue;
        std::sort(begin, end, [](const Span& a, const Span& b) { return a.left < b.left; });
        const size_t rowBegin = m_merged.size();
        for (auto it = begin; it != end; ++it) {
            // Ends are exclusive, so <= also joins neighbours: [0,10) and [10,15) become [0,15).
            // max keeps the longer end when one span contains the next.
            if (m_merged.size() > rowBegin && it->left <= m_merged.back().right)
                m_merged.back().right = std::max(m_merged.back().right, it->right);
            else
                m_merged.push_back(*it);
        }
        const int y = minY + r;
        const size_t rowLength = m_merged.size() - rowBegin;
        // A row extends the band only if it follows directly below and has identical spans; a
        // skipped empty row makes y differ from bandBottom.
        const bool sameAsBand =
            bandEnd > bandBegin && y == bandBottom && rowLength == bandEnd - bandBegin &&
            std::equal(m_merged.begin() + long(rowBegin), m_merged.end(),
                       m_merged.begin() + long(bandBegin), [](const Span& a, const Span& b) {
                           return a.left == b.left && a.right == b.right;
                       });
        if (sameAsBand) {
            // The row's spans equal the band's, so they are dropped and the band grows by one row.
            m_merged.resize(rowBegin);
            ++bandBottom;
        } else {
            flushBand();
            bandBegin = rowBegin;
            bandEnd = m_merged.size();
            bandTop = y;
            bandBottom = y + 1;
        }
    }
    // The last band has no following row to flush it.
    flushBand();

    QRegion shape;
    shape.setRects(m_rects.data(), int(m_rects.size()));
    return shape;
}
