#pragma once

#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <any>
#include <exception>
#include <functional>
#include <optional>

namespace selvo::ui {

class AlertCard;
class BusyButton;
struct Theme;

// The status of one asynchronous action and of a fetched list.
enum class FutureStatus { initial, inProgress, success, error };
enum class FetchStatus { initial, loading, loaded, error };

// Work a field runs on its own that a save must wait for (a picture on its
// way to storage): a child object of the field. A form's submit finds it
// under its owner, waits while it runs, then sends what the field holds; a
// failure sends nothing and keeps the form open with the field's message.
class FieldWork final : public QObject {
    Q_OBJECT
public:
    explicit FieldWork(QObject* parent) : QObject(parent) {}

    [[nodiscard]] bool isRunning() const { return m_running; }
    void start() { m_running = true; }
    // `failure` empty: the work ended well or was given up.
    void end(const QString& failure = {});

signals:
    void ended(const QString& failure);

private:
    bool m_running = false;
};

// Whether a field under `form` still runs its work.
[[nodiscard]] bool fieldWorkRunning(const QWidget* form);
// Calls `then` once no field under `form` runs its work (at once when none
// does) with the first failure among the work that ended meanwhile, none when
// all went well; never when `form` goes first.
void afterFieldWork(QWidget* form, std::function<void(std::optional<QString> failure)> then);

// The save action of a form; its value becomes the dialog's result.
using SubmitAction = std::function<QCoro::Task<std::any>()>;

// The submit cycle of a form frame: validates, waits for its fields' own
// work (FieldWork), runs the action once at a time, marks the submit button
// busy, and shows any failure as the messages of a red alert card above the
// fields. A failure that ends after the owner closed (Escape, its page left)
// is told once in a snack bar over its window; an action that tells its own
// failure there returns instead of throwing.
class FormSubmit final {
public:
    struct Options {
        std::function<bool()> validate;  // absent: always valid
        // Called with the last error so fields can show their own messages.
        std::function<void(const std::optional<SelvoValidationException>&)> onErrors;
        SubmitAction onSubmit;
        bool clearErrorOnRetry = false;     // hide the last error while a new attempt runs
        std::function<void(std::any)> onSuccess;
        std::function<void()> onRendered;  // after each render of the built frame
    };

    FormSubmit(QWidget* owner, Options options);

    // The hidden alert card for the top of the fields; call once when building.
    [[nodiscard]] QWidget* makeAlert(const Theme& theme);
    // The form's Save: busy while it runs, and its main action (Enter in any
    // field presses it, in a side panel too).
    void setButton(BusyButton* button);

    void submit();
    [[nodiscard]] FutureStatus status() const { return m_status; }
    [[nodiscard]] const std::optional<SelvoValidationException>& error() const { return m_error; }

private:
    void waitForFields();
    QCoro::Task<> run();
    void render();
    // The error shown for the action's failure, in the language of now.
    void showFailure(std::exception_ptr failure);

    QWidget* m_owner;
    Options m_options;
    FutureStatus m_status = FutureStatus::initial;
    std::optional<SelvoValidationException> m_error;
    std::exception_ptr m_failure;  // what m_error was read from, read again on a language change
    AlertCard* m_alert = nullptr;
    BusyButton* m_button = nullptr;
};

}  // namespace selvo::ui
