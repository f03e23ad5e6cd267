#include "platform/ui/MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace platform {
namespace {

MsgBoxHandler& handler() {
    static MsgBoxHandler h;
    return h;
}

struct ButtonSpec {
    int answer;
    const char* caption;
    QMessageBox::ButtonRole role;
};

QList<ButtonSpec> buttonsFor(int style) {
    switch (style & 0xF) {
    case MB_OKCANCEL:
        return {{IDOK, "OK", QMessageBox::AcceptRole},
                {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "中止", QMessageBox::RejectRole},
                {IDRETRY, "再試行", QMessageBox::AcceptRole},
                {IDIGNORE, "無視", QMessageBox::AcceptRole}};
    case MB_YESNOCANCEL:
        return {{IDYES, "はい", QMessageBox::YesRole},
                {IDNO, "いいえ", QMessageBox::NoRole},
                {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    case MB_YESNO:
        return {{IDYES, "はい", QMessageBox::YesRole}, {IDNO, "いいえ", QMessageBox::NoRole}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "再試行", QMessageBox::AcceptRole},
                {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
    default:
        return {{IDOK, "OK", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0xF0) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void SetMsgBoxHandler(MsgBoxHandler h) {
    handler() = std::move(h);
}

int MsgBox(const QString& text, int style, const QString& title, QWidget* parent) {
    if (handler())
        return handler()(text, style, title);

    QMessageBox box(iconFor(style), title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const QList<ButtonSpec> specs = buttonsFor(style);
    QList<QPushButton*> buttons;
    for (const ButtonSpec& button : specs)
        buttons << box.addButton(QString::fromUtf8(button.caption), button.role);
    const int def = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(buttons.value(def, buttons.first()));
    // Escape means Cancel where there is one, otherwise the only button.
    int escapeAnswer = specs.size() == 1 ? specs.first().answer : -1;
    for (int i = 0; i < specs.size(); ++i)
        if (specs[i].answer == IDCANCEL) {
            box.setEscapeButton(buttons[i]);
            escapeAnswer = IDCANCEL;
        }
    // Ctrl+C copies the box as Windows boxes do, so a message can be passed on as it was.
    QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated, &box, [&] {
        const QString line = QStringLiteral("---------------------------\n");
        QString all = line + title + u'\n' + line + text + u'\n' + line;
        for (const QPushButton* button : buttons)
            all += button->text() + QStringLiteral("   ");
        QGuiApplication::clipboard()->setText(all + u'\n' + line);
    });
    box.exec();
    for (int i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return specs[i].answer;
    return escapeAnswer == -1 ? IDCANCEL : escapeAnswer;
}

} // namespace platform
