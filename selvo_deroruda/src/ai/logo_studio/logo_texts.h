#pragma once

#include "selvo_deroruda/i18n/strings_app_stores.h"

class QObject;

namespace selvo::ui::logo_studio {

using TranslationsLogo = i18n::TranslationsAppStoresViewsAiToolsLogoStudioScreenAr;

// The logo studio's texts in the language of the window above `context`.
[[nodiscard]] const TranslationsLogo& logoTexts(const QObject* context);

}  // namespace selvo::ui::logo_studio
