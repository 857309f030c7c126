/*
 * Keeps the count texts of each radar address and writes them to the labels while that radar is
 * shown, so a switch of radar needs no new report. setLabels must come first: the number of labels
 * limits which row ids are taken.
 */
#include "countLabels.h"

#include <QLabel>

namespace {

constexpr quint8 kLineType = 1;

} // namespace

void CountLabels::setLabels(const QList<QLabel*>& labels) {
    rooms_.clear();
    for (QLabel* label : labels)
        rooms_ << CountRoom(label);
}

void CountLabels::take(quint16 address, const QVector<StaticsRow>& rows, bool shown) {
    QVector<QString>& texts = texts_[address];
    texts.resize(rooms_.size());
    for (const StaticsRow& row : rows) {
        if (row.id >= rooms_.size())
            continue;
        texts[row.id] = row.type == kLineType
                            ? tr("逆时针: %1 \n\r顺时针: %2").arg(row.cntIn).arg(row.cntOut)
                            : QString::number(row.cntIn);
        if (shown)
            rooms_[row.id].showText(texts[row.id]);
    }
}

void CountLabels::showRadar(quint16 address) {
    // An unknown address or id gives an empty text here, which blanks the labels left over from
    // the radar shown before.
    const QVector<QString> texts = texts_.value(address);
    for (int id = 0; id < rooms_.size(); ++id)
        rooms_[id].showText(texts.value(id));
}

void CountLabels::clear() {
    texts_.clear();
    for (const CountRoom& room : qAsConst(rooms_))
        room.label()->clear();
}
