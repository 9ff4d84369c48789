// The wizard as the merchant reaches it: from the product editor's media
// section of the running application, against the stand-in server.
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "testing/screenshot.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void pause(int ms)
{
    spinEventLoop(ms);
}

TEST_F(AppFixture, TheEditorsMediaOpensTheWizardAndAppliesItsImage)
{
    auto& auth = *application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    window->resize(1280, 800);
    const QString location = QStringLiteral("/stores/s11/products/p120");
    application->router()->go(QStringLiteral("/stores/s11/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/orders"), 8000));
    pause(500);
    for (auto* route : window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    pause(300);
    application->router()->go(location);
    ASSERT_TRUE(landsOn(location, 8000));
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("mediaGenerateWithAi")); }, 5000));
    pause(500);
    auto* cells = visible(QStringLiteral("mediaSection"))->findChild<QListView*>();
    ASSERT_NE(cells, nullptr);
    const int before = cells->model()->rowCount();
    server->clearLog();

    QTest::mouseClick(visible<QPushButton>(QStringLiteral("mediaGenerateWithAi")), Qt::LeftButton);
    ProductImagePromptWizardView* wizard = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        wizard = visible<ProductImagePromptWizardView>(QStringLiteral("productImagePromptWizard"));
        return wizard && wizard->templates()->itemCount().value_or(0) > 0;
    }, 5000));
    const auto lists = server->requests("GET", "/image_prompt_templates");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(lists[0].queryValues("limit"), std::vector<std::string>{"20"});
    ASSERT_EQ(wizard->sources().size(), 3u);  // the main image repeats the first gallery entry
    EXPECT_EQ(wizard->width(), 720);
    pause(400);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("ai_image_wizard_in_editor_ar"));

    QTest::mouseClick(visible(QStringLiteral("template_ipt4600")), Qt::LeftButton);
    wizard->handleNext();
    pause(400);
    wizard->handleNext();  // "Generate preview": the stand-in completes on its third read
    ASSERT_TRUE(waitUntil([&] { return !wizard->isGenerating(); }, 10000));
    ASSERT_TRUE(wizard->generatedImageUrl()) << wizard->generationError().value_or(QString()).toStdString();
    EXPECT_EQ(server->requests("POST", "/image_generations/generate").size(), 1u);
    const QString image = *wizard->generatedImageUrl();
    wizard->handleNext();  // "Apply result"
    ASSERT_TRUE(waitUntil([&] { return cells->model()->rowCount() == before + 1; }, 3000));
    EXPECT_TRUE(waitUntil([] { return !visible(QStringLiteral("productImagePromptWizard")); }, 3000));
    EXPECT_TRUE(image.contains(QLatin1String("/__ai/generated/ig")));
}

}  // namespace
}  // namespace selvo::ui::testing
