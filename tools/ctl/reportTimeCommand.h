#pragma once

#include "requestCommand.h"

// report-time targets|statistics|heartbeat VALUE UNIT: writes one of the radar's three report
// periods, in the units of the console's parameter dialog.
class ReportTimeCommand : public RequestCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;

protected:
    QString requestName() const override;
    QByteArray request(int address) const override;

private:
    QString report;     // targets, statistics or heartbeat
    QString valueText;  // as given, with its unit
    QByteArray command; // the write command
    quint16 code = 0;   // the report-time code
};
