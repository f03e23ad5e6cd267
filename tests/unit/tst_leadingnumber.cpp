// The one scanner behind the three number reads: the profile's whole numbers, the settings'
// decimals and the item file's numbers with exponents.
#include "formats/LeadingNumber.h"

#include <QtTest>

using namespace platform;

// Runs one scanner under two rule sets, the strict default and one that allows blanks, fraction
// and exponent, and compares the piece of text it marks out.
class TestLeadingNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scan_data();
    void scan();
};

void TestLeadingNumber::scan_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blanks"); // blanks, fraction and exponent allowed, or none of them
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("negative");

    QTest::newRow("whole") << "42px" << false << "42" << false;
    QTest::newRow("signs") << "-7,+1" << false << "-7" << true;
    // The plus sign belongs to the number's span, though it leaves the negative flag off.
    QTest::newRow("plus") << "+7" << false << "+7" << false;
    // A sign with no digit after it is no number, and the minus must not leave the negative flag
    // set.
    QTest::newRow("sign alone") << "-x" << false << "" << false;
    QTest::newRow("no blanks without the rule") << " 5" << false << "" << false;
    QTest::newRow("no fraction without the rule") << "2.5" << false << "2" << false;
    QTest::newRow("no exponent without the rule") << "1e5" << false << "1" << false;
    // The span starts after the two blanks, at index 2, and ends at 6, before the unit.
    QTest::newRow("blanks then sign") << " \t-2.5rad" << true << "-2.5" << true;
    QTest::newRow("trailing point") << "5." << true << "5." << false;
    QTest::newRow("leading point") << ".5" << true << ".5" << false;
    QTest::newRow("point alone") << "." << true << "" << false;
    QTest::newRow("exponent") << "1.5e-3x" << true << "1.5e-3" << false;
    QTest::newRow("Fortran exponent") << "2D4" << true << "2D4" << false;
    // An exponent marker counts only with digits behind it; here the scan falls back to the end of
    // "3".
    QTest::newRow("marker without digits") << "3e+" << true << "3" << false;
    QTest::newRow("empty") << "" << true << "" << false;
}

void TestLeadingNumber::scan() {
    QFETCH(QString, text);
    QFETCH(bool, blanks);
    QFETCH(QString, number);
    QFETCH(bool, negative);
    LeadingNumberSyntax syntax;
    if (blanks)
        syntax = {[](QChar c) { return c == u' ' || c == u'\t'; }, true, true};
    const LeadingNumberSpan span = ScanLeadingNumber(text, syntax);
    // Rows without a number expect an empty text, which stands for found being false and for a
    // span of no length.
    QCOMPARE(span.found, !number.isEmpty());
    QCOMPARE(text.mid(span.begin, span.end - span.begin), number);
    QCOMPARE(span.negative, negative);
}

QTEST_MAIN(TestLeadingNumber)
#include "tst_leadingnumber.moc"
