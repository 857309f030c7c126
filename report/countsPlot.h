#pragma once

#include <QString>

struct CountPlot;

// The counts of one area or line against time as an inline SVG plot: step lines (a count holds
// until it changes), the time axis with ticks at round clock steps, the count axis at round
// steps from zero, and a legend (计数, or 逆时针 and 顺时针).
QString countsPlotSvg(const CountPlot& plot);
