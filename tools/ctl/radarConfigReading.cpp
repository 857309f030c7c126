/*
 * Shared steps for commands that work on a radar's configuration: a configurator whose failure
 * ends the command, a read built on it, and the wording of file faults. On success nothing here
 * finishes the command; that is left to the caller's callback.
 */
#include "radarConfigReading.h"

#include "ctlCommand.h"
#include "ctlExit.h"
#include "radarConfigurator.h"

// The command owns the configurator. The failure handler keeps a reference to the context, which
// must therefore outlive the command's connections, and the context's protocol must already be
// there, as it is dereferenced at once.
RadarConfigurator* makeConfigurator(CtlContext& context, CtlCommand& command,
                                    const QString& commandName) {
    auto* configurator =
        new RadarConfigurator(*context.session, *context.protocol(), context.address, &command);
    QObject::connect(
        configurator, &RadarConfigurator::failed, &command,
        [&context, &command, commandName](const QString& reason, RadarConfigurator::Failure kind) {
            context.printError(reason + QStringLiteral(" (") + commandName + QLatin1Char(')'));
            emit command.finished(kind == RadarConfigurator::Failure::Refused
                                      ? ctlExit::Refused
                                      : ctlExit::Unreachable);
        });
    return configurator;
}

// With path a.json, "a.json: not found" stays as it is, while "bad value" becomes "a.json: bad
// value".
QString configFileFault(const QString& path, const QString& fault) {
    // The fault of a file that cannot be opened names it already.
    return fault.startsWith(path) ? fault : path + QStringLiteral(": ") + fault;
}

void readRadarConfig(CtlContext& context, CtlCommand& command, const QString& commandName,
                     bool withRf, std::function<void(const RadarConfig&)> onRead) {
    RadarConfigurator* configurator = makeConfigurator(context, command, commandName);
    // Connected before read() so that no result can be missed.
    QObject::connect(configurator, &RadarConfigurator::readFinished, &command, std::move(onRead));
    configurator->read(withRf);
}
