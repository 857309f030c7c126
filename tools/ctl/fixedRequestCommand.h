#pragma once

#include "requestCommand.h"

#include <QByteArray>
#include <QString>

// A request without a value: restart, save, factory reset, WiFi restore. One that cannot be
// undone asks for --yes on the command line, as the console asks its question.
class FixedRequestCommand : public RequestCommand {
    Q_OBJECT
public:
    using Builder = QByteArray (*)(int address);
    FixedRequestCommand(const QString& requestName, Builder builder, bool needsYes = false);

    QString parse(const QStringList& arguments) override;

protected:
    QString requestName() const override { return name; }
    QByteArray request(int address) const override { return builder(address); }

private:
    const QString name;
    const Builder builder;
    const bool needsYes;
};
