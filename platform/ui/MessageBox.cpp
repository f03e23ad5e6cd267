/*
 * Shows a modal question built from a table of answers, captions and roles, and turns the button
 * clicked back into an answer. showMessageBox() first offers the request to the installed handler;
 * without one it builds a QMessageBox from buttonsFor() and iconFor() and blocks in exec(). The
 * buttons are added in table order, so one index serves both the list of specs and the list of
 * buttons.
 */
#include "platform/ui/MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace platform {
namespace {

// Created at first use, so a handler can be set during static initialisation too. There is no lock
// around it.
MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

struct ButtonSpec {
    MessageAnswer answer;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// The order counts: the first entry becomes the default button. The list is never empty, because
// Ok and any value outside the enum reach the single OK at the end, and showMessageBox() relies on
// that when it calls first().
QList<ButtonSpec> buttonsFor(MessageButtons buttons) {
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok:
        break;
    case MessageButtons::OkCancel:
        return {{A::Ok, "OK", QMessageBox::AcceptRole},
                {A::Cancel, "キャンセル", QMessageBox::RejectRole}};
    case MessageButtons::AbortRetryIgnore:
        return {{A::Abort, "中止", QMessageBox::RejectRole},
                {A::Retry, "再試行", QMessageBox::AcceptRole},
                {A::Ignore, "無視", QMessageBox::AcceptRole}};
    case MessageButtons::YesNoCancel:
        return {{A::Yes, "はい", QMessageBox::YesRole},
                {A::No, "いいえ", QMessageBox::NoRole},
                {A::Cancel, "キャンセル", QMessageBox::RejectRole}};
    case MessageButtons::YesNo:
        return {{A::Yes, "はい", QMessageBox::YesRole}, {A::No, "いいえ", QMessageBox::NoRole}};
    case MessageButtons::RetryCancel:
        return {{A::Retry, "再試行", QMessageBox::AcceptRole},
                {A::Cancel, "キャンセル", QMessageBox::RejectRole}};
    }
    return {{A::Ok, "OK", QMessageBox::AcceptRole}};
}

QMessageBox::Icon iconFor(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler h) {
    handler() = std::move(h);
}

MessageAnswer showMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                             const QString& title, QWidget* parent) {
    // An empty handler means a real box, so setting an empty function restores normal behaviour.
    // The handler's answer is returned unchecked, even if the set has no such button.
    if (handler())
        return handler()({text, title, buttons, icon});

    QMessageBox box(iconFor(icon), title, text, QMessageBox::NoButton, parent);
    // Without this Qt guesses the format, and a message containing something like <b> could be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const QList<ButtonSpec> specs = buttonsFor(buttons);
    QList<QPushButton*> pushButtons;
    for (const ButtonSpec& button : specs)
        pushButtons << box.addButton(QString::fromUtf8(button.caption), button.role);
    box.setDefaultButton(pushButtons.first());
    // Escape means Cancel where there is one, otherwise the only button.
    MessageAnswer escapeAnswer = specs.size() == 1 ? specs.first().answer : MessageAnswer::Cancel;
    for (int i = 0; i < specs.size(); ++i)
        if (specs[i].answer == MessageAnswer::Cancel)
            box.setEscapeButton(pushButtons[i]);
    // Ctrl+C copies the box as Windows boxes do, so a message can be passed on as it was.
    QShortcut copy(QKeySequence::Copy, &box);
    // Capturing locals by reference works because the shortcut fires inside exec(), while they all
    // still exist. The shortcut is declared after the box and so is destroyed first, before its
    // parent could try to delete it.
    QObject::connect(&copy, &QShortcut::activated, &box, [&] {
        const QString line = QStringLiteral("---------------------------\n");
        QString all = line + title + u'\n' + line + text + u'\n' + line;
        for (const QPushButton* button : pushButtons)
            all += button->text() + QStringLiteral("   ");
        QGuiApplication::clipboard()->setText(all + u'\n' + line);
    });
    box.exec();
    // Buttons are compared by pointer, as roles are not unique: Retry and Ignore both have
    // AcceptRole. In a YesNoCancel box, a click on the button at index 1 returns No.
    for (int i = 0; i < pushButtons.size(); ++i)
        if (box.clickedButton() == pushButtons[i])
            return specs[i].answer;
    return escapeAnswer;
}

} // namespace platform
