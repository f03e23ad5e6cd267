#pragma once

#include <QChar>
#include <QStringView>
#include <QtGlobal>

namespace platform {

// What a reader takes as the number a text starts with: an optional sign, digits, and where the
// reader allows them blanks before it, a fraction and an exponent.
struct LeadingNumberSyntax {
    bool (*isBlank)(QChar) = nullptr; // skipped before the number; nothing is skipped when null
    bool fraction = false;            // "." and digits ("5." and ".5" count, "." alone does not)
    bool exponent = false;            // e, E, d or D, a sign, digits; without digits not taken
};

// Where the leading number lies: text[begin, end) from its sign on. found is false (and the
// span empty) when the text does not start with digits, after the blanks and the sign.
struct LeadingNumberSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool found = false;
    bool negative = false;
};

LeadingNumberSpan ScanLeadingNumber(QStringView text, const LeadingNumberSyntax& syntax);

} // namespace platform
