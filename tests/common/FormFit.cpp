/*
 * Walks the controls of a form and compares their geometry and font measurements with the room
 * they have. Siblings share their parent's coordinates, so each level is checked against its own
 * container, and group boxes are entered by recursion. A failed check returns from the current
 * call only.
 */
#include "FormFit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Checks the children of one container, then each child that holds controls of its own.
void CheckControlsFit(QWidget* container) {
    const QList<QWidget*> controls = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // isVisibleTo asks whether a control would show if the container did, so the form need not be
    // on screen. Names starting with qt_ belong to Qt's internal children.
    QList<QWidget*> shown;
    for (QWidget* w : controls)
        if (w->isVisibleTo(container) && !w->objectName().startsWith("qt_"))
            shown << w;
    for (QWidget* w : shown) {
        const QString name = container->objectName() + "/" + w->objectName();
        QVERIFY2(container->rect().contains(w->geometry()), qPrintable(name));
        // Touching edges pass: a control covering x 0 to 99 does not intersect one starting at
        // 100.
        for (QWidget* other : shown)
            if (other != w)
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(name + " / " + other->objectName()));
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Lines are measured as written, without word wrap. Three lines in a 15 pixel high
            // font need 45 pixels, and an empty label still needs one line.
            const QStringList lines = label->text().split('\n');
            for (const QString& line : lines)
                QVERIFY2(fm.horizontalAdvance(line) <= label->contentsRect().width(),
                         qPrintable(name));
            QVERIFY2(fm.height() * lines.size() <= label->contentsRect().height(),
                     qPrintable(name));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A check box or option needs its mark beside the caption; a push button its caption.
            const int need = qobject_cast<QPushButton*>(button)
                                 ? fm.horizontalAdvance(button->text()) + 4
                                 : button->sizeHint().width();
            QVERIFY2(need <= button->width(), qPrintable(name));
            QVERIFY2(fm.height() + 2 <= button->height(), qPrintable(name));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            // A title 80 pixels wide needs a box of at least 96.
            QVERIFY2(fm.horizontalAdvance(box->title()) + 16 <= box->width(), qPrintable(name));
            CheckControlsFit(box);
        }
    }
}
