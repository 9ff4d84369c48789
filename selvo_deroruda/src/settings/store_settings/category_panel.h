#pragma once

// The category editor panel of the categories page.

#include "selvo/categories/category.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui::store_settings {

// Opens the panel for a new category (none) or the given one; after a save
// it awaits `reload` and then closes.
void openCategoryEditor(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                        std::optional<Category> category, std::function<QCoro::Task<>()> reload);

}  // namespace selvo::ui::store_settings
