#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <array>

// The cursor picture (PicCur, 100 × 50: image left, mask right) and the message-frame picture
// (PicMsg, 90 × 45: nine 15 × 15 image tiles left, their masks right), with the regions built
// from their masks. The defaults are drawn here; cur.bmp and msg.bmp replace them.
class RingPictures {
public:
    static constexpr int kCursorWidth = 100;
    static constexpr int kCursorHeight = 50;
    static constexpr int kCursorCell = 50;
    static constexpr int kMessageWidth = 90;
    static constexpr int kMessageHeight = 45;
    static constexpr int kTile = 15;

    RingPictures();

    static QImage DefaultCursorPicture();
    static QImage DefaultMessagePicture();

    // Loads a replacement picture; false (the current picture stays) when it cannot be read.
    bool LoadCursorPicture(const QString& file);
    bool LoadMessagePicture(const QString& file);

    // Pictures normalised to their layout size: what a smaller file lacks reads as a white
    // image over a black (transparent) mask, so it neither shows nor takes clicks.
    const QImage& PicCur() const { return m_picCur; }
    const QImage& PicMsg() const { return m_picMsg; }

    // The cursor mask's opaque pixels in the 50 × 50 cell centred on centre.
    QRegion CursorRegion(QPoint centre) const;

    // tileRegions: each tile's mask as a region relative to the tile's top-left corner.
    void BuildMessageTiles();
    const std::array<QRegion, 9>& tileRegions() const { return m_tileRegions; }

private:
    QImage m_picCur;
    QImage m_picMsg;
    std::array<QRegion, 9> m_tileRegions;
};
