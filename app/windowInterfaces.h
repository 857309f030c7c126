#pragma once

// What the main window needs of the windows that work on the open link: the parameter dialog
// and the plot options window implement these. The main window holds each as a null pointer
// until the window is created and reads it only while it exists.

#include "plotOptions.h"
#include "wallDict.h"

#include <QString>

class QSpinBox;
class QWidget;
class morvik_Protocol;

class PlotOptionsWindow {
public:
    virtual ~PlotOptionsWindow() = default;
    virtual QWidget* widget() = 0;
    // The open link's protocol object and the address box of the dialog that opened it.
    virtual void setLink(morvik_Protocol* protocol, QSpinBox* addressUi) = 0;

    // "显示附加信息": target labels also carry position and velocity.
    virtual bool showsMoreInfo() const = 0;
    // The two mirror boxes, which decide on which vertex the area labels sit.
    virtual bool isXMirrored() const = 0;
    virtual bool isYMirrored() const = 0;
    // Every choice of the window at once, to remember between runs and to restore.
    virtual PlotOptions options() const = 0;
    virtual void apply(const PlotOptions& options) = 0;
};

class ParameterWindow {
public:
    virtual ~ParameterWindow() = default;
    virtual QWidget* widget() = 0;
    virtual void setLink(morvik_Protocol* protocol, QSpinBox* addressUi) = 0;

    // Setting mode as last requested by the user, before the radar has confirmed it.
    virtual bool isSettingMode() const = 0;
    virtual bool isPlotMode() const = 0;
    // An outcome for the engineer: into the received-data view and the log of outcomes, which
    // always shows its newest line.
    virtual void appendLog(const QString& line) = 0;
    // The echo of a received frame: into the received-data view only.
    virtual void appendEcho(const QString& line) = 0;
    // The radar's answer to the version command, as text.
    virtual void showVersion(const QString& version) = 0;
    // The radar has confirmed entering (true) or leaving setting mode: the dialog's button
    // offers the other step.
    virtual void showSettingMode(bool entered) = 0;
    // The request for setting mode is dropped: the radar never confirmed it, or a new link
    // starts outside it.
    virtual void dropSettingModeRequest() = 0;
    virtual void setAllTab(bool enabled) = 0;
    virtual void readCurrentPage() = 0;
    virtual void leavePlotMode() = 0;

    // The shape that plot mode draws: the current radar address and area/line number.
    virtual AreaLineKey areaOrLine_info() const = 0;
    // plotAreaOrNot: an area is drawn (true) or a trigger line (false).
    virtual bool isPlotArea() const = 0;
    // Received frames are echoed as hex byte pairs rather than as text.
    virtual bool isHexEcho() const = 0;
    // The target report period as the dialog shows it: the value and its unit text.
    virtual int targetTimeValue() const = 0;
    virtual QString targetTimeUnit() const = 0;
};
