/*
 * Turns three words into one 16-bit write: the first picks the command bytes, the other two become
 * the report-time code. Parsing does all the checking and fills the members; requestName and
 * request only read them, so parse must have succeeded before the base class sends.
 */
#include "reportTimeCommand.h"

#include "commandCatalogue.h"
#include "ctlArguments.h"
#include "morvik_protocol.h"

#include <QHash>

namespace {

constexpr int kMaxValue = 1000;

} // namespace

QString ReportTimeCommand::parse(const QStringList& arguments) {
    static const QHash<QString, QByteArray> writeCommands{
        {QStringLiteral("targets"), commandCatalogue::codeBytes(CommandKey::TargetTimeWrite)},
        {QStringLiteral("statistics"),
         commandCatalogue::codeBytes(CommandKey::StatisticsTimeWrite)},
        {QStringLiteral("heartbeat"), commandCatalogue::codeBytes(CommandKey::HeartbeatTimeWrite)}};
    QStringList words;
    if (const QString error = ctlArguments::parseValues(arguments, words); !error.isEmpty())
        return error;
    if (words.size() != 3)
        return QStringLiteral("expected targets|statistics|heartbeat VALUE UNIT");
    report = words[0];
    // An unknown word yields an empty array, which the next test takes as the refusal. The match
    // is exact, so "Targets" is refused.
    command = writeCommands.value(report);
    if (command.isEmpty())
        return QStringLiteral("the report is targets, statistics or heartbeat, not \"") + report +
               QLatin1Char('"');
    // The bounds apply to the number as typed, whatever its unit: 1001 ms is refused although 1000
    // hour passes this step.
    const auto value = ctlArguments::boundedInteger(words[1], 0, kMaxValue);
    if (!value)
        return ctlArguments::outOfRange(QStringLiteral("the value"), words[1], 0, kMaxValue);
    const auto reportCode = morvik_Protocol::reportTimeCode(*value, words[2]);
    if (!reportCode)
        return QStringLiteral("the unit is ms, s, min, hour or day, not \"") + words[2] +
               QLatin1Char('"');
    code = *reportCode;
    // Kept as typed, so that the outcome names the period in the user's unit.
    valueText = words[1] + QLatin1Char(' ') + words[2];
    return QString();
}

QString ReportTimeCommand::requestName() const {
    return QStringLiteral("the %1 report time %2").arg(report, valueText);
}

QByteArray ReportTimeCommand::request(int address) const {
    return morvik_Protocol::frame_set16BitFactor(address, command, code);
}
