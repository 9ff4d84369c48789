#pragma once

// The store settings screens the router builds, and the label dialogs the
// order card opens.

#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <QString>

class QWidget;

namespace selvo {
struct CustomOrderTag;
}

namespace selvo::ui::store_settings {

// /stores/<id>/settings/custom-statuses
[[nodiscard]] QWidget* createCustomStatusesSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/custom-labels
[[nodiscard]] QWidget* createCustomLabelsSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/categories
[[nodiscard]] QWidget* createCategoriesSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);

// The editor of an onboarding step over the current store (languages,
// currencies, countries, members), sending through the SDK's calls; none
// for the other steps.
[[nodiscard]] QWidget* onboardingStepEditor(OnboardingStep step, QWidget* parent);

// The label dialogs over the current store; they return at once.
void showAddCustomTagDialog(QWidget* context);
void showEditCustomTagDialog(QWidget* context, const CustomOrderTag& tag);
void showDeleteCustomTagDialog(QWidget* context, const CustomOrderTag& tag);

}  // namespace selvo::ui::store_settings
