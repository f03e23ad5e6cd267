#include "platform/FontAvailability.h"

#include "platform/Log.h"

#include <QSet>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

// Fontconfig compares family names ignoring case and blanks.
QString FoldFamily(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        if (c != u' ')
            out += c.toCaseFolded();
    return out;
}

const QStringList& GenericFamilies() {
    static const QStringList generic = {"sans-serif", "serif", "monospace", "system-ui", "cursive",
                                        "fantasy",    "emoji", "math",      "sans",      "mono"};
    return generic;
}

QStringList FoldedFamilies(FcPattern* pattern) {
    QStringList names;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        names << FoldFamily(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    return names;
}

FcPattern* SubstitutedPattern(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    return pattern;
}

// How many families the configuration puts in front of a generic family when it expands it
// (its "prefer" list). The same block lands in front of that generic name in any request.
int GenericLead(const QString& generic) {
    FcPattern* pattern = SubstitutedPattern(generic);
    if (!pattern)
        return 0;
    const int lead = FoldedFamilies(pattern).indexOf(FoldFamily(generic));
    FcPatternDestroy(pattern);
    return lead < 0 ? 0 : lead;
}

} // namespace

// After substitution a request lists the family itself, then the substitutes the configuration
// names for it (alias rules), then the expansion of the generic families that every request
// gets, which starts that many places before the first generic name. The request is honoured
// when the font fontconfig picks bears a name from before that expansion.
bool FontFamilyAvailable(const QString& family) {
    if (family.trimmed().isEmpty() || !FcInit())
        return false;
    FcPattern* pattern = SubstitutedPattern(family);
    if (!pattern)
        return false;
    const QStringList requested = FoldedFamilies(pattern);

    qsizetype genericStart = requested.size();
    for (const QString& generic : GenericFamilies()) {
        const qsizetype at = requested.indexOf(FoldFamily(generic), 1);
        if (at > 0)
            genericStart = qMin(genericStart, qMax<qsizetype>(1, at - GenericLead(generic)));
    }
    const QSet<QString> accepted(requested.begin(), requested.begin() + genericStart);

    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool available = false;
    if (match) {
        for (const QString& name : FoldedFamilies(match))
            available = available || accepted.contains(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    qCDebug(lcPlatform) << "font family" << family << (available ? "available" : "refused");
    return available;
}

} // namespace platform
