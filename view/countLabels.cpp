#include "countLabels.h"

#include <QLabel>

namespace {

constexpr quint8 kLineType = 1;

} // namespace

void CountLabels::take(quint16 address, const QVector<StaticsRow>& rows, bool shown) {
    QVector<QString>& texts = texts_[address];
    texts.resize(labels_.size());
    for (const StaticsRow& row : rows) {
        if (row.id >= labels_.size())
            continue;
        texts[row.id] = row.type == kLineType
                            ? tr("逆时针: %1 \n\r顺时针: %2").arg(row.cntIn).arg(row.cntOut)
                            : QString::number(row.cntIn);
        if (shown)
            labels_[row.id]->setText(texts[row.id]);
    }
}

void CountLabels::showRadar(quint16 address) {
    const QVector<QString> texts = texts_.value(address);
    for (int id = 0; id < labels_.size(); ++id)
        labels_[id]->setText(texts.value(id));
}

void CountLabels::clear() {
    texts_.clear();
    for (QLabel* label : qAsConst(labels_))
        label->clear();
}
