#include "platform/x11/ImagePresenter.h"

#include "platform/x11/XConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Large enough that the request headers cost nothing, small enough to stay in the socket's
// buffers.
constexpr size_t kRequestBytes = 256 * 1024;
// Up to so many rectangles go straight to a shaped window; more go through the pixmap.
constexpr int kDirectRects = 48;

} // namespace

ImagePresenter::~ImagePresenter() {
    Reset(nullptr);
}

xcb_connection_t* ImagePresenter::Live() const {
    // The presenter may outlive the application (a static one), and its connection with it.
    xcb_connection_t* c = AppXConnection();
    return c && c == m_connection && !xcb_connection_has_error(c) ? c : nullptr;
}

void ImagePresenter::release() {
    if (xcb_connection_t* c = Live(); c && m_pixmap) {
        xcb_free_pixmap(c, m_pixmap);
        xcb_flush(c);
    }
    m_pixmap = 0;
    m_pixmapSize = QSize();
}

void ImagePresenter::Reset(xcb_connection_t* c) {
    release();
    if (xcb_connection_t* live = Live(); live && m_gc)
        xcb_free_gc(live, m_gc);
    m_connection = c;
    m_window = 0;
    m_gc = 0;
    m_depth = 0;
}

std::optional<unsigned int> ImagePresenter::put(xcb_connection_t* c, uint32_t window,
                                                const QImage& image, const QRegion& region,
                                                bool shaped) {
    std::optional<unsigned int> first;
    if (!c || !window || image.isNull() || image.depth() != 32 || region.isEmpty())
        return first;
    if (c != m_connection || window != m_window) {
        Reset(c);
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (!geometry)
            return first;
        m_depth = geometry->depth;
        free(geometry);
        m_gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        m_window = window;
    }
    // A 24-bit window takes the same 32-bit pixels and leaves the fourth byte alone.
    if (m_depth != 24 && m_depth != 32)
        return first;
    if (!shaped || region.rectCount() <= kDirectRects) {
        PutRects(c, window, image, region, first);
        xcb_flush(c);
        return first;
    }
    if (m_pixmapSize != image.size()) {
        release();
        m_pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, m_depth, m_pixmap, window, uint16_t(image.width()),
                          uint16_t(image.height()));
        m_pixmapSize = image.size();
    }
    PutRects(c, m_pixmap, image, region, first);
    // Inside the bounding rectangle but outside region lies nothing of the shape.
    const QRect r = region.boundingRect() & image.rect();
    xcb_copy_area(c, m_pixmap, window, m_gc, int16_t(r.x()), int16_t(r.y()), int16_t(r.x()),
                  int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()));
    xcb_flush(c);
    return first;
}

void ImagePresenter::PutRects(xcb_connection_t* c, uint32_t drawable, const QImage& image,
                              const QRegion& region, std::optional<unsigned int>& first) {
    // An opaque picture's fourth byte is left as drawing leaves it; on a 32-bit window it is made
    // opaque, so a compositing manager that starts while the ring shows composes it as it is.
    const bool opaque = m_depth == 32 && !image.hasAlphaChannel();
    const size_t limit =
        std::min(kRequestBytes, size_t(xcb_get_maximum_request_length(c)) * 4 - 64);
    for (const QRect& wanted : region) {
        const QRect r = wanted & image.rect();
        if (r.isEmpty())
            continue;
        const size_t rowBytes = size_t(r.width()) * 4;
        const int band = int(std::max<size_t>(1, limit / rowBytes));
        for (int y = r.top(); y <= r.bottom(); y += band) {
            const int rows = std::min(band, r.bottom() + 1 - y);
            m_rows.resize(rowBytes * size_t(rows));
            for (int i = 0; i < rows; ++i) {
                uint8_t* to = m_rows.data() + rowBytes * size_t(i);
                const uchar* from = image.constScanLine(y + i) + size_t(r.x()) * 4;
                if (opaque) {
                    const auto* in = reinterpret_cast<const uint32_t*>(from);
                    auto* out = reinterpret_cast<uint32_t*>(to);
                    for (int x = 0; x < r.width(); ++x)
                        out[x] = in[x] | 0xff000000u;
                } else {
                    std::memcpy(to, from, rowBytes);
                }
            }
            const unsigned int request =
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, m_gc, uint16_t(r.width()),
                              uint16_t(rows), int16_t(r.x()), int16_t(y), 0, m_depth,
                              uint32_t(m_rows.size()), m_rows.data())
                    .sequence;
            if (!first)
                first = request;
        }
    }
}

} // namespace platform
