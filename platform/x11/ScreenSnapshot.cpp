#include "platform/x11/ScreenSnapshot.h"

#include "platform/x11/XConnection.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

ScreenSnapshot::~ScreenSnapshot() {
    Release();
}

bool ScreenSnapshot::Take(const QRect& area) {
    Release();
    xcb_connection_t* c = AppXConnection();
    if (!c || area.isEmpty())
        return false;
    const xcb_window_t root = XConnection::app()->root();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen->root_depth != 24)
        return false;
    m_area = area;
    m_pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, m_pixmap, root, uint16_t(area.width()), uint16_t(area.height()));
    // The screen as it shows, the windows on it included.
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
    xcb_create_gc(c, gc, m_pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
    xcb_copy_area(c, root, m_pixmap, gc, int16_t(area.x()), int16_t(area.y()), 0, 0,
                  uint16_t(area.width()), uint16_t(area.height()));
    xcb_free_gc(c, gc);
    xcb_flush(c);
    return true;
}

void ScreenSnapshot::Read(const std::vector<QRect>& rects, QImage& into) {
    xcb_connection_t* c = AppXConnection();
    if (!c || !m_pixmap || into.format() != QImage::Format_RGB32)
        return;
    const QRect bounds = QRect(QPoint(0, 0), m_area.size()) & into.rect();
    std::vector<std::pair<QRect, xcb_get_image_cookie_t>> asked;
    asked.reserve(rects.size());
    for (const QRect& rect : rects) {
        const QRect r = rect & bounds;
        if (!r.isEmpty())
            asked.emplace_back(r, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap,
                                                int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                                                uint16_t(r.height()), ~0u));
    }
    for (const auto& [r, cookie] : asked) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
        if (!reply)
            continue;
        // 24-bit true colour in 32-bit pixels, the layout of Format_RGB32.
        const uint8_t* pixels = xcb_get_image_data(reply);
        const size_t rowBytes = size_t(r.width()) * 4;
        if (xcb_get_image_data_length(reply) >= int(rowBytes) * r.height())
            for (int y = 0; y < r.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(into.scanLine(r.y() + y)) + r.x();
                std::memcpy(row, pixels + size_t(y) * rowBytes, rowBytes);
                for (int x = 0; x < r.width(); ++x)
                    row[x] |= 0xFF000000u;
            }
        free(reply);
    }
}

void ScreenSnapshot::Release() {
    if (!m_pixmap)
        return;
    if (xcb_connection_t* c = AppXConnection()) {
        xcb_free_pixmap(c, m_pixmap);
        xcb_flush(c);
    }
    m_pixmap = 0;
}

} // namespace platform
