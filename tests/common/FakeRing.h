#pragma once

#include "ring/RingWindowTarget.h"

#include <QList>
#include <QWidget>

// A ring window that records what the window watch and the tray icon ask of it.
class FakeRing : public QWidget, public RingWindowTarget {
public:
    FakeRing() { setWindowTitle(QStringLiteral("fake ring")); }

    const Settings& settings() const override { return value; }
    bool isRingHidden() const override { return m_hidden; }
    bool Visible() const override { return isVisible(); }
    void WindowHide() override { ++windowHides; }
    void Summon(bool movePointer) override { hotKeys.append(movePointer); }
    void WheelMove(bool down) override { wheels.append(down); }
    void DblClick() override { ++dblClicks; }
    void ShowCommand() override { ++showCommands; }
    void PopupTrayMenu() override { ++trayMenus; }

    void setRingHidden(bool hidden) { m_hidden = hidden; }
    void reset() {
        windowHides = dblClicks = showCommands = trayMenus = 0;
        hotKeys.clear();
        wheels.clear();
    }

    Settings value; // what settings() gives
    int windowHides = 0;
    int dblClicks = 0;
    int showCommands = 0;
    int trayMenus = 0;
    QList<bool> hotKeys; // the movePointer of each summons
    QList<bool> wheels;  // the down of each call

private:
    bool m_hidden = true;
};
