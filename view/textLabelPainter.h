#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QGraphicsSimpleTextItem;
class QPainter;

// Paints one-line text items from text laid out once. A text item lays out its text again at
// every paint, which for the labels that move with every report costs more than drawing them;
// their texts rarely change, so the layout of each is kept until its text or font does.
class TextLabelPainter {
public:
    // Paints the item as its own paint would, in the painter's current coordinates, if it is a
    // plain one-line text filled with one colour; false, painting nothing, otherwise.
    bool paint(QPainter& painter, const QGraphicsSimpleTextItem& label);
    // Forgets the layouts of the items not painted since the last call.
    void forgetUnpainted();

private:
    struct Layout {
        QString text;
        QFont font;
        QStaticText laidOut;
        bool painted = false;
    };
    QHash<const QGraphicsSimpleTextItem*, Layout> layouts_;
};
