#pragma once

#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// /stores/<id>/settings/members
[[nodiscard]] QWidget* createMembersSettingsView(const QString& storeId, QWidget* parent);

// The onboarding's team editor over the current store (no page frame).
[[nodiscard]] QWidget* createModularMembersWidget(QWidget* parent);

}  // namespace selvo::ui::store_settings
