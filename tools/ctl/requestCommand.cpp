#include "requestCommand.h"

#include "ctlExit.h"
#include "morvik_protocol.h"
#include "radarExchange.h"

void RequestCommand::start(CtlContext& context) {
    auto* exchange = new RadarExchange(context, this);
    connect(
        exchange, &RadarExchange::finished, this,
        [this, &context](int exitCode, const QString& error) { report(context, exitCode, error); });
    const int address = context.address;
    if (!exchange->send(preamble(address), {request(address)}))
        report(context, ctlExit::Unreachable, QStringLiteral("the link has closed"));
}

QList<QByteArray> RequestCommand::preamble(int address) const {
    return {morvik_Protocol::frame_StopOutput(address)};
}

void RequestCommand::report(CtlContext& context, int exitCode, const QString& error) {
    if (exitCode == ctlExit::Done)
        context.printProgress(
            QStringLiteral("radar %1 accepted %2").arg(context.address).arg(requestName()));
    else
        context.printError(error + QStringLiteral(" (") + requestName() + QLatin1Char(')'));
    emit finished(exitCode);
}
