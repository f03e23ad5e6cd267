#pragma once

#include <QImage>
#include <QRect>
#include <QtGlobal>

#include <vector>

namespace platform {

// A picture of part of the screen kept on the X server: taking it copies the pixels into a
// pixmap there (nothing travels to the program), and the program reads back only the
// rectangles it paints over. Without an X connection nothing is taken.
class ScreenSnapshot {
public:
    ScreenSnapshot() = default;
    ~ScreenSnapshot();
    ScreenSnapshot(const ScreenSnapshot&) = delete;
    ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

    // Copies area (screen coordinates) of what the screen shows now; false without a server
    // or a 24-bit screen.
    bool Take(const QRect& area);
    bool Taken() const { return m_pixmap != 0; }
    // Reads rects (coordinates within the area) into the same places of into, a Format_RGB32
    // image of the area's size; every request goes out before the first answer is read.
    void Read(const std::vector<QRect>& rects, QImage& into);
    void Release();

private:
    quint32 m_pixmap = 0;
    QRect m_area;
};

} // namespace platform
