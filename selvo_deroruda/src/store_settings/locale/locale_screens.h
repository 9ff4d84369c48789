#pragma once

class QWidget;

namespace selvo::ui::store_settings {

// The embeddable editor of the current store's countries and default country;
// each change is saved at once.
[[nodiscard]] QWidget* createModularCountriesWidget(QWidget* parent);

}  // namespace selvo::ui::store_settings
