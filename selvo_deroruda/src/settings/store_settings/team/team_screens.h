#pragma once

#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// /stores/<id>/settings/members
[[nodiscard]] QWidget* createMembersSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);

// The onboarding's team editor over the current store (no page frame).
[[nodiscard]] QWidget* createModularMembersWidget(StoreSettingsCallsRef calls, QWidget* parent);

}  // namespace selvo::ui::store_settings
