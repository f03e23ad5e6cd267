#pragma once

#include "platform/core/KeptPixels.h"

#include <QImage>
#include <QRect>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace platform {

// A picture of part of the screen that costs the program nothing until it paints over it:
// taking it copies the pixels into a pixmap on the server, and reading brings back only the
// rectangles painted over. Where the server can write into the program's memory (MIT-SHM with
// file descriptors), it can instead copy the whole picture straight into the image the program
// paints from: nothing travels over the connection, and the program copies nothing. Without an
// X connection nothing is taken.
class ScreenSnapshot {
public:
    ScreenSnapshot() = default;
    ~ScreenSnapshot();
    ScreenSnapshot(const ScreenSnapshot&) = delete;
    ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

    // Copies area (screen coordinates) of what the screen shows now; false without a server
    // or a 24-bit screen.
    bool Take(const QRect& area);
    bool Taken() const { return m_pixmap != 0 || m_shared != nullptr; }
    // The image Read fills: a Format_RGB32 image of the area's size, black until read. It may
    // be the memory the server writes into; null when nothing is taken.
    QImage Image() const;
    // Reads rects (coordinates within the area) into the same places of into, the image Image()
    // gave; every request goes out before the first answer is read. Before anything, waits for
    // the whole picture (FinishWhole).
    void Read(const std::vector<QRect>& rects, QImage& into);
    // Whether image's pixels are the memory the server writes into.
    bool Shares(const QImage& image) const;
    // A frame has gone to the window from image: after the second, the server copies the whole
    // picture into the image, where it can write into it, and the reads after that only wait
    // for it. The copy of a whole screen keeps the server a few milliseconds from what comes
    // after it, and the first frame often goes out before the window manager has mapped the
    // window. Where image is that memory, the frame painted over the picture: region's pixels
    // are kept aside, and FinishWhole puts them back over what the server wrote.
    void FramePresented(const QImage& image, const QRegion& region);
    // Waits for the whole picture if it is on its way; after this the program may read and
    // write the image again. True once the whole picture is in the image.
    bool FinishWhole();
    void Release();

    struct SharedPixels;

private:
    void MapShared();
    void FetchWhole(const QImage& image, const QRegion& region);

    quint32 m_pixmap = 0;
    QRect m_area;
    std::shared_ptr<SharedPixels> m_shared;
    quint32 m_segment = 0;
    unsigned int m_wholeRequest = 0;
    bool m_wholeAsked = false;
    int m_framesPresented = 0;
    // What the frame presented before the whole picture was asked for painted in it.
    KeptPixels m_frame;
};

} // namespace platform
