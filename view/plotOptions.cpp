/*
 * Keeps the plot options in QSettings, one entry per option under a common prefix. Reading and
 * writing share the key names, and an entry that is absent falls back to the default of
 * PlotOptions. Writing stores the full set, which lets remembersPlotOptions() judge by a single
 * key.
 */
#include "plotOptions.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("plotOptions/");

// The fallback serves only an absent key and also fixes T. A stored value that does not convert
// gives T's empty value instead: text such as "abc" reads as 0 for an int.
template <typename T> T valueOr(const QSettings& settings, const char* key, T fallback) {
    return settings.value(kGroup + QLatin1String(key), fallback).template value<T>();
}

} // namespace

// A new option has to join this comparison as well as the reading and the writing below, or a
// change to it goes unnoticed here.
bool PlotOptions::operator==(const PlotOptions& other) const {
    return xRange == other.xRange && yRange == other.yRange && xMirrored == other.xMirrored &&
           yMirrored == other.yMirrored && showAreas == other.showAreas &&
           showAreaNumbers == other.showAreaNumbers && showMoreInfo == other.showMoreInfo;
}

PlotOptions readPlotOptions(const QSettings& settings) {
    const PlotOptions defaults;
    PlotOptions options;
    options.xRange = valueOr(settings, "xRange", defaults.xRange);
    options.yRange = valueOr(settings, "yRange", defaults.yRange);
    options.xMirrored = valueOr(settings, "xMirrored", defaults.xMirrored);
    options.yMirrored = valueOr(settings, "yMirrored", defaults.yMirrored);
    options.showAreas = valueOr(settings, "showAreas", defaults.showAreas);
    options.showAreaNumbers = valueOr(settings, "showAreaNumbers", defaults.showAreaNumbers);
    options.showMoreInfo = valueOr(settings, "showMoreInfo", defaults.showMoreInfo);
    return options;
}

void writePlotOptions(QSettings& settings, const PlotOptions& options) {
    settings.setValue(kGroup + QStringLiteral("xRange"), options.xRange);
    settings.setValue(kGroup + QStringLiteral("yRange"), options.yRange);
    settings.setValue(kGroup + QStringLiteral("xMirrored"), options.xMirrored);
    settings.setValue(kGroup + QStringLiteral("yMirrored"), options.yMirrored);
    settings.setValue(kGroup + QStringLiteral("showAreas"), options.showAreas);
    settings.setValue(kGroup + QStringLiteral("showAreaNumbers"), options.showAreaNumbers);
    settings.setValue(kGroup + QStringLiteral("showMoreInfo"), options.showMoreInfo);
}

bool remembersPlotOptions(const QSettings& settings) {
    return settings.contains(kGroup + QStringLiteral("xRange"));
}
