/*
 * Sends every message, question and save prompt through one of two replaceable functions, which
 * start out as the Qt dialogs. Callers use the static methods and need not know whether a
 * replacement is installed.
 */
#include "MessageBoxes.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Only a question has an answer; the other kinds return false, which critical and information
// ignore.
bool showModalBox(QWidget* parent, MessageBoxes::Kind kind, const QString& title,
                  const QString& text) {
    switch (kind) {
    case MessageBoxes::Kind::Critical:
        QMessageBox::critical(parent, title, text);
        return false;
    case MessageBoxes::Kind::Information:
        QMessageBox::information(parent, title, text);
        return false;
    case MessageBoxes::Kind::Question:
        // Just Yes counts as consent. Closing the box without choosing gives false, so a caller
        // does not go ahead by accident.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::NoButton) == QMessageBox::Yes;
    }
    return false;
}

MessageBoxes::Presenter& presenter() {
    // Created on first use and returned by reference, so that setPresenter can assign to the same
    // object the calls go through.
    static MessageBoxes::Presenter current = showModalBox;
    return current;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) {
    // Gives an empty string when the user cancels.
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

MessageBoxes::SaveChooser& saveChooser() {
    static MessageBoxes::SaveChooser current = chooseFileToSave;
    return current;
}

} // namespace

void MessageBoxes::critical(QWidget* parent, const QString& title, const QString& text) {
    presenter()(parent, Kind::Critical, title, text);
}

void MessageBoxes::information(QWidget* parent, const QString& title, const QString& text) {
    presenter()(parent, Kind::Information, title, text);
}

bool MessageBoxes::question(QWidget* parent, const QString& title, const QString& text) {
    return presenter()(parent, Kind::Question, title, text);
}

void MessageBoxes::setPresenter(Presenter replacement) {
    // An empty replacement brings the Qt box back, so there is always something to call.
    presenter() = replacement ? std::move(replacement) : Presenter(showModalBox);
}

QString MessageBoxes::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter) {
    return saveChooser()(parent, title, suggested, filter);
}

void MessageBoxes::setSaveChooser(SaveChooser replacement) {
    saveChooser() = replacement ? std::move(replacement) : SaveChooser(chooseFileToSave);
}
