#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"

#include "selvo/core/http_types.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace selvo::ui {

void FieldWork::end(const QString& failure)
{
    if (!m_running)
        return;
    m_running = false;
    emit ended(failure);
}

bool fieldWorkRunning(const QWidget* form)
{
    if (!form)
        return false;
    const QList<FieldWork*> works = form->findChildren<FieldWork*>();
    return std::any_of(works.begin(), works.end(), [](const FieldWork* work) { return work->isRunning(); });
}

namespace {

// One afterFieldWork: follows the work of every field under its form until none runs.
struct FieldWorkWait {
    QPointer<QWidget> form;
    std::function<void(std::optional<QString>)> then;
    std::optional<QString> failure;
    std::vector<QPointer<FieldWork>> followed;
    std::vector<QMetaObject::Connection> connections;
    bool done = false;
};

void checkFieldWork(const std::shared_ptr<FieldWorkWait>& wait)
{
    if (wait->done || !wait->form)
        return;
    // Work a field started meanwhile is followed too.
    for (FieldWork* work : wait->form->findChildren<FieldWork*>()) {
        if (std::find(wait->followed.begin(), wait->followed.end(), work) != wait->followed.end())
            continue;
        wait->followed.emplace_back(work);
        wait->connections.push_back(
            QObject::connect(work, &FieldWork::ended, wait->form, [wait](const QString& failure) {
                if (!failure.isEmpty() && !wait->failure)
                    wait->failure = failure;
                checkFieldWork(wait);
            }));
        // A field that went while its work ran: looked at once it is gone.
        wait->connections.push_back(QObject::connect(
            work, &QObject::destroyed, wait->form, [wait] { checkFieldWork(wait); }, Qt::QueuedConnection));
    }
    if (fieldWorkRunning(wait->form))
        return;
    wait->done = true;
    for (const QMetaObject::Connection& connection : wait->connections)
        QObject::disconnect(connection);
    const auto then = std::move(wait->then);
    if (then)
        then(wait->failure);
}

}  // namespace

void afterFieldWork(QWidget* form, std::function<void(std::optional<QString> failure)> then)
{
    auto wait = std::make_shared<FieldWorkWait>();
    wait->form = form;
    wait->then = std::move(then);
    checkFieldWork(wait);
}

FormSubmit::FormSubmit(QWidget* owner, Options options) : m_owner(owner), m_options(std::move(options)) {}

QWidget* FormSubmit::makeAlert(const Theme& theme)
{
    m_alert = new AlertCard(AlertCard::Options{icons::error(), theme.colors.error});
    m_alert->setObjectName(QStringLiteral("formErrorCard"));
    m_alert->hide();
    onLanguageChange(m_alert, [this] {
        if (m_failure)
            showFailure(m_failure);
    });
    return m_alert;
}

void FormSubmit::setButton(BusyButton* button)
{
    m_button = button;
    if (button)
        markMainAction(button);
}

void FormSubmit::submit()
{
    // A refused check shows its first field.
    if (m_options.validate && !checkShowingFirstProblem(m_owner, m_options.validate))
        return;
    if (m_status == FutureStatus::inProgress)
        return;
    if (fieldWorkRunning(m_owner)) {
        waitForFields();
        return;
    }
    run();
}

void FormSubmit::waitForFields()
{
    // Busy meanwhile: a second Save waits with this one.
    m_status = FutureStatus::inProgress;
    if (m_options.clearErrorOnRetry) {
        m_failure = nullptr;
        m_error.reset();
    }
    render();
    afterFieldWork(m_owner, [this](std::optional<QString> failure) {
        if (!failure) {
            run();
            return;
        }
        // Nothing is sent; the field shows what went wrong, the form says it too.
        m_failure = nullptr;
        m_error = SelvoValidationException({SelvoViolation{.message = failure->toStdString()}});
        m_status = FutureStatus::error;
        render();
    });
}

QCoro::Task<> FormSubmit::run()
{
    m_status = FutureStatus::inProgress;
    if (m_options.clearErrorOnRetry) {
        m_failure = nullptr;
        m_error.reset();
    }
    render();
    // The action and the guard live in this frame: the owner may be closed
    // and destroyed while the action is still running.
    QPointer<QWidget> guard(m_owner);
    // Escape may close the form meanwhile: a failure is then told over its window.
    const OutcomePlace told(m_owner);
    SubmitAction action = m_options.onSubmit;
    std::any value;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        if (action)
            value = co_await action();
    } catch (const RequestCancelled&) {
        failure = std::current_exception();
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Gone or closing (Escape, or its page left and the route closing once the
    // save has ended): the alert card would never be seen. A cancelled request
    // was given up with the form.
    if (failure && !cancelled && (!told.stands() || pageLeftUnder(m_owner)))
        told.showError(failureWording(failure));
    if (!guard)
        co_return;
    if (!failure) {
        if (m_options.onSuccess)
            m_options.onSuccess(std::move(value));
        // Kept open by its caller (no pop on success, or a failure it told
        // itself): the save has ended, and a route whose page went may close.
        const Route* route = guard ? Route::of(m_owner) : nullptr;
        if (!guard || (route && route->isCompleted()))
            co_return;
        m_status = FutureStatus::success;
        m_failure = nullptr;
        m_error.reset();
        render();
        co_return;
    }
    m_status = FutureStatus::error;
    showFailure(failure);
}

void FormSubmit::showFailure(std::exception_ptr failure)
{
    m_failure = std::move(failure);
    // A 422's violations, else the server's words, the transport's text or the generic text.
    m_error = validationErrorFrom(m_failure, failureWording(m_failure).in(RootScope::translationsOf(m_owner)));
    render();
}

void FormSubmit::render()
{
    if (!m_alert || !m_button)
        return;
    m_button->setBusy(m_status == FutureStatus::inProgress);
    if (m_error) {
        m_alert->setTitle(messagesOf(*m_error).join(QLatin1Char('\n')));
        m_alert->show();
    } else {
        m_alert->hide();
    }
    if (m_options.onErrors)
        m_options.onErrors(m_error);
    if (m_options.onRendered)
        m_options.onRendered();
}

}  // namespace selvo::ui
