// The expressions of the point fields accept exactly what their former nested form accepted,
// those of the RF fields also what the radar itself may send, and a long run of digits no
// longer makes them backtrack.

#include "fieldValidators.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTest>

namespace {

// The former expression, with a repetition nested inside a repetition.
const QString kNestedPoint = QStringLiteral("^\\-?([0-9][0-9]*)+(\\.[0-9]{1,2})?$");

QValidator::State stateOf(const QString& pattern, QString text) {
    QRegularExpressionValidator validator{QRegularExpression(pattern)};
    int position = text.size();
    return validator.validate(text, position);
}

} // namespace

class tst_field_validators : public QObject {
    Q_OBJECT

private slots:
    void pointsAsTheNestedForm_data();
    void pointsAsTheNestedForm();
    void rfFields_data();
    void rfFields();
    void aLongRunOfDigitsIsRefusedAtOnce();
};

void tst_field_validators::pointsAsTheNestedForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    const QList<QPair<QString, bool>> pointTexts{
        {"0", true},       {"12", true},    {"-3", true},  {"-3.5", true},   {"007.25", true},
        {"1234567", true}, {"", false},     {"-", false},  {"1.", false},    {".5", false},
        {"1.234", false},  {"--1", false},  {"+1", false}, {"1e3", false},   {" 1", false},
        {"1.2.3", false},  {"-0.05", true}, {"x", false},  {"12345x", false}};
    for (const auto& [text, accepted] : pointTexts)
        QTest::addRow("\"%s\"", qPrintable(text)) << text << accepted;
}

void tst_field_validators::pointsAsTheNestedForm() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QString plain = fieldValidators::pointPattern();
    QCOMPARE(QRegularExpression(kNestedPoint).match(text).hasMatch(), accepted);
    QCOMPARE(QRegularExpression(plain).match(text).hasMatch(), accepted);
    // What the user may go on typing from is the same too.
    QCOMPARE(stateOf(plain, text), stateOf(kNestedPoint, text));
}

void tst_field_validators::rfFields_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    using Texts = QList<QPair<QString, bool>>;
    const auto addRows = [](const char* kind, const QString& pattern, const Texts& texts) {
        for (const auto& [text, accepted] : texts)
            QTest::addRow("%s \"%s\"", kind, qPrintable(text)) << pattern << text << accepted;
    };
    const Texts integerTexts{{"0", true},      {"9999", true}, {"-3", true},   {"-9999", true},
                             {"10000", false}, {"01", false},  {"-0", false},  {"-", false},
                             {"1.0", false},   {"+1", false},  {"1e3", false}, {"", false}};
    addRows("integer", fieldValidators::rfIntegerPattern(), integerTexts);
    const Texts decimalTexts{
        {"0", true},       {"12345", true},  {"3.1", true},       {"0.004", true},
        {"123.456", true}, {"-0.004", true}, {"0.0000001", true}, {"1.", false},
        {".5", false},     {"-", false},     {"1,5", false},      {"a1", false},
        {"1 ", false},     {"1e-7", false},  {"nan", false},      {"", false}};
    addRows("decimal", fieldValidators::rfDecimalPattern(), decimalTexts);
}

void tst_field_validators::rfFields() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(stateOf(pattern, text) == QValidator::Acceptable, accepted);
}

void tst_field_validators::aLongRunOfDigitsIsRefusedAtOnce() {
    // With the nested forms this text takes exponential time; here it must simply end.
    const QString pasted = QString(5000, QLatin1Char('7')) + QLatin1Char('x');
    QCOMPARE(stateOf(fieldValidators::pointPattern(), pasted), QValidator::Invalid);
    QCOMPARE(stateOf(fieldValidators::rfDecimalPattern(), pasted), QValidator::Invalid);
}

QTEST_GUILESS_MAIN(tst_field_validators)
#include "tst_field_validators.moc"
