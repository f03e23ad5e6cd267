// The folder chooser as a person meets it: the real dialog, answered by its own buttons.
#include "TestSupport.h"
#include "editors/CommonDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// The real dialog is driven through whenOpen, armed before the blocking BrowseForFolder call; the
// last test swaps the dialog for a handler and checks only how its answer is judged.
class TestFolderChooser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void handlerAnswerMustBeAFolder();
};

namespace {
// Acts on the chooser once it is open; returns the title it had.
void whenOpen(QString* title, const std::function<void(QFileDialog*)>& act) {
    // Each try that finds no visible chooser queues another, so this keeps polling until one
    // opens. The lambda copies act and the title pointer, so the string behind the pointer must
    // live until the dialog has been answered.
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            *title = dialog->windowTitle();
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            act(dialog);
            return;
        }
        whenOpen(title, act); // not shown yet
    });
}
} // namespace

void TestFolderChooser::answers_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << "書き出す先を選んでください"
                            << "書き出す先を選んでください" << true;
    QTest::newRow("cancelled") << "x"
                               << "x" << false;
    // An empty prompt is replaced by a default title, so the dialog is never shown untitled.
    QTest::newRow("empty prompt") << ""
                                  << "フォルダを選択してください" << false;
}

void TestFolderChooser::answers() {
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("選ぶ"));
    QVERIFY(QDir().mkpath(target));
    QString seenTitle;
    whenOpen(&seenTitle, [=](QFileDialog* d) {
        if (accept) {
            d->setDirectory(target);
            d->selectFile(target);
            // accept() is protected in QFileDialog, but as a slot it can be invoked by name
            // through the meta-object.
            QMetaObject::invokeMethod(d, "accept");
        } else {
            d->reject();
        }
    });
    const QString chosen = editors::BrowseForFolder(prompt);
    QCOMPARE(seenTitle, title);
    QCOMPARE(chosen, accept ? target : QString());
}

void TestFolderChooser::handlerAnswerMustBeAFolder() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(WriteAll(file, "x"));
    // An existing file, a relative path and a missing folder are each turned into an empty answer.
    for (const QString& answer : {file, QStringLiteral("relative/dir"), dir.filePath("missing")}) {
        // The lambda refers to the loop variable, so a new handler is set in each round before the
        // call that uses it.
        editors::SetFolderChooserHandler([&](const QString&) { return answer; });
        QCOMPARE(editors::BrowseForFolder(QStringLiteral("p")), QString());
    }
    editors::SetFolderChooserHandler([&](const QString&) { return dir.path(); });
    QCOMPARE(editors::BrowseForFolder(QStringLiteral("p")), dir.path());
    // Removed at the end because the handler refers to the local dir.
    editors::SetFolderChooserHandler({});
}

QTEST_MAIN(TestFolderChooser)
#include "tst_folderchooser.moc"
