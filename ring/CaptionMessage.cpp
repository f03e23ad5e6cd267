/*
 * Filters the raw message settings into members that are fit to draw with, and expands the %TOKEN%
 * template. InitMsg is the one place that changes the members; the const DecodeMsg hands the
 * stored template to the static overload, which needs no object. That overload cuts out each
 * token, folds its case and asks Replacement for the text.
 */
#include "ring/CaptionMessage.h"

#include "platform/ui/FontAvailability.h"

namespace {

// Point sizes a window font accepts.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 2160;

// Tokens are ASCII; only ASCII letters are folded so no other script can spell one.
QString AsciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// The token arrives upper-cased with both percent signs on, so %item_path% and %ITEM_PATH% match
// the same branch.
QString Replacement(const QString& token, const MessageFields& f) {
    if (token == u"%%")
        return QStringLiteral("%");
    if (token == u"%SPACE%")
        return QStringLiteral(" ");
    if (token == u"%RETURN%")
        return QStringLiteral("\r\n");
    if (token == u"%GROUP_CAPTION%")
        return f.groupCaption;
    if (token == u"%GROUP_COMMENT%")
        return f.groupComment;
    // The key goes in as its decimal code: 65 gives "65", not "A".
    if (token == u"%GROUP_KEYCHAR%")
        return QString::number(f.groupKeyChar);
    if (token == u"%ITEM_CAPTION%")
        return f.itemCaption;
    if (token == u"%ITEM_COMMENT%")
        return f.itemComment;
    if (token == u"%ITEM_PATH%")
        return f.itemPath;
    if (token == u"%ITEM_DIRPATH%")
        return f.itemDirPath;
    if (token == u"%ITEM_PARAMETER%")
        return f.itemParameter;
    if (token == u"%ITEM_SHOWCMD%")
        return CaptionMessage::ShowCmdName(f.itemShowCmd);
    return QStringLiteral("???");
}

} // namespace

CaptionMessage::CaptionMessage() : m_textColor(Qt::white) {}

void CaptionMessage::InitMsg(const MessageSettings& message) {
    const QString& style = message.MsgStyle;
    const MessagePosition pos = message.position;
    const MessageAlignment align = message.alignment;
    const qint32 col = message.MsgColor;
    const QString& family = message.MsgFont;
    const qint16 pointSize = message.MsgFontSize;
    // Only the flag changes here; template, place, colour and font keep their earlier values.
    if (!message.showMessage) {
        m_showMessage = false;
        return;
    }
    m_msgStyle = style;
    if (style.isEmpty())
        return;
    // An out-of-range place or alignment falls back to a default and, unlike the settings below,
    // does not turn the message off.
    m_position = (pos < MessagePosition::Above || pos > MessagePosition::Below)
                     ? MessagePosition::Above
                     : pos;
    m_alignment = (align < MessageAlignment::Left || align > MessageAlignment::Right)
                      ? MessageAlignment::Centre
                      : align;

    // Each setting the system accepts is taken; any refusal turns the message off.
    bool refused = false;
    // The unsigned cast makes negative values huge, so one comparison rejects them too. Red is the
    // low byte: 0x0000FF is red, 0xFF0000 blue.
    if (quint32(col) <= 0x00FFFFFFu)
        m_textColor = QColor(col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF);
    else
        refused = true;
    if (platform::FontFamilyAvailable(family))
        m_font.setFamily(family);
    else
        refused = true;
    if (pointSize >= kMinFontSize && pointSize <= kMaxFontSize)
        m_font.setPointSize(pointSize);
    else
        refused = true;
    // A refused setting keeps its previous value while the accepted ones have already been
    // replaced.
    m_showMessage = !refused;
}

QString CaptionMessage::DecodeMsg(const MessageFields& fields) const {
    return DecodeMsg(m_msgStyle, fields);
}

QString CaptionMessage::DecodeMsg(const QString& style, const MessageFields& fields) {
    QString text = style;
    qsizetype scan = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'%', scan);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'%', open + 1);
        if (close < 0)
            break;
        const QString token = AsciiUpper(text.mid(open, close - open + 1));
        const QString replacement = Replacement(token, fields);
        text = text.left(open) + replacement + text.mid(close + 1);
        // Going on behind the inserted text keeps the "%" made from "%%", or one inside a caption,
        // from opening a new token.
        scan = open + replacement.size();
    }
    return text;
}

QString CaptionMessage::ShowCmdName(platform::ShowCommand show) {
    using platform::ShowCommand;
    switch (show) {
    case ShowCommand::Normal:
        return QStringLiteral("通常");
    case ShowCommand::Maximized:
        return QStringLiteral("最大化");
    case ShowCommand::Minimized:
        return QStringLiteral("最小化");
    default:
        // Only a hand-edited item file holds other values; show the stored number.
        return QString::number(qint32(show));
    }
}
