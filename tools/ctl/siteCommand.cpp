/*
 * Loads a site file and tells whether it is good, with no radar involved. The path kept by parse
 * is first opened in start, which ends in one line and one exit code either way.
 */
#include "siteCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "siteFile.h"

#include <QSet>

QString SiteCommand::parse(const QStringList& arguments) {
    QStringList words;
    if (const QString error = ctlArguments::parseValues(arguments, words); !error.isEmpty())
        return error;
    // The count is tested first, so words[0] exists when it is compared.
    if (words.size() != 2 || words[0] != QLatin1String("check"))
        return QStringLiteral("expected check SITE.json");
    path = words[1];
    return QString();
}

void SiteCommand::start(CtlContext& context) {
    const SiteLoad load = loadSiteFile(path);
    if (!load.error.isEmpty()) {
        context.printError(path + QStringLiteral(": ") + load.error);
        emit finished(ctlExit::Usage);
        return;
    }
    // The set keeps each link key once: three radars, two of them with equal keys, count as 3
    // radars on 2 links.
    QSet<QString> links;
    for (const SiteRadar& radar : load.site.radars)
        links.insert(linkKey(radar.url));
    context.printData(QStringLiteral("%1: good, %2 radars on %3 links")
                          .arg(path)
                          .arg(load.site.radars.size())
                          .arg(links.size())
                          .toUtf8());
    emit finished(ctlExit::Done);
}
