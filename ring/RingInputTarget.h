#pragma once

#include "model/ShortcutItem.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>

// What the ring's keyboard and mouse handlers ask of the ring window. RingWindow implements it
// with its animations, commands and popup menu; tests put a recorder in its place.
class RingInputTarget {
public:
    virtual ~RingInputTarget() = default;

    // The animations (RingAnimations).
    virtual void SlideItems(qint16 steps) = 0;
    virtual void ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) = 0;
    virtual void ReturnToFirst() = 0;

    // WindowHide: the leaving animation, then the window is hidden.
    virtual void WindowHide() = 0;
    // The hide command (mnuHide): roll-up sound, WindowHide, ReturnToFirst, trim.
    virtual void HideCommand() = 0;
    // The launch command (mnuExeItem): starts the item SetCommandItem last named.
    virtual void LaunchCommand() = 0;
    // The open-folder command (mnuFolderOpen): the selected item's working folder.
    virtual void FolderOpenCommand() = 0;
    // The index of the item the launch and edit commands act on.
    virtual void SetCommandItem(qint16 index) = 0;

    // Captions of mnuExeItem, mnuFolderOpen and mnuEditItem.
    virtual void SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                                  const QString& editItem) = 0;
    // Shows the popup menu (mnuPop) at pos (window coordinates) with mnuExeItem as its default.
    virtual void ShowPopup(QPointF pos) = 0;

    virtual void PlaySound(const QString& file) = 0;
};
