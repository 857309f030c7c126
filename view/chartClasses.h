#pragma once

// Declares the chart classes the console uses so that headers and sources name them plainly
// with Qt 5, which keeps them in a namespace of their own, and with Qt 6, which does not.

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
namespace QtCharts {
class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QXYSeries;
} // namespace QtCharts

using QtCharts::QAbstractAxis;
using QtCharts::QAbstractSeries;
using QtCharts::QChart;
using QtCharts::QChartView;
using QtCharts::QDateTimeAxis;
using QtCharts::QLineSeries;
using QtCharts::QScatterSeries;
using QtCharts::QValueAxis;
using QtCharts::QXYSeries;
#else
QT_BEGIN_NAMESPACE
class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QXYSeries;
QT_END_NAMESPACE
#endif
