/*
 * Turns a caption text into the geometry of its tiled frame. The measured text size goes into
 * LayoutMessageFrame, and the resulting frame then places the nine tile shapes in a composer to
 * form the region.
 */
#include "ring/MessageFrame.h"

#include "model/RingGeometry.h"
#include "ring/ShapeComposer.h"

#include <QFontMetrics>
#include <QRegion>
#include <algorithm>

// Empty text gives one empty line, and a trailing break adds one: "a\r\nb\n" becomes "a", "b", "".
QStringList MessageLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines << line;
    return lines;
}

QSize MeasureMessageText(const QString& text, const QFont& font, const QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    const QStringList lines = MessageLines(text);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, int(lines.size()) * metrics.height()};
}

MessageFrame LayoutMessageFrame(QSize textSize, QPoint centre, MessagePosition position,
                                float ringR) {
    constexpr int t = MessageFrame::kTile;
    MessageFrame frame;
    // Width 100 gives 15 * (6 + 1) = 105, and so does 90: an exact multiple gains a whole tile.
    frame.W = t * (textSize.width() / t + 1);
    frame.H = t * (textSize.height() / t + 1);
    // The extra t makes room for the border tile: centre 400 and W 105 give 400 - 52 - 15 = 333.
    int left = centre.x() - frame.W / 2 - t;
    int top = centre.y() - frame.H / 2 - t;
    // H / 2 is a whole-number division: H 45 and radius 100 give 22 + 100 + 15 + 50 = 187.
    const qint32 shift = RoundOffset(double(frame.H / 2) + double(ringR) + t + 50);
    if (position == MessagePosition::Above)
        top -= shift;
    else if (position == MessagePosition::Below)
        top += shift;
    frame.origin = QPoint(left, top);
    return frame;
}

void AddMessageRegion(ShapeComposer& composer, const MessageFrame& frame,
                      const std::array<QRegion, 9>& tiles) {
    frame.ForEachTile([&](int tile, QPoint at) { composer.Add(tiles[size_t(tile)], at); });
}

QRegion MessageRegion(const MessageFrame& frame, const std::array<QRegion, 9>& tiles) {
    ShapeComposer composer;
    AddMessageRegion(composer, frame, tiles);
    return composer.Compose();
}
