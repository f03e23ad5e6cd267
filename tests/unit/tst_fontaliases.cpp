/*
 * Checks that Windows font families named in settings count as available once LoadFontAliases()
 * has run.
 */
#include "platform/ui/FontAliases.h"
#include "platform/ui/FontAvailability.h"

#include <QtTest>

class TestFontAliases : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsFamiliesResolve_data();
    void windowsFamiliesResolve();
};

void TestFontAliases::windowsFamiliesResolve_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("default message font") << QStringLiteral("ＭＳ Ｐゴシック");
    QTest::newRow("fixed-pitch") << QStringLiteral("ＭＳ ゴシック");
    QTest::newRow("English name") << QStringLiteral("MS PGothic");
}

// Settings written on Windows name these families; they must not be refused here.
void TestFontAliases::windowsFamiliesResolve() {
    QFETCH(QString, family);
    // Runs once per row in the same process, so repeated loading has to succeed as well.
    QVERIFY(platform::LoadFontAliases());
    QVERIFY(platform::FontFamilyAvailable(family));
    // Guards against alias rules so broad that they make an unknown name available.
    QVERIFY(!platform::FontFamilyAvailable(QStringLiteral("No Such Family Kurolo")));
}

QTEST_GUILESS_MAIN(TestFontAliases)
#include "tst_fontaliases.moc"
