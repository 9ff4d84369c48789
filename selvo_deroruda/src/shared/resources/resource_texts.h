#pragma once

class QObject;

namespace selvo::i18n {
class TranslationsProductLandingPageResourceListAr;
class TranslationsProductLandingPageLandingPagesAr;
}

namespace selvo::ui {

// The resource list's texts in the language of the scope above `object`
// (the application's outside a scope).
[[nodiscard]] const i18n::TranslationsProductLandingPageResourceListAr& resourceTexts(const QObject* object);
[[nodiscard]] const i18n::TranslationsProductLandingPageLandingPagesAr& landingPagesTexts(const QObject* object);

}  // namespace selvo::ui
