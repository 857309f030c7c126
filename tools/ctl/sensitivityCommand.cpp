/*
 * Checks a single number and writes it to the radar as a 16-bit factor. The base class runs the
 * exchange and calls request and requestName, which rely on the value parse has stored.
 */
#include "sensitivityCommand.h"

#include "commandCatalogue.h"
#include "ctlArguments.h"
#include "morvik_protocol.h"

namespace {

constexpr int kMaxSensitivity = 4;

} // namespace

QString SensitivityCommand::parse(const QStringList& arguments) {
    QStringList words;
    if (const QString error = ctlArguments::parseValues(arguments, words); !error.isEmpty())
        return error;
    if (words.size() != 1)
        return QStringLiteral("expected one value, the sensitivity 0 to 4");
    // Both bounds are included: 4 passes and 5 is refused.
    const auto value = ctlArguments::boundedInteger(words[0], 0, kMaxSensitivity);
    if (!value)
        return ctlArguments::outOfRange(QStringLiteral("the sensitivity"), words[0], 0,
                                        kMaxSensitivity);
    sensitivity = *value;
    return QString();
}

QString SensitivityCommand::requestName() const {
    return QStringLiteral("sensitivity %1").arg(sensitivity);
}

// The value goes into the frame unscaled; it fits because parse admits at most 4.
QByteArray SensitivityCommand::request(int address) const {
    return morvik_Protocol::frame_set16BitFactor(
        address, commandCatalogue::codeBytes(CommandKey::SensitivityWrite), sensitivity);
}
