#include "platform/shell/SplitArguments.h"

namespace platform {

QStringList SplitArguments(const QString& text) {
    QStringList words;
    QString word;
    bool inWord = false; // a pair of quotes alone still makes an (empty) word
    bool quoted = false;
    qsizetype backslashes = 0;

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            ++backslashes;
            inWord = true;
            continue;
        }
        if (c == u'"') {
            word += QString(backslashes / 2, u'\\');
            inWord = true;
            if (backslashes % 2 == 1) {
                word += u'"';
            } else if (quoted && i + 1 < n && text.at(i + 1) == u'"') {
                word += u'"'; // "" inside a group
                ++i;
                quoted = false;
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            continue;
        }
        word += QString(backslashes, u'\\');
        backslashes = 0;
        if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    word += QString(backslashes, u'\\');
    if (inWord)
        words << word;
    return words;
}

} // namespace platform
