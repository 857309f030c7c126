#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineOption;
class QCommandLineParser;

// Helpers for reading the words of the command line.
namespace ctlArguments {

// Parses a command's words with its own options; returns the usage error, empty when fine.
QString parseWords(QCommandLineParser& parser, const QStringList& words);
// Parses words that are values only, no options, into `values`; returns the usage error, empty
// when fine.
QString parseValues(const QStringList& words, QStringList& values);
// The whole decimal number the text names within [minimum, maximum], or none.
std::optional<int> boundedInteger(const QString& text, int minimum, int maximum);
// The whole seconds that an option such as --seconds S gives, 1 to 1000000, into `seconds`
// when the option is set; returns the usage error, empty when fine.
QString readSeconds(const QCommandLineParser& parser, const QCommandLineOption& option,
                    int& seconds);
// "NAME must be a whole number from MIN to MAX, not \"TEXT\"".
QString outOfRange(const QString& name, const QString& text, int minimum, int maximum);

} // namespace ctlArguments
