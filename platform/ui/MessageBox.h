#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Message-box styles and answers keep their Windows values, so callers read like the
// original: MsgBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES.
enum MsgBoxStyle : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MsgBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

inline const QString kDefaultMsgBoxTitle = QStringLiteral("Kurolo");

// Shows a modal box and returns the answer. Button captions are Japanese
// ("OK", "キャンセル", "中止", "再試行", "無視", "はい", "いいえ").
int MsgBox(const QString& text, int style = MB_OK, const QString& title = kDefaultMsgBoxTitle,
           QWidget* parent = nullptr);

// Tests answer boxes instead of a person: the handler sees every box and returns its answer.
using MsgBoxHandler = std::function<int(const QString& text, int style, const QString& title)>;
void SetMsgBoxHandler(MsgBoxHandler handler);

} // namespace platform
