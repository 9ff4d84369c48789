#include "selvo_deroruda/src/tools/import/wizard_runs.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/import_widgets.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui::import {

namespace {

// Runs `task` to its end; answers what it threw as the merchant reads it.
QCoro::Task<std::optional<Wording>> failureOf(std::function<QCoro::Task<>()> start)
{
    std::optional<Wording> failure;
    try {
        auto task = start();
        co_await std::move(task);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    co_return failure;
}

}  // namespace

QCoro::Task<> checkAddress(QPointer<QWidget> page, std::optional<QString> url, bool busy,
                           std::function<QCoro::Task<>(QString url)> fetch,
                           std::function<void(const Wording& failure)> threw, std::function<void()> fetched)
{
    if (!url || url->isEmpty() || busy)
        co_return;
    auto fetching = failureOf([&fetch, &url] { return fetch(*url); });
    const std::optional<Wording> failure = co_await std::move(fetching);
    if (!page)
        co_return;
    if (!failure)
        fetched();
    else if (threw)
        threw(*failure);
}

QCoro::Task<> importAfterConfirmation(QPointer<ImportWizardFrame> page, Wording question, Wording note,
                                      std::function<QCoro::Task<>()> run, ImportFailureText failureMessage,
                                      std::function<void()> imported)
{
    Route* dialog = askImportConfirmation(page, question, note, {});
    const std::optional<bool> answer = co_await dialog->result<bool>();
    if (!page || answer != true)
        co_return;
    auto running = failureOf(std::move(run));
    const std::optional<Wording> failure = co_await std::move(running);
    if (!page || page->isLeft())
        co_return;
    if (failure) {
        showSnackBar(page,
                     [failureMessage, failure = *failure](const i18n::Translations& t) {
                         return failureMessage(t, failure.in(t));
                     },
                     SnackBarOptions{.backgroundColor = RootScope::themeOf(page).colors.error});
        co_return;
    }
    imported();
}

}  // namespace selvo::ui::import
