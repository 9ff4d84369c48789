#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;

namespace selvo::i18n {
class TranslationsGValidatorsAr;
}

namespace selvo::ui {

// A labelled text input of the auth forms: a leading icon, the rule checked
// once the user has typed (and on every submit), and under it the rule's text
// or the server's message for the field.
class AuthTextField final : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&, const i18n::TranslationsGValidatorsAr&)>;
    struct Options {
        QString name;        // object name of the input
        Glyph icon;
        bool masked = false;
        bool leftToRight = false;  // the field (label, icon, input) reads left to right in every language
        Validator validate;
        QWidget* trailing = nullptr;  // beside the input (a paste button)
    };

    explicit AuthTextField(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* edit() const { return m_edit; }
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    void setHelper(const QString& helper);

    // Checks the rule and shows its text; true when it passes.
    bool validate();
    void setServerMessage(std::optional<QString> message);
    // The message shown under the field, if any.
    [[nodiscard]] QString shownMessage() const;

private:
    void changeEvent(QEvent* event) override;
    void refreshMessage();

    Options m_options;
    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_message;
    QLabel* m_helper;
    bool m_touched = false;
    std::optional<QString> m_ruleMessage;
    std::optional<QString> m_serverMessage;
};

// After a refused send of `form`: the focus goes to the first of `fields` showing
// a message, else to `fallback` (may be null), unless the merchant has it
// somewhere else than the form's column by now.
void focusFieldToMend(const QWidget* form, std::initializer_list<AuthTextField*> fields, AuthTextField* fallback = nullptr);

}  // namespace selvo::ui
