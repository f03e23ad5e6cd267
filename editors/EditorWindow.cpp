/*
 * Gives dialogs a fixed, centred window and runs them in a local event loop that ends on the
 * finished signal, so the caller waits on even while the dialog is hidden.
 */
#include "editors/EditorWindow.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

void SetUpEditorWindow(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog->setFixedSize(dialog->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog->rect();
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
    }
}

int RunModal(QDialog* dialog) {
    // A dialog deleted before the loop returns leaves the guard null, and the result is then
    // Rejected.
    QPointer<QDialog> guard(dialog);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setResult(0);
    dialog->show();
    loop.exec(QEventLoop::DialogExec);
    return guard ? guard->result() : int(QDialog::Rejected);
}
