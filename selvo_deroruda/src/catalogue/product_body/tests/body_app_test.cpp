// The body page in the running application (store s11): the "Detailed Information" card
// previews p4900's body, "Edit" opens the page on it, "Update" hands the
// edited Markdown back and the product's save sends it.
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/product_body/body_editor.h"
#include "selvo_deroruda/src/catalogue/product_body/body_page.h"
#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs.h"
#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_templates.h"
#include "selvo_deroruda/src/catalogue/product_editor/markdown_preview.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void settleFor(int ms)
{
    spinEventLoop(ms);
}

template <typename T = QWidget>
T* shown(const QString& name)
{
    for (T* widget : AppFixture::window->findChildren<T*>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

void switchLanguage(const char* language)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(language)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(language));
    }));
}

void openProduct(const char* language, bool fresh = false)
{
    auto& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (!auth.state()->signedIn()) {
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    }
    switchLanguage(language);
    AppFixture::window->resize(1280, 860);
    auto& router = *AppFixture::application->router();
    const QString location = QStringLiteral("/stores/s11/products/p4900");
    if (fresh || router.location() != location) {
        router.go(QStringLiteral("/stores/s11/orders"));
        settleFor(200);
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (!route->isCompleted() && route->inherits("selvo::ui::DialogRoute"))
                route->close(std::any(true));  // the editor asks before it is left
        ASSERT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s11/orders"), 8000));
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

TEST_F(AppFixture, BodyPageWritesWithTheAiCodeDialogInMarkdown)
{
    openProduct("en");
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("bodyEdit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    auto* page = shown<ProductBodyEditor>(QStringLiteral("productBodyEditor"));
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("bodyAi")), Qt::LeftButton);
    AICodeGenerationDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shown<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog"))); }, 3000));
    // The body holds text: edit mode with the product body's edit examples.
    EXPECT_EQ(dialog->selectedMode(), AICodeGenerationMode::edit);
    EXPECT_EQ(dialog->examples(),
              aiCodeExamples(GenerateSimpleCodeLanguage::markdown, MarkdownAiExampleContext::productBody, AICodeGenerationMode::edit,
                             RootScope::translationsOf(dialog)));

    server->clearLog();
    dialog->useExample(0);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("aiCodeGenerate")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->generatedCode().has_value(); }, 8000));
    const auto sent = server->requests("POST", "/actions/generateSimpleCode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json().at("language"), "markdown");
    EXPECT_EQ(sent[0].json().at("mode"), "edit");
    EXPECT_EQ(QString::fromStdString(sent[0].json().at("input").get<std::string>()), dialog->examples()[0].prompt);

    const QString generated = *dialog->generatedCode();
    settleFor(200);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("aiCodeApply")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !shown<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog")); }, 3000));
    EXPECT_EQ(page->currentBody(), generated);
    EXPECT_TRUE(page->hasUnsavedChanges());
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    openProduct("en", true);  // the unsaved body is left behind for the next tests
}

// Insert image as the merchant reaches it: the caret in a paragraph, the
// toolbar's button opens the media library; two stored pictures ticked in the
// Browse tab go in by Enter (the picker's Save, not a tap on the grid the
// clicks focused), in the order ticked, after the paragraph, and the focus is
// back in the text, not on the toolbar's button; a second opening left with
// Escape inserts nothing and gives the text its focus back too.
TEST_F(AppFixture, BodyPageInsertsPicturesChosenInTheMediaLibrary)
{
    openProduct("en");
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("bodyEdit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    auto* page = shown<ProductBodyEditor>(QStringLiteral("productBodyEditor"));
    SelvoProductBodyEditor* editor = page->editor();
    const body::BodyDocument before = editor->document();
    const QString paragraph = before.blocks[1].id;
    ASSERT_TRUE(before.blocks[1].paragraph());
    editor->textEdit()->setFocus(Qt::MouseFocusReason);
    editor->placeCaret(paragraph, int(before.blocks[1].paragraph()->text.text.size()));  // at its end
    const auto picker = [] { return shown<MediaPickerDialog>(QStringLiteral("mediaPicker")); };
    const auto openPicker = [&] {
        QToolButton* insert = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (insert = shown<QToolButton>(QStringLiteral("toolbarInsertImage"))) != nullptr; }));
        QTest::mouseClick(insert, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return picker() != nullptr; }, 3000));
        settleFor(300);
        auto* tabs = picker()->findChild<QTabBar*>(QStringLiteral("mediaPickerTabs"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        ASSERT_TRUE(waitUntil([&] { return picker()->browser() && !picker()->browser()->controller()->isLoading(); }, 5000));
        settleFor(300);
    };
    const auto tick = [&](const std::string& path) {
        MediaEntriesView* entries = picker()->browser()->entries();
        for (int row = 0; row < entries->model()->rowCount(); ++row)
            if (const FileObject* entry = entries->entries()->entryAt(row); entry && entry->path == path) {
                QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                                  entries->visualRect(entries->model()->index(row, 0)).center());
                return;
            }
        ADD_FAILURE() << "no entry " << path;
    };
    openPicker();
    if (HasFatalFailure())
        return;
    tick("banner.jpg");
    tick("logo.png");
    ASSERT_TRUE(waitUntil([&] { return picker()->session()->selection()->size() == 2; }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return picker() == nullptr; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return editor->document().blocks.size() == before.blocks.size() + 2; }));
    const body::BodyDocument after = editor->document();
    EXPECT_EQ(after.blocks[1].id, paragraph);
    ASSERT_TRUE(after.blocks[2].image() && after.blocks[3].image());
    // Each file's public address: the storage base, then its path.
    EXPECT_TRUE(after.blocks[2].image()->url.endsWith(QStringLiteral("/storage/banner.jpg"))) << after.blocks[2].image()->url.toStdString();
    EXPECT_TRUE(after.blocks[3].image()->url.endsWith(QStringLiteral("/storage/logo.png"))) << after.blocks[3].image()->url.toStdString();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor->textEdit(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    EXPECT_TRUE(page->currentBody().contains(QStringLiteral("![](") + after.blocks[3].image()->url + QStringLiteral(")")));

    openPicker();
    if (HasFatalFailure())
        return;
    tick("banner.jpg");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return picker() == nullptr; }, 3000));
    settleFor(300);
    EXPECT_EQ(editor->document().blocks.size(), after.blocks.size());
    EXPECT_EQ(QApplication::focusWidget(), editor->textEdit())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !shown<ProductBodyEditor>(QStringLiteral("productBodyEditor")); }, 3000));
    openProduct("en", true);  // the unsaved body is left behind for the next tests
}

TEST_F(AppFixture, BodyPageScreenshots)
{
    // The seed's picture sits on the demo server's port; the picture comes from here instead.
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(0xC6, 0x28, 0x28));
    QPainter painter(&picture);
    painter.fillRect(QRect(150, 120, 300, 160), QColor(0xFF, 0xCD, 0xD2));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    application->scope()->holder<ImageCache>()->insertBytes(
        QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/u/products/product-2.png"), png);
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

std::size_t schemaFetches()
{
    std::size_t n = 0;
    for (const auto& r : AppFixture::server->requests())
        n += r.path == "/api/template/schema" ? 1 : 0;
    return n;
}

void tapChip(const QString& name)
{
    auto* chip = shown<TabChip>(name);
    ASSERT_NE(chip, nullptr) << name.toStdString();
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() / 2, chip->height() / 2));
    settleFor(200);
}

void renameThroughMenu(const QString& pageId, const QString& text)
{
    QTest::mouseClick(shown<QToolButton>(QStringLiteral("landingPageMenu_") + pageId), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = AppFixture::window->findChild<QMenu*>(QStringLiteral("landingPageMenu"))) != nullptr; }));
    menu->actions().at(0)->trigger();
    QLineEdit* field = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (field = shown<QLineEdit>(QStringLiteral("landingPageNameField"))) != nullptr; }));
    EXPECT_EQ(field->selectedText(), field->text());
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
    settleFor(600);
}

// The editor of p4900 with its landing-page tabs, on the tab of `pageId`.
void openLandingPageTab(const QString& pageId)
{
    installLandingPageTabs(*AppFixture::application->scope()->holder<ProductEditorExtensions>(),
                           QString::fromStdString(AppFixture::server->origin()), sdkLandingPageTabsCalls());
    openProduct("en", true);
    ASSERT_TRUE(waitUntil([&] { return shown<TabChip>(QStringLiteral("landingPageTab_") + pageId) != nullptr; }, 5000));
    tapChip(QStringLiteral("landingPageTab_") + pageId);
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageSave")) != nullptr; }, 5000));
}

TEST_F(AppFixture, LandingPageTabsRenameAndKeepAFailedSchema)
{
    installLandingPageTabs(*application->scope()->holder<ProductEditorExtensions>(),
                           QString::fromStdString(server->origin()), sdkLandingPageTabsCalls());
    server->clearLog();
    openProduct("en", true);
    ASSERT_TRUE(waitUntil([] { return shown<TabChip>(QStringLiteral("landingPageTab_lp4901")) != nullptr; }, 5000));
    const auto lists = server->requests("GET", "/product_landing_pages");
    ASSERT_FALSE(lists.empty()) << [] {
        std::string all;
        for (const auto& r : server->requests())
            all += r.method + " " + r.target + "\n";
        return all;
    }();
    EXPECT_EQ(lists.back().queryValues("store_id"), std::vector<std::string>{"s11"});
    EXPECT_EQ(lists.back().queryValues("product_id"), std::vector<std::string>{"p4900"});
    EXPECT_NE(shown<TabChip>(QStringLiteral("landingPageTab_lp4900")), nullptr);

    server->clearLog();
    renameThroughMenu(QStringLiteral("lp4901"), QStringLiteral("  Soldes  "));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/product_landing_pages/lp4901").empty(); }, 5000));
    EXPECT_EQ(server->requests("PUT", "/product_landing_pages/lp4901").front().json(), (nlohmann::ordered_json{{"name", "Soldes"}}));
    ASSERT_TRUE(waitUntil([] {
        auto* chip = shown<TabChip>(QStringLiteral("landingPageTab_lp4901"));
        return chip && chip->options().label == QStringLiteral("Soldes");
    }));
    server->clearLog();
    renameThroughMenu(QStringLiteral("lp4901"), QStringLiteral("  Soldes  "));
    EXPECT_TRUE(server->requests("PUT", "/product_landing_pages/lp4901").empty());

    // A failed schema stays: reselecting the tab asks nothing more.
    selvo::testing::setTemplateHostAnswer(*server, "schema", selvo::testing::Answer::json(500, {{"message", "down"}}));
    server->clearLog();
    tapChip(QStringLiteral("landingPageTab_lp4900"));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageSchemaError")) != nullptr; }, 5000));
    EXPECT_EQ(schemaFetches(), 1u);
    tapChip(QStringLiteral("tabProductDetails"));
    EXPECT_NE(shown(QStringLiteral("productEditorScroll")), nullptr);
    tapChip(QStringLiteral("landingPageTab_lp4900"));
    EXPECT_NE(shown(QStringLiteral("landingPageSchemaError")), nullptr);
    EXPECT_EQ(schemaFetches(), 1u);
    selvo::testing::setTemplateHostAnswer(*server, "schema", std::nullopt);

    // Saving a document writes the document alone and keeps it.
    tapChip(QStringLiteral("landingPageTab_lp4901"));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageSave")) != nullptr; }, 5000));
    server->clearLog();
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("landingPageSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/product_landing_pages/lp4901").empty(); }, 5000));
    const auto body = server->requests("PUT", "/product_landing_pages/lp4901").front().json();
    EXPECT_FALSE(body.contains("name"));
    EXPECT_TRUE(body.contains("defaults"));
    tapChip(QStringLiteral("tabProductDetails"));

    for (const char* language : {"ar", "fr", "en"}) {
        openProduct(language);
        tapChip(QStringLiteral("landingPageTab_lp4901"));
        waitUntil([] { return shown(QStringLiteral("landingPageSave")) != nullptr; }, 5000);
        settleFor(300);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("product_landing_page_tab_%1").arg(QLatin1String(language)));
        tapChip(QStringLiteral("tabProductDetails"));
    }
}

// The open page follows a write of another screen: it shows the document
// written there, and its Save sends that one, not the copy it opened on.
TEST_F(AppFixture, ALandingPageWrittenElsewhereIsTheOneTheTabShowsAndSaves)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const Json before = Json(server->item("product_landing_pages", "lp4900"))["defaults"];
    const Json written = Json::parse(R"({"pages":{"landing_page":{"props":{},"sections":{"elsewhere":{}},"layout":{}}},"props":{}})");
    const LandingPageTabsCallsRef other = sdkLandingPageTabsCalls();
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.defaults = JsonMap(written)}, QStringLiteral("lp4900")));
    ASSERT_TRUE(waitUntil([] {
        auto* document = shown<QPlainTextEdit>(QStringLiteral("landingPageDocument"));
        return document && document->toPlainText().contains(QStringLiteral("elsewhere"));
    }, 5000));

    server->clearLog();
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("landingPageSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/product_landing_pages/lp4900").empty(); }, 5000));
    EXPECT_EQ(Json(server->requests("PUT", "/product_landing_pages/lp4900").front().json()["defaults"]), written);
    tapChip(QStringLiteral("tabProductDetails"));
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.defaults = JsonMap(before)}, QStringLiteral("lp4900")));
}

// A language switch re-words the open page in place: its document keeps the
// caret, the selection and the focus where the merchant put them.
TEST_F(AppFixture, ALandingPageTabReadsTheNewLanguageWithoutLosingThePlace)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    auto* document = shown<QPlainTextEdit>(QStringLiteral("landingPageDocument"));
    ASSERT_NE(document, nullptr);
    for (auto* route : window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();  // the store's pop-up notice
    settleFor(300);
    document->setFocus(Qt::MouseFocusReason);
    QTextCursor cursor = document->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    document->setTextCursor(cursor);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == document; }));
    for (const char* language : {"fr", "ar", "en"}) {
        SCOPED_TRACE(language);
        switchLanguage(language);
        const QString save = RootScope::translationsOf(window.get()).g().save();
        EXPECT_TRUE(waitUntil([&] {
            auto* button = shown<QPushButton>(QStringLiteral("landingPageSave"));
            return button && button->text() == save;
        }, 3000));
        EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("landingPageDocument")), document);
        EXPECT_EQ(QApplication::focusWidget(), document);
        EXPECT_EQ(document->textCursor().anchor(), 3);
        EXPECT_EQ(document->textCursor().position(), 9);
    }
    tapChip(QStringLiteral("tabProductDetails"));
}

// A document written elsewhere whose notice has not reached the tabs yet (their
// read of the pages still on its way) survives a Save pressed meanwhile: the
// Save reads the page again and lays over it only what the tab changed.
TEST_F(AppFixture, ALandingPageSavedBeforeTheTabsHeardOfADocumentWrittenElsewhereKeepsIt)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const Json before = Json(server->item("product_landing_pages", "lp4900"))["defaults"];
    const Json written = Json::parse(R"({"pages":{"landing_page":{"props":{},"sections":{"elsewhere":{}},"layout":{}}},"props":{}})");
    selvo::testing::AnswerGate gate;
    server->route("GET", "/product_landing_pages", gate.holdThenPass());
    server->clearLog();
    const LandingPageTabsCallsRef other = sdkLandingPageTabsCalls();
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.defaults = JsonMap(written)}, QStringLiteral("lp4900")));
    ASSERT_TRUE(waitUntil([] { return !server->requests("GET", "/product_landing_pages").empty(); }, 5000));

    QTest::mouseClick(shown<QPushButton>(QStringLiteral("landingPageSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 2; }, 5000));
    gate.open();
    const Json kept = Json(server->item("product_landing_pages", "lp4900"))["defaults"];
    EXPECT_TRUE(kept["pages"]["landing_page"]["sections"].contains("elsewhere")) << kept.dump();

    // The page cannot be read again: told, and nothing is sent.
    server->script("GET", "/product_landing_pages/lp4900", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    server->clearLog();
    SnackTexts snacks;
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("landingPageSave")), Qt::LeftButton);
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Failed to update landing page: down")))
        << snacks.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(server->requests("PUT", "/product_landing_pages/lp4900").empty());
    SnackTexts::skip();
    tapChip(QStringLiteral("tabProductDetails"));
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.defaults = JsonMap(before)}, QStringLiteral("lp4900")));
}

// A page renamed elsewhere while the tabs read their pages again keeps its
// new name through a Save pressed meanwhile: the Save sends the document alone.
TEST_F(AppFixture, ALandingPageSavedWhileARenameIsOnItsWayKeepsTheNewName)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const std::string name = server->item("product_landing_pages", "lp4900").at("name").get<std::string>();
    selvo::testing::AnswerGate gate;
    server->route("GET", "/product_landing_pages", gate.holdThenPass());
    server->clearLog();
    const LandingPageTabsCallsRef other = sdkLandingPageTabsCalls();
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.name = "Renamed elsewhere"}, QStringLiteral("lp4900")));
    ASSERT_TRUE(waitUntil([] { return !server->requests("GET", "/product_landing_pages").empty(); }, 5000));

    QTest::mouseClick(shown<QPushButton>(QStringLiteral("landingPageSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 2; }, 5000));
    gate.open();
    const auto body = server->requests("PUT", "/product_landing_pages/lp4900").back().json();
    EXPECT_FALSE(body.contains("name")) << body.dump();
    EXPECT_TRUE(body.contains("defaults"));
    EXPECT_EQ(server->item("product_landing_pages", "lp4900").at("name").get<std::string>(), "Renamed elsewhere");
    ASSERT_TRUE(waitUntil([] {
        auto* chip = shown<TabChip>(QStringLiteral("landingPageTab_lp4900"));
        return chip && chip->options().label == QStringLiteral("Renamed elsewhere");
    }, 5000));
    tapChip(QStringLiteral("tabProductDetails"));
    selvo::testing::runTask(other->updatePage(ProductLandingPageUpdate{.name = name}, QStringLiteral("lp4900")));
}

// A page the wizard hands over that the tabs already hold (an AI page the
// server made and the list already brought) keeps one tab, selected.
TEST_F(AppFixture, ALandingPageHandedOverTwiceKeepsOneTab)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    tapChip(QStringLiteral("tabNewPage"));
    landing_wizard::ProductLandingPageWizardView* wizard = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (wizard = AppFixture::window->findChild<landing_wizard::ProductLandingPageWizardView*>()) != nullptr;
    }, 5000));
    const auto page = modelFromJson<ProductLandingPage>(Json(server->item("product_landing_pages", "lp4900")));
    ASSERT_TRUE(wizard->handOverCreatedPage(page));
    settleFor(300);
    int tabs = 0;
    for (TabChip* chip : window->findChildren<TabChip*>(QStringLiteral("landingPageTab_lp4900")))
        tabs += chip->isVisible() ? 1 : 0;
    EXPECT_EQ(tabs, 1);
    auto* chip = shown<TabChip>(QStringLiteral("landingPageTab_lp4900"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->options().selected);
    tapChip(QStringLiteral("tabProductDetails"));
}

// A refused rename keeps the dialog open with what was typed and its message;
// the accepted one renames the chip and the open page's heading.
TEST_F(AppFixture, LandingPageRenameRefusedKeepsTheTypedName)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const QString before = shown<TabChip>(QStringLiteral("landingPageTab_lp4900"))->options().label;

    server->clearLog();
    server->script("PUT", "/product_landing_pages/lp4900",
                   selvo::testing::Answer::json(422, {{"errors", {{{"message", "Name already used"}}}}}), 1);
    renameThroughMenu(QStringLiteral("lp4900"), QStringLiteral("Promo d'hiver"));
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 1; }, 5000));
    ASSERT_TRUE(waitUntil([] {
        auto* card = shown<AlertCard>(QStringLiteral("formErrorCard"));
        return card && card->title().contains(QStringLiteral("Name already used"));
    }, 5000));
    auto* field = shown<QLineEdit>(QStringLiteral("landingPageNameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Promo d'hiver"));
    EXPECT_EQ(shown<TabChip>(QStringLiteral("landingPageTab_lp4900"))->options().label, before);

    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 2; }, 5000));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageNameField")) == nullptr; }, 5000));
    EXPECT_EQ(server->requests("PUT", "/product_landing_pages/lp4900").back().json(),
              (nlohmann::ordered_json{{"name", "Promo d'hiver"}}));
    ASSERT_TRUE(waitUntil([] {
        auto* chip = shown<TabChip>(QStringLiteral("landingPageTab_lp4900"));
        return chip && chip->options().label == QStringLiteral("Promo d'hiver");
    }));
    ASSERT_TRUE(waitUntil([] {
        for (QLabel* label : AppFixture::window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(QStringLiteral("Promo d'hiver — ")))
                return true;
        return false;
    }, 5000));
    tapChip(QStringLiteral("tabProductDetails"));
}

// A name a teammate gave the page while its rename dialog was open is told
// with the name stored, nothing sent, the typed name kept; sent again, it goes.
TEST_F(AppFixture, LandingPageRenamedByATeammateMeanwhileIsToldOnce)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const nlohmann::ordered_json original = server->item("product_landing_pages", "lp4900");
    QTest::mouseClick(shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900")), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = AppFixture::window->findChild<QMenu*>(QStringLiteral("landingPageMenu"))) != nullptr; }));
    menu->actions().at(0)->trigger();
    QLineEdit* field = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (field = shown<QLineEdit>(QStringLiteral("landingPageNameField"))) != nullptr; }));
    nlohmann::ordered_json theirs = original;
    theirs["name"] = "Theirs";
    server->put("product_landing_pages", theirs);
    server->clearLog();
    field->setText(QStringLiteral("Mine"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] {
        auto* card = shown<AlertCard>(QStringLiteral("formErrorCard"));
        return card && card->title() == QStringLiteral("Changed elsewhere while you were editing: Name (Theirs). Nothing was "
                                                       "saved; the form keeps your values, and saving again puts them in "
                                                       "place of those.");
    }, 5000)) << (shown<AlertCard>(QStringLiteral("formErrorCard")) ? shown<AlertCard>(QStringLiteral("formErrorCard"))->title().toStdString() : "");
    EXPECT_TRUE(server->requests("PUT", "/product_landing_pages/lp4900").empty());
    EXPECT_EQ(field->text(), QStringLiteral("Mine"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 1; }, 5000));
    EXPECT_EQ(server->requests("PUT", "/product_landing_pages/lp4900").back().json(), (nlohmann::ordered_json{{"name", "Mine"}}));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageNameField")) == nullptr; }, 5000));
    server->put("product_landing_pages", original);
    tapChip(QStringLiteral("tabProductDetails"));
}

// A rename whose dialog was closed by Escape while it was on its way tells
// its refusal over the window; the tab keeps its name.
TEST_F(AppFixture, LandingPageRenameRefusedAfterItsDialogClosedIsTold)
{
    openLandingPageTab(QStringLiteral("lp4900"));
    if (HasFatalFailure())
        return;
    const QString before = shown<TabChip>(QStringLiteral("landingPageTab_lp4900"))->options().label;
    selvo::testing::AnswerGate gate;
    server->route("PUT", "/product_landing_pages/lp4900",
                  gate.holdThenAnswer(std::optional(selvo::testing::Answer::json(
                      422, {{"errors", nlohmann::ordered_json::array({{{"message", "Name already used"}}})}}))));
    server->clearLog();
    SnackTexts snacks;
    renameThroughMenu(QStringLiteral("lp4900"), QStringLiteral("Soldes de printemps"));
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/product_landing_pages/lp4900").size() == 1; }, 5000));
    QTest::keyClick(shown<QLineEdit>(QStringLiteral("landingPageNameField")), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageNameField")) == nullptr; }, 5000));
    gate.open();
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Name already used"))) << snacks.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shown<TabChip>(QStringLiteral("landingPageTab_lp4900"))->options().label, before);
    SnackTexts::skip();
    tapChip(QStringLiteral("tabProductDetails"));
}

// The tabs' own texts follow the window's language, also when it changes with
// the editor open: the chip row, the menu's tool tip, the page's failure, the
// rename dialog's label and check, the delete question.
TEST_F(AppFixture, LandingPageTabsSpeakTheWindowsLanguage)
{
    struct Case {
        const char* language;
        QString details, more, failed, name, required, deleteTitle;
    };
    const Case cases[] = {
        {"ar", QStringLiteral("تفاصيل المنتج"), QStringLiteral("خيارات إضافية"), QStringLiteral("تعذّر تحميل المخطط من المتجر"),
         QStringLiteral("الاسم"), QStringLiteral("الاسم مطلوب"), QStringLiteral("حذف صفحة الهبوط؟")},
        {"fr", QStringLiteral("Détails du produit"), QStringLiteral("Plus d'options"),
         QStringLiteral("Échec du chargement du schéma depuis la boutique"), QStringLiteral("Nom"),
         QStringLiteral("Le nom est obligatoire"), QStringLiteral("Supprimer la page d'atterrissage ?")},
        {"en", QStringLiteral("Product Details"), QStringLiteral("More options"), QStringLiteral("Failed to load schema from storefront"),
         QStringLiteral("Name"), QStringLiteral("Name is required"), QStringLiteral("Delete landing page?")},
    };
    installLandingPageTabs(*application->scope()->holder<ProductEditorExtensions>(),
                           QString::fromStdString(server->origin()), sdkLandingPageTabsCalls());
    selvo::testing::setTemplateHostAnswer(*server, "schema", selvo::testing::Answer::json(500, {{"message", "down"}}));
    openProduct("en", true);
    ASSERT_TRUE(waitUntil([] { return shown<TabChip>(QStringLiteral("landingPageTab_lp4900")) != nullptr; }, 5000));
    tapChip(QStringLiteral("landingPageTab_lp4900"));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageSchemaError")) != nullptr; }, 5000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The open page's message is read again in the new language.
        switchLanguage(c.language);
        EXPECT_TRUE(waitUntil([&] {
            auto* error = shown<QLabel>(QStringLiteral("landingPageSchemaError"));
            return error && error->text() == c.failed;
        }, 3000));
        EXPECT_EQ(shown<TabChip>(QStringLiteral("tabProductDetails"))->options().label, c.details);
        EXPECT_EQ(shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900"))->toolTip(), c.more);

        QTest::mouseClick(shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900")), Qt::LeftButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = window->findChild<QMenu*>(QStringLiteral("landingPageMenu"))) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        // A second click on the button closes its menu: the press is not given to the button again.
        {
            // Through the window, as the user's press comes: the open menu has it first.
            QToolButton* more = shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900"));
            const QPoint at = more->mapTo(more->window(), more->rect().center());
            QTest::mouseClick(more->window()->windowHandle(), Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
        EXPECT_TRUE(menu->testAttribute(Qt::WA_NoMouseReplay));
        EXPECT_EQ(window->findChildren<QMenu*>(QStringLiteral("landingPageMenu")).size(), 1);
        QTest::mouseClick(shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        menu->actions().at(0)->trigger();
        QLineEdit* field = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (field = shown<QLineEdit>(QStringLiteral("landingPageNameField"))) != nullptr; }));
        QWidget* dialog = shown(QStringLiteral("renameLandingPageDialog"));
        ASSERT_NE(dialog, nullptr);
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(c.name)) << labels.join(u'|').toStdString();
        field->setText(QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] {
            auto* error = shown<QLabel>(QStringLiteral("landingPageNameError"));
            return error && error->text() == c.required;
        }, 3000));
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("landingPageNameField")) == nullptr; }, 3000));

        QTest::mouseClick(shown<QToolButton>(QStringLiteral("landingPageMenu_lp4900")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return (menu = window->findChild<QMenu*>(QStringLiteral("landingPageMenu"))) != nullptr; }));
        menu->actions().at(2)->trigger();
        QLabel* title = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (title = shown<QLabel>(QStringLiteral("confirmTitle"))) != nullptr; }, 3000));
        EXPECT_EQ(title->text(), c.deleteTitle);
        QTest::mouseClick(shown<QPushButton>(QStringLiteral("confirmCancel")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("confirmTitle")) == nullptr; }, 3000));
    }
    EXPECT_TRUE(server->requests("DELETE", "/product_landing_pages/lp4900").empty());
    selvo::testing::setTemplateHostAnswer(*server, "schema", std::nullopt);
    tapChip(QStringLiteral("tabProductDetails"));
}

}  // namespace
}  // namespace selvo::ui::testing
