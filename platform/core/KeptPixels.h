#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

namespace platform {

// Pixels of a 32-bit image kept aside to be put back later where they came from: what a frame
// paints over in a picture it must give back unchanged.
class KeptPixels {
public:
    // Keeps image's pixels inside each rectangle of region (clipped to the image), after those
    // already kept; the rectangles must not overlap those.
    void Keep(const QImage& image, const QRegion& region);
    // Writes every kept pixel back into image, the same size as the one they came from, and
    // keeps nothing more.
    void PutBack(QImage& image);
    // Where pixels are kept.
    const QRegion& Region() const { return m_region; }
    bool IsEmpty() const { return m_rects.empty(); }
    // Keeps nothing more; the memory stays for the next frames.
    void Clear();
    // Keeps nothing more, and gives back the memory unless it is small.
    void Release();

private:
    std::vector<QRect> m_rects;
    std::vector<quint32> m_pixels;
    QRegion m_region;
};

} // namespace platform
