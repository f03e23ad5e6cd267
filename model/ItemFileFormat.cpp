/*
 * Finds tagged fields by plain text search, converts them to text or numbers, and writes them back
 * as fixed lines. A parse locates the block's tags, then a BlockReader runs FindField and ReadText
 * or ReadNumber for each field, and the first failure ends it with the reason in ParseProblem.
 * Texts pass verbatim in both directions, so a value must not contain its own end tag.
 */
#include "model/ItemFileFormat.h"

#include "formats/LeadingNumber.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <limits>

namespace itemfile {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The leading decimal number: blanks, a sign, digits with an optional fraction, an optional
// exponent. 0 when the text does not start with one.
double LeadingNumber(QStringView s) {
    const platform::LeadingNumberSpan span =
        platform::ScanLeadingNumber(s, {IsBlank, /*fraction=*/true, /*exponent=*/true});
    if (!span.found)
        return 0.0;
    const qsizetype begin = span.begin;
    const qsizetype end = span.end;
    // A negative exponent too large to hold is a value too small to hold.
    bool tinyExponent = false;
    // from_chars reports too large and too small with the same error and leaves value alone, so
    // the sign of the exponent decides: 1e-999 becomes 0, 1e999 becomes HUGE_VAL.
    for (qsizetype i = begin; i + 1 < end; ++i)
        if (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')
            tinyExponent = s[i + 1] == u'-';
    // from_chars: no locale, so "2.5" means the same under every LC_NUMERIC.
    qsizetype digitsFrom = begin;
    const bool negative = s[begin] == u'-';
    // from_chars takes no leading plus, so either sign is cut off here and a minus is applied at
    // the end.
    if (s[begin] == u'+' || negative)
        ++digitsFrom;
    QByteArray latin = s.sliced(digitsFrom, end - digitsFrom).toLatin1();
    // from_chars knows only e as exponent letter: 1d3 becomes 1e3 and gives 1000.
    for (char& c : latin)
        if (c == 'd' || c == 'D')
            c = 'e';
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = tinyExponent ? 0.0 : HUGE_VAL; // an overflow fits no field
    else if (ec != std::errc() || ptr == latin.constData())
        value = 0.0;
    return negative ? -value : value;
}

} // namespace

Field FindField(QStringView text, qsizetype from, qsizetype limit, QLatin1StringView name) {
    const QString open = u'<' + QString(name);
    const qsizetype t = text.indexOf(open, from);
    if (t < 0)
        return {};
    const qsizetype g = text.indexOf(u'>', t);
    if (g < 0 || g >= limit)
        return {};
    if (text[g - 1] == u'/') // the empty form
        return {FieldStatus::Absent, {}, t};
    const QString close = QLatin1String("</") + name + u'>';
    const qsizetype z = text.indexOf(close, g + 1);
    // A missing end tag is kept apart from a missing field: the one makes the block fail, the
    // other gives an empty text or 0.
    if (z < 0)
        return {FieldStatus::Unterminated, {}, t};
    if (z == g + 1)
        return {FieldStatus::Empty, {}, t};
    // For "<Path>C:\a</Path>" at 0, g is 5 and z is 10, so the 4 characters from 6 on are the
    // value. It is a view: the text must outlive the Field.
    return {FieldStatus::Value, text.sliced(g + 1, z - g - 1), t};
}

bool ReadNumber(const Field& field, qint64 min, qint64 max, qint64& out) {
    switch (field.status) {
    case FieldStatus::Unterminated:
        return false;
    case FieldStatus::Absent:
    case FieldStatus::Empty:
        out = 0;
        return true;
    case FieldStatus::Value:
        break;
    }
    // Rounding comes before the range test: for a 16-bit field 32767.4 gives 32767 and fits,
    // 32767.5 gives 32768 and is refused.
    const double rounded = std::nearbyint(LeadingNumber(field.value));
    // Must precede the cast, which is undefined for a double that qint64 cannot hold; HUGE_VAL
    // ends here. Written as a negation so that a NaN fails too.
    if (!(rounded >= double(min) && rounded <= double(max)))
        return false;
    out = qint64(rounded);
    return true;
}

bool ReadText(const Field& field, QString& out) {
    if (field.status == FieldStatus::Unterminated)
        return false;
    out = field.status == FieldStatus::Value ? field.value.toString() : QString();
    return true;
}

void AppendLine(QString& out, int indent, QLatin1StringView text) {
    out.append(QString(indent, u' '));
    out.append(text);
    out.append(QLatin1String("\r\n"));
}

void AppendField(QString& out, int indent, QLatin1StringView name, const QString& value) {
    out.append(QString(indent, u' '));
    out.append(u'<');
    out.append(name);
    // FindField reports this form as Absent, which ReadText turns back into an empty text.
    if (value.isEmpty()) {
        out.append(QLatin1String(" />\r\n"));
        return;
    }
    out.append(u'>');
    out.append(value);
    out.append(QLatin1String("</"));
    out.append(name);
    out.append(QLatin1String(">\r\n"));
}

void AppendNumberField(QString& out, int indent, QLatin1StringView name, qint64 value) {
    AppendField(out, indent, name, QString::number(value));
}

namespace {

// Reads the fields of one block in order and stops at the first that fails, saying why.
struct BlockReader {
    QStringView text;
    // Not moved on between fields, so they may stand in any order in the block; the order of the
    // calls only settles which problem is reported first.
    qsizetype from;
    qsizetype limit;
    ParseProblem* why;

    bool fail(ParseProblem::Kind kind, QLatin1StringView name, qsizetype pos) const {
        if (why)
            *why = {kind, name, pos < 0 ? from : pos};
        return false;
    }

    // required: the kind of failure when the text is empty, or NoBlock when it may be.
    bool Text(QLatin1StringView name, QString& out,
              ParseProblem::Kind required = ParseProblem::NoBlock) const {
        const Field f = FindField(text, from, limit, name);
        if (!ReadText(f, out))
            return fail(ParseProblem::Unterminated, name, f.pos);
        if (required != ParseProblem::NoBlock && out.isEmpty())
            return fail(required, name, f.pos);
        return true;
    }

    template <class T> bool Number(QLatin1StringView name, T& out) const {
        const Field f = FindField(text, from, limit, name);
        qint64 v = 0;
        // The limits of T are the range, so the cast below loses nothing; out keeps its old value
        // on failure.
        if (!ReadNumber(f, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
            return fail(f.status == FieldStatus::Unterminated ? ParseProblem::Unterminated
                                                              : ParseProblem::OutOfRange,
                        name, f.pos);
        out = T(v);
        return true;
    }
};

} // namespace

bool ParseGroupFields(QStringView text, GroupFields& out, qsizetype& gs, ParseProblem* why) {
    gs = text.indexOf(kGroupStart);
    const qsizetype end = text.indexOf(kGroupEnd);
    if (gs < 0 || end < 0) {
        if (why)
            *why = {ParseProblem::NoBlock, kGroupStart, 0};
        return false;
    }
    const qsizetype ge = end + kGroupEnd.size() - 1; // its last character
    const BlockReader r{text, gs, ge, why};
    // The chain stops at the first failure, and the fields read before it are already in out, so
    // use out only after true.
    return r.Text(QLatin1String("Caption"), out.caption, ParseProblem::EmptyCaption) &&
           r.Text(QLatin1String("Comment"), out.comment) &&
           r.Number(QLatin1String("KeyChar"), out.keyChar) &&
           r.Number(QLatin1String("KeyShift"), out.keyShift);
}

bool ParseItemFields(QStringView text, ItemFields& out, ParseProblem* why) {
    const qsizetype s = text.indexOf(kItemStart);
    const qsizetype end = text.indexOf(kItemEnd);
    if (s < 0 || end < 0) {
        if (why)
            *why = {ParseProblem::NoBlock, kItemStart, 0};
        return false;
    }
    const qsizetype e = end + kItemEnd.size(); // just after it
    const BlockReader r{text, s, e, why};
    // Caption and Path are the fields that must hold text. The others may be missing: texts become
    // empty and numbers 0, so a block without a ShowCmd tag gives 0.
    return r.Text(QLatin1String("Caption"), out.caption, ParseProblem::EmptyCaption) &&
           r.Text(QLatin1String("Comment"), out.comment) &&
           r.Text(QLatin1String("Path"), out.path, ParseProblem::EmptyPath) &&
           r.Text(QLatin1String("DirPath"), out.dirPath) &&
           r.Text(QLatin1String("Param"), out.param) &&
           r.Number(QLatin1String("ShowCmd"), out.showCmd) &&
           r.Text(QLatin1String("IconPath"), out.iconPath) &&
           r.Number(QLatin1String("IconIndex"), out.iconIndex) &&
           r.Number(QLatin1String("KeyChar"), out.keyChar) &&
           r.Number(QLatin1String("KeyShift"), out.keyShift);
}

} // namespace itemfile
