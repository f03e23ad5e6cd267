#include "ring/RingScene.h"

#include "model/RingGeometry.h"
#include "ring/RingPainter.h"
#include "ring/ShownText.h"

RingScene::RingScene() = default;

void RingScene::ResizeBackBuffer(QSize size) {
    EndPaintingOver();
    m_back = QImage(size, BufferFormat());
    m_back.fill(m_translucent ? Qt::transparent : Qt::black);
}

bool RingScene::PaintOverSnapshot(QSize window) {
    if (m_overSnapshot)
        return m_back.size() == window;
    if (m_translucent || m_picDsk.isNull() || m_picDsk.size() != window)
        return false;
    m_back = std::exchange(m_picDsk, QImage());
    m_under.Clear();
    m_overSnapshot = true;
    return true;
}

void RingScene::EndPaintingOver() {
    if (!m_overSnapshot)
        return;
    if (m_source)
        m_source({}, m_back);
    m_under.PutBack(m_back);
    m_picDsk = std::exchange(m_back, QImage());
    m_overSnapshot = false;
}

void RingScene::PrepareOverSnapshot(const QRegion& painting, bool erase) {
    // The server may still be writing the snapshot into this memory.
    if (m_source)
        m_source({}, m_back);
    if (erase)
        m_under.PutBack(m_back);
    // Read before it is kept, so a read never lands where a frame has painted.
    if (m_source)
        ReadSnapshot(painting);
    m_under.Keep(m_back, m_under.IsEmpty() ? painting : painting - m_under.Region());
}

void RingScene::SetPicDsk(const QImage& snapshot) {
    if (m_overSnapshot) {
        m_overSnapshot = false;
        m_under.Clear();
        m_back = QImage();
    }
    // One pixel format with the back buffer keeps the erase a plain row copy; a snapshot with
    // transparency (the ring over a compositor) keeps it.
    m_picDsk = snapshot.format() == QImage::Format_RGB32 ||
                       snapshot.format() == QImage::Format_ARGB32_Premultiplied
                   ? snapshot
                   : snapshot.convertToFormat(QImage::Format_RGB32);
}

QImage RingScene::PicDsk() {
    if (m_source) {
        if (m_overSnapshot)
            m_source({}, m_back);
        ReadSnapshot(QRegion(Snapshot().rect()));
    }
    if (!m_overSnapshot)
        return m_picDsk;
    QImage whole = m_back.copy();
    platform::KeptPixels under = m_under;
    under.PutBack(whole);
    return whole;
}

void RingScene::SetSnapshotSource(SnapshotSource source) {
    m_source = std::move(source);
    m_read = QRegion();
    m_readTiles.clear();
}

void RingScene::ReleaseSnapshot() {
    m_source = nullptr;
    m_read = QRegion();
    m_readTiles.clear();
    m_picDsk = QImage();
    m_under.Release();
    if (m_overSnapshot) {
        m_overSnapshot = false;
        m_back = QImage();
    }
}

void RingScene::ReadSnapshot(const QRegion& needed) {
    // Bookkept in tiles: a region of every rectangle read grows to thousands of rectangles over
    // a show of many items, and subtracting it each frame cost more than the reading.
    QImage& snapshot = Snapshot();
    const int columns = (snapshot.width() + kSnapshotTile - 1) / kSnapshotTile;
    const int rows = (snapshot.height() + kSnapshotTile - 1) / kSnapshotTile;
    if (m_readTiles.size() != size_t(columns) * size_t(rows))
        m_readTiles.assign(size_t(columns) * size_t(rows), false);
    std::vector<QRect> missing;
    for (const QRect& wanted : needed& snapshot.rect()) {
        const int top = wanted.top() / kSnapshotTile, bottom = wanted.bottom() / kSnapshotTile;
        const int left = wanted.left() / kSnapshotTile, right = wanted.right() / kSnapshotTile;
        for (int row = top; row <= bottom; ++row) {
            // Unread tiles side by side in a row are read as one rectangle.
            int run = -1;
            for (int column = left; column <= right + 1; ++column) {
                const bool unread = column <= right && !m_readTiles[size_t(row * columns + column)];
                if (unread) {
                    m_readTiles[size_t(row * columns + column)] = true;
                    if (run < 0)
                        run = column;
                } else if (run >= 0) {
                    missing.push_back(QRect(run * kSnapshotTile, row * kSnapshotTile,
                                            (column - run) * kSnapshotTile, kSnapshotTile) &
                                      snapshot.rect());
                    run = -1;
                }
            }
        }
    }
    if (missing.empty())
        return;
    m_source(missing, snapshot);
    for (const QRect& r : missing)
        m_read += r;
}

MessageFields RingScene::FieldsOf(const Group& group) {
    MessageFields f;
    f.groupCaption = CutForShowing(group.Caption(), kMaxShownField);
    f.groupComment = CutForShowing(group.Comment(), kMaxShownField);
    f.groupKeyChar = group.KeyChar();
    if (const ShortcutItemPtr item = group.SelectedItem()) {
        f.itemCaption = CutForShowing(item->Caption(), kMaxShownField);
        f.itemComment = CutForShowing(item->Comment(), kMaxShownField);
        f.itemPath = CutForShowing(item->Path(), kMaxShownField);
        f.itemDirPath = CutForShowing(item->DirPath(), kMaxShownField);
        f.itemParameter = CutForShowing(item->Parameter(), kMaxShownField);
        f.itemShowCmd = item->ShowCmd();
    }
    return f;
}

QString RingScene::DecodeMsg(const Group& group) const {
    // A template may name the same long field many times.
    return CutForShowing(m_message.DecodeMsg(FieldsOf(group)), kMaxShownMessage);
}

MessageFrame RingScene::FrameFor(const Group& group, const QString& text) const {
    const QSize size =
        MeasureMessageText(text, m_message.Font(), m_back.isNull() ? nullptr : &m_back);
    return LayoutMessageFrame(size, Centre(), m_message.position(), group.R());
}

void RingScene::AddGroup(const Group& group) {
    for (int i = 0; i < group.ItemNum(); ++i)
        if (const ShortcutItemPtr item = group.Item(i); item && item->Region())
            m_composer.Add(*item->Region());
}

bool RingScene::OnScreen(const Group& group, QSize window) {
    const QRect screen(QPoint(0, 0), window);
    for (int i = 0; i < group.ItemNum(); ++i)
        if (const ShortcutItemPtr item = group.Item(i); item && item->Region())
            if (const QRegion& r = *item->Region();
                r.boundingRect().intersects(screen) && r.intersects(screen))
                return true;
    return false;
}

QRegion RingScene::GroupShape(const Group& group) {
    m_composer.Clear();
    AddGroup(group);
    return m_composer.Compose();
}

QRegion RingScene::FullShape(const Group& group, const QRegion& cursor, const QString* text) {
    m_composer.Clear();
    AddGroup(group);
    m_composer.Add(cursor);
    if (text)
        AddMessageRegion(m_composer, FrameFor(group, *text), m_pictures.tileRegions());
    return m_composer.Compose();
}

void RingScene::PaintIcons(const Group& group, bool erase) {
    const int length = RoundOffset(double(group.R() + 50.0f));
    const QRect square(Centre().x() - length, Centre().y() - length, 2 * length, 2 * length);
    if (m_overSnapshot) {
        // The square becomes the snapshot again, as the erase makes it; an icon of an item
        // away from the group's radius may lie outside it.
        CollectFrameRects(group, nullptr, nullptr);
        QRegion painting(square);
        for (const QRect& r : m_frameRects)
            painting += r;
        PrepareOverSnapshot(painting, erase);
        RingPainter::DrawGroupIcon(m_back, group, Centre(), nullptr, 0);
        return;
    }
    if (erase && m_source)
        ReadSnapshot(QRegion(square));
    RingPainter::DrawGroupIcon(m_back, group, Centre(), erase ? &m_picDsk : nullptr, length);
}

void RingScene::PaintCursor(int cursorR) {
    RingPainter::DrawCursor(m_back, m_pictures.PicCur(), Centre(), cursorR);
}

void RingScene::PaintMessage(const Group& group, const QString& text) {
    RingPainter::DrawMessage(m_back, m_pictures.PicMsg(), FrameFor(group, text), text,
                             m_message.Font(), m_message.TextColor(), m_message.alignment());
}

void RingScene::CollectFrameRects(const Group& group, const int* cursorR,
                                  const MessageFrame* frame) {
    m_frameRects.clear();
    const QRect bounds = m_back.rect();
    const QPoint centre = Centre();
    auto add = [&](const QRect& r) {
        const QRect clipped = r & bounds;
        if (!clipped.isEmpty())
            m_frameRects.push_back(clipped);
    };
    for (int i = 0; i < group.ItemNum(); ++i) {
        const ShortcutItemPtr item = group.Item(i);
        if (!item || item->Icon().isNull())
            continue;
        const int d = -16; // the 32 x 32 icon, centred on the item's place
        add(QRect(QPoint(centre.x() + item->X() + d, centre.y() + item->Y() + d),
                  item->Icon().size()));
    }
    if (cursorR) {
        constexpr int cell = RingPictures::kCursorCell;
        add(QRect(centre.x() - cell / 2, centre.y() - *cursorR - cell / 2, cell, cell));
    }
    if (frame)
        add(QRect(frame->origin, frame->FrameSize()));
}

void RingScene::PaintFrame(const Group& group, const int* cursorR, const QString* text,
                           bool erase) {
    const MessageFrame frame = text ? FrameFor(group, *text) : MessageFrame();
    CollectFrameRects(group, cursorR, text ? &frame : nullptr);
    const bool sameBuffer = SameBuffer();
    m_dirty.Clear();
    for (const QRect& r : m_frameRects)
        m_dirty.Add(r);
    m_painted = m_dirty.Compose();
    // A new buffer starts with nothing on the screen from it.
    // Only a translucent window takes it; an opaque one would pile up rectangles for nothing.
    m_changed = sameBuffer && m_translucent ? m_changed | m_painted : m_painted;
    // Only where this frame paints: whatever the buffer keeps elsewhere lies outside the shape,
    // or, translucent, is never shown.
    if (m_overSnapshot) {
        PrepareOverSnapshot(m_painted, erase);
    } else if (erase) {
        if (m_source && !m_translucent)
            ReadSnapshot(m_painted);
        for (const QRect& r : m_painted) {
            if (m_translucent)
                RingPainter::ClearRect(m_back, r);
            else
                RingPainter::CopyRect(m_back, m_picDsk, r);
        }
    }
    RingPainter::DrawGroupIcon(m_back, group, Centre(), nullptr, 0);
    if (cursorR)
        PaintCursor(*cursorR);
    if (text)
        RingPainter::DrawMessage(m_back, m_pictures.PicMsg(), frame, *text, m_message.Font(),
                                 m_message.TextColor(), m_message.alignment());
    m_paintedBuffer = m_back.cacheKey() >> 32;
    m_paintedSize = m_back.size();
}

bool RingScene::SameBuffer() const {
    return (m_back.cacheKey() >> 32) == m_paintedBuffer && m_back.size() == m_paintedSize;
}

QRegion RingScene::Painted() const {
    return SameBuffer() ? m_painted : QRegion();
}

QRegion RingScene::Changed() const {
    return SameBuffer() ? m_changed : QRegion();
}

QRegion RingScene::TakeChanged() {
    const QRegion changed = Changed();
    // The window is sent the buffer as it is: what the frames before left outside this one
    // goes from it too.
    if (m_translucent)
        for (const QRect& r : changed - m_painted)
            RingPainter::ClearRect(m_back, r);
    m_changed = m_painted;
    // Translucent, the buffer holds the frame everywhere, so more of it may go than changed:
    // many icons change in hundreds of small rectangles, and each costs the server and the
    // compositing manager a pass of its own.
    if (m_translucent && changed.rectCount() > kExactRects)
        return CoveringTiles(changed, m_back.rect());
    return changed;
}

QRegion RingScene::CoveringTiles(const QRegion& region, const QRect& bounds) {
    const QRect area = region.boundingRect() & bounds;
    if (area.isEmpty())
        return {};
    const int left = area.left() / kSentTile, top = area.top() / kSentTile;
    const int columns = area.right() / kSentTile - left + 1;
    const int rows = area.bottom() / kSentTile - top + 1;
    std::vector<bool> touched(size_t(columns) * size_t(rows), false);
    for (const QRect& r : region& bounds)
        for (int row = r.top() / kSentTile; row <= r.bottom() / kSentTile; ++row)
            for (int column = r.left() / kSentTile; column <= r.right() / kSentTile; ++column)
                touched[size_t(row - top) * size_t(columns) + size_t(column - left)] = true;
    QRegion covering;
    for (int row = 0; row < rows; ++row) {
        // Touched tiles side by side in a row go as one rectangle.
        int run = -1;
        for (int column = 0; column <= columns; ++column) {
            const bool on =
                column < columns && touched[size_t(row) * size_t(columns) + size_t(column)];
            if (on && run < 0) {
                run = column;
            } else if (!on && run >= 0) {
                covering += QRect((left + run) * kSentTile, (top + row) * kSentTile,
                                  (column - run) * kSentTile, kSentTile);
                run = -1;
            }
        }
    }
    return covering & bounds;
}
