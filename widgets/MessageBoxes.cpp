/*
 * Forwards each request for a message box, a save path or lines of text to a replaceable function
 * kept in a function-local static. The accessors return references to these, so a setter writes
 * the very object that the next call reads. Until replaced, they hold the real Qt dialogs, which
 * block the caller until answered. A replacement serves the whole program and stays until its
 * setter is called again.
 */
#include "MessageBoxes.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// What a window title bar takes beside its title: the icon and the three buttons.
constexpr int kTitleBarRoom = 150;

// A box as wide as its text would cut a title that is longer than the text ("重启雷达" over
// "是否重启雷达"): a strut below the buttons keeps it wide enough for its title.
void widenForTitle(QMessageBox& box) {
    // Relies on the box laying itself out in a grid; with another layout the cast gives null and
    // the box keeps its natural width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Measured in bold, so that a title bar drawn in a bold font is allowed for as well.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // A new row of no height across all columns: only the minimum width counts. A title 60 pixels
    // wide asks for 60 + 150 = 210. The grid takes ownership of the spacer.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

bool showModalBox(QWidget* parent, MessageBoxes::Kind kind, const QString& title,
                  const QString& text) {
    const QMessageBox::Icon icon = kind == MessageBoxes::Kind::Critical ? QMessageBox::Critical
                                   : kind == MessageBoxes::Kind::Question
                                       ? QMessageBox::Question
                                       : QMessageBox::Information;
    const QMessageBox::StandardButtons buttons =
        kind == MessageBoxes::Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(icon, title, text, buttons, parent);
    widenForTitle(box);
    // exec() returns the button pressed, so Ok gives false just as No does.
    return box.exec() == QMessageBox::Yes;
}

MessageBoxes::Presenter& presenter() {
    static MessageBoxes::Presenter current = showModalBox;
    return current;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

MessageBoxes::SaveChooser& saveChooser() {
    static MessageBoxes::SaveChooser current = chooseFileToSave;
    return current;
}

std::optional<QStringList> showTextsDialog(QWidget* parent, const QString& title,
                                           const QStringList& labels, const QStringList& values) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    QList<QLineEdit*> edits;
    for (int i = 0; i < labels.size(); ++i) {
        // value(i) gives an empty string past the end of the list: with three labels and one
        // value, the last two fields start empty. Values beyond the labels are ignored.
        edits << new QLineEdit(values.value(i), &dialog);
        form->addRow(labels[i], edits.constLast());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Escape and the window's close button reject too, so a caller can tell a cancelled dialog
    // from one accepted with empty fields.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList texts;
    // Copied out before the dialog goes out of scope and deletes its fields. Blank ones are kept,
    // so texts[i] answers labels[i].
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
    // Calling an empty std::function throws std::bad_function_call, so the slot is refilled with
    // the real box instead of being left empty.
    presenter() = replacement ? std::move(replacement) : Presenter(showModalBox);
}

QString MessageBoxes::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter) {
    return saveChooser()(parent, title, suggested, filter);
}

void MessageBoxes::setSaveChooser(SaveChooser replacement) {
    saveChooser() = replacement ? std::move(replacement) : SaveChooser(chooseFileToSave);
}

std::optional<QStringList> MessageBoxes::askTexts(QWidget* parent, const QString& title,
                                                  const QStringList& labels,
                                                  const QStringList& values) {
    return textsAsker()(parent, title, labels, values);
}

void MessageBoxes::setTextsAsker(TextsAsker replacement) {
    textsAsker() = replacement ? std::move(replacement) : TextsAsker(showTextsDialog);
}
