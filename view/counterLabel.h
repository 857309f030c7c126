#pragma once

#include <QLabel>

// A counter in the status bar. Under load its text changes at nearly every display tick, and a
// label asks the status bar to lay itself out again, which repaints its neighbours, for every
// new text unless its size is fixed. So the counter keeps a fixed size, at least its minimum
// width, that grows only when a longer text needs more room: a few times a run.
class CounterLabel : public QLabel {
public:
    CounterLabel(const QString& text, int minimumWidth, QWidget* parent);

    void showText(const QString& text);

private:
    int measuredLength_ = -1; // the longest text the size was fitted to, in characters
};

// Shows the counts of an area or a line in a label of a layout. The layout sizes its items by
// their size hints, which follow the text: a count of other digits would move and repaint the
// chart and the target table beside it several times a second. The label's minimum size grows
// to fit the longest text shown, so that other texts leave the layout as it is.
class CountRoom {
public:
    explicit CountRoom(QLabel* label)
        : label_(label) {}

    QLabel* label() const { return label_; }
    void showText(const QString& text);

private:
    QLabel* label_;
    int measuredLength_ = 0; // the longest text the minimum size was fitted to, in characters
};
