// The setup guide's writes when the server refuses them or cannot be reached.
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"
#include "testing/run_task.h"
#include "testing/stand_in/write_refusals.h"

#include <nlohmann/json.hpp>

#include <QPushButton>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

// Skip closes the guide whatever the answer; a refused or lost write says so
// in the error bar and leaves the store unmarked, so the guide comes again;
// once the server answers, Skip writes the mark.
TEST_F(AppFixture, OnboardingSkipThatCannotBeSavedIsTold)
{
    AuthBloc& auth = *application->scope()->holder<AuthBloc>();
    if (!auth.state()->signedIn()) {
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    }
    if (auto s1 = server->find("stores", "s1")) {
        (*s1)["metadata"] = nlohmann::ordered_json::object();
        server->put("stores", *s1);
    }
    SnackTexts snacks;
    QStringList& bars = snacks.texts;
    auto skipOnce = [&] {
        auto finding = sv.stores.find(QStringLiteral("s1"));
        const Store s1 = selvo::testing::runTask(std::move(finding));
        QPointer<Route> route = openStoreOnboardingPanel(window.get(), s1, {});
        // This panel's own Skip, once it can be pressed.
        QPushButton* skip = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* view : window->findChildren<StoreOnboardingView*>())
                if (Route::of(view) == route)
                    skip = view->findChild<QPushButton*>(QStringLiteral("onboardingSkip"));
            return skip && skip->isVisible() && skip->isEnabled();
        }));
        QTest::mouseClick(skip, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !route || route->isCompleted(); }, 8000));
    };
    auto skipped = [] {
        const auto s1 = server->find("stores", "s1");
        return s1 && (*s1)["metadata"].is_object() && (*s1)["metadata"].value("onboardingSkipped", false);
    };
    for (const auto& c : selvo::testing::writeRefusals()) {
        SCOPED_TRACE(c.what);
        bars.clear();
        server->script("PUT", "/stores/s1", c.answer, 1);
        skipOnce();
        ASSERT_TRUE(waitUntil([&] { return !bars.isEmpty(); }, 8000));
        // The server's words, never its status line.
        EXPECT_TRUE(selvo::testing::tellsRefusal(c, bars.join('|'))) << bars.join('|').toStdString();
        EXPECT_FALSE(skipped());
        SnackTexts::skip();
    }
    bars.clear();
    skipOnce();
    ASSERT_TRUE(waitUntil(skipped, 8000));
    EXPECT_TRUE(bars.isEmpty()) << bars.join('|').toStdString();
}

}  // namespace
}  // namespace selvo::ui::testing
