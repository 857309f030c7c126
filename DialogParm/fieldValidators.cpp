/*
 * Supplies the anchored patterns for the point and RF fields and wraps a pattern in a validator
 * that the given parent owns and deletes.
 */
#include "fieldValidators.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace fieldValidators {

QString pointPattern() {
    return QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$");
}

QString rfIntegerPattern() {
    // Zero is its own alternative, so "007" and "-0" do not match.
    return QStringLiteral("^(0|-?[1-9][0-9]{0,3})$");
}

QString rfDecimalPattern() {
    return QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$");
}

QValidator* makeValidator(const QString& pattern, QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

} // namespace fieldValidators
