#include "selvo_deroruda/src/app/screens.h"

#include "selvo_deroruda/src/app/app_routes.h"
#include "selvo_deroruda/src/auth/auth_screens.h"
#include "selvo_deroruda/src/media/media_screens.h"
#include "selvo_deroruda/src/orders/orders_page.h"
#include "selvo_deroruda/src/stores/stores_screens.h"

namespace selvo::ui::screens {

ScreenBuilder auth()
{
    return [](const RouterState& state, QWidget* parent) {
        return createAuthView(authFormFromQuery(state.query(QStringLiteral("form")).value_or(QString())), parent);
    };
}

ScreenBuilder storesHome()
{
    return [](const RouterState& state, QWidget* parent) {
        return createStoresHome(state.query(QStringLiteral("showCreateStore")) == QStringLiteral("true"), parent);
    };
}

ScreenBuilder inviteAcceptance()
{
    return [](const RouterState& state, QWidget* parent) {
        return createInviteAcceptanceView(state.query(QStringLiteral("storeId")).value_or(QString()),
                                          state.query(QStringLiteral("inviteId")).value_or(QString()),
                                          state.query(QStringLiteral("token")), parent);
    };
}

ScreenBuilder storeOverview()
{
    return [](const RouterState& state, QWidget* parent) {
        return createPlaceholderScreen(QStringLiteral("StoreOverview"), state, parent);
    };
}

ScreenBuilder mediaBrowser()
{
    return [](const RouterState&, QWidget* parent) { return createMediaLibraryScreen(parent); };
}

ScreenBuilder ordersPage()
{
    return [](const RouterState& state, QWidget* parent) {
        return createOrdersPage(state.param(QStringLiteral("storeId")), parent);
    };
}

}  // namespace selvo::ui::screens
