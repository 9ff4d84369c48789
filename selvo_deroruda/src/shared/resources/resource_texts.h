#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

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
// One of their texts as read again in each language.
[[nodiscard]] Wording resourceText(const QString& (i18n::TranslationsProductLandingPageResourceListAr::*text)() const);
[[nodiscard]] Wording landingPagesText(const QString& (i18n::TranslationsProductLandingPageLandingPagesAr::*text)() const);

}  // namespace selvo::ui
