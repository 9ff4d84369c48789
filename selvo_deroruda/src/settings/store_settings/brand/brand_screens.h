#pragma once

// The store's brand and business pages, built by the settings routes.

#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// /stores/<id>/settings/colors
[[nodiscard]] QWidget* createColorsSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/images
[[nodiscard]] QWidget* createImagesSettingsView(const QString& storeId, QWidget* parent);

// /stores/<id>/settings/branches
[[nodiscard]] QWidget* createBranchesSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/contacts
[[nodiscard]] QWidget* createContactsSettingsView(const QString& storeId, QWidget* parent);

}  // namespace selvo::ui::store_settings
