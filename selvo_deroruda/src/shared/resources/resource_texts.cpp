#include "selvo_deroruda/src/shared/resources/resource_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

namespace {

const i18n::Translations& resourceRoot(const QObject* object)
{
    return RootScope::translationsOf(object);
}

}  // namespace

const i18n::TranslationsProductLandingPageResourceListAr& resourceTexts(const QObject* object)
{
    return resourceRoot(object).productLandingPage().resourceList();
}

const i18n::TranslationsProductLandingPageLandingPagesAr& landingPagesTexts(const QObject* object)
{
    return resourceRoot(object).productLandingPage().landingPages();
}

Wording resourceText(const QString& (i18n::TranslationsProductLandingPageResourceListAr::*text)() const)
{
    return sectionText([](const i18n::Translations& texts) -> const auto& { return texts.productLandingPage().resourceList(); },
                       text);
}

Wording landingPagesText(const QString& (i18n::TranslationsProductLandingPageLandingPagesAr::*text)() const)
{
    return sectionText([](const i18n::Translations& texts) -> const auto& { return texts.productLandingPage().landingPages(); },
                       text);
}

}  // namespace selvo::ui
