#pragma once

#include "platform/shell/ShowCommand.h"
#include "settings/Settings.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

// The fields of the current group and its selected item that a message template can name.
struct MessageFields {
    QString groupCaption;
    QString groupComment;
    qint16 groupKeyChar = 0;
    QString itemCaption;
    QString itemComment;
    QString itemPath;
    QString itemDirPath;
    QString itemParameter;
    platform::ShowCommand itemShowCmd = platform::ShowCommand::Normal;
};

// The caption message's settings as the ring window holds them, and the expansion of the
// template for the group and item on show.
class CaptionMessage {
public:
    CaptionMessage();

    // Takes new message settings. A colour, font or size the system refuses turns the message
    // off; an empty template only stores itself and leaves the on/off state alone.
    void InitMsg(const MessageSettings& message);

    // The template expanded for these fields. Inserted text is never expanded again.
    QString DecodeMsg(const MessageFields& fields) const;
    static QString DecodeMsg(const QString& style, const MessageFields& fields);

    bool showMessage() const { return m_showMessage; }
    const QString& MsgStyle() const { return m_msgStyle; }
    MessagePosition position() const { return m_position; }
    MessageAlignment alignment() const { return m_alignment; }
    // The window's text colour and font, used for both measuring and drawing the text.
    QColor TextColor() const { return m_textColor; }
    const QFont& Font() const { return m_font; }

    // The name shown for a show command.
    static QString ShowCmdName(platform::ShowCommand show);

private:
    bool m_showMessage = false;
    QString m_msgStyle;
    MessagePosition m_position = MessagePosition::Above;
    MessageAlignment m_alignment = MessageAlignment::Centre;
    QColor m_textColor;
    QFont m_font;
};
