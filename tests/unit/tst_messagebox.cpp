#include "TestSupport.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace platform;

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsAnswer_data();
    void buttonsAnswer();
    void handlerAnswersInstead();
};

void TestMessageBox::buttonsAnswer_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(MB_OK) << "OK" << int(IDOK);
    QTest::newRow("cancel") << int(MB_OKCANCEL) << "キャンセル" << int(IDCANCEL);
    QTest::newRow("abort") << int(MB_ABORTRETRYIGNORE) << "中止" << int(IDABORT);
    QTest::newRow("retry") << int(MB_ABORTRETRYIGNORE) << "再試行" << int(IDRETRY);
    QTest::newRow("ignore") << int(MB_ABORTRETRYIGNORE) << "無視" << int(IDIGNORE);
    QTest::newRow("yes") << int(MB_YESNO | MB_ICONQUESTION) << "はい" << int(IDYES);
    QTest::newRow("no") << int(MB_YESNOCANCEL) << "いいえ" << int(IDNO);
}

// The real box, clicked by caption: the captions and the answers they give are what callers rely
// on.
void TestMessageBox::buttonsAnswer() {
    QFETCH(int, style);
    QFETCH(QString, click);
    QFETCH(int, answer);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton* b : box->buttons()) {
                seen << b->text();
                if (b->text() == click)
                    b->click();
            }
        }
    });
    QCOMPARE(MsgBox(QStringLiteral("本文"), style), answer);
    QVERIFY2(seen.contains(click), qPrintable(seen.join(',')));
}

void TestMessageBox::handlerAnswersInstead() {
    MsgBoxRecorder rec;
    rec.queueAnswers({IDRETRY});
    QCOMPARE(MsgBox("a", MB_ABORTRETRYIGNORE, "ERROR"), int(IDRETRY));
    QCOMPARE(MsgBox("b"), int(IDOK));
    QCOMPARE(rec.boxes().size(), 2);
    QCOMPARE(rec.boxes()[0].title, QString("ERROR"));
    QCOMPARE(rec.boxes()[1].title, QString("Kurolo"));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
