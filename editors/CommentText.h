#pragma once

#include <QString>

// A multi-line box hands back its lines joined by "\n". Comments keep the line break they came
// with: CR LF (as the Windows version wrote them, and for new comments), or "\n" for a comment
// that only had bare "\n" breaks.
inline QString CommentFromBox(const QString& boxText, const QString& original) {
    const bool bareBreaks = original.contains(u'\n') && !original.contains(QStringLiteral("\r\n"));
    QString text = boxText;
    if (!bareBreaks)
        text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}
