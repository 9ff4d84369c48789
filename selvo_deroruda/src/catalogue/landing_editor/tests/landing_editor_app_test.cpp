// The editor route in the running application: by address it fetches the
// page; with the page as route data (the grid, the wizard) it does not.
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_screen.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "testing/stand_in/answer_gate.h"

#include <QAbstractButton>
#include <QTest>
#include <QWindow>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

ProductLandingPageEditorScreen* shownEditor()
{
    for (auto* screen : AppFixture::window->findChildren<ProductLandingPageEditorScreen*>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

void click(const QString& name)
{
    QWidget* target = nullptr;
    waitUntil([&] { return (target = visible(name)) != nullptr; }, 3000);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

std::size_t pageRequests()
{
    return AppFixture::server->requests("GET", "/product_landing_pages/lp6200").size();
}

TEST_F(AppFixture, TheEditorRouteBuildsTheScreenFromItsRouteData)
{
    auto& auth = *application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s11/productLandingPages"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages"), 8000));
    const ProductLandingPage page = selvo::testing::runTask(sv.productLandingPages.find(QStringLiteral("lp6200")));

    server->clearLog();
    router.push(QStringLiteral("/stores/s11/productLandingPages/lp6200"),
                std::any(ProductLandingPageEditorLaunch{page, true}));
    ASSERT_TRUE(waitUntil([] { return shownEditor() != nullptr; }, 8000));
    EXPECT_EQ(shownEditor()->page()->id, "lp6200");
    EXPECT_EQ(pageRequests(), 0u);
    router.pop();
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages"), 8000));

    server->clearLog();
    router.go(QStringLiteral("/stores/s11/productLandingPages/lp6200"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages/lp6200"), 8000));
    ASSERT_TRUE(waitUntil([] { return shownEditor() && shownEditor()->page(); }, 8000));
    EXPECT_EQ(pageRequests(), 1u);
}

// The keyboard left the focus on the sidebar's wordmark; the user goes on in
// the canvas with the pointer. The click takes the focus (Enter would run the
// wordmark otherwise), and a card's menu closed with Escape gives it back to
// the canvas, never to the wordmark with its mark.
TEST_F(AppFixture, AClickIntoTheCanvasTakesTheFocusAndAMenuClosingGivesItBack)
{
    signInAsDemo();
    application->router()->go(QStringLiteral("/stores/s1/productLandingPages/lp1"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/productLandingPages/lp1"), 8000));
    // The store's guide, offered over its first screen, is skipped.
    const auto skipGuide = [] {
        for (auto* skip : window->findChildren<QAbstractButton*>(QStringLiteral("onboardingSkip")))
            if (skip->isVisible()) {
                skip->click();
                return true;
            }
        return false;
    };
    waitUntil(skipGuide, 3000);
    EditorViewport* canvas = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        skipGuide();
        for (auto* candidate : window->findChildren<EditorViewport*>())
            if (candidate->isVisible() && candidate->node("navbar_lp1"))
                canvas = candidate;
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted() || route->isVisible())
                return false;
        // The sign-in page's exit still shows its fields meanwhile: Tab would start there.
        return canvas != nullptr && !animatesIn(window.get());
    }, 8000)) << [] {
        std::string open;
        for (Route* route : window->findChildren<Route*>())
            open += route->objectName().toStdString() + (route->isCompleted() ? " (closing) " : " ");
        return open;
    }();
    window->activateWindow();
    const auto press = [](Qt::Key key) {
        QTest::keyClick(window->windowHandle(), key);
        QCoreApplication::processEvents();
    };
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    press(Qt::Key_Tab);  // from nothing: the wordmark
    QWidget* wordmark = window->focusWidget();
    ASSERT_TRUE(wordmark && wordmark->objectName() == QStringLiteral("sidebarHeader"))
        << (wordmark ? wordmark->objectName().toStdString() : "none");
    ASSERT_EQ(focusRingTarget(), wordmark);

    const canvas::Item* card = canvas->node("navbar_lp1")->cardItem();
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas::actionRect(*card, ComponentCard::Action::duplicate).center());
    EXPECT_TRUE(canvas->hasFocus());
    EXPECT_EQ(focusRingTarget(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return canvas->duplicateMenu() && canvas->duplicateMenu()->menuController()->isOpen(); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !canvas->duplicateMenu() || !canvas->duplicateMenu()->menuController()->isOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return window->focusWidget() == canvas; }));
    EXPECT_NE(focusRingTarget(), wordmark);
}

// Leaving with edits not saved asks first, every way out; an editor left as it
// came, or saved, goes without the question.
TEST_F(AppFixture, LeavingTheEditorWithEditsNotSavedAsksFirst)
{
    signInAsDemo();
    auto& router = *application->router();
    const QString location = QStringLiteral("/stores/s11/productLandingPages/lp6200");
    const auto open = [&] {
        router.go(location);
        return landsOn(location, 8000) && waitUntil([] { return shownEditor() && shownEditor()->controller(); }, 8000);
    };
    const auto closeGuide = [] {
        // The store's guide, offered over its first screen, is skipped.
        waitUntil([] {
            for (auto* skip : window->findChildren<QAbstractButton*>(QStringLiteral("onboardingSkip")))
                if (skip->isVisible()) {
                    skip->click();
                    return true;
                }
            return false;
        }, 1500);
        waitUntil([] {
            for (Route* route : window->findChildren<Route*>())
                if (!route->isCompleted() || route->isVisible())
                    return false;
            return true;
        }, 3000);
    };
    const auto asking = [] { return visible(QStringLiteral("confirmMessage")) != nullptr; };
    ASSERT_TRUE(open());
    closeGuide();
    shownEditor()->controller()->updateThemeProperty("fontFamily", Json("Noto"));
    ASSERT_TRUE(shownEditor()->hasUnsavedEdits());
    router.go(QStringLiteral("/stores/s11/orders"));
    ASSERT_TRUE(waitUntil(asking)) << router.location().toStdString();
    click(QStringLiteral("confirmCancel"));
    ASSERT_TRUE(waitUntil([&] { return !asking() && !router.isAskingToLeave(); }));
    EXPECT_EQ(router.location(), location);
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(shownEditor()->controller()->data().props["fontFamily"], Json("Noto"));

    // Saved, also while the save is still on its way: nothing left to lose.
    selvo::testing::AnswerGate gate;
    server->route("PUT", "/product_landing_pages/lp6200", gate.holdThenPass());
    click(QStringLiteral("templateEditorSave"));
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp6200").size() == 1; }, 8000));
    EXPECT_FALSE(shownEditor()->hasUnsavedEdits());
    router.go(QStringLiteral("/stores/s11/orders"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s11/orders"), 8000));
    EXPECT_FALSE(asking());
    gate.open();
    ASSERT_TRUE(waitUntil([] {
        const auto stored = server->find("product_landing_pages", "lp6200");
        return stored && (*stored)["defaults"]["props"]["fontFamily"] == "Noto";
    }, 8000));

    ASSERT_TRUE(open());
    shownEditor()->controller()->updateThemeProperty("fontFamily", Json("Cairo"));
    router.go(QStringLiteral("/stores/s11/orders"));
    ASSERT_TRUE(waitUntil(asking));
    click(QStringLiteral("confirmAccept"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s11/orders"), 8000));
    const auto stored = server->find("product_landing_pages", "lp6200");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["defaults"]["props"]["fontFamily"], "Noto");
}

}  // namespace
}  // namespace selvo::ui::testing
