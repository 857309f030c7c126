/*
 * Draws labels from cached layouts keyed by item address, and refuses those whose look it would
 * not reproduce.
 */
#include "textLabelPainter.h"

#include <QGraphicsSimpleTextItem>
#include <QPainter>

bool TextLabelPainter::paint(QPainter& painter, const QGraphicsSimpleTextItem& label) {
    const QString text = label.text();
    if (label.pen().style() != Qt::NoPen || label.brush().style() != Qt::SolidPattern ||
        text.contains(QLatin1Char('\n')) || label.isSelected() || label.hasFocus())
        return false;
    Layout& layout = layouts_[&label];
    // The null test catches a new entry whose empty text and default font already match the
    // label's.
    if (layout.text != text || layout.font != label.font() || layout.laidOut.text().isNull()) {
        layout.text = text;
        layout.font = label.font();
        layout.laidOut = QStaticText(text);
        // Left to detect the format itself, QStaticText could read a label's text as markup.
        layout.laidOut.setTextFormat(Qt::PlainText);
        layout.laidOut.prepare(painter.transform(), layout.font);
    }
    layout.painted = true;
    // The pen and font a text item paints its text with.
    QPen pen;
    pen.setBrush(label.brush());
    painter.setPen(pen);
    painter.setFont(layout.font);
    painter.drawStaticText(QPointF(0, 0), layout.laidOut);
    return true;
}

void TextLabelPainter::forgetUnpainted() {
    for (auto layout = layouts_.begin(); layout != layouts_.end();) {
        if (layout->painted) {
            // The label must be painted again before the next call to keep its layout.
            layout->painted = false;
            ++layout;
        } else {
            // erase returns the following entry, so this branch must not advance again.
            layout = layouts_.erase(layout);
        }
    }
}
