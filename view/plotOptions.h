#pragma once

class QSettings;

// What the plot options window chooses, as a record that can be remembered between runs: the
// chart's half-width and depth in metres, its mirrored axes, and what the chart shows.
struct PlotOptions {
    int xRange = 20;
    int yRange = 31;
    bool xMirrored = false;
    bool yMirrored = false;
    bool showAreas = true;
    bool showAreaNumbers = true;
    bool showMoreInfo = false;

    bool operator==(const PlotOptions& other) const;
};

// The options remembered in `settings`, each missing one at its default.
PlotOptions readPlotOptions(const QSettings& settings);
void writePlotOptions(QSettings& settings, const PlotOptions& options);
// Whether `settings` remember any options at all.
bool remembersPlotOptions(const QSettings& settings);
