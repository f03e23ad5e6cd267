#include "platform/x11/ScreenSnapshot.h"

#include "platform/core/Log.h"
#include "platform/core/ZeroedImage.h"
#include "platform/x11/XConnection.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace platform {

struct ScreenSnapshot::SharedPixels {
    void* address = MAP_FAILED;
    size_t length = 0;
    ~SharedPixels() {
        if (address != MAP_FAILED)
            munmap(address, length);
    }
};

namespace {

// A memory file the server can map, of length bytes; -1 when there is none.
int MemoryFile(size_t length) {
    const int fd = memfd_create("kurolo-snapshot", MFD_CLOEXEC);
    if (fd >= 0 && ftruncate(fd, off_t(length)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server maps memory files the program hands it: MIT-SHM 1.2, over a local socket.
// A descriptor sent over TCP (ssh's forwarded display) fails the whole connection, so nothing is
// tried there; elsewhere one small segment is tried once.
bool ServerMapsMemoryFiles(xcb_connection_t* c) {
    static xcb_connection_t* asked = nullptr;
    static bool answer = false;
    if (asked == c)
        return answer;
    asked = c;
    answer = false;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int socket = xcb_get_file_descriptor(c);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.ss_family != AF_UNIX)
        return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present)
        return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool withFiles = version && (version->major_version > 1 || (version->major_version == 1 &&
                                                                      version->minor_version >= 2));
    free(version);
    if (!withFiles)
        return false;
    const int fd = MemoryFile(4096);
    if (fd < 0)
        return false;
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // xcb closes the descriptor once it is sent.
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 0))) {
        free(error);
        return false;
    }
    xcb_shm_detach(c, segment);
    answer = true;
    return true;
}

} // namespace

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
    // A copy on the server, quick; the copy into the program's memory waits for the second
    // frame (FramePresented).
    m_pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, m_pixmap, root, uint16_t(area.width()), uint16_t(area.height()));
    // The screen as it shows, the windows on it included.
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
    xcb_create_gc(c, gc, m_pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
    xcb_copy_area(c, root, m_pixmap, gc, int16_t(area.x()), int16_t(area.y()), 0, 0,
                  uint16_t(area.width()), uint16_t(area.height()));
    xcb_free_gc(c, gc);
    MapShared();
    xcb_flush(c);
    return true;
}

void ScreenSnapshot::MapShared() {
    xcb_connection_t* c = AppXConnection();
    if (!ServerMapsMemoryFiles(c))
        return;
    const size_t length = size_t(m_area.width()) * size_t(m_area.height()) * 4;
    const int fd = MemoryFile(length);
    if (fd < 0)
        return;
    auto pixels = std::make_shared<SharedPixels>();
    pixels->address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    pixels->length = length;
    if (pixels->address == MAP_FAILED) {
        close(fd);
        return;
    }
    m_segment = xcb_generate_id(c);
    xcb_shm_attach_fd(c, m_segment, fd, 0);
    m_shared = std::move(pixels);
}

QImage ScreenSnapshot::Image() const {
    if (!m_shared)
        return Taken() ? ZeroedImage(m_area.size()) : QImage();
    // The image shares the mapping, which lives until the last of them lets go.
    auto* owner = new std::shared_ptr<SharedPixels>(m_shared);
    return QImage(
        static_cast<uchar*>(m_shared->address), m_area.width(), m_area.height(),
        qsizetype(m_area.width()) * 4, QImage::Format_RGB32,
        [](void* info) { delete static_cast<std::shared_ptr<SharedPixels>*>(info); }, owner);
}

bool ScreenSnapshot::Shares(const QImage& image) const {
    return m_shared && image.constBits() == m_shared->address;
}

void ScreenSnapshot::FramePresented(const QImage& image, const QRegion& region) {
    if (++m_framesPresented == 2)
        FetchWhole(image, region);
}

void ScreenSnapshot::FetchWhole(const QImage& image, const QRegion& region) {
    xcb_connection_t* c = AppXConnection();
    if (!c || !m_segment || !m_pixmap || m_wholeAsked)
        return;
    if (Shares(image))
        m_frame.Keep(image, region);
    // Rows of the full width lie in the segment as they do in the image. The server writes the
    // tiles already read again with the same bytes.
    m_wholeRequest =
        xcb_shm_get_image(c, m_pixmap, 0, 0, uint16_t(m_area.width()), uint16_t(m_area.height()),
                          ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0)
            .sequence;
    m_wholeAsked = true;
    xcb_flush(c);
}

bool ScreenSnapshot::FinishWhole() {
    if (!m_wholeAsked)
        return false;
    if (!m_pixmap)
        return true;
    xcb_connection_t* c = AppXConnection();
    xcb_generic_error_t* error = nullptr;
    free(xcb_shm_get_image_reply(c, xcb_shm_get_image_cookie_t{m_wholeRequest}, &error));
    if (!m_frame.IsEmpty()) {
        QImage shared(static_cast<uchar*>(m_shared->address), m_area.width(), m_area.height(),
                      qsizetype(m_area.width()) * 4, QImage::Format_RGB32);
        m_frame.PutBack(shared);
    }
    if (error) {
        // The pixmap stays, and the tiles are read from it as without a segment.
        qCWarning(lcPlatform, "the screen's picture could not be read whole (X error %d)",
                  int(error->error_code));
        free(error);
        xcb_shm_detach(c, m_segment);
        m_wholeAsked = false;
        m_segment = 0;
        return false;
    }
    xcb_free_pixmap(c, m_pixmap);
    m_pixmap = 0;
    return true;
}

void ScreenSnapshot::Read(const std::vector<QRect>& rects, QImage& into) {
    xcb_connection_t* c = AppXConnection();
    if (!c || !Taken() || into.format() != QImage::Format_RGB32)
        return;
    // Once the whole picture is in into (which is Image()), there is nothing left to read.
    if (FinishWhole())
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
        // 24-bit true colour in 32-bit pixels, the layout of Format_RGB32. The fourth byte
        // stays as the server leaves it: painting over Format_RGB32 ignores it, and the
        // presenter sets it.
        const uint8_t* pixels = xcb_get_image_data(reply);
        const size_t rowBytes = size_t(r.width()) * 4;
        if (xcb_get_image_data_length(reply) >= int(rowBytes) * r.height())
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(into.scanLine(r.y() + y) + size_t(r.x()) * 4,
                            pixels + size_t(y) * rowBytes, rowBytes);
        free(reply);
    }
}

void ScreenSnapshot::Release() {
    xcb_connection_t* c = AppXConnection();
    if (m_pixmap && c)
        xcb_free_pixmap(c, m_pixmap);
    if (m_segment && c)
        xcb_shm_detach(c, m_segment);
    if ((m_pixmap || m_segment) && c)
        xcb_flush(c);
    m_pixmap = 0;
    m_segment = 0;
    m_wholeAsked = false;
    m_framesPresented = 0;
    m_frame.Release();
    m_shared.reset();
}

} // namespace platform
