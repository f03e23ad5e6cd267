/*
 * Builds the Japanese texts and the stored record for a hot key that is not held, without keeping
 * any state. Reason's sentence is meant as the opening of the three box texts, which append their
 * question to it; TrayTip words its own line.
 */
#include "ring/RefusedHotKey.h"

namespace RefusedHotKey {
namespace {

using platform::KeyModifiers;

constexpr qint32 kSpace = 32;

const Key kFallbacks[] = {
    {KeyModifiers(KeyModifiers::Ctrl) | KeyModifiers::Alt, kSpace},
    {KeyModifiers(KeyModifiers::Alt) | KeyModifiers::Shift, kSpace},
    {KeyModifiers(KeyModifiers::Ctrl) | KeyModifiers::Shift, kSpace},
};

// With no name and code -1 the text reads "HotKeyCode=-1".
QString Named(const QString& keyName, qint32 code) {
    return keyName.isEmpty() ? QStringLiteral("HotKeyCode=%1").arg(code) : keyName;
}

} // namespace

std::span<const Key> FallbackKeys() {
    return kFallbacks;
}

// Zero fails as well, though the options command takes it as no hot key; a caller has to tell
// those apart itself.
bool IsValidCode(qint32 code) {
    // Virtual-key codes run from 1 to 254.
    return code >= 1 && code <= 254;
}

QString Record(platform::KeyModifiers shift, qint32 code) {
    return QStringLiteral("%1,%2").arg(shift.toHotKeyForm()).arg(code);
}

// The invalid flag is the caller's word; the code is not checked here.
QString Reason(const QString& keyName, qint32 code, bool invalid) {
    if (invalid)
        return QStringLiteral("保存されているホットキー（%1）は有効なキーではありません。")
            .arg(Named(keyName, code));
    return QStringLiteral("ホットキー（%1）は他のプログラムが使っているため設定できませんでした。")
        .arg(Named(keyName, code));
}

// The arg call binds to the literal alone, so percent signs in reason are left untouched.
QString OfferText(const QString& reason, const QString& freeKeyName) {
    return reason +
           QStringLiteral("\r\n\r\n代わりに空いている「%1」をホットキーにしますか？\r\n"
                          "「いいえ」の場合はホットキーなしで動作します（リングはトレイアイコンと"
                          "kurolo --show で表示できます）。")
               .arg(freeKeyName);
}

// The reason already ends in a full stop, so the next sentence follows directly.
QString KeyboardPageText(const QString& reason) {
    return reason + QStringLiteral("オプションの「キーボード」で別のキーを設定してください。"
                                   "\r\n\r\n今すぐオプションの「キーボード」を開きますか？");
}

QString AfterOptionsText(const QString& reason) {
    return reason + QStringLiteral("ホットキーなしで動作します。\r\n\r\n"
                                   "もう一度オプションの「キーボード」を開きますか？");
}

QString TrayTip(const QString& keyName, qint32 code, bool invalid) {
    if (invalid)
        return QStringLiteral("Kurolo\nホットキー（%1）は有効なキーではないため無効です")
            .arg(Named(keyName, code));
    return QStringLiteral("Kurolo\nホットキー（%1）は他のプログラムが使っているため無効です")
        .arg(Named(keyName, code));
}

} // namespace RefusedHotKey
