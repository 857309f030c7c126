/*
 * Collects changes to the target table in rows_ and writes them to the model later. The methods
 * that change a row mark it touched; showIn writes the touched rows and clears their marks, and
 * showDueIn does so only when the last writing is long enough ago. Several changes to a row
 * between two writings thus cost one.
 */
#include "targetTable.h"

#include "numberText.h"

#include <QStandardItemModel>

#include <numeric>

namespace {

constexpr int kDecimals = 2;

} // namespace

TargetTable::TargetTable(int rowCount)
    : rows_(rowCount) {
    // The rows start untouched, so the model must already show these names and empty cells.
    for (int row = 0; row < rowCount; ++row)
        rows_[row].id = row;
}

void TargetTable::nameRows(const QVector<quint8>& ids) {
    for (int row = 0; row < rows_.size(); ++row) {
        const int id = row < ids.size() ? ids[row] : kUnnamed;
        if (rows_[row].id != id) {
            rows_[row].id = id;
            rows_[row].touched = true;
        }
    }
    // With 3 ids, rows 0 to 2 keep their cells and the rest are emptied; ids beyond the last row
    // are ignored.
    blankRows(int(ids.size()));
}

void TargetTable::blankRows(int firstRow) {
    for (int row = firstRow; row < rows_.size(); ++row) {
        if (rows_[row].filled) {
            rows_[row].filled = false;
            rows_[row].touched = true;
        }
    }
}

void TargetTable::clear() {
    QVector<quint8> startNames(rows_.size());
    std::iota(startNames.begin(), startNames.end(), quint8(0));
    nameRows(startNames);
    // nameRows blanks nothing here, as it got a name for every row.
    blankRows(0);
}

void TargetTable::fillRow(int row, const TargetRow& target) {
    rows_[row].filled = true;
    rows_[row].target = target;
    rows_[row].touched = true;
}

void TargetTable::nameRadar(const QString& radarPrefix) {
    if (radarPrefix == radarPrefix_)
        return;
    radarPrefix_ = radarPrefix;
    for (Row& row : rows_)
        row.touched = true;
}

void TargetTable::showIn(QStandardItemModel& model) {
    bool shown = false;
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].touched) {
            showRowIn(model, row);
            rows_[row].touched = false;
            shown = true;
        }
    }
    // A call that wrote nothing leaves the timer alone, so it does not put off the next change.
    if (shown)
        sinceShown_.start();
}

void TargetTable::showDueIn(QStandardItemModel& model) {
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= kShowInterval.count())
        showIn(model);
}

void TargetTable::showRowIn(QStandardItemModel& model, int row) const {
    const Row& shown = rows_[row];
    const QString name =
        shown.id == kUnnamed ? QString() : radarPrefix_ + QString::number(shown.id);
    // An unchanged name is not set again, which spares the views a header update.
    if (model.headerData(row, Qt::Vertical).toString() != name)
        model.setHeaderData(row, Qt::Vertical, name);
    const float values[] = {shown.target.x, shown.target.y, shown.target.vx, shown.target.vy};
    for (int column = 0; column < 4; ++column) {
        // Each of the four cells must already hold an item, as item() returns null for one never
        // set.
        model.item(row, column)
            ->setText(shown.filled ? morvik::fixedDecimalText(values[column], kDecimals)
                                   : QString());
    }
}
