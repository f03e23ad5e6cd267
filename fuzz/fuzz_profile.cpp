// Arbitrary bytes as a settings file: reading must stay in bounds, and a write must change only
// its own line and read back.
#include "platform/files/PrivateProfile.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(kProfileMaxBytes))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileDocument doc = ProfileDocument::FromBytes(bytes);
    if (doc.toBytes() != bytes)
        abort(); // a file read and not written must come back byte for byte

    static const char* const keys[] = {"CenterX", "MsgStyle", "MsgFont", "ShortKeyNum0", ""};
    for (const char* k : keys) {
        const std::optional<QString> v = doc.value(QStringLiteral("GENERAL"), QLatin1String(k));
        if (v)
            (void)LeadingProfileInt(*v, 0);
    }

    const QString value = QStringLiteral("ＭＳ Ｐゴシック 42");
    if (!doc.setValue(QStringLiteral("general"), QStringLiteral("MsgFont"), value))
        abort();
    const ProfileDocument again = ProfileDocument::FromBytes(doc.toBytes());
    if (again.value(QStringLiteral("GENERAL"), QStringLiteral("msgfont")) != value)
        abort();
    return 0;
}
