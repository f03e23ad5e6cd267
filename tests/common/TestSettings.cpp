/*
 * Fills settings with fixed values, so tests don't depend on the defaults; fields not set here
 * keep what Settings, MessageSettings or the caller's keys hold.
 */
#include "TestSettings.h"

Settings RingAt(QPoint centre) {
    Settings s;
    s.ring.CenterX = centre.x();
    s.ring.CenterY = centre.y();
    s.ring.AutoR = true;
    s.ring.MinR = 50;
    s.ring.MaxR = 200;
    s.ring.IconItv = 25;
    return s;
}

void SetDefaultShortKeys(KeySettings& keys) {
    const qint32 codes[kShortKeyActions] = {13, 13, 27, 37, 39, 38, 40};
    for (int a = 0; a < kShortKeyActions; ++a) {
        // Only the first key slot of each action is written; further slots keep their keys.
        keys.ShortKeyCode[a][0] = codes[a];
        keys.ShortKeyShift[a][0] = {};
    }
    // Has to follow the loop, which clears this modifier.
    keys.ShortKeyShift[ActionOpenFolder][0] = platform::KeyModifiers::Ctrl;
}

MessageSettings MessageOn(const QString& style, qint16 pos, qint16 align, qint32 colour,
                          const QString& font, qint16 size) {
    MessageSettings m;
    m.showMessage = true;
    m.MsgStyle = style;
    // Plain casts without a range check, so a test can pass any number.
    m.position = MessagePosition(pos);
    m.alignment = MessageAlignment(align);
    m.MsgColor = colour;
    m.MsgFont = font;
    m.MsgFontSize = size;
    return m;
}
