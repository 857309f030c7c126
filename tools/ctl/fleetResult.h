#pragma once

#include "siteFile.h"

#include <QByteArrayList>
#include <QString>

// What one command did on one radar of a site.
struct FleetResult {
    SiteRadar radar;
    int exitCode = 0;     // a ctlExit code
    QString error;        // the last error line the command gave, empty when none
    QByteArrayList lines; // what it printed as data
    double seconds = 0;
};
