#pragma once

// Driving the editors as a person would: drops routed the way a window routes them, and
// actions on a modal dialog once it is on screen.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

// A file manager's drag of files (text/uri-list).
inline std::unique_ptr<QMimeData> FileDrag(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

inline std::unique_ptr<QMimeData> UriDrag(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

inline std::unique_ptr<QMimeData> TextDrag(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Drops data at the centre of over (a control of window, or window itself). The target is
// found as the window finds it: the widget under the point, or its nearest ancestor that
// accepts drops. Returns whether the drop was taken.
inline bool DropOn(QWidget* window, QWidget* over, const QMimeData* data) {
    const QPoint pos =
        over == window ? window->rect().center() : over->mapTo(window, over->rect().center());
    QWidget* target = window->childAt(pos);
    if (!target)
        target = window;
    while (target && !target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return false;
    const QPoint local = target->mapFrom(window, pos);
    QDragEnterEvent enter(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Runs act on the first visible top-level T once it is shown (checked every few ms). A check
// that fails inside act closes the dialog, so the test ends instead of waiting on it.
template <typename T> void WhenShown(std::function<void(T*)> act, int triesLeft = 500) {
    QTimer::singleShot(5, [act = std::move(act), triesLeft]() mutable {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                QPointer<T> guard(dialog);
                act(dialog);
                if (guard && guard->isVisible() && QTest::currentTestFailed())
                    guard->reject();
                return;
            }
        }
        if (triesLeft > 0)
            WhenShown<T>(std::move(act), triesLeft - 1);
    });
}

template <typename T> T* Find(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}
