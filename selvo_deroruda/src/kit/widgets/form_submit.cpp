#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui {

FormSubmit::FormSubmit(QWidget* owner, Options options) : m_owner(owner), m_options(std::move(options)) {}

QWidget* FormSubmit::makeAlert(const Theme& theme)
{
    m_alert = new AlertCard(AlertCard::Options{icons::error(), theme.colors.error});
    m_alert->setObjectName(QStringLiteral("formErrorCard"));
    m_alert->hide();
    return m_alert;
}

void FormSubmit::submit()
{
    // A refused check shows its first field.
    if (m_options.validate && !checkShowingFirstProblem(m_owner, m_options.validate))
        return;
    if (m_status == FutureStatus::inProgress)
        return;
    run();
}

QCoro::Task<> FormSubmit::run()
{
    m_status = FutureStatus::inProgress;
    if (m_options.clearErrorOnRetry)
        m_error.reset();
    render();
    // The action and the guard live in this frame: the owner may be closed
    // and destroyed while the action is still running.
    QPointer<QWidget> guard(m_owner);
    SubmitAction action = m_options.onSubmit;
    const QString generic = RootScope::textsOf(m_owner).somethingWentWrong;
    std::any value;
    std::exception_ptr failure;
    try {
        if (action)
            value = co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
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
        m_error.reset();
        render();
        co_return;
    }
    m_error = validationErrorFrom(failure, generic);
    m_status = FutureStatus::error;
    // Its route closes once the save has ended, the page having gone: the
    // failure is told where the merchant is now.
    if (pageLeftUnder(m_owner))
        showErrorSnackBar(m_owner, messagesOf(*m_error).join(QLatin1Char('\n')));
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
