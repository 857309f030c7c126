#pragma once

#include <QString>

struct CountPlot;
class ReportTexts;

// The counts of one area or line against time as an inline SVG plot: step lines (a count holds
// until it changes), the time axis from `firstMs` to `lastMs` (the same for every plot of a
// report) with ticks at round clock steps, the count axis at round steps from zero, a dashed
// upright line where the counts were cleared (清空) or a line's counter fell back otherwise
// (归零), and a legend (计数, or 逆时针 and 顺时针).
QString countsPlotSvg(const CountPlot& plot, qint64 firstMs, qint64 lastMs,
                      const ReportTexts& texts);
