/*
 * Shortens text for display.
 */
#include "ring/ShownText.h"

QString CutForShowing(const QString& text, qsizetype max) {
    if (text.size() <= max)
        return text;
    // The ellipsis takes one place: max 256 keeps 255.
    qsizetype keep = qMax<qsizetype>(max - 1, 0);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}
