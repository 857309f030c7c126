#pragma once

#include "linkUrl.h"
#include "sitePose.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

// The floor plan under a site: an image whose pixel `originPixel` is the site's (0, 0), with x to
// the right and y up in metres, `metresPerPixel` metres to a pixel.
struct SitePlan {
    QString imagePath; // absolute
    double metresPerPixel = 0;
    QPointF originPixel;

    // The image pixel of a point in site coordinates (image rows run downwards).
    QPointF pixelOf(const QPointF& sitePoint) const;
};

// One radar of a site: where it is reached, where it stands, and the configuration it should
// hold.
struct SiteRadar {
    QString name; // [A-Za-z0-9_-], unique in the site: usable in MQTT topics and entity ids
    QString link; // the URL as the file gives it
    LinkUrl url;
    int address = 1;
    SitePose pose;
    QString configPath; // absolute; empty when the site gives none
};

// A building's radars as one site.
struct Site {
    QString path; // the site file
    QString name;
    std::optional<SitePlan> plan;
    QVector<SiteRadar> radars;
};

// The outcome of reading a site file: the site, or the one reason it is refused, naming the key
// ("radars[2].address: 70000 is outside 0 to 65535").
struct SiteLoad {
    Site site;
    QString error; // empty when the file is good
};

// Reads and checks a whole site file before any link may be opened: syntax, format and version,
// unknown keys, names, links, addresses, poses, and that the plan's image exists and each
// radar's configuration file is a good one. Relative paths are taken from the site file's folder.
SiteLoad loadSiteFile(const QString& path);
// The same for a file's text; `folder` is where its relative paths start.
SiteLoad parseSite(const QByteArray& json, const QString& folder);

// What tells two links apart: radars whose links have the same key share one connection.
QString linkKey(const LinkUrl& url);
