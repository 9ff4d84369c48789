#pragma once

#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"
#include "selvo_deroruda/src/shell/router/route_def.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace selvo::ui {

class AppContentMask;
class DashboardBackground;
class GameSpeedBlur;
class NavigationSidebar;
class OfflineIndicator;
class StoreBottomNavigationBar;
class StoreErrorState;
class StoreHeader;
class Animation;
struct ReraviriStoresState;

struct DashboardOptions {
    // The remote feature "onboarding" (none: every step, automatic opening on).
    OnboardingFeatureSource onboardingFeature;
};

// The frame around every "/stores/<id>/…" page: makes the route's store the
// current store, keeps the channel "stores/<id>" open while it lives, sends
// non-members away and confirmers to the orders, starts the onboarding once,
// and lays out the navigation by window width, the app bar, the offline
// banner and the page over the background photograph.
class MerchantStoresDashboardView final : public RouterFrame {
    Q_OBJECT
public:
    MerchantStoresDashboardView(QString storeId, DashboardOptions options, QWidget* parent = nullptr);
    ~MerchantStoresDashboardView() override;

    void showPage(QWidget* page, const RouterState& state, bool keepPrevious) override;

    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    [[nodiscard]] bool isSidebarCollapsed() const { return m_sidebarCollapsed; }
    [[nodiscard]] int sidebarTargetWidth() const { return m_sidebarWidth; }
    [[nodiscard]] double backgroundBlur() const { return m_backgroundBlur; }
    [[nodiscard]] DashboardBackground* background() const { return m_background; }
    // Whether the store channel is open and followed.
    [[nodiscard]] bool isListening() const { return m_follow.isFollowing(); }
    // The onboarding panel this frame opened, while it is open.
    [[nodiscard]] Route* onboardingRoute() const { return m_onboarding; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void loadStoreIfNeeded();
    void openChannel();
    void onStoresState(const ReraviriStoresState& state);
    void initOnboarding();
    void render();
    void layoutForWidth();
    void onModeChange(bool collapse);
    void applySidebarWidth(double width);
    [[nodiscard]] bool isOwnStoreFound() const;

    QString m_storeId;
    DashboardOptions m_options;
    RouterState m_route;
    bool m_started = false;
    bool m_sidebarCollapsed = false;
    bool m_storeRequested = false;
    bool m_onboardingTriggered = false;
    double m_backgroundBlur = 0;
    int m_sidebarWidth = -1;
    double m_shownSidebarWidth = 0;
    double m_fromSidebarWidth = 0;
    std::unique_ptr<ReraviriStoresState> m_lastState;
    QPointer<Route> m_onboarding;

    DashboardBackground* m_background;
    QWidget* m_content;
    FocusKeeper m_contentFocus;
    QWidget* m_sidebarBox;
    NavigationSidebar* m_sidebar;
    QWidget* m_appBar;
    StoreHeader* m_header = nullptr;
    OfflineIndicator* m_offline;
    AppContentMask* m_mask;
    StoreBottomNavigationBar* m_bottomBar;
    StoreErrorState* m_error = nullptr;
    QWidget* m_logo;
    Animation* m_sidebarAnimation = nullptr;
    ChannelFollow m_follow;  // last: its handler reads the members above
};

}  // namespace selvo::ui
