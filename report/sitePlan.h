#pragma once

#include "radarConfig.h"
#include "runFacts.h"

#include <QMap>
#include <QString>

class ReportTexts;

// The plan of a site run as an inline SVG picture at scale in the site's coordinates (x to the
// right, y up, metres): the plan's image under everything, embedded, a metre of the image a
// metre of the axes; every radar at its pose, a dot with its heading and its name; and the areas
// and lines each radar's configuration knows, carried into the site by its pose, in the radar's
// colour and labelled "name: 区域N".
struct SitePlanPicture {
    QString svg;
    QString planError; // why the plan's image is not shown; empty when it is, or there is none
};

// `configs`: what is known of each radar's configuration, by its number in the run.
SitePlanPicture sitePlanSvg(const SiteRunRows& site, const QMap<int, RadarConfig>& configs,
                            const ReportTexts& texts);
