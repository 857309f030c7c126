#pragma once

#include "morvik_records.h"

#include <QElapsedTimer>
#include <QVector>

#include <chrono>

class QStandardItemModel;

// The target table as the window's next repaint shows it: a row per target of the latest report,
// named after the target's identifier, with its x, y, vx and vy. Reports change only this image;
// the model takes it on, row by row where a report touched it, just before the repaint, so the
// numbers are formatted and the table relaid once per repaint instead of once per report. The
// image starts as the table starts: rows named 0 to 31, every cell empty.
//
// Numbers that change faster than a person can read them only cost repaints: while reports
// stream in, the model takes the image on at most ten times a second (showDueIn).
class TargetTable {
public:
    explicit TargetTable(int rowCount);

    // Names the rows after `ids` in order; the rows after them lose their names and their cells.
    void nameRows(const QVector<quint8>& ids);
    void blankRows(int firstRow);
    // Back to the start: rows named 0 to 31, every cell empty.
    void clear();
    void fillRow(int row, const TargetRow& target);
    // Leads every row's name with the radar's ("2·9" for target 9 of radar 2) while several
    // radars share the link; an empty name gives the target's identifier alone.
    void nameRadar(const QString& radarPrefix);
    // Writes the rows touched since the last call into the model's header and four columns.
    void showIn(QStandardItemModel& model);
    // The same, unless the model took rows on less than kShowInterval ago: the rows touched
    // since wait for a later call.
    void showDueIn(QStandardItemModel& model);

    static constexpr std::chrono::milliseconds kShowInterval{100};

private:
    static constexpr int kUnnamed = -1;
    struct Row {
        int id = kUnnamed;
        bool filled = false;
        TargetRow target;
        bool touched = false;
    };
    void showRowIn(QStandardItemModel& model, int row) const;

    QVector<Row> rows_;
    QElapsedTimer sinceShown_; // since the model last took rows on; invalid before that
    QString radarPrefix_;
};
