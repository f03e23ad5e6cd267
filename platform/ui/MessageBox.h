#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The sets of buttons a box can offer; the first button is the default one.
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The button the user chose; closing the box counts as Cancel where there is one, otherwise as
// the only button.
enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

inline const QString kDefaultMessageTitle = QStringLiteral("Kurolo");

// Shows a modal box and returns the answer. Button captions are Japanese
// ("OK", "キャンセル", "中止", "再試行", "無視", "はい", "いいえ").
MessageAnswer showMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None,
                             const QString& title = kDefaultMessageTitle,
                             QWidget* parent = nullptr);

// What a box would have shown, as the handler below sees it.
struct MessageBoxRequest {
    QString text;
    QString title;
    MessageButtons buttons;
    MessageIcon icon;
};

// Tests answer boxes instead of a person: the handler sees every box and returns its answer.
using MessageBoxHandler = std::function<MessageAnswer(const MessageBoxRequest& request)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
