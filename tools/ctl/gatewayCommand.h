#pragma once

#include "ctlCommand.h"
#include "mqttGateway.h"
#include "siteFile.h"

#include <QString>

class GatewayRadars;

// --site SITE.json gateway --mqtt mqtt[s]://[USER@]HOST[:PORT]/PREFIX [--password-file F]
// [--cafile F] [--ha-discovery[=PREFIX]]: every radar of the site published into the broker by
// name until SIGTERM or Ctrl-C, each link opened and opened again on its own.
class GatewayCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    bool needsLink() const override { return false; }
    bool needsSite() const override { return true; }
    QString useSite(const Site& site) override;
    void start(CtlContext& context) override;
    void interrupt() override;

private:
    QString readPassword(const QString& passwordFile);
    void openLinks();
    void stop();
    void finish();

    CtlContext* context = nullptr;
    Site site;
    MqttGateway::Settings settings;
    MqttGateway* gateway = nullptr;
    GatewayRadars* radars = nullptr;
    bool running = false;
    bool stopping = false;
};
