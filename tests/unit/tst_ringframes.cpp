#include "TestSettings.h"
#include "TestSupport.h"
#include "model/RingGeometry.h"
#include "ring/MessageFrame.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingAnimations.h"
#include "ring/RingPainter.h"
#include "ring/RingScene.h"

#include <QRandomGenerator>
#include <QtTest>

// Every frame the animations put on the screen, painted where it changed, against the same
// frame painted in full by the test: snapshot, icons, and for the frames that show them the
// cursor and the message. Inside the frame's shape the two agree pixel for pixel.
class FrameChecker : public RingAnimationHost {
public:
    FrameChecker(RingState& state, RingScene& scene) : m_state(state), m_scene(scene) {}

    void ShowFitted() override {}
    QSize ClientSize() const override { return m_scene.BackBuffer().size(); }
    void ApplyShape(const QRegion& shape) override { m_shape = shape; }
    void Refresh() override { Check(); }
    void PumpMessages() override {}
    void SleepNs(qint64) override {}
    void PlaySound(const QString&) override {}

    int frames = 0;
    int pixels = 0;
    QString mismatch;

private:
    void Check() {
        ++frames;
        // An icons-only shape is a frame of a group change; the group is the one it belongs to.
        GroupPtr group;
        for (const GroupPtr& g : m_state.Groups)
            if (m_shape == m_scene.GroupShape(*g))
                group = g;
        const bool full = !group;
        if (full)
            group = m_state.Groups.value(m_state.CurrentGroup);

        QImage expected = m_scene.PicDsk().copy();
        const QPoint centre = m_scene.Centre();
        RingPainter::DrawGroupIcon(expected, *group, centre, nullptr, 0);
        if (full) {
            RingPainter::DrawCursor(expected, m_scene.Pictures().PicCur(), centre, m_state.CursorR);
            if (m_scene.Message().showMessage()) {
                const QString text = m_scene.DecodeMsg(*group);
                RingPainter::DrawMessage(expected, m_scene.Pictures().PicMsg(),
                                         m_scene.FrameFor(*group, text), text,
                                         m_scene.Message().Font(), m_scene.Message().TextColor(),
                                         m_scene.Message().alignment());
            }
        }
        const QImage& back = m_scene.BackBuffer();
        for (const QRect& r : m_shape& back.rect())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x, ++pixels)
                    if (back.pixel(x, y) != expected.pixel(x, y) && mismatch.isEmpty())
                        mismatch = QStringLiteral("frame %1 (%2) at (%3, %4): %5 instead of %6")
                                       .arg(frames)
                                       .arg(full ? "full" : "icons")
                                       .arg(x)
                                       .arg(y)
                                       .arg(back.pixel(x, y), 8, 16)
                                       .arg(expected.pixel(x, y), 8, 16);
    }

    RingState& m_state;
    RingScene& m_scene;
    QRegion m_shape;
};

class TestRingFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesEqualFullRepaint();
};

static GroupPtr MakeGroup(const QString& caption, int items, const RingSettings& ring) {
    auto group = std::make_shared<Group>();
    group->SetCaption(caption);
    for (int i = 0; i < items; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("%1 %2").arg(caption).arg(i));
        item->SetPath(QStringLiteral("/kurolo-test/missing-%1").arg(i)); // shows notfound.ico
        if (i == 0)
            group->SetItem(0, item);
        else
            group->Add(item);
    }
    LayOutGroup(*group, ring);
    return group;
}

void TestRingFrames::framesEqualFullRepaint() {
    Settings settings = RingAt({420, 300});
    settings.ring.Smooth = 20;
    settings.ring.RoteTime = 100.0f;
    settings.ring.RoteRad = 2.1f;
    ScopedProgramFolder folder;

    RingScene scene;
    scene.SetCentre({420, 300});
    // A message frame whose mask is grey, not white, in the centre tile: there the frame mixes
    // with what lies below it, so a message painted over the last frame's shows.
    QImage msg = RingPictures::DefaultMessagePicture();
    for (int y = 15; y < 30; ++y)
        for (int x = 60; x < 75; ++x)
            msg.setPixel(x, y, 0xFF808080);
    QVERIFY(msg.save(folder.file("msg.bmp")));
    QVERIFY(scene.Pictures().LoadMessagePicture(folder.file("msg.bmp")));
    scene.Pictures().BuildMessageTiles();
    scene.Message().InitMsg(
        MessageOn("[%GROUP_CAPTION%]%RETURN%%ITEM_CAPTION%", 0, 1, 0xFFFFFF, "DejaVu Sans", 9));

    // A desktop of noise: a pixel restored from the wrong place shows.
    QImage desk(840, 600, QImage::Format_RGB32);
    QRandomGenerator random(14);
    for (int y = 0; y < desk.height(); ++y)
        for (int x = 0; x < desk.width(); ++x)
            desk.setPixel(x, y, 0xFF000000 | random.generate());
    scene.SetPicDsk(desk);
    scene.ResizeBackBuffer(desk.size());

    RingState state;
    state.Groups = {MakeGroup("A", 12, settings.ring), MakeGroup("B", 30, settings.ring),
                    MakeGroup("C", 1, settings.ring)};
    state.cursorRegion = scene.Pictures().CursorRegion(scene.Centre());
    state.boolHide = false;
    FrameChecker checker(state, scene);
    RingAnimations animations(state, scene, checker, settings);

    animations.ChangeGroup(0, true, true, true); // show
    animations.SlideItems(1);
    animations.SlideItems(-3);
    animations.ChangeGroup(1, true, true, true); // roll down: the ring with more items
    animations.SlideItems(5);
    animations.ChangeGroup(0, false, false, true); // roll up
    animations.ChangeGroup(2, true, true, true);   // a jump to the one-item group
    animations.SlideItems(1);
    animations.ChangeGroup(3, false, true, false); // hide

    QVERIFY2(checker.mismatch.isEmpty(), qPrintable(checker.mismatch));
    // Smooth 20: arriving halves of 15 and 5 frames show all but their last, which the finish
    // shows with the cursor and message; leaving halves of 5 and 15; slides of 6.
    const int show = 15, rollDown = 5 + 15, rollUp = 15 + 5, slide = 6, hide = 15;
    QCOMPARE(checker.frames,
             show + 2 * slide + rollDown + slide + rollUp + rollDown + slide + hide);
    QVERIFY(checker.pixels > 0);
}

QTEST_MAIN(TestRingFrames)
#include "tst_ringframes.moc"
