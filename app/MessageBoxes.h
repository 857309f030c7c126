#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here, so that a test can see and answer each
// one instead of a modal box waiting for a click.
class MessageBoxes {
public:
    enum class Kind { Critical, Information, Question };

    // Shows one box and returns whether it was answered Yes (only meaningful for a question).
    using Presenter =
        std::function<bool(QWidget* parent, Kind kind, const QString& title, const QString& text)>;

    static void critical(QWidget* parent, const QString& title, const QString& text);
    static void information(QWidget* parent, const QString& title, const QString& text);
    // Yes and No, no default button; true for Yes.
    static bool question(QWidget* parent, const QString& title, const QString& text);

    // Replaces the real boxes; an empty presenter brings them back.
    static void setPresenter(Presenter presenter);
};
