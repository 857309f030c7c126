// The expressions of the point and RF fields accept exactly what their former nested forms
// accepted, and a long run of digits no longer makes them backtrack.

#include "fieldValidators.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTest>

namespace {

// The former expressions, with a repetition nested inside a repetition.
const QString kNestedPoint = QStringLiteral("^\\-?([0-9][0-9]*)+(\\.[0-9]{1,2})?$");
const QString kNestedDecimal = QStringLiteral("^([0-9]{1,4})+(\\.[0-9]{1,2})?$");

QValidator::State stateOf(const QString& pattern, QString text) {
    QRegularExpressionValidator validator{QRegularExpression(pattern)};
    int position = text.size();
    return validator.validate(text, position);
}

} // namespace

class tst_field_validators : public QObject {
    Q_OBJECT

private slots:
    void sameTextsAsTheNestedForms_data();
    void sameTextsAsTheNestedForms();
    void integerFields_data();
    void integerFields();
    void aLongRunOfDigitsIsRefusedAtOnce();
};

void tst_field_validators::sameTextsAsTheNestedForms_data() {
    QTest::addColumn<QString>("nested");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    const QList<QPair<QString, bool>> pointTexts{
        {"0", true},       {"12", true},    {"-3", true},  {"-3.5", true},   {"007.25", true},
        {"1234567", true}, {"", false},     {"-", false},  {"1.", false},    {".5", false},
        {"1.234", false},  {"--1", false},  {"+1", false}, {"1e3", false},   {" 1", false},
        {"1.2.3", false},  {"-0.05", true}, {"x", false},  {"12345x", false}};
    for (const auto& [text, accepted] : pointTexts)
        QTest::addRow("point \"%s\"", qPrintable(text))
            << kNestedPoint << fieldValidators::pointPattern() << text << accepted;

    const QList<QPair<QString, bool>> decimalTexts{
        {"0", true},    {"1234", true}, {"12345", true}, {"99999.99", true}, {"3.1", true},
        {"-1", false},  {"", false},    {"1.", false},   {".5", false},      {"1.123", false},
        {"1,5", false}, {"a1", false},  {"1 ", false}};
    for (const auto& [text, accepted] : decimalTexts)
        QTest::addRow("decimal \"%s\"", qPrintable(text))
            << kNestedDecimal << fieldValidators::rfDecimalPattern() << text << accepted;
}

void tst_field_validators::sameTextsAsTheNestedForms() {
    QFETCH(QString, nested);
    QFETCH(QString, plain);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(QRegularExpression(nested).match(text).hasMatch(), accepted);
    QCOMPARE(QRegularExpression(plain).match(text).hasMatch(), accepted);
    // What the user may go on typing from is the same too.
    QCOMPARE(stateOf(plain, text), stateOf(nested, text));
}

void tst_field_validators::integerFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("four digits") << "9999" << true;
    QTest::newRow("five digits") << "10000" << false;
    QTest::newRow("leading zero") << "01" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("point") << "1.0" << false;
}

void tst_field_validators::integerFields() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(stateOf(fieldValidators::rfIntegerPattern(), text) == QValidator::Acceptable,
             accepted);
}

void tst_field_validators::aLongRunOfDigitsIsRefusedAtOnce() {
    // With the nested forms this text takes exponential time; here it must simply end.
    const QString pasted = QString(5000, QLatin1Char('7')) + QLatin1Char('x');
    QCOMPARE(stateOf(fieldValidators::pointPattern(), pasted), QValidator::Invalid);
    QCOMPARE(stateOf(fieldValidators::rfDecimalPattern(), pasted), QValidator::Invalid);
}

QTEST_GUILESS_MAIN(tst_field_validators)
#include "tst_field_validators.moc"
