#pragma once

#include "settings/Settings.h"

#include <QPoint>
#include <QString>

// Settings values the tests start from, in place of a krl.ini.

// A ring around centre with the automatic radius (50 ... 200, 25 between icons), the rest as a
// default-constructed value leaves it.
Settings RingAt(QPoint centre);

// The first-start short keys: Enter, Ctrl+Enter, Esc, Left, Right, Up, Down in slot 0.
void SetDefaultShortKeys(KeySettings& keys);

// Caption-message settings with the message on.
MessageSettings MessageOn(const QString& style, qint16 pos, qint16 align, qint32 colour,
                          const QString& font, qint16 size);
