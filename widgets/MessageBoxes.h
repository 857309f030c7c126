#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

    // Asks for a few lines of text, one per label, each starting as its value: the texts given
    // (OK), nothing when cancelled.
    using TextsAsker = std::function<std::optional<QStringList>(
        QWidget* parent, const QString& title, const QStringList& labels,
        const QStringList& values)>;
    static std::optional<QStringList> askTexts(QWidget* parent, const QString& title,
                                               const QStringList& labels,
                                               const QStringList& values);
    // Replaces the real dialog; an empty asker brings it back.
    static void setTextsAsker(TextsAsker asker);
};
