#include "platform/core/KeptPixels.h"

#include <cstring>

namespace platform {
namespace {

// Kept over this many pixels (256 KiB), the memory goes back at Release: a frame of many icons
// or a large message. Below, the next show reuses it; a ring of a dozen icons with its cursor and
// message keeps about 20,000.
constexpr size_t kKeptForReuse = 64 * 1024;

} // namespace

void KeptPixels::Keep(const QImage& image, const QRegion& region) {
    if (image.depth() != 32)
        return;
    for (const QRect& rect : region) {
        const QRect r = rect & image.rect();
        if (r.isEmpty())
            continue;
        const size_t at = m_pixels.size();
        const size_t width = size_t(r.width());
        m_pixels.resize(at + width * size_t(r.height()));
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(&m_pixels[at + size_t(y) * width],
                        image.constScanLine(r.top() + y) + size_t(r.left()) * 4, width * 4);
        m_rects.push_back(r);
    }
    m_region += region & image.rect();
}

void KeptPixels::PutBack(QImage& image) {
    size_t at = 0;
    for (const QRect& rect : m_rects) {
        const size_t width = size_t(rect.width());
        const QRect r = rect & image.rect();
        if (r == rect && image.depth() == 32)
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(image.scanLine(r.top() + y) + size_t(r.left()) * 4,
                            &m_pixels[at + size_t(y) * width], width * 4);
        at += width * size_t(rect.height());
    }
    Clear();
}

void KeptPixels::Clear() {
    m_rects.clear();
    m_pixels.clear();
    m_region = QRegion();
}

void KeptPixels::Release() {
    Clear();
    if (m_pixels.capacity() > kKeptForReuse) {
        m_pixels = {};
        m_rects = {};
    }
}

} // namespace platform
