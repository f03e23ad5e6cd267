#pragma once

#include <QString>

// What the ring draws (the message) or shows in its menus is cut to what a screen can show
// before anything lays it out: a caption may be megabytes long (the item file takes up to
// 16 MB), and laying that out would hold the first frame for seconds. The stored text stays
// whole.
inline constexpr qsizetype kMaxShownField = 256;    // one caption, comment, path …
inline constexpr qsizetype kMaxShownMessage = 1024; // the expanded message

// text, or its first max - 1 characters and "…" (never half a surrogate pair).
QString CutForShowing(const QString& text, qsizetype max);
