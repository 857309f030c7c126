#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box and file chooser of the program goes through here, so that a test can see
// and answer each one instead of a modal box waiting for a click.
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

    // Asks for the name of a file to save: the path chosen, empty when cancelled.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& title,
                                              const QString& suggested, const QString& filter)>;
    static QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                const QString& filter);
    // Replaces the real chooser; an empty one brings it back.
    static void setSaveChooser(SaveChooser chooser);
};
