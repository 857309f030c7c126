#pragma once

#include "ctlCommand.h"

class RadarExchange;

// A command that asks one thing of the radar and waits for its answer, as the console does: the
// radar's output is stopped first and restarts by itself after the request. Done when the
// radar accepts, refused when it answers with a failure, unreachable when it does not answer;
// each with one line.
class RequestCommand : public CtlCommand {
    Q_OBJECT
public:
    void start(CtlContext& context) override;

protected:
    // What is asked, for the lines: "the restart", "sensitivity 3".
    virtual QString requestName() const = 0;
    virtual QByteArray request(int address) const = 0;
    // Whether the radar's output is stopped before the request, as before the console's bursts.
    virtual bool stopsOutputFirst() const { return true; }

private:
    void report(CtlContext& context, int exitCode, const QString& error);
};
