// The texts in which the console shows numbers: positions in the table and the point fields,
// RF values. They must read back as the numbers they show, whatever the system's locale.

#include "numberText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdlib>

// Checks how numbers become text: each row of texts_data() pairs a formatted text with the
// expected one, and texts() compares the two. The formatting runs while the rows are built, so
// texts() calls no formatter itself. A separate test formats under a numeric locale that writes a
// decimal comma, and resets the locale before comparing.
class tst_number_text : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void aCommaLocaleStillGetsAPoint();
};

void tst_number_text::texts_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals, trailing zeros dropped") << morvik::decimalText(2.50, 2) << "2.5";
    QTest::newRow("a whole number keeps one decimal") << morvik::decimalText(3, 2) << "3.0";
    // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13; 1.25 at one decimal
    // is another.
    QTest::newRow("a tie of the binary value goes to even")
        << morvik::decimalText(0.125, 2) << "0.12";
    QTest::newRow("negative") << morvik::decimalText(-0.25, 2) << "-0.25";
    QTest::newRow("one decimal") << morvik::decimalText(1.25, 1) << "1.2";
    // Plain rounding of -0.04 would leave a negative zero; its sign must go too.
    QTest::newRow("rounds to zero from below") << morvik::decimalText(-0.04, 1) << "0.0";
    QTest::newRow("fixed keeps its zeros") << morvik::fixedDecimalText(3, 2) << "3.00";
    QTest::newRow("fixed, negative") << morvik::fixedDecimalText(-1.5, 2) << "-1.50";
    QTest::newRow("fixed, rounds to zero from below")
        << morvik::fixedDecimalText(-0.004, 2) << "0.00";
    QTest::newRow("shortest float") << morvik::shortestDecimalText(0.004f) << "0.004";
    QTest::newRow("whole, rounded half away from zero") << morvik::wholeNumberText(-2.5f) << "-3";
}

void tst_number_text::texts() {
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

void tst_number_text::aCommaLocaleStillGetsAPoint() {
    // A German system locale, made for this test alone.
    QTemporaryDir locales;
    const QString name = QStringLiteral("de_DE.UTF-8");
    if (QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), locales.filePath(name)}) != 0)
        QSKIP("localedef cannot make a de_DE locale on this machine");
    // Has to precede setlocale(), which looks in LOCPATH for the locale just made.
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    // Formatted while the comma locale is active. A failing QCOMPARE returns at once, so the
    // locale is reset before it.
    const QString shown = morvik::decimalText(1.5, 2);
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
    QCOMPARE(shown, QStringLiteral("1.5"));
}

QTEST_GUILESS_MAIN(tst_number_text)
#include "tst_number_text.moc"
