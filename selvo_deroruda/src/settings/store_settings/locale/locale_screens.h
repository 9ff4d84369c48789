#pragma once

#include "selvo_deroruda/src/settings/store_settings/locale/locale_rules.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <optional>

class QObject;
class QWidget;

namespace selvo::ui::store_settings {

// The embeddable editors of the current store's languages, currencies and
// countries with their defaults; each change is saved at once.
[[nodiscard]] QWidget* createModularLanguagesWidget(QWidget* parent);
[[nodiscard]] QWidget* createModularCurrenciesWidget(StoreSettingsCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createModularCountriesWidget(StoreSettingsCallsRef calls, QWidget* parent);

// /stores/<id>/settings/languages, /currencies and /countries
[[nodiscard]] QWidget* createLanguagesSettingsPage(const QString& storeId, QWidget* parent);
[[nodiscard]] QWidget* createCurrenciesSettingsPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createCountriesSettingsPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);

// The message of a refused currencies save, empty for none.
[[nodiscard]] Wording currencyRefusal(std::optional<CurrencySaveError> error);

}  // namespace selvo::ui::store_settings
