#pragma once

#include "counterLabel.h"
#include "morvik_records.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class QLabel;

// The six count labels, label n showing area or line n of the radar the view shows. The texts of
// every radar are kept as its statistics come in, so that the labels show another radar's counts
// at once when it is chosen.
class CountLabels {
    Q_DECLARE_TR_FUNCTIONS(CountLabels)
public:
    void setLabels(const QList<QLabel*>& labels);

    // Takes the rows of a statistics report of the address; the labels show them if `shown`.
    void take(quint16 address, const QVector<StaticsRow>& rows, bool shown);
    // The labels show what the address's rows gave last, empty where none came.
    void showRadar(quint16 address);
    // Forgets every radar's texts and empties the labels.
    void clear();

private:
    QHash<quint16, QVector<QString>> texts_;
    QVector<CountRoom> rooms_; // label n in room n
};
