/*
 * Reads command words into checked values and words the usage errors. Functions that return a
 * QString use the empty string for success, so callers test the text before using any output.
 */
#include "ctlArguments.h"

#include <QCommandLineParser>

namespace ctlArguments {

QString parseWords(QCommandLineParser& parser, const QStringList& words) {
    // The parser takes the first word for the program's name.
    if (!parser.parse(QStringList{QStringLiteral("morvik-ctl")} + words))
        return parser.errorText();
    return QString();
}

// No options are declared here, so a word such as -5 is refused as an unknown option. `values` is
// left alone on failure.
QString parseValues(const QStringList& words, QStringList& values) {
    QCommandLineParser parser;
    if (const QString error = parseWords(parser, words); !error.isEmpty())
        return error;
    values = parser.positionalArguments();
    return QString();
}

// toInt also fails on empty text and on numbers too large for an int, so the range check sees only
// real values.
std::optional<int> boundedInteger(const QString& text, int minimum, int maximum) {
    bool isNumber = false;
    const int value = text.toInt(&isNumber, 10);
    if (!isNumber || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// An unset option leaves `seconds` untouched, so the caller's default stands.
QString readSeconds(const QCommandLineParser& parser, const QCommandLineOption& option,
                    int& seconds) {
    constexpr int kMaxSeconds = 1000000;
    if (!parser.isSet(option))
        return QString();
    const QString text = parser.value(option);
    const auto value = boundedInteger(text, 1, kMaxSeconds);
    if (!value)
        return outOfRange(QStringLiteral("--") + option.names().constFirst(), text, 1, kMaxSeconds);
    seconds = *value;
    return QString();
}

QString outOfRange(const QString& name, const QString& text, int minimum, int maximum) {
    // The user's text goes in last, so a %1 typed in it is not replaced by a later arg.
    return QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
        .arg(name)
        .arg(minimum)
        .arg(maximum)
        .arg(text);
}

} // namespace ctlArguments
