#pragma once

// The settings index and the location page, built by the settings routes,
// and the locale editors the index opens in panels.

#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// /stores/<id>/settings
[[nodiscard]] QWidget* createStoreSettingsIndexPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);
// /stores/<id>/settings/location
[[nodiscard]] QWidget* createLocationSettingsView(const QString& storeId, QWidget* parent);

// The embeddable editors of the store's currencies, countries and languages;
// each works on the current store and saves by itself.
enum class LocaleEditor { currencies, countries, languages };
[[nodiscard]] QWidget* createLocaleEditor(LocaleEditor editor, StoreSettingsCallsRef calls, QWidget* parent);

}  // namespace selvo::ui::store_settings
