#pragma once

// The fields of the Ecotrack forms: text inputs checking their rules with the
// form kit's standard messages, and drop-downs; each shows under it its own
// message, else the server's message for its key.

#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QPointer>

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace selvo {
class LaravelValidationError;
}

namespace selvo::ui {

struct TextRules final {
    bool required = false;
    std::optional<int> maxLength;  // counted in UTF-16 units of the text as typed
    bool numeric = false;
    std::optional<int> minLength;  // a blank text is refused when set
};

// The standard messages in the interface language of `context`.
[[nodiscard]] QString requiredRuleMessage(const QObject* context);
[[nodiscard]] QString maxLengthRuleMessage(const QObject* context, int limit);
[[nodiscard]] QString numericRuleMessage(const QObject* context);
[[nodiscard]] QString minLengthRuleMessage(const QObject* context, int limit);
// The first failing rule's message; nothing when the text passes.
[[nodiscard]] std::optional<QString> checkTextRules(const QObject* context, const QString& text, const TextRules& rules);
// A decimal number with surrounding blanks allowed; nothing otherwise ("12,5" is not one).
[[nodiscard]] std::optional<double> formNumberOf(const QString& text);
// 2500 as "2500.0", 12.5 as "12.5".
[[nodiscard]] QString formNumberText(double value);

class RuledTextField final : public QWidget {
    Q_OBJECT
public:
    RuledTextField(const QString& name, TextRules rules, bool multiline = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // Checks the rules and shows the message; true when they pass.
    bool validate();
    // The server's message for the field; `outlined` draws the red outline.
    void setServerError(std::optional<QString> message, bool outlined);
    [[nodiscard]] QString shownMessage() const;
    [[nodiscard]] QWidget* input() const;

signals:
    void edited(const QString& text);

private:
    void refresh();

    TextRules m_rules;
    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QLabel* m_message;
    bool m_touched = false;
    std::optional<QString> m_ruleMessage;
    std::optional<QString> m_serverMessage;
    bool m_outlined = false;
};

// A labelled drop-down; `required` shows its message whenever nothing is chosen.
class ChoiceField final : public QWidget {
    Q_OBJECT
public:
    ChoiceField(const QString& name, bool required, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setPlaceholder(const QString& placeholder);
    // Replaces the entries (text, value) and chooses `current` when one has it.
    void setEntries(const QList<QPair<QString, QVariant>>& entries, const QVariant& current);
    [[nodiscard]] QVariant value() const;
    [[nodiscard]] QComboBox* combo() const { return m_combo; }
    bool validate();
    // Whether the field holds a value when no entry is chosen (a value kept from
    // the request that the list does not name).
    void setHeldValue(std::function<bool()> held) { m_held = std::move(held); refresh(); }
    void setServerError(std::optional<QString> message, bool outlined);
    [[nodiscard]] QString shownMessage() const;

signals:
    void chosen(const QVariant& value);

private:
    void refresh();

    bool m_required;
    QLabel* m_label;
    QComboBox* m_combo;
    QLabel* m_message;
    std::optional<QString> m_serverMessage;
    bool m_outlined = false;
    bool m_filling = false;
    std::function<bool()> m_held;
};

// A ruled field holding `value`, added to `layout` with stretch 1, top-aligned.
RuledTextField* addRuledText(QBoxLayout* layout, const char* key, TextRules rules, const std::string& value);
// A row of fields side by side under `column`.
QHBoxLayout* addFieldRow(QVBoxLayout* column);

// A refused send as the courier error the fields read: the first message
// (`fallback` when there is none) and one message per named field, the last winning.
[[nodiscard]] LaravelValidationError laravelOfViolations(const SelvoValidationException& error,
                                                         const std::string& fallback);

// The body of a field-error card: one line per field key, "• " + its messages joined by ", ".
[[nodiscard]] QWidget* fieldErrorCardLines(const LaravelValidationError& error);
// An edit form's card of the errors its send came back with, added to `column`
// in the error colour of `owner`'s theme.
void addFieldErrorCard(QVBoxLayout* column, const LaravelValidationError& error, const QWidget* owner);

// Whether `event` asks a form built before it was placed to take its texts
// again (shown, polished, or the language changed); shown, or on a language
// change, it first takes its window's direction.
[[nodiscard]] bool formRetakesTexts(QWidget* form, const QEvent* event);

// A form built before it is placed: it takes its texts, and its window's
// direction, as `formRetakesTexts` says.
class RetranslatedForm : public QWidget {
public:
    using QWidget::QWidget;

protected:
    virtual void retranslate() = 0;
    bool event(QEvent* event) override;
};

// How a courier form takes a failed send. `showFieldErrors` gets the errors to
// put under the fields; `block` is called when the parcel may exist (created
// but not recorded, or outcome unknown), so a second submit must be refused.
// Read in the language of the moment their bar shows, and again on a switch.
struct CourierSendFailureTexts final {
    Wording unknownError;
    Wording outcomeUnknown;
    std::function<QString(const i18n::Translations& texts, const QString& tracking)> createdNotRecorded;
    bool showRefusalText = false;  // the service's own refusal (already sent...) instead of unknownError
};
// Shows the snack bar over `form` (while it lives) and throws what the form
// dialog lists in its alert card: a validation error as it came, a readable
// 422 as a SelvoValidationException, a hand-over outcome as its message, any
// other error unchanged.
[[noreturn]] void settleCourierSendFailure(QWidget* form, const std::exception_ptr& failure,
                                           const CourierSendFailureTexts& texts,
                                           const std::function<void(const LaravelValidationError&)>& showFieldErrors,
                                           const std::function<void()>& block);
// The same for a form closed while the send was on its way: the snack bar over
// `window` only, nothing thrown, so the form dialog does not tell it again.
void tellCourierSendFailure(QWidget* window, const std::exception_ptr& failure, const CourierSendFailureTexts& texts);

// A courier form opened as a side panel (a sheet on narrow windows) over a FormDialog.
struct CourierFormPanel final {
    Wording title;  // read again on a language change when given as a function of the texts
    QString name;  // the dialog's object name
    std::function<bool()> validate;
    SubmitAction submit;
    bool popOnSuccess = false;
    int width = 440;
    Wording submitLabel;  // empty: "Send"
};
void openCourierFormPanel(QWidget* navigator, QWidget* fields, CourierFormPanel panel);

// A courier's edit form in a dialog (full screen on narrow windows) with Cancel;
// completes with `form->result()` on submit, nothing when dismissed. Its title
// and submit label follow a language switch while it is open.
template <typename T, typename Form>
QCoro::Task<std::optional<T>> showCourierEditDialog(QWidget* context, Form* form, Wording title, Wording submitLabel,
                                                     QString name)
{
    QPointer<Form> guard(form);
    FormDialog::Options o;
    o.title = std::move(title);
    o.fields = form;
    o.validate = [guard] { return guard && guard->validate(); };
    o.onSubmit = [guard]() -> QCoro::Task<std::any> {
        if (!guard)
            co_return std::any();
        co_return std::any(guard->result());
    };
    o.submitLabel = std::move(submitLabel);
    o.showCancelButton = true;
    o.fullscreenOnMobile = true;
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(name);
    co_return co_await showFormDialog<T>(context, dialog);
}

}  // namespace selvo::ui
