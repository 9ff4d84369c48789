#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

class Route;

// Opens the onboarding wizard: a side panel 520 wide (a bottom sheet on
// compact windows) that a tap outside does not close and that has no close
// button. Completes when it closes.
QCoro::Task<> showStoreOnboardingPanel(QWidget* context, Store store, OnboardingFeatureSource feature);
// The same, handing back the panel's route at once.
Route* openStoreOnboardingPanel(QWidget* context, Store store, OnboardingFeatureSource feature);

class StoreOnboardingHelper final {
public:
    // The panel's route when the current store of the stores holder needs the
    // wizard (found, owned by the signed-in user, neither mark, the feature not
    // switched off); none otherwise. Reads the holders without listening. The
    // store's wizard already open in the window is that route, not a second:
    // `context` holds it from now on (a dashboard made anew for the store).
    static Route* openIfNeeded(QWidget* context, OnboardingFeatureSource feature);
    // Closes `route` unless another context has taken it over since.
    static void dismissHeldBy(Route* route, const QObject* context);
    static QCoro::Task<> showIfNeeded(QWidget* context, OnboardingFeatureSource feature);
    // No condition applies.
    static QCoro::Task<> showOnboardingManually(QWidget* context, Store store, OnboardingFeatureSource feature);
    // Removes both marks (from the metadata as the server holds it) on the
    // write queue of the context's stores holder; failures reach the caller.
    static QCoro::Task<> resetOnboarding(Store store, const QObject* context = nullptr);
};

}  // namespace selvo::ui
