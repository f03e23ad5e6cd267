/*
 * Walks the text once with three states, outside quotes, in single and in double quotes, and
 * gathers characters in word until an unquoted blank or the end stores it. Whether there is a word
 * to store is decided by inWord, not by the content of word, so a"b c"d gives the one argument ab
 * cd.
 */
#include "platform/SplitArguments.h"

namespace platform {

QStringList SplitArguments(const QString& text) {
    QStringList words;
    QString word;
    bool inWord = false; // an empty pair of quotes still makes a word
    enum { Plain, Single, Double } state = Plain;

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (state) {
        case Plain:
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                // After the first blank of a run inWord is false, so further blanks add no empty
                // arguments.
                if (inWord)
                    words << word;
                word.clear();
                inWord = false;
            } else if (c == u'\'') {
                state = Single;
                inWord = true;
            } else if (c == u'"') {
                state = Double;
                inWord = true;
            } else if (c == u'\\') {
                inWord = true;
                // A backslash at the very end has nothing to escape and stays as a character.
                if (i + 1 < text.size()) {
                    ++i;
                    // A backslash before a line break joins the lines, as in a shell.
                    if (text.at(i) != u'\n')
                        word += text.at(i);
                } else {
                    word += c;
                }
            } else {
                word += c;
                inWord = true;
            }
            break;
        case Single:
            // A closing quote does not end the word: 'a'b becomes ab.
            if (c == u'\'')
                state = Plain;
            else
                word += c;
            break;
        case Double:
            if (c == u'"') {
                state = Plain;
            } else if (c == u'\\' && i + 1 < text.size()) {
                const QChar n = text.at(i + 1);
                // Before other characters the backslash is kept and the next round takes the
                // character itself: "\d" stays \d, while "\$" becomes $.
                if (n == u'\\' || n == u'"' || n == u'$' || n == u'`') {
                    word += n;
                    ++i;
                } else if (n == u'\n') {
                    ++i;
                } else {
                    word += c;
                }
            } else {
                word += c;
            }
            break;
        }
    }
    if (inWord)
        words << word;
    return words;
}

} // namespace platform
