/*
 * Checks which answer showMessageBox gives, once through the real dialog and once through a
 * recorder that stands in for it. In the first case a timer finds the visible QMessageBox and
 * clicks a button by its caption; in the second, answers are queued beforehand and the boxes asked
 * for are read back afterwards. The timer must be set before the call, because the call does not
 * return until the box is answered.
 */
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
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("click");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("ok") << MessageButtons::Ok << MessageIcon::None << "OK" << MessageAnswer::Ok;
    QTest::newRow("cancel") << MessageButtons::OkCancel << MessageIcon::None << "キャンセル"
                            << MessageAnswer::Cancel;
    QTest::newRow("abort") << MessageButtons::AbortRetryIgnore << MessageIcon::None << "中止"
                           << MessageAnswer::Abort;
    QTest::newRow("retry") << MessageButtons::AbortRetryIgnore << MessageIcon::None << "再試行"
                           << MessageAnswer::Retry;
    QTest::newRow("ignore") << MessageButtons::AbortRetryIgnore << MessageIcon::None << "無視"
                            << MessageAnswer::Ignore;
    QTest::newRow("yes") << MessageButtons::YesNo << MessageIcon::Question << "はい"
                         << MessageAnswer::Yes;
    QTest::newRow("no") << MessageButtons::YesNoCancel << MessageIcon::None << "いいえ"
                        << MessageAnswer::No;
}

// The real box, clicked by caption: the captions and the answers they give are what callers rely
// on.
void TestMessageBox::buttonsAnswer() {
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, click);
    QFETCH(MessageAnswer, answer);
    // Collects the captions found, so a failure can list what the box really offered.
    QStringList seen;
    // Runs from the box's own event loop, while showMessageBox below is still waiting.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Top-level widgets may include others than the box, or a box that is not shown.
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton* b : box->buttons()) {
                seen << b->text();
                if (b->text() == click)
                    b->click();
            }
        }
    });
    QCOMPARE(showMessageBox(QStringLiteral("本文"), buttons, icon), answer);
    // An answer alone does not prove the click, so the caption must have been seen as well.
    QVERIFY2(seen.contains(click), qPrintable(seen.join(',')));
}

void TestMessageBox::handlerAnswersInstead() {
    MessageBoxRecorder rec;
    // One answer for two boxes: the first takes Retry, and the second, with nothing left in the
    // queue, gets Ok.
    rec.queueAnswers({MessageAnswer::Retry});
    QCOMPARE(showMessageBox("a", MessageButtons::AbortRetryIgnore, MessageIcon::None, "ERROR"),
             MessageAnswer::Retry);
    QCOMPARE(showMessageBox("b"), MessageAnswer::Ok);
    QCOMPARE(rec.boxes().size(), 2);
    QCOMPARE(rec.boxes()[0].title, QString("ERROR"));
    // The second call passes no title, so this is the default one.
    QCOMPARE(rec.boxes()[1].title, QString("Kurolo"));
}

// Real widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
