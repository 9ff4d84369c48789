#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

namespace selvo::ui {

namespace {

const char* const kOnboardingHolder = "onboardingHolder";

// The wizard of `storeId` open in the window of `context` (not closing), if any.
Route* openWizardOf(QWidget* context, const std::string& storeId)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    for (Route* route : host->routes())
        if (!route->isCompleted())
            for (const auto* view : route->findChildren<StoreOnboardingView*>())
                if (view->storeId() == storeId)
                    return route;
    return nullptr;
}

Route* heldBy(Route* route, QObject* context)
{
    if (route)
        route->setProperty(kOnboardingHolder, QVariant::fromValue(QPointer<QObject>(context)));
    return route;
}

}  // namespace

Route* openStoreOnboardingPanel(QWidget* context, Store store, OnboardingFeatureSource feature)
{
    auto* view = new StoreOnboardingView(std::move(store), std::move(feature));
    auto* content = new StandardPanelContent(view, StandardPanelContent::Options{
                                                       .mode = PanelMode::automatic,
                                                       .width = 520,
                                                       .showCloseButton = false,
                                                       .solid = true,
                                                   });
    content->setObjectName(QStringLiteral("onboardingPanel"));
    Route* route = openPanel(context, content, PanelOptions{.mode = PanelMode::automatic, .barrierDismissible = false});
    // Escape closes the wizard for this visit and writes nothing: only Skip
    // and finishing keep it closed at the next visit.
    route->setEscapeHandler([route] { route->dismiss(); });
    // Its steps show no field to start in: the keys start on its first stop.
    QMetaObject::invokeMethod(route, [route] { route->focusFirstStop(); }, Qt::QueuedConnection);
    return route;
}

QCoro::Task<> showStoreOnboardingPanel(QWidget* context, Store store, OnboardingFeatureSource feature)
{
    Route* route = openStoreOnboardingPanel(context, std::move(store), std::move(feature));
    auto result = route->result<bool>();
    co_await result;
}

Route* StoreOnboardingHelper::openIfNeeded(QWidget* context, OnboardingFeatureSource feature)
{
    const std::optional<OnboardingFeature> current = feature ? feature() : std::nullopt;
    if (current && !current->active)
        return nullptr;
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context);
    if (!stores || !stores->state().store || stores->state().status != ReraviriStoresStatus::found)
        return nullptr;
    const AuthBloc* auth = AuthBloc::of(context);
    std::optional<std::string> userId;
    if (auth && auth->state() && auth->state()->response())
        userId = auth->state()->response()->user.id;
    const Store& store = *stores->state().store;
    if (!needsOnboarding(current, store, userId))
        return nullptr;
    if (Route* open = openWizardOf(context, store.id))
        return heldBy(open, context);
    return heldBy(openStoreOnboardingPanel(context, store, std::move(feature)), context);
}

void StoreOnboardingHelper::dismissHeldBy(Route* route, const QObject* context)
{
    if (route && !route->isCompleted() && route->property(kOnboardingHolder).value<QPointer<QObject>>() == context)
        route->dismiss();
}

QCoro::Task<> StoreOnboardingHelper::showIfNeeded(QWidget* context, OnboardingFeatureSource feature)
{
    if (Route* route = openIfNeeded(context, std::move(feature))) {
        auto result = route->result<bool>();
        co_await result;
    }
}

QCoro::Task<> StoreOnboardingHelper::showOnboardingManually(QWidget* context, Store store, OnboardingFeatureSource feature)
{
    co_await showStoreOnboardingPanel(context, std::move(store), std::move(feature));
}

QCoro::Task<> StoreOnboardingHelper::resetOnboarding(Store store, const QObject* context)
{
    const QString id = QString::fromStdString(store.id);
    std::vector<const char*> keys{kOnboardingSkipped, kOnboardingPassed};
    auto writing = writeOnboardingMarks(StoreWriteQueue::of(context), id, std::move(keys), false);
    co_await std::move(writing);
}

}  // namespace selvo::ui
