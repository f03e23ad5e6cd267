/*
 * Measures the number at the start of a text and leaves its conversion to the caller. One index
 * moves forward over blanks, sign, digits and fraction; the end is recorded once digits are
 * certain and moved again only for a complete exponent.
 */
#include "formats/LeadingNumber.h"

namespace platform {

namespace {

bool IsDigit(QStringView s, qsizetype i) {
    return i < s.size() && s[i] >= u'0' && s[i] <= u'9';
}

} // namespace

LeadingNumberSpan ScanLeadingNumber(QStringView s, const LeadingNumberSyntax& syntax) {
    qsizetype i = 0;
    if (syntax.isBlank)
        while (i < s.size() && syntax.isBlank(s[i]))
            ++i;
    LeadingNumberSpan span;
    span.begin = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        span.negative = s[i] == u'-';
        ++i;
    }
    bool digits = false;
    while (IsDigit(s, i)) {
        ++i;
        digits = true;
    }
    if (syntax.fraction && i < s.size() && s[i] == u'.') {
        const qsizetype dot = i++;
        bool fractionDigits = false;
        while (IsDigit(s, i)) {
            ++i;
            fractionDigits = true;
        }
        // A lone dot is given back, so "." counts as not found, while "5." ends at 2.
        if (!digits && !fractionDigits)
            i = dot;
        digits = digits || fractionDigits;
    }
    if (!digits)
        return {span.begin, span.begin, false, false};
    span.found = true;
    span.end = i;
    if (syntax.exponent && i < s.size() &&
        (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        // A second index tries the exponent: "1e+" keeps its end at 1, "1e+5" moves it to 4.
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (IsDigit(s, j)) {
            while (IsDigit(s, j))
                ++j;
            span.end = j;
        }
    }
    return span;
}

} // namespace platform
