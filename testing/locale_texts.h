#pragma once

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <memory>

namespace selvo::testing {

// The texts of a locale as the application's own tables give them, made on
// first use, once per test program (on its main thread).
inline const i18n::Translations& textsIn(i18n::AppLocale locale)
{
    static std::unique_ptr<i18n::Translations> roots[3];
    std::unique_ptr<i18n::Translations>& root = roots[int(locale)];
    if (!root)
        root = i18n::Translations::create(i18n::TranslationTable::parse(i18n::embeddedTable(locale), locale));
    return *root;
}

}  // namespace selvo::testing
