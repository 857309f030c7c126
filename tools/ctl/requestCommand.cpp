/*
 * Sends the single frame a subclass builds and turns the outcome into one line and one exit code.
 * Whether the exchange finishes or cannot be sent at all, the path ends in report, which emits
 * finished.
 */
#include "requestCommand.h"

#include "ctlExit.h"
#include "radarExchange.h"

void RequestCommand::start(CtlContext& context) {
    auto* exchange = new RadarExchange(context, this);
    // Connected before send so that no outcome goes unheard. The context is captured by reference
    // and must outlive the exchange.
    connect(
        exchange, &RadarExchange::finished, this,
        [this, &context](int exitCode, const QString& error) { report(context, exitCode, error); });
    if (!exchange->send({request(context.address)}, stopsOutputFirst()))
        report(context, ctlExit::Unreachable, QStringLiteral("the link has closed"));
}

void RequestCommand::report(CtlContext& context, int exitCode, const QString& error) {
    if (exitCode == ctlExit::Done)
        context.printProgress(
            QStringLiteral("radar %1 accepted %2").arg(context.address).arg(requestName()));
    else
        context.printError(error + QStringLiteral(" (") + requestName() + QLatin1Char(')'));
    emit finished(exitCode);
}
