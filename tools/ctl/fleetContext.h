#pragma once

#include "ctlCommand.h"
#include "siteFile.h"

#include <QByteArrayList>

// The context of one radar of a site: its command's data is kept for the site's result, and its
// errors and progress go to standard error under the radar's name, since several radars run at
// once.
class FleetContext : public CtlContext {
public:
    FleetContext(RadarSession* session, UrlLink* link, const SiteRadar& radar, int timeoutSeconds);

    void printData(const QByteArray& line) override;
    void printError(const QString& line) override;
    void printProgress(const QString& line) override;
    // Progress lines of radars running side by side cannot redraw one line.
    bool stderrIsTerminal() const override { return false; }

    const QByteArrayList& lines() const { return data; }
    const QString& lastError() const { return error; }

private:
    const QString name;
    QByteArrayList data;
    QString error;
};
