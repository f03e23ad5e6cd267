#pragma once

#include "model/Group.h"
#include "platform/core/KeptPixels.h"
#include "ring/CaptionMessage.h"
#include "ring/MessageFrame.h"
#include "ring/RingPictures.h"
#include "ring/ShapeComposer.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <functional>
#include <vector>

// What one ring frame is made of and how it is made: the back buffer the window shows, the
// screen snapshot (PicDsk) it is restored from, the two pictures, the caption message's
// settings, and the composition of the window shape from the prepared regions.
class RingScene {
public:
    RingScene();

    // The ring centre, in window coordinates (CenterX, CenterY).
    QPoint Centre() const { return m_centre; }
    void SetCentre(QPoint centre) { m_centre = centre; }

    QImage& BackBuffer() { return m_back; }
    const QImage& BackBuffer() const { return m_back; }
    // A fresh buffer of that size, black (Format_RGB32), or transparent when translucent.
    void ResizeBackBuffer(QSize size);
    // The frames paint straight into the snapshot, which is the back buffer from here until
    // ReleaseSnapshot, ResizeBackBuffer or SetPicDsk: what a frame paints over is kept aside and
    // put back before the next one, so no second buffer of the window's size is made. False,
    // and nothing changes, when the snapshot is not of that size or the scene is translucent.
    bool PaintOverSnapshot(QSize window);

    // Translucent: the window shows the buffer with its alpha over the live desktop (a
    // compositing manager runs), so a frame starts from transparent pixels where an opaque one
    // starts from the snapshot, and no snapshot is needed. The buffer is then
    // Format_ARGB32_Premultiplied; switch only between shows.
    bool Translucent() const { return m_translucent; }
    void SetTranslucent(bool translucent) { m_translucent = translucent; }
    // Premultiplied ARGB also over a snapshot with transparency (XWayland's).
    QImage::Format BufferFormat() const {
        return m_translucent || Snapshot().format() == QImage::Format_ARGB32_Premultiplied
                   ? QImage::Format_ARGB32_Premultiplied
                   : QImage::Format_RGB32;
    }

    // The whole snapshot; read in full first when a source fills it. Painted over, it is the
    // back buffer with what the last frame painted over put back.
    QImage PicDsk();
    void SetPicDsk(const QImage& snapshot);
    // Fills the snapshot as frames need it: source reads the rectangles it is given (window
    // coordinates) from the screen as it was into the same places of the image, a black
    // Format_RGB32 one of the window's size set with SetPicDsk. Empty: the snapshot is whole.
    // Painted over, the source is also given no rectangles before the scene writes into the
    // image: it returns once nothing else writes there.
    using SnapshotSource = std::function<void(const std::vector<QRect>&, QImage&)>;
    void SetSnapshotSource(SnapshotSource source);
    // What the source has read so far: whole tiles of kSnapshotTile pixels around what the
    // frames paint over, each once.
    const QRegion& SnapshotRead() const { return m_read; }
    static constexpr int kSnapshotTile = 32;
    // Drops the snapshot and its source.
    void ReleaseSnapshot();

    RingPictures& Pictures() { return m_pictures; }
    const RingPictures& Pictures() const { return m_pictures; }
    CaptionMessage& Message() { return m_message; }
    const CaptionMessage& Message() const { return m_message; }

    // The caption text for the group on show and its selected item.
    QString DecodeMsg(const Group& group) const;
    static MessageFields FieldsOf(const Group& group);
    // The message frame for that text at the group's radius.
    MessageFrame FrameFor(const Group& group, const QString& text) const;

    // Some pixel of the group's icons lies inside a window of that size: the frame draws
    // something on the screen.
    static bool OnScreen(const Group& group, QSize window);

    // The group's union alone (the frames of a group change).
    QRegion GroupShape(const Group& group);
    // Group union, cursor region and, when text is given, the message frame for it.
    QRegion FullShape(const Group& group, const QRegion& cursor, const QString* text);

    // DrawGroupIcon: with erase, the square of half-size R + 50 (rounded) is restored from the
    // snapshot first.
    void PaintIcons(const Group& group, bool erase);
    void PaintCursor(int cursorR);
    void PaintMessage(const Group& group, const QString& text);

    // One frame painted only where it shows: with erase, the rectangles of its icons, cursor
    // (when cursorR is given) and message (when text is given) are restored from the snapshot,
    // then the parts go over them; inside those rectangles, and so inside the frame's shape, the
    // buffer equals a full repaint of the frame. Without erase the parts go over whatever the
    // buffer holds.
    void PaintFrame(const Group& group, const int* cursorR, const QString* text, bool erase);
    // Where the last frame painted into the present buffer: every pixel of its shape lies
    // inside, so it is all the screen needs of the frame. Empty for a new buffer.
    QRegion Painted() const;
    // Where the screen changes when it shows the last frame: what that frame painted, and what
    // the frames painted since the screen last took a frame (TakeChanged) painted in the same
    // buffer. A translucent window shows every pixel it holds, so what they left must go.
    QRegion Changed() const;
    // Changed, for the screen that now takes the last frame; from here on only that frame's
    // pixels are on it, and, translucent, in the buffer (the rest is cleared).
    // Translucent, past kExactRects rectangles it is the tiles of kSentTile pixels that cover
    // them (CoveringTiles): the buffer holds the frame everywhere.
    QRegion TakeChanged();
    static QRegion CoveringTiles(const QRegion& region, const QRect& bounds);
    static constexpr int kExactRects = 128;
    static constexpr int kSentTile = 64;

private:
    void AddGroup(const Group& group);
    void CollectFrameRects(const Group& group, const int* cursorR, const MessageFrame* frame);
    void ReadSnapshot(const QRegion& needed);
    // The image the snapshot is in: the back buffer when painted over.
    QImage& Snapshot() { return m_overSnapshot ? m_back : m_picDsk; }
    const QImage& Snapshot() const { return m_overSnapshot ? m_back : m_picDsk; }
    // Painting over the snapshot: makes the back buffer the snapshot again where an erasing
    // frame paints (all that was painted over) and keeps what lies under where this one paints.
    void PrepareOverSnapshot(const QRegion& painting, bool erase);
    void EndPaintingOver();
    // The buffer is the one the last frame painted in.
    bool SameBuffer() const;

    QImage m_back;
    QImage m_picDsk;
    bool m_overSnapshot = false;
    platform::KeptPixels m_under;
    SnapshotSource m_source;
    QRegion m_read;
    std::vector<bool> m_readTiles;
    RingPictures m_pictures;
    CaptionMessage m_message;
    ShapeComposer m_composer;
    QPoint m_centre;

    // The last frame's rectangles, clipped to the buffer, and the buffer they were painted in.
    std::vector<QRect> m_frameRects;
    QRegion m_painted;
    QRegion m_changed;
    bool m_translucent = false;
    qint64 m_paintedBuffer = 0;
    QSize m_paintedSize;
    ShapeComposer m_dirty;
};
