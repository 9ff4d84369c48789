#pragma once

#include <QString>

#include <exception>
#include <string>

class QColor;
class QLabel;
class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The translation tree of the scope above `object`; the Arabic root while the
// view is not placed under a scope yet.
[[nodiscard]] const i18n::Translations& storesTexts(const QObject* object);

// The form-validation library's own "required" message, in the interface
// language of the scope above `object`.
[[nodiscard]] QString requiredFieldMessage(const QObject* object);

// A failure text of the stores holder as shown: its own fallback texts in the
// window's language, a server's message as it came.
[[nodiscard]] QString shownStoresError(const QObject* view, const QString& message);

// A model's text as shown.
[[nodiscard]] inline QString qtext(const std::string& value)
{
    return QString::fromStdString(value);
}

// The first message of a validation error that has one, else `fallback`.
[[nodiscard]] QString firstMessageOr(const std::exception_ptr& error, const QString& fallback);

// Sets the text colour of a label.
void setLabelColor(QLabel* label, const QColor& color);

}  // namespace selvo::ui
