#pragma once

#include "braxo/api_query.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"

#include <QString>

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The current texts above `widget`; the Arabic table for a widget outside
// any root scope (not yet placed).
[[nodiscard]] const i18n::Translations& builderTranslations(const QObject* widget);
[[nodiscard]] Language builderLanguage(const QObject* widget);

// The menu label of an operation; operations without a translated label show
// their wire name.
[[nodiscard]] QString operationLabel(const i18n::Translations& texts, braxo::QueryOperation operation);

}  // namespace selvo::ui
