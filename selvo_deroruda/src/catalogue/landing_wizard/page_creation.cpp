#include "selvo/product_landing_pages/landing_page_defaults.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace selvo::ui {

void pushLandingPageEditor(Navigation* navigation, const QString& storeId, const ProductLandingPage& page,
                           bool prefill)
{
    if (!navigation)
        return;
    const QString location = QStringLiteral("/stores/") + storeId + QStringLiteral("/productLandingPages/") +
                             QString::fromStdString(page.id);
    navigation->push(location, std::any(ProductLandingPageEditorLaunch{page, prefill}));
}

namespace landing_wizard {

namespace {

QCoro::Task<> runLandingPageCreate(WizardContext& wizard, JsonMap defaults, AfterCreate after, bool prefill)
{
    WizardState& state = wizard.state();
    const std::optional<QString> storeId = wizard.currentStoreId();
    if (!state.selectedProduct || !storeId || state.isCreatingPage)
        co_return;
    QPointer<QWidget> guard(wizard.widget());
    ProductLandingPageCreate body;
    body.name = state.name.trimmed().toStdString();
    body.defaults = std::move(defaults);
    body.productId = state.selectedProduct->id;
    body.storeId = storeId->toStdString();
    state.isCreatingPage = true;
    wizard.rebuild(false);

    std::optional<ProductLandingPage> created;
    Wording failure;
    // A create whose answer was lost is looked for before another goes: the page made is taken.
    const LandingWizardCalls& calls = wizard.calls();
    const ProductPagesCall listed = calls.productPages;
    const auto create = calls.createPage;
    const std::shared_ptr<LostWrite<LandingPageWrite>> lost = state.lostCreate;
    // One lost while another page was asked for (the name or product changed since) is not this one's to take.
    if (lost->key && !samePageAsked(lost->key->body, body))
        lost->key.reset();
    try {
        auto reading = landingPageWrite(listed, body);
        LandingPageWrite sent = co_await std::move(reading);
        auto write = [create, body] { return create(body); };
        auto making = writeOnce<ProductLandingPage>(lost, std::move(sent), landedPageLook(listed), write);
        created = co_await std::move(making);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    QWidget* view = wizard.widget();
    if (!created) {
        state.isCreatingPage = false;
        wizard.rebuild(false);
        showErrorSnackBar(view, [why = failure](const i18n::Translations& t) {
            return t.productLandingPageWizard().errors().failedToCreate(why.in(t));
        });
        co_return;
    }
    showSuccessSnackBar(view, [](const i18n::Translations& t) {
        return t.productLandingPageWizard().step3().landingPageCreatedSuccessfully();
    });
    const ProductLandingPage page = *created;
    if (wizard.handOverCreatedPage(page))
        co_return;
    if (after == AfterCreate::overWizard) {
        wizard.pushProductLandingPageEditor(page, prefill);
        co_return;
    }
    // The editor takes the wizard's place, also when the pop removed the wizard at once.
    QPointer<Navigation> navigation = Navigation::of(view);
    wizard.popWizardRoute();
    if (guard)
        wizard.pushProductLandingPageEditor(page, prefill);
    else
        pushLandingPageEditor(navigation, *storeId, page, prefill);
}

}  // namespace

void createLandingPage(WizardContext& wizard, JsonMap defaults, AfterCreate after, bool prefill)
{
    runLandingPageCreate(wizard, std::move(defaults), after, prefill);
}

void createEmptyPage(WizardContext& wizard)
{
    createLandingPage(wizard, emptyLandingPageDefaults(), AfterCreate::replaceWizard, false);
}

void createFromTemplatePage(WizardContext& wizard)
{
    const std::optional<ProductLandingPageTemplate>& chosen = wizard.state().selectedApiTemplate;
    if (!chosen)
        return;
    createLandingPage(wizard, chosen->defaults, AfterCreate::replaceWizard, false);
}

void createImageLandingPage(WizardContext& wizard)
{
    const std::optional<QString>& url = wizard.state().generatedImageUrl;
    if (!url)
        return;
    createLandingPage(wizard, defaultsWithImageUrl(url->toStdString()), AfterCreate::overWizard, false);
}

}  // namespace landing_wizard
}  // namespace selvo::ui
