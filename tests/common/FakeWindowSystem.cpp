/*
 * Answers the ring window's requests from plain members: a test sets area beforehand and reads
 * shape, pointer and presented afterwards.
 */
#include "FakeWindowSystem.h"

#include <QCursor>

void FakeWindowSystem::prepare(QWidget&) {
    calls << "prepare";
    // Starts the window without a shape, so a region left from an earlier prepare can't pass for a
    // new one.
    shape = QRegion();
}

void FakeWindowSystem::prepareShow(QWidget&) {
    calls << "prepare show";
}

QRect FakeWindowSystem::workArea(const QWidget&) {
    calls << "work area";
    return area;
}

QImage FakeWindowSystem::grabScreen(const QRect& grabbed) {
    calls << "grab";
    QImage image(grabbed.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void FakeWindowSystem::setShape(QWidget&, const QRegion& region) {
    calls << "shape";
    shape = region;
}

void FakeWindowSystem::warpPointer(QPoint screenPos) {
    calls << "pointer";
    pointer = screenPos;
}

platform::PointerWhereabouts FakeWindowSystem::pointerWhereabouts() {
    return {QCursor::pos(), std::nullopt};
}

void FakeWindowSystem::activate(QWidget&) {
    calls << "activate";
}

bool FakeWindowSystem::waitForFocus(QWidget&, int) {
    calls << "wait for focus";
    // Returns at once, whatever the timeout, so tests don't wait.
    return false;
}

void FakeWindowSystem::present(QWidget&, const QImage&, const QRegion& region) {
    // Adds up over calls and is not cleared here; a test resets it to see a single update.
    presented += region;
}
