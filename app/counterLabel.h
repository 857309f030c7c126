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
