// Pictures of the dashboard for SCREENSHOT_DIR: three widths, the sheets, the
// switcher menu, the error view and every wizard step, in ar, fr and en.
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "testing/screenshot.h"

#include <QPushButton>
#include <QTest>

namespace selvo::ui::testing {
namespace {

void wait(int ms)
{
    selvo::testing::spinEventLoop(ms);
}

QWidget* shownWidget(const QString& name)
{
    for (auto* w : AppFixture::window->findChildren<QWidget*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

void shot(const QString& name)
{
    wait(350);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name);
}

}  // namespace

TEST_F(AppFixture, ZzDashboardScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "writes screenshots only";
    auto* scope = application->scope();
    auto& auth = *scope->holder<AuthBloc>();
    auto& stores = *scope->holder<ReraviriStoresBloc>();
    if (!auth.state()->signedIn()) {
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return auth.state()->signedIn(); }));
    }
    for (const char* code : {"ar", "fr", "en"}) {
        const QString lang = QString::fromLatin1(code);
        scope->holder<SettingsBloc>()->add(settings_event::SetLocale{lang});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return scope->language() == *i18n::localeFromCode(lang); }));
        for (int width : {499, 800, 1280}) {
            window->resize(width, 720);
            application->router()->go("/stores/s1/orders");
            ASSERT_TRUE(landsOn("/stores/s1/orders"));
            selvo::testing::waitUntil([] { return shownWidget("dashboardContent") != nullptr; });
            shot(QStringLiteral("dashboard_%1_%2").arg(width).arg(lang));
        }
        window->resize(1280, 720);
        wait(200);
        if (auto* switcher = qobject_cast<StoreSwitcher*>(shownWidget("storeSwitcher"))) {
            switcher->menuController()->open();
            shot(QStringLiteral("switcher_menu_%1").arg(lang));
            switcher->menuController()->close();
        }
        window->resize(499, 720);
        wait(300);
        if (auto* more = qobject_cast<NavigationSidebarItem*>(shownWidget("bottomEntry-more"))) {
            more->trigger();
            shot(QStringLiteral("sheet_more_%1").arg(lang));
            if (Route* top = Route::of(shownWidget("moreSheet")))
                top->dismiss();
        }
        wait(300);
        if (auto* create = qobject_cast<NavigationSidebarItem*>(shownWidget("bottomEntry-create"))) {
            create->trigger();
            shot(QStringLiteral("sheet_create_%1").arg(lang));
            if (Route* top = Route::of(shownWidget("createSheet")))
                top->dismiss();
        }
        window->resize(1280, 720);
        wait(300);
        // Every wizard step.
        Route* route = openStoreOnboardingPanel(window.get(), *stores.state().store, {});
        for (int step = 0; step < 7; ++step) {
            shot(QStringLiteral("wizard_%1_%2").arg(step + 1).arg(lang));
            if (auto* logo = window->findChild<ImagePickerAndUploader*>(); step == 0 && logo) {
                // The branding step's field opens the media picker.
                logo->chooseImage();
                wait(400);
                shot(QStringLiteral("wizard_1_picker_%1").arg(lang));
                if (auto* picker = window->findChild<MediaPickerDialog*>(); picker && Route::of(picker))
                    Route::of(picker)->dismiss();
                wait(300);
            }
            StoreOnboardingView* view = window->findChild<StoreOnboardingView*>();
            for (auto* v : window->findChildren<StoreOnboardingView*>())
                if (v->isVisible())
                    view = v;
            if (view && step < 6)
                view->content() ? (void)QMetaObject::invokeMethod(view, [view] { view->next(); }) : (void)0;
        }
        route->dismiss();
        wait(300);
        application->router()->go("/stores/s404");
        selvo::testing::waitUntil([] { return shownWidget("storeErrorState") != nullptr; }, 5000);
        shot(QStringLiteral("error_view_%1").arg(lang));
        wait(600);
    }
}

}  // namespace selvo::ui::testing
