#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QtGlobal>

namespace selvo::i18n {

// Cardinal plural categories, in the order a plural text stores its forms.
enum class PluralCategory { zero, one, two, few, many, other };

// The category that the locale's cardinal rule picks for a whole count
// (the CLDR rules restricted to integers).
[[nodiscard]] PluralCategory pluralCategory(AppLocale locale, qint64 count);

}  // namespace selvo::i18n
