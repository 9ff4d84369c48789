// The body page in the running application: the "Detailed Information" card
// previews p4900's body, "Edit" opens the page on it, "Update" hands the
// edited Markdown back and the product's save sends it.
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/app/root_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/product_body/body_editor.h"
#include "selvo_deroruda/src/product_body/body_page.h"
#include "selvo_deroruda/src/product_editor/markdown_preview.h"
#include "selvo_deroruda/src/settings/settings_bloc.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

void settleFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

template <typename T = QWidget>
T* shown(const QString& name)
{
    for (T* widget : AppFixture::window->findChildren<T*>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

void openProduct(const char* language)
{
    auto& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (!auth.state()->signedIn()) {
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    }
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(language)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(language));
    }));
    AppFixture::window->resize(1280, 860);
    auto& router = *AppFixture::application->router();
    const QString location = QStringLiteral("/stores/s1/products/p4900");
    if (router.location() != location) {
        router.go(QStringLiteral("/stores/s1/orders"));
        AppFixture::landsOn(QStringLiteral("/stores/s1/orders"), 8000);
        settleFor(300);
        router.go(location);
        AppFixture::landsOn(location, 8000);
    }
    ASSERT_TRUE(waitUntil([] { return shown<ProductMarkdownPreview>(QStringLiteral("productMarkdownPreview")); }, 8000));
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();  // the dashboard's onboarding panel
    settleFor(400);
}

TEST_F(AppFixture, BodyPageEditsTheProductBodyThroughUpdate)
{
    openProduct("en");
    auto* preview = shown<ProductMarkdownPreview>(QStringLiteral("productMarkdownPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->lines().empty());
    EXPECT_EQ(preview->lines().front().kind, PreviewLine::Kind::heading1);

    auto* edit = shown<QPushButton>(QStringLiteral("bodyEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    auto* page = shown<ProductBodyEditor>(QStringLiteral("productBodyEditor"));
    const body::BodyDocument shownDocument = page->editor()->document();
    ASSERT_GE(shownDocument.blocks.size(), 5u);
    EXPECT_TRUE(std::any_of(shownDocument.blocks.begin(), shownDocument.blocks.end(),
                            [](const body::Block& b) { return b.image() != nullptr; }));

    page->editor()->placeCaret(shownDocument.blocks.front().id, 0);
    QTest::keyClicks(page->editor()->textEdit(), QStringLiteral("New "));
    const QString edited = page->currentBody();
    EXPECT_TRUE(edited.startsWith(QStringLiteral("# New ")));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    settleFor(300);
    preview = shown<ProductMarkdownPreview>(QStringLiteral("productMarkdownPreview"));  // the form was rebuilt
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->lines().front().text, QStringLiteral("New حذاء رياضي أحمر"));

    server->clearLog();
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("productEditorSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !server->requests("PUT", "/products/p4900").empty(); }, 5000));
    const auto put = server->requests("PUT", "/products/p4900").front().json();
    EXPECT_EQ(QString::fromStdString(put.at("body").get<std::string>()), edited);
}

TEST_F(AppFixture, BodyPageScreenshots)
{
    for (const char* language : {"ar", "fr", "en"}) {
        openProduct(language);
        if (auto* card = shown(QStringLiteral("detailedInformationCard"))) {
            if (auto* scroll = shown<QScrollArea>(QStringLiteral("productEditorScroll")))
                scroll->ensureWidgetVisible(card);
            settleFor(300);
            selvo::testing::saveScreenshot(window.get(), QStringLiteral("product_body_card_%1").arg(QLatin1String(language)));
        }
        QTest::mouseClick(shown<QPushButton>(QStringLiteral("bodyEdit")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
        auto* page = shown<ProductBodyEditor>(QStringLiteral("productBodyEditor"));
        page->editor()->placeCaret(page->editor()->document().blocks[1].id, 2);
        settleFor(1200);  // the image arrives from the stand-in
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("product_body_app_page_%1").arg(QLatin1String(language)));
        selvo::testing::runTask(page->closeEditor());
        ASSERT_TRUE(waitUntil([] { return !shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
