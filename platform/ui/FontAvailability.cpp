#include "platform/ui/FontAvailability.h"

#include "platform/core/Log.h"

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

// The families every request gets, whatever it names: the expansion of the generic default.
QStringList FallbackFamilies() {
    QStringList names;
    if (FcPattern* pattern = SubstitutedPattern(QStringLiteral("Kurolo No Such Family"))) {
        names = FoldedFamilies(pattern).mid(1);
        FcPatternDestroy(pattern);
    }
    return names;
}

// Where the fallback expansion starts inside a request's family list: the first place from
// which a few families run exactly as the fallback list does.
qsizetype FallbackStart(const QStringList& requested, const QStringList& fallback) {
    const qsizetype run = qMin<qsizetype>(3, fallback.size());
    if (run == 0)
        return requested.size();
    for (qsizetype k = 0; k + run <= requested.size(); ++k) {
        bool same = true;
        for (qsizetype i = 0; i < run && same; ++i)
            same = requested[k + i] == fallback[i];
        if (same)
            return k;
    }
    return requested.size();
}

} // namespace

// After substitution a request lists the family itself, then the substitutes the configuration
// names for it (alias rules), then the fallback families that every request gets. The request is
// honoured when the font fontconfig picks bears the family's name or one of its own substitutes.
bool FontFamilyAvailable(const QString& family) {
    if (family.trimmed().isEmpty() || !FcInit())
        return false;
    FcPattern* pattern = SubstitutedPattern(family);
    if (!pattern)
        return false;
    const QStringList requested = FoldedFamilies(pattern);
    const qsizetype own = FallbackStart(requested, FallbackFamilies());
    QSet<QString> accepted(requested.begin(), requested.begin() + own);
    accepted.insert(FoldFamily(family));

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
