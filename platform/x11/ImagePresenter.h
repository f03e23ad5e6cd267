#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// Puts parts of a client-side picture on an X window: each rectangle goes as PutImage requests
// of a few hundred kilobytes, so the server takes them between other clients' requests and no
// request passes the server's limit. The data is copied as the request is sent: the picture
// may change as soon as put() returns.
class ImagePresenter {
public:
    ~ImagePresenter();
    // image is the window's picture (32 bits a pixel, the window's size); region in window
    // coordinates. A shaped window (shaped true) takes many rectangles through a pixmap on the
    // server and then the bounding rectangle of region at once: the server clips each request
    // to the window's shape, in a pass over its rectangles, which with many icons are
    // thousands.
    // The sequence number of the first request that drew, when one went out.
    std::optional<unsigned int> put(xcb_connection_t* c, uint32_t window, const QImage& image,
                                    const QRegion& region, bool shaped);
    // Gives back the server's pixmap while the window is hidden.
    void release();

private:
    void Reset(xcb_connection_t* c);
    // The connection, while it is still the application's.
    xcb_connection_t* Live() const;
    void PutRects(xcb_connection_t* c, uint32_t drawable, const QImage& image,
                  const QRegion& region, std::optional<unsigned int>& first);

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_window = 0;
    uint32_t m_gc = 0;
    uint8_t m_depth = 0;
    uint32_t m_pixmap = 0;
    QSize m_pixmapSize;
    std::vector<uint8_t> m_rows;
};

} // namespace platform
