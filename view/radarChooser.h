#pragma once

#include "radarRoster.h"

#include <QComboBox>
#include <QVector>

// The status bar's list of the radars that share the link, by address: each with its colour
// family and its reports per second, the radar commanded being the current entry. Choosing another
// entry asks for that radar to be commanded; the link stays open. Hidden while at most one radar
// reports.
class RadarChooser : public QComboBox {
    Q_OBJECT
public:
    explicit RadarChooser(QWidget* parent = nullptr);

    // The radars heard with their colour families, and the one commanded now (listed even when
    // it is not heard, so that the list says which it is).
    void showRadars(const QVector<RadarRoster::Radar>& radars, const QVector<int>& families,
                    int chosen);

signals:
    void radarChosen(int address);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setToolTipText();
    void showEntries();
    QString entryText(const RadarRoster::Radar& radar) const;

    struct Entry {
        RadarRoster::Radar radar;
        int family; // kOneRadar for the chosen radar while it is not heard
    };
    QVector<Entry> listed_;
    int chosen_ = -1;
};
