/*
 * Shows message boxes, a save-file chooser and a dialog of text fields through three replaceable
 * functions. Each public call forwards to a function held in a static variable, which starts out
 * as the Qt version; the setters exchange it. These variables are shared by the whole process and
 * have no lock, so a setter must not run while another thread uses them.
 */
#include "MessageBoxes.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace {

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
        // Any outcome but Yes counts as no, including closing the box.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::NoButton) == QMessageBox::Yes;
    }
    return false;
}

// Returns a reference so that `setPresenter` can assign through it; the two holders below work the
// same way.
MessageBoxes::Presenter& presenter() {
    static MessageBoxes::Presenter current = showModalBox;
    return current;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) {
    // Empty when the user cancels. By default, Qt's dialog asks before it accepts an existing
    // file.
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

MessageBoxes::SaveChooser& saveChooser() {
    static MessageBoxes::SaveChooser current = chooseFileToSave;
    return current;
}

// Gives one trimmed text per label, in the labels' order, or nothing when the user cancels.
std::optional<QStringList> showTextsDialog(QWidget* parent, const QString& title,
                                           const QStringList& labels, const QStringList& values) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    QList<QLineEdit*> edits;
    for (int i = 0; i < labels.size(); ++i) {
        // `value(i)` gives an empty string past the end: with three labels and two values the
        // third field starts empty. Surplus values are ignored.
        edits << new QLineEdit(values.value(i), &dialog);
        form->addRow(labels[i], edits.constLast());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The texts are copied out here because the fields are destroyed with the dialog on return.
    QStringList texts;
    for (const QLineEdit* edit : std::as_const(edits))
        texts << edit->text().trimmed();
    return texts;
}

MessageBoxes::TextsAsker& textsAsker() {
    static MessageBoxes::TextsAsker current = showTextsDialog;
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
    // An empty replacement restores the Qt version, so there is still a function to call.
    presenter() = replacement ? std::move(replacement) : Presenter(showModalBox);
}

QString MessageBoxes::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter) {
    return saveChooser()(parent, title, suggested, filter);
}

void MessageBoxes::setSaveChooser(SaveChooser replacement) {
    saveChooser() = replacement ? std::move(replacement) : SaveChooser(chooseFileToSave);
}

// With the Qt dialog, no value means cancelled, while a list of empty texts means the user
// accepted blank fields.
std::optional<QStringList> MessageBoxes::askTexts(QWidget* parent, const QString& title,
                                                  const QStringList& labels,
                                                  const QStringList& values) {
    return textsAsker()(parent, title, labels, values);
}

void MessageBoxes::setTextsAsker(TextsAsker replacement) {
    textsAsker() = replacement ? std::move(replacement) : TextsAsker(showTextsDialog);
}
