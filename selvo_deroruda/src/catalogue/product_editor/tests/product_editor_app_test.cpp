// The product editor in the running application against the stand-in server:
// what a create and an update send, the load failure, the leave question, the
// layout by width, the slug, the price line, categories, media, the advanced
// settings and the shipping choice; screenshots with SCREENSHOT_DIR.
#include "selvo_deroruda/src/catalogue/product_editor/tests/editor_app_helpers.h"
#include "selvo/categories/category_repository.h"
#include "selvo/core/change_notices.h"
#include "selvo/selvo.h"
#include "selvo/products/product_repository.h"
#include "selvo/shipping_prices/shipping_price_repository.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/media_grid.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/arabic_words.h"
#include "testing/dialog_checks.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace selvo::ui::testing {
namespace {

using namespace editor_tests;

// The editor of `location` once its product loaded and `ready` holds for its
// values (the editor of the test before may still be on its way out).
ProductEditorModel* loadedEditorModel(const QString& location, const std::function<bool(const ProductEditorValues&)>& ready)
{
    if (!openEditor(location))
        return nullptr;
    ProductEditorModel* model = nullptr;
    const bool loaded = waitUntil([&] {
        model = editor() ? editor()->findChild<ProductEditorModel*>() : nullptr;
        return model && model->canSave() && ready(model->values()) && visible<QLineEdit>(QStringLiteral("nameField"));
    });
    return loaded ? model : nullptr;
}

TEST_F(AppFixture, CreatingSendsEveryKeyAndMovesToTheNewProductWithoutAsking)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("priceField"))->text(), QStringLiteral("0"));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("productEditorSave"))->text(), QStringLiteral("Save"));
    ordered_json p9 = server->item("products", "p9");
    server->script("POST", "/products", Answer::json(200, p9), 1);
    SnackTexts snacks;

    click(QStringLiteral("productEditorSave"));  // an empty name: no request
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Please fill in the required fields")));
    EXPECT_EQ(labelText(QStringLiteral("nameFieldMessage")), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(server->requests("POST", "/products").empty());

    type(QStringLiteral("nameField"), QStringLiteral("Shoe"));
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/products/p9")));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product created successfully"), 9000));  // after the 6 s warning
    EXPECT_EQ(openDialog(), nullptr);  // no question
    const auto posts = server->requests("POST", "/products");
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json body = posts[0].json();
    EXPECT_EQ(keysOf(body).size(), 27u);
    EXPECT_EQ(keysOf(body).front(), "id");
    EXPECT_EQ(keysOf(body).back(), "metadata");
    EXPECT_EQ(body["id"].get<std::string>().size(), 24u);
    EXPECT_EQ(body["slug"], "shoe");
    for (const auto& [key, value] : std::vector<std::pair<std::string, ordered_json>>{
             {"category", nullptr}, {"body", ""}, {"price", 0}, {"status", "published"}, {"type", "physical"},
             {"metadata", ordered_json::object()}, {"storeId", "s1"}, {"name", "Shoe"}})
        EXPECT_EQ(body[key], value) << key;
    EXPECT_TRUE(waitUntil([] { return !server->requests("GET", "/products/p9").empty(); }));
}

// A create whose answer was lost may have made the product: the next Save looks
// for it and saves over it (what was typed since goes too), so the store never
// holds it twice; one the server never wrote is sent again.
TEST_F(AppFixture, ASaveAfterALostCreateAnswerMakesTheProductOnce)
{
    useLanguage("en");
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        auto posts = std::make_shared<std::atomic<int>>(0);
        server->route("POST", "/products", [posts, lands](const LoggedRequest& request) -> std::optional<Answer> {
            if ((*posts)++ > 0)
                return std::nullopt;
            if (lands) {  // written as the platform writes it, then the connection dropped
                ordered_json product = request.json();
                product["createdAt"] = product["updatedAt"] = "2025-01-01T09:00:00.000Z";
                server->put("products", product);
            }
            return Answer::json(500, ordered_json::object());
        });
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
        type(QStringLiteral("nameField"), QStringLiteral("Lost shoe"));
        SnackTexts snacks;
        click(QStringLiteral("productEditorSave"));
        ASSERT_TRUE(snacks.waitFor(QStringLiteral("Something went wrong, please try again.")));
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
        const std::string id = server->requests("POST", "/products").at(0).json()["id"].get<std::string>();
        const auto removeIt = qScopeGuard([id] { server->remove("products", id); });
        type(QStringLiteral("nameField"), QStringLiteral("Found shoe"));
        click(QStringLiteral("productEditorSave"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/products/") + QString::fromStdString(id)));
        int held = 0;
        for (const auto& product : server->items("products"))
            held += product.value("id", "") == id ? 1 : 0;
        EXPECT_EQ(held, 1);
        EXPECT_EQ(server->item("products", id)["name"], "Found shoe");
        EXPECT_EQ(server->requests("POST", "/products").size(), lands ? 1u : 2u);
        const auto puts = server->requests("PUT", "/products/" + id);
        ASSERT_EQ(puts.size(), lands ? 1u : 0u);
        if (lands) {  // only what was typed since the lost create
            EXPECT_EQ(puts[0].json(), (ordered_json{{"name", "Found shoe"}, {"slug", "found-shoe"}, {"storeId", "s1"}}));
        }
    }
}

// The advanced settings panel opened in French holds no Arabic text of its own,
// folded parts too (the custom template's note was Arabic in every language).
TEST_F(AppFixture, TheAdvancedSettingsReadInFrench)
{
    useLanguage("fr");
    server->put("products", bareProduct("p1", "shoe-2024"));
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    click(QStringLiteral("advancedSettingsCard"));
    QWidget* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = visible(QStringLiteral("advancedSettingsPanel"))) != nullptr; }));
    QStringList arabic;
    for (const QLabel* label : panel->findChildren<QLabel*>())
        if (!selvo::testing::arabicWords(label->text().toStdString()).empty())
            arabic << label->objectName() + QStringLiteral(": ") + label->text();
    for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>())
        if (!selvo::testing::arabicWords(button->text().toStdString()).empty())
            arabic << button->objectName() + QStringLiteral(": ") + button->text();
    EXPECT_TRUE(arabic.isEmpty()) << arabic.join(QStringLiteral(" | ")).toStdString();
    closeRoutes();
    useLanguage("en");
}

TEST_F(AppFixture, UpdatingSendsWhatChangedAndKeepsTheFormOnErrors)
{
    useLanguage("en");
    server->put("products", bareProduct("p1", "shoe-2024"));
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("productEditorSave"))->text(), QStringLiteral("Update"));
    type(QStringLiteral("nameField"), QStringLiteral("Bare shoe"));  // a loaded slug stays
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully")));
    const auto puts = server->requests("PUT", "/products/p1");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json body = puts[0].json();
    EXPECT_EQ(body, (ordered_json{{"name", "Bare shoe"}, {"storeId", "s1"}}));  // the loaded slug is not sent
    EXPECT_EQ(server->find("products", "p1")->value("slug", ""), "shoe-2024");
    EXPECT_EQ(server->requests("GET", "/products/p1").size(), 2u);  // the load and the read at the save, no reload

    server->script("PUT", "/products/p1",
                   Answer::json(422, {{"errors", {{{"message", "A"}}, {{"message", "B"}}}}}), 1);
    click(QStringLiteral("productEditorSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("A\nB")));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("Bare shoe"));

    // A product that cannot be loaded: its error and Retry, no Update. The form
    // left holds what was saved: no question.
    server->script("GET", "/products/p1", Answer::json(500, {{"message", "Server down"}}), 1);
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s1/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders")));
    settle(400);
    router.go(QStringLiteral("/stores/s1/products/p1"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("productEditorError")) != nullptr; }));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("productEditorSave")), nullptr);
    shoot(QStringLiteral("product_editor_load_error_en"));
    click(QStringLiteral("productEditorRetry"));
    EXPECT_TRUE(waitUntil([] { return visible(QStringLiteral("productEditorContent")) != nullptr; }));
    EXPECT_TRUE(visible<QPushButton>(QStringLiteral("productEditorSave"))->isEnabled());
}

// A refused save or load is told in the merchant's words, read again after a
// language switch, never as the program's status line.
TEST_F(AppFixture, ARefusedSaveOrLoadSpeaksTheWindowsLanguage)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    type(QStringLiteral("nameField"), QStringLiteral("Sandales"));
    server->script("PUT", "/products/p1", Answer::json(500, ordered_json::object()), 1);
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Something went wrong, please try again.")));
    useLanguage("fr");
    const auto barText = [] {
        QWidget* bar = application->scope()->snackBars()->current();
        auto* text = bar ? bar->findChild<QLabel*>(QStringLiteral("snackBarText")) : nullptr;
        return text ? text->text() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return barText() == QStringLiteral("Une erreur s'est produite, veuillez réessayer."); }))
        << barText().toStdString();

    server->script("GET", "/products/p1", Answer::json(500, ordered_json::object()), 1);
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s1/orders"));
    if (QWidget* leave = visible(QStringLiteral("confirmAccept")))
        click(leave->objectName());
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders")));
    router.go(QStringLiteral("/stores/s1/products/p1"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("productEditorError")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("productEditorErrorText")).toStdString(), "Une erreur s'est produite, veuillez réessayer.");
    useLanguage("ar");
    EXPECT_TRUE(waitUntil([] {
        return labelText(QStringLiteral("productEditorErrorText")) == QStringLiteral("حدث خطأ ما، يرجى المحاولة مرة أخرى.");
    })) << labelText(QStringLiteral("productEditorErrorText")).toStdString();
    useLanguage("en");
}

TEST_F(AppFixture, ASaveKeepsWhatOthersChangedWhileTheEditorWasOpen)
{
    useLanguage("en");
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["stock"] = 5;
    product["sku"] = "SH-1";
    product["metadata"] = {{"note", "old"}};
    server->put("products", product);
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    // Another writer, through the SDK: stock, status and a metadata key.
    ProductUpdate elsewhere;
    elsewhere.stock = Number(2);
    elsewhere.status = ProductStatus::draft;
    elsewhere.metadata = JsonMap{{"note", Json("old")}, {"channel", Json("shop")}};
    selvo::testing::runTask(sv.products.update(elsewhere, QStringLiteral("p1")));
    // A teammate, straight on the server: the SKU.
    ordered_json stored = server->item("products", "p1");
    stored["sku"] = "SH-2";
    server->put("products", stored);

    type(QStringLiteral("nameField"), QStringLiteral("Renamed shoe"));
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully")));
    ordered_json saved = server->item("products", "p1");
    EXPECT_EQ(saved["name"], "Renamed shoe");
    EXPECT_EQ(saved["stock"], 2);
    EXPECT_EQ(saved["status"], "draft");
    EXPECT_EQ(saved["sku"], "SH-2");
    EXPECT_EQ(saved["metadata"], (ordered_json{{"note", "old"}, {"channel", "shop"}}));

    // The editor's own metadata change goes onto the server's copy; a second save sends only it.
    stored = server->item("products", "p1");
    stored["metadata"]["channel"] = "ads";
    server->put("products", stored);
    server->clearLog();
    auto* model = window->findChild<ProductEditorModel*>();
    ASSERT_NE(model, nullptr);
    model->setProductTemplateEnabled(true);
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    const ordered_json body = server->requests("PUT", "/products/p1")[0].json();
    EXPECT_FALSE(body.contains("name"));
    ASSERT_TRUE(waitUntil([] { return server->find("products", "p1")->at("metadata").contains("productTemplateEnabled"); }));
    saved = server->item("products", "p1");
    EXPECT_EQ(saved["metadata"], (ordered_json{{"note", "old"}, {"channel", "ads"}, {"productTemplateEnabled", true}}));
    EXPECT_EQ(saved["name"], "Renamed shoe");

    // A teammate's sheet settings stay beside the pixel set here.
    stored = server->item("products", "p1");
    stored["integrationsData"] = {{"googleSheetsData", {{"enabled", true}, {"sheetId", "tab2"}}}};
    server->put("products", stored);
    server->clearLog();
    model->edit([](ProductEditorValues& v) {
        IntegrationsData next = v.integrationsData.value_or(IntegrationsData{});
        next.metaPixelData = MetaPixelData{.ids = List<std::string>(std::vector<std::string>{"px1"})};
        v.integrationsData = next;
    });
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    ASSERT_TRUE(waitUntil([] {
        return server->find("products", "p1")->at("integrationsData").contains("metaPixelData");
    }));
    saved = server->item("products", "p1");
    EXPECT_EQ(saved["integrationsData"]["googleSheetsData"]["sheetId"], "tab2");
    EXPECT_EQ(saved["integrationsData"]["metaPixelData"]["ids"], (ordered_json{"px1"}));
}

// Pictures, offers and add-ons a teammate changed while the editor was open
// stay beside the ones added, changed or removed here.
TEST_F(AppFixture, ASaveKeepsThePicturesOffersAndAddOnsATeammateChangedMeanwhile)
{
    useLanguage("en");
    const auto offer = [](const char* code, int price) {
        return ordered_json{{"code", code}, {"title", code}, {"price", price}};
    };
    const auto addon = [](const char* title, int price) { return ordered_json{{"title", title}, {"price", price}}; };
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["media"] = {"https://cdn.example/m1.png", "https://cdn.example/m2.png"};
    product["offers"] = {offer("o1", 100), offer("o2", 200)};
    product["addons"] = {addon("Box", 50)};
    server->put("products", product);
    ProductEditorModel* model =
        loadedEditorModel(QStringLiteral("/stores/s1/products/p1"), [](const ProductEditorValues& v) { return v.addons.has_value(); });
    ASSERT_NE(model, nullptr);
    ordered_json stored = server->item("products", "p1");
    stored["media"].push_back("https://cdn.example/team.png");
    stored["offers"][0]["price"] = 90;
    stored["addons"].push_back(addon("Card", 20));
    server->put("products", stored);

    model->edit([](ProductEditorValues& v) {
        v.media.push_back("https://cdn.example/mine.png");
        std::vector<ProductOffer> offers(v.offers->begin(), v.offers->end());
        offers.erase(offers.begin() + 1);
        offers.push_back(ProductOffer{.code = "o3", .title = "o3", .price = Number(300)});
        v.offers = List<ProductOffer>(std::move(offers));
        std::vector<ProductAddon> addons(v.addons->begin(), v.addons->end());
        addons[0].price = Number(60);
        v.addons = List<ProductAddon>(std::move(addons));
    }, true);
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    const ordered_json saved = server->item("products", "p1");
    EXPECT_EQ(saved["media"], (ordered_json{"https://cdn.example/m1.png", "https://cdn.example/m2.png",
                                            "https://cdn.example/team.png", "https://cdn.example/mine.png"}));
    ASSERT_EQ(saved["offers"].size(), 2u) << saved["offers"].dump();
    EXPECT_EQ(saved["offers"][0]["code"], "o1");
    EXPECT_EQ(saved["offers"][0]["price"], 90);
    EXPECT_EQ(saved["offers"][1]["code"], "o3");
    ASSERT_EQ(saved["addons"].size(), 2u) << saved["addons"].dump();
    EXPECT_EQ(saved["addons"][0]["price"], 60);
    EXPECT_EQ(saved["addons"][1]["title"], "Card");
}

// Each offer as "code:price", in order.
std::string codesAndPrices(const ordered_json& offers)
{
    std::string out;
    for (const ordered_json& o : offers)
        out += (out.empty() ? "" : " ") + o.value("code", std::string()) + ":" + o["price"].dump();
    return out;
}

// Pictures and offers moved here go in the order set here, while what a
// teammate did meanwhile stays: a picture and an offer deleted stay deleted,
// an offer's new price stays, an offer added goes where it was added.
TEST_F(AppFixture, ASaveOfMovedPicturesAndOffersKeepsWhatATeammateDeletedOrChanged)
{
    useLanguage("en");
    const auto offer = [](const char* code, int price) {
        return ordered_json{{"code", code}, {"title", code}, {"price", price}};
    };
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["media"] = {"https://cdn.example/m1.png", "https://cdn.example/m2.png", "https://cdn.example/m3.png"};
    product["offers"] = {offer("o1", 100), offer("o2", 200), offer("o3", 300)};
    server->put("products", product);
    ProductEditorModel* model =
        loadedEditorModel(QStringLiteral("/stores/s1/products/p1"), [](const ProductEditorValues& v) { return v.offers.has_value(); });
    ASSERT_NE(model, nullptr);
    ordered_json stored = server->item("products", "p1");
    stored["media"] = {"https://cdn.example/m1.png", "https://cdn.example/m3.png"};
    stored["offers"] = {offer("o1", 100), offer("o3", 350), offer("o4", 400)};
    server->put("products", stored);

    model->edit([](ProductEditorValues& v) {
        std::rotate(v.media.begin(), v.media.end() - 1, v.media.end());  // m3 first
        std::vector<ProductOffer> offers(v.offers->begin(), v.offers->end());
        std::rotate(offers.begin(), offers.end() - 1, offers.end());  // o3 first
        v.offers = List<ProductOffer>(std::move(offers));
    }, true);
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    const ordered_json saved = server->item("products", "p1");
    EXPECT_EQ(saved["media"], (ordered_json{"https://cdn.example/m3.png", "https://cdn.example/m1.png"}));
    EXPECT_EQ(codesAndPrices(saved["offers"]), "o3:350 o1:100 o4:400");
}

// After a save the editor shows what the server holds: an offer a teammate
// deleted meanwhile is gone from the form at once, the change saved stays, and
// a change made while the save was on its way stays unsaved.
TEST_F(AppFixture, AfterASaveTheEditorShowsTheServersCopy)
{
    useLanguage("en");
    const auto offer = [](const char* code, int price) {
        return ordered_json{{"code", code}, {"title", code}, {"price", price}};
    };
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["offers"] = {offer("o1", 100), offer("o2", 200)};
    server->put("products", product);
    ProductEditorModel* model =
        loadedEditorModel(QStringLiteral("/stores/s1/products/p1"), [](const ProductEditorValues& v) { return v.offers.has_value(); });
    ASSERT_NE(model, nullptr);
    ordered_json stored = server->item("products", "p1");
    stored["offers"].erase(1);
    server->put("products", stored);

    model->edit([](ProductEditorValues& v) {
        std::vector<ProductOffer> offers(v.offers->begin(), v.offers->end());
        offers[0].price = Number(90);
        v.offers = List<ProductOffer>(std::move(offers));
    }, true);
    selvo::testing::AnswerGate gate;
    server->route("PUT", "/products/p1", gate.holdThenPass());
    server->clearLog();
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    model->edit([](ProductEditorValues& v) { v.stock = Number(9); });
    gate.open();
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully"))) << snacks.texts.join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(codesAndPrices(server->item("products", "p1")["offers"]), "o1:90");
    ASSERT_TRUE(model->values().offers.has_value());
    ASSERT_EQ(model->values().offers->size(), 1u);
    EXPECT_EQ((*model->values().offers)[0].code, "o1");
    EXPECT_EQ((*model->values().offers)[0].price, Number(90));
    // The stock alone is left to save: the next save sends it, and no offers.
    EXPECT_EQ(model->values().stock, Number(9));
    EXPECT_EQ(model->editedFields(), std::set<std::string>{"stock"});
    const ProductUpdate next = model->changesPayload();
    EXPECT_EQ(next.stock, Number(9));
    EXPECT_FALSE(next.offers.has_value());
}

// A teammate changes the stock and price of options in the variant tree while
// the editor is open; the stock of another option is changed here: the save
// sends the tree with both, each option as it was last set.
TEST_F(AppFixture, ASaveKeepsTheVariantsATeammateChangedMeanwhile)
{
    useLanguage("en");
    const auto option = [](const char* name, int price, int stock) {
        return ordered_json{{"name", name}, {"price", price}, {"stock", stock}};
    };
    ordered_json red = option("Red", 1000, 4);
    red["child"] = {{"name", "Size"}, {"options", {option("S", 1000, 2), option("M", 1000, 3)}}};
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["variant"] = {{"name", "Color"}, {"options", {red, option("Blue", 1200, 3)}}};
    server->put("products", product);
    ProductEditorModel* model =
        loadedEditorModel(QStringLiteral("/stores/s1/products/p1"), [](const ProductEditorValues& v) { return v.variant.has_value(); });
    ASSERT_NE(model, nullptr);
    ordered_json stored = server->item("products", "p1");
    stored["variant"]["options"][1]["stock"] = 7;                         // Blue
    stored["variant"]["options"][0]["child"]["options"][1]["price"] = 1100;  // Red, M
    server->put("products", stored);

    model->edit([](ProductEditorValues& v) {
        std::vector<ProductVariantOption> colours(v.variant->options.begin(), v.variant->options.end());
        ProductVariant sizes = *colours[0].child;
        std::vector<ProductVariantOption> sizeOptions(sizes.options.begin(), sizes.options.end());
        sizeOptions[0].stock = Number(9);  // Red, S
        sizes.options = List<ProductVariantOption>(std::move(sizeOptions));
        colours[0].child = Box<ProductVariant>(std::move(sizes));
        v.variant->options = List<ProductVariantOption>(std::move(colours));
    }, true);
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    const ordered_json saved = server->item("products", "p1")["variant"];
    ASSERT_EQ(saved["options"].size(), 2u) << saved.dump();
    EXPECT_EQ(saved["options"][1]["stock"], 7) << saved.dump();
    const ordered_json sizes = saved["options"][0]["child"]["options"];
    EXPECT_EQ(sizes[0]["stock"], 9) << saved.dump();
    EXPECT_EQ(sizes[1]["price"], 1100) << saved.dump();
}

// An option whose stock is changed here that a teammate deleted meanwhile
// (also when the deletion is announced while the editor is open, and the
// teammate changed another option's price): the save sends nothing and says
// so, the editor keeps the change; taken back, the save goes, the option stays
// deleted and the other option keeps the teammate's price.
TEST_F(AppFixture, AnOptionChangedHereAndDeletedElsewhereIsRefusedWithAWord)
{
    useLanguage("en");
    const auto option = [](const char* name, int stock) {
        return ordered_json{{"name", name}, {"price", 1000}, {"stock", stock}};
    };
    for (const bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "announced" : "read at the save");
        // One product each: the editor of the case before may still be on its way out.
        const QString id = announced ? QStringLiteral("p2") : QStringLiteral("p1");
        ordered_json product = bareProduct(id.toStdString().c_str(), announced ? "shoe-2025" : "shoe-2024");
        product["variant"] = {{"name", "Color"}, {"options", {option("Red", 4), option("Blue", 3)}}};
        server->put("products", product);
        ProductEditorModel* model = loadedEditorModel(QStringLiteral("/stores/s1/products/") + id,
                                                      [](const ProductEditorValues& v) { return v.variant.has_value(); });
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->id(), id.toStdString());
        const auto setBlueStock = [&](int stock) {
            model->edit([stock](ProductEditorValues& v) {
                std::vector<ProductVariantOption> colours(v.variant->options.begin(), v.variant->options.end());
                colours[1].stock = Number(stock);
                v.variant->options = List<ProductVariantOption>(std::move(colours));
            }, true);
        };
        setBlueStock(8);
        ordered_json stored = server->item("products", id.toStdString());
        stored["variant"]["options"].erase(1);  // Blue
        stored["variant"]["options"][0]["price"] = 1100;
        server->put("products", stored);
        if (announced) {
            markChange(QStringLiteral("products"), QStringLiteral("s1"), id, ChangeKind::updated);
            ASSERT_TRUE(waitUntil([&] { return model->product() && model->product()->variant->options.size() == 1; }));
            EXPECT_EQ(model->values().variant->options[0].price, Number(1100));
        }

        server->clearLog();
        SnackTexts snacks;
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("A variant option, offer or add-on you changed was deleted elsewhere meanwhile, "
                                                  "so nothing was saved. Undo that change, or open the product again to see it "
                                                  "as saved.")));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        EXPECT_TRUE(server->requests("PUT", "/products/" + id.toStdString()).empty());
        ASSERT_EQ(model->values().variant->options.size(), 2u);
        EXPECT_EQ(model->values().variant->options[1].stock, Number(8));
        EXPECT_NE(visible(QStringLiteral("productEditorContent")), nullptr);

        SnackTexts::skip();  // the refusal's bar, so the next one shows
        setBlueStock(3);
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully"))) << snacks.texts.join(u'\n').toStdString();
        const ordered_json saved = server->item("products", id.toStdString());
        ASSERT_EQ(saved["variant"]["options"].size(), 1u) << saved.dump();
        EXPECT_EQ(saved["variant"]["options"][0]["price"], 1100);
    }
}

// A field of a variant option, an offer or an add-on changed here that a
// teammate changed to another value meanwhile: the save names the list and
// sends nothing; Update again sends the value typed here, and the teammate's
// other change to that entry stays.
TEST_F(AppFixture, AnEntryFieldChangedHereAndByATeammateIsToldBeforeItGoes)
{
    useLanguage("en");
    using Entries = std::vector<ProductVariantOption>;
    struct Case {
        const char* id;
        const char* list;  // the list's place in the product ("/variant/options", "/offers", "/addons")
        ordered_json entries;
        std::function<void(ProductEditorValues&)> edit;  // the first entry's field set here
        ordered_json theirs;                               // that field and another of it, set by the teammate
        const char* told;
        ordered_json saved;  // the first entry once saved again
    };
    const Case cases[] = {
        {"p1", "/variant/options", {{{"name", "Red"}, {"price", 1000}, {"stock", 4}}},
         [](ProductEditorValues& v) {
             Entries options(v.variant->options.begin(), v.variant->options.end());
             options[0].stock = Number(8);
             v.variant->options = List<ProductVariantOption>(std::move(options));
         },
         {{"stock", 5}, {"price", 1100}}, "Variants", {{"name", "Red"}, {"price", 1100}, {"stock", 8}}},
        {"p2", "/offers", {{{"code", "BULK"}, {"title", "Bulk"}, {"price", 900}}},
         [](ProductEditorValues& v) {
             std::vector<ProductOffer> offers(v.offers->begin(), v.offers->end());
             offers[0].price = Number(800);
             v.offers = List<ProductOffer>(std::move(offers));
         },
         {{"price", 850}, {"title", "Bulk deal"}}, "Offers", {{"code", "BULK"}, {"title", "Bulk deal"}, {"price", 800}}},
        {"p3", "/addons", {{{"title", "Gift wrap"}, {"price", 200}, {"stock", 10}}},
         [](ProductEditorValues& v) {
             std::vector<ProductAddon> addons(v.addons->begin(), v.addons->end());
             addons[0].price = Number(250);
             v.addons = List<ProductAddon>(std::move(addons));
         },
         {{"price", 300}, {"stock", 7}}, "Addons", {{"title", "Gift wrap"}, {"price", 250}, {"stock", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string_view place = c.list;
        ordered_json product = bareProduct(c.id, std::string("slug-") + c.id);
        const nlohmann::json::json_pointer list(c.list);
        if (place == "/variant/options")
            product["variant"] = {{"name", "Color"}};
        product[list] = c.entries;
        server->put("products", product);
        // The list loaded tells this case's editor from the one before, which may still be on its way out.
        ProductEditorModel* model = loadedEditorModel(
            QStringLiteral("/stores/s1/products/") + QLatin1String(c.id), [place](const ProductEditorValues& v) {
                return place == "/offers" ? v.offers.has_value() : place == "/addons" ? v.addons.has_value() : v.variant.has_value();
            });
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->id(), c.id);
        model->edit(c.edit, true);
        ordered_json stored = server->item("products", c.id);
        stored[list][0].update(c.theirs);
        server->put("products", stored);

        server->clearLog();
        SnackTexts snacks;
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Changed elsewhere while you were editing: ") + QLatin1String(c.told)))
            << snacks.texts.join(u'\n').toStdString();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        EXPECT_TRUE(server->requests("PUT", std::string("/products/") + c.id).empty());

        SnackTexts::skip();
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully"))) << snacks.texts.join(u'\n').toStdString();
        const ordered_json saved = server->item("products", c.id)[list][0];
        for (const auto& [key, value] : c.saved.items())
            EXPECT_EQ(saved[key], value) << key;
        closeRoutes();
    }
}

// A slug set here that a teammate changed to another one meanwhile, heard of
// before the save or read at it: the save names it with the teammate's slug and
// sends nothing; Update again sends the slug set here.
TEST_F(AppFixture, ASlugSetHereAndByATeammateIsToldBeforeItGoes)
{
    useLanguage("en");
    for (const bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "announced" : "read at the save");
        const std::string id = announced ? "p2" : "p1";
        const std::string mine = announced ? "mine-second" : "mine-first";
        ordered_json product = bareProduct(id, "shoe-" + id);
        product["name"] = "Bare " + id;  // tells this case's editor from the one before, maybe still on its way out
        server->put("products", product);
        ProductEditorModel* model = loadedEditorModel(QStringLiteral("/stores/s1/products/") + QString::fromStdString(id),
                                                      [&id](const ProductEditorValues& v) { return v.name == "Bare " + id; });
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->id(), id);
        model->saveSlug(QString::fromStdString(mine));
        ordered_json stored = server->item("products", id);
        stored["slug"] = "theirs-" + id;
        server->put("products", stored);
        if (announced) {
            markChange(QStringLiteral("products"), QStringLiteral("s1"), QString::fromStdString(id), ChangeKind::updated);
            ASSERT_TRUE(waitUntil([&] { return model->product() && model->product()->slug == "theirs-" + id; }));
        }
        server->clearLog();
        SnackTexts snacks;
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Changed elsewhere while you were editing: Slug (theirs-%1)")
                                       .arg(QString::fromStdString(id))))
            << snacks.texts.join(u'\n').toStdString();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        EXPECT_TRUE(server->requests("PUT", "/products/" + id).empty());
        EXPECT_EQ(model->slug(), QString::fromStdString(mine));

        SnackTexts::skip();
        click(QStringLiteral("productEditorSave"));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully"))) << snacks.texts.join(u'\n').toStdString();
        EXPECT_EQ(server->item("products", id)["slug"], mine);
        closeRoutes();
    }
}

// The product changed elsewhere while its editor is open, written through the
// SDK (the list, another window), by a teammate and announced, or by a
// teammate unheard of (the hub away): a field the user left shows the new
// value once heard, one they typed in keeps their text, and Update sends only
// what they typed. A field they typed in that was changed there too is told,
// with its value there, and nothing is sent; Update again sends their value.
TEST_F(AppFixture, AnOpenEditorTakesFreshValuesAndKeepsWhatTheUserTyped)
{
    useLanguage("en");
    enum class Source { sdk, announced, unheard };
    struct Case {
        const char* what;
        Source source;
        QString field;  // typed in before the change; empty: none
        QString typed;
        ordered_json change;
        std::vector<std::pair<QString, QString>> shown;
        QString told;       // the first Update's refusal; empty: it sends
        ordered_json sent;  // besides storeId
    };
    const Case cases[] = {
        {"nothing typed, price and stock changed from the list", Source::sdk, {}, {}, {{"price", 1200}, {"stock", 2}},
         {{"priceField", "1200"}, {"stockField", "2"}, {"nameField", "Bare"}}, {}, ordered_json::object()},
        {"the price typed, then price and stock changed in another window", Source::sdk, "priceField", "1500",
         {{"price", 1200}, {"stock", 2}}, {{"priceField", "1500"}, {"stockField", "2"}}, "Price (1200)",
         {{"price", 1500}}},
        {"the stock typed, a teammate's price and stock announced", Source::announced, "stockField", "9",
         {{"price", 1200}, {"stock", 2}}, {{"priceField", "1200"}, {"stockField", "9"}}, "Stock (2)", {{"stock", 9}}},
        {"the name typed, a teammate's rename and stock announced", Source::announced, "nameField", "Mine",
         {{"name", "Theirs"}, {"stock", 2}}, {{"nameField", "Mine"}, {"stockField", "2"}, {"priceField", "900"}},
         "Name (Theirs)", {{"name", "Mine"}}},
        {"the stock typed, a teammate's price unheard", Source::unheard, "stockField", "9", {{"price", 1200}},
         {{"stockField", "9"}}, {}, {{"stock", 9}}},
        {"the price typed, a teammate's price and stock unheard", Source::unheard, "priceField", "1500",
         {{"price", 1200}, {"stock", 2}}, {{"priceField", "1500"}, {"stockField", "5"}}, "Price (1200)",
         {{"price", 1500}}},
        {"the price typed, a teammate typed the same", Source::unheard, "priceField", "1200", {{"price", 1200}},
         {{"priceField", "1200"}}, {}, {{"price", 1200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ordered_json product = bareProduct("p1", "shoe-2024");
        product["stock"] = 5;
        server->put("products", product);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
        click(QStringLiteral("advancedSettingsCard"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("advancedSettingsPanel")) != nullptr; }));
        click(QStringLiteral("inventoryCardToggle"));
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("stockField")) != nullptr; }));
        if (!c.field.isEmpty())
            type(c.field, c.typed);

        if (c.source == Source::sdk) {
            ProductUpdate update;
            update.price = Number(c.change["price"].get<int>());
            update.stock = Number(c.change["stock"].get<int>());
            selvo::testing::runTask(sv.products.update(update, QStringLiteral("p1")));
        } else {
            ordered_json stored = server->item("products", "p1");
            stored.update(c.change);
            server->put("products", stored);
            if (c.source == Source::announced)
                markChange(QStringLiteral("products"), QStringLiteral("s1"), QStringLiteral("p1"), ChangeKind::updated);
        }
        for (const auto& [field, text] : c.shown)
            EXPECT_TRUE(waitUntil([&, field = field, text = text] { return visible<QLineEdit>(field) && visible<QLineEdit>(field)->text() == text; }, 5000))
                << field.toStdString() << " shows " << visible<QLineEdit>(field)->text().toStdString();

        closeRoutes();
        server->clearLog();
        const auto saved = [] {
            auto* save = visible<QPushButton>(QStringLiteral("productEditorSave"));
            return !server->requests("PUT", "/products/p1").empty() && save && save->isEnabled();
        };
        SnackTexts snacks;
        click(QStringLiteral("productEditorSave"));
        if (!c.told.isEmpty()) {
            ASSERT_TRUE(snacks.waitFor(QStringLiteral("Changed elsewhere while you were editing: ") + c.told)) << snacks.texts.join('\n').toStdString();
            EXPECT_TRUE(server->requests("PUT", "/products/p1").empty());
            // The form keeps the value typed and shows what else changed there.
            if (auto* typedIn = visible<QLineEdit>(c.field)) {  // the panel's fields went with closeRoutes
                EXPECT_EQ(typedIn->text(), c.typed);
            }
            if (c.change.contains("stock") && c.field != QStringLiteral("stockField")) {
                auto* model = window->findChild<ProductEditorModel*>();
                ASSERT_NE(model, nullptr);
                EXPECT_TRUE(waitUntil([&] { return model->values().stock == Number(2); }));
            }
            ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("productEditorSave"))->isEnabled(); }));
            click(QStringLiteral("productEditorSave"));
        }
        ASSERT_TRUE(waitUntil(saved));
        const auto puts = server->requests("PUT", "/products/p1");
        ASSERT_EQ(puts.size(), 1u);
        nlohmann::json sent = nlohmann::json::parse(c.sent.dump());
        sent["storeId"] = "s1";
        EXPECT_EQ(nlohmann::json::parse(puts[0].json().dump()), sent);  // in any order
        for (const auto& [key, value] : c.change.items())
            if (!c.sent.contains(key)) {
                EXPECT_EQ(server->find("products", "p1")->at(key), value) << key;
            }
    }
}

// A fresh copy read before a save and answered after it holds the values from
// before the save: the form keeps what was saved and reads the product again.
TEST_F(AppFixture, AReadAnsweredAfterASaveDoesNotPutTheOldValuesBack)
{
    useLanguage("en");
    ordered_json product = bareProduct("p1", "shoe-2024");
    product["stock"] = 5;
    server->put("products", product);
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("priceField")) != nullptr; }));
    auto* model = window->findChild<ProductEditorModel*>();
    ASSERT_NE(model, nullptr);

    // A teammate's stock change, announced; its read is held with the copy of that moment.
    product["stock"] = 2;
    server->put("products", product);
    selvo::testing::AnswerGate gate;
    Answer stale = Answer::json(200, server->item("products", "p1"));
    stale.held = gate.held();
    server->script("GET", "/products/p1", stale, 1);
    server->clearLog();
    markChange(QStringLiteral("products"), QStringLiteral("s1"), QStringLiteral("p1"), ChangeKind::updated);
    ASSERT_TRUE(waitUntil([] { return server->requests("GET", "/products/p1").size() == 1; }));

    SnackTexts snacks;
    type(QStringLiteral("priceField"), QStringLiteral("1500"));
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return server->item("products", "p1")["price"] == 1500; }, 5000));
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully")));

    gate.open();
    ASSERT_TRUE(waitUntil([&] { return model->product() && model->product()->stock == Number(2); }, 5000));
    settle(200);
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("priceField"))->text(), QStringLiteral("1500"));
    EXPECT_EQ(model->values().price, Number(1500));
    EXPECT_EQ(model->product()->price, Number(1500));
}

// Save pressed below the form with a required field empty: that field comes
// into view with the focus, besides the warning.
TEST_F(AppFixture, ASaveRefusedByTheFieldsFocusesTheFirstWrongOne)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create"), 700), nullptr);
    // The store's announcement opens over product pages once: not this screen's.
    waitUntil([] { return visible(QStringLiteral("popupRoute")) != nullptr; }, 1500);
    closeRoutes();
    auto* name = visible<QLineEdit>(QStringLiteral("nameField"));
    ASSERT_NE(name, nullptr);
    type(QStringLiteral("nameField"), QString());
    auto* save = visible<QPushButton>(QStringLiteral("productEditorSave"));
    ASSERT_NE(save, nullptr);
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("required")));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == name; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
    EXPECT_FALSE(name->visibleRegion().isEmpty());
    EXPECT_TRUE(server->requests("POST", "/products").empty());
}

// Enter in a field saves, once: an Enter while the save is on its way sends
// nothing more, and the field the merchant was in has the focus again once
// the form is back from the save's loader.
TEST_F(AppFixture, EnterSavesOnceAndTheFocusComesBackToItsField)
{
    useLanguage("ar");
    server->put("products", bareProduct("p1", "shoe-2024"));
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    // The store's announcement opens over product pages once and would take the keys.
    waitUntil([] { return visible(QStringLiteral("popupRoute")) != nullptr; }, 1500);
    closeRoutes();
    QPointer<QLineEdit> name = visible<QLineEdit>(QStringLiteral("nameField"));
    window->activateWindow();
    const auto saveWithEnter = [&](const QString& typed, bool twice) {
        name->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
        type(QStringLiteral("nameField"), typed);
        server->clearLog();
        selvo::testing::AnswerGate gate;
        server->route("PUT", "/products/p1", gate.holdThenPass());
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p1").empty(); }));
        if (twice)
            QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return server->item("products", "p1").value("name", "") == typed.toStdString(); }));
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    };
    const auto focusIsBack = [&] {
        EXPECT_TRUE(waitUntil([&] { return name && QApplication::focusWidget() == name; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
    };
    // The second Enter, pressed under the loader, acts on nothing: the field still has the focus back.
    saveWithEnter(QStringLiteral("Entered shoe"), true);
    focusIsBack();
    settle(300);
    EXPECT_EQ(server->requests("PUT", "/products/p1").size(), 1u);
    saveWithEnter(QStringLiteral("Entered again"), false);
    focusIsBack();
    useLanguage("en");
}

TEST_F(AppFixture, LeavingAsksOnceAndOnlyConfirmGoesOn)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p2")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Changed"));
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
    router.go(QStringLiteral("/stores/s1/orders"));  // ignored while asking
    pause(200);
    EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("The changes you made will be cancelled."));
    shoot(QStringLiteral("product_editor_leave_question_en"));
    click(QStringLiteral("confirmCancel"));
    pause(400);
    EXPECT_EQ(router.location(), QStringLiteral("/stores/s1/products/p2"));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("Changed"));

    click(QStringLiteral("productEditorBack"));
    ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
    click(QStringLiteral("confirmAccept"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/products")));
}

// A form that holds nothing a leave would lose goes without the question: a
// product opened and left as it came (a body, media, a category, modifiers, a
// landing page), one whose typed change was typed back, a blank new one. A
// change still asks.
TEST_F(AppFixture, LeavingAsksOnlyWhenSomethingWouldBeLost)
{
    useLanguage("ar");
    struct Case {
        const char* location;
        std::function<void()> touch;  // what the merchant does before leaving
        bool asks;
    };
    const auto typedBack = [] {
        const QString was = visible<QLineEdit>(QStringLiteral("nameField"))->text();
        type(QStringLiteral("nameField"), QStringLiteral("Changed"));
        type(QStringLiteral("nameField"), was);
    };
    // The side cards' panels opened and closed again, changing nothing.
    const auto lookedAt = [] {
        for (const char* card : {"advancedSettingsCard", "shippingCardTitle", "modifiersCard"}) {
            click(QString::fromLatin1(card));
            settle(400);
            closeRoutes();
        }
    };
    const std::vector<Case> cases = {
        {"/stores/s1/products/p2", [] {}, false},
        {"/stores/s11/products/p120", lookedAt, false},
        {"/stores/s1/products/p61", lookedAt, false},
        {"/stores/s6/products/p160", lookedAt, false},
        {"/stores/s11/products/create", lookedAt, false},
        {"/stores/s1/products/p61", [] {}, false},
        {"/stores/s11/products/p120", [] {}, false},
        {"/stores/s11/products/p4900", [] {}, false},
        {"/stores/s6/products/p160", [] {}, false},
        {"/stores/s11/products/p121", typedBack, false},
        {"/stores/s11/products/create", [] {}, false},
        {"/stores/s1/products/create", [] {}, false},
        {"/stores/s11/products/p121", [] { type(QStringLiteral("priceField"), QStringLiteral("990")); }, true},
        {"/stores/s1/products/create", [] { type(QStringLiteral("nameField"), QStringLiteral("Nouveau")); }, true},
    };
    auto& router = *application->router();
    for (const Case& c : cases) {
        const QString location = QString::fromLatin1(c.location);
        SCOPED_TRACE(c.location + std::string(c.asks ? " changed" : " as it came"));
        ASSERT_NE(openEditor(location), nullptr);
        c.touch();
        const QString away = location.section(u'/', 0, 2) + QStringLiteral("/analytics");
        click(QStringLiteral("productEditorBack"));
        const QString list = location.section(u'/', 0, 3);
        ASSERT_TRUE(waitUntil([&] { return visible(QStringLiteral("confirmMessage")) || router.location() == list; }, 5000));
        EXPECT_EQ(visible(QStringLiteral("confirmMessage")) != nullptr, c.asks) << router.location().toStdString();
        if (Route* ask = openDialog()) {
            ask->close(std::any(false));
            ASSERT_TRUE(waitUntil([] { return openDialog() == nullptr && !application->router()->isAskingToLeave(); }));
            EXPECT_EQ(router.location(), location);
            router.go(away);
            ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; })) << "asked once, asks again";
            ask = openDialog();
            ask->close(std::any(true));
            EXPECT_TRUE(landsOn(away));
        }
    }
}

// A page pushed over the editor keeps it below as it was: a shipping price's
// edit opens the price's page without the question, and the way back finds
// the form with what was typed.
TEST_F(AppFixture, APagePushedOverTheEditorKeepsItsEditsWithoutAsking)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p120")), nullptr);
    type(QStringLiteral("priceField"), QStringLiteral("990"));
    click(QStringLiteral("shippingCardTitle"));
    QToolButton* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* row = visible(QStringLiteral("price-sp-s11-home"));
        return row && (edit = row->findChild<QToolButton*>(QStringLiteral("priceEdit"))) && edit->isVisible();
    }));
    auto& router = *application->router();
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return visible(QStringLiteral("confirmMessage")) || router.location() == QStringLiteral("/stores/s11/shipping-prices/sp-s11-home");
    }));
    EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr) << "a push over the editor asked";
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/shipping-prices/sp-s11-home")));
    router.pop();
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/products/p120")));
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("priceField")) != nullptr; }));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("priceField"))->text(), QStringLiteral("990"));
    router.go(QStringLiteral("/stores/s11/orders"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmMessage")) != nullptr; })) << "the edit is still there to lose";
    openDialog()->close(std::any(true));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s11/orders")));
}

// The ways out that name no location ask too: the window's close and a sign-out.
TEST_F(AppFixture, TheWindowsCloseAndASignOutAskBeforeLeavingTheEditor)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p2")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Changed"));
    auto& auth = *application->scope()->holder<AuthBloc>();
    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"the window's close", [] { window->close(); }},
        {"signing out",
         [] {
             showConfirmLogoutDialog(editor());
             ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmLogoutConfirm")) != nullptr; }));
             click(QStringLiteral("confirmLogoutConfirm"));
         }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        leave();
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmCancel")) != nullptr; }));
        EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("The changes you made will be cancelled."));
        click(QStringLiteral("confirmCancel"));
        ASSERT_TRUE(waitUntil([] {
            return visible(QStringLiteral("confirmCancel")) == nullptr && !application->router()->isAskingToLeave();
        }));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(auth.state()->signedIn());
        EXPECT_EQ(application->router()->location(), QStringLiteral("/stores/s1/products/p2"));
        EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("Changed"));
    }
}

TEST_F(AppFixture, TheSideColumnStandsBesideFromNineHundredSixty)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create"), 959), nullptr);
    settle(300);
    QWidget* main = visible(QStringLiteral("productEditorMain"));
    QWidget* side = visible(QStringLiteral("productEditorSide"));
    ASSERT_TRUE(main && side);
    EXPECT_GE(side->y(), main->geometry().bottom());
    EXPECT_EQ(side->width(), main->width());
    window->resize(960, 800);
    waitUntil([&] { return side->width() == 350 && side->y() == main->y(); });
    EXPECT_EQ(side->width(), 350);
    EXPECT_EQ(side->y(), main->y());
    auto* grid = visible<MediaGrid>(QStringLiteral("mediaSection"));
    ASSERT_NE(grid, nullptr);
    for (const auto& [width, columns] : std::vector<std::pair<int, int>>{{499, 3}, {500, 4}, {960, 5}}) {
        window->resize(width, 800);
        waitUntil([&, columns = columns] { return grid->columns() == columns; });
        EXPECT_EQ(grid->columns(), columns) << width;
    }
}

// A Tab stop by its name, and the field it belongs to when it is one of a
// field's own buttons: "enhanceWithAi@nameField".
QString stopName(const QWidget* stop)
{
    for (const QWidget* up = stop->parentWidget(); up; up = up->parentWidget())
        if (const auto* field = qobject_cast<const EditorTextField*>(up))
            if (field->input() != stop)
                return stop->objectName() + QLatin1Char('@') + field->input()->objectName();
    return stop->objectName();
}

bool inside(const QWidget* stop, const QString& column)
{
    const QWidget* block = visible(column);
    return block && block->isAncestorOf(stop);
}

// Tab walks the main column in reading order, a field's own buttons right
// after its input, and the side column only after the main one; Backtab walks
// it back. Right to left as left to right: the buttons stand at the field's end.
TEST_F(AppFixture, TabWalksTheMainColumnThenTheSideAFieldsButtonsAfterIt)
{
    const QStringList fields = {QStringLiteral("nameField"),
                                QStringLiteral("enhanceWithAi@nameField"),
                                QStringLiteral("nameAiAssistant@nameField"),
                                QStringLiteral("descriptionField"),
                                QStringLiteral("enhanceWithAi@descriptionField"),
                                QStringLiteral("priceField"),
                                QStringLiteral("enhanceWithAi@priceField"),
                                QStringLiteral("discountField")};
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("enhanceWithAi")) != nullptr; }));
        settle(300);
        QWidget* name = visible(QStringLiteral("nameField"));
        name->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == name; }));
        QStringList walked{stopName(name)};
        bool sideReached = false;
        QStringList mainAfterSide;
        for (int i = 0; i < 60; ++i) {  // up to the side column's Save
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            sideReached = sideReached || inside(now, QStringLiteral("productEditorSide"));
            if (now->objectName() == QLatin1String("productEditorSave"))
                break;
            walked << stopName(now);
            if (sideReached && inside(now, QStringLiteral("productEditorMain")))
                mainAfterSide << stopName(now);
        }
        EXPECT_EQ(walked.mid(0, fields.size()), fields) << walked.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(sideReached) << walked.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(mainAfterSide.isEmpty()) << mainAfterSide.join(QLatin1Char(' ')).toStdString();

        // Backtab from the discount walks the same stops back to the name.
        visible(QStringLiteral("discountField"))->setFocus(Qt::BacktabFocusReason);
        QStringList back{stopName(QApplication::focusWidget())};
        for (qsizetype i = 1; i < fields.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(stopName(QApplication::focusWidget()));
        }
        EXPECT_EQ(back, fields);
    }
    useLanguage("en");
}

TEST_F(AppFixture, SlugPriceLineAndCategories)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Red Shoe"));
    auto* link = visible<QPushButton>(QStringLiteral("permalinkLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("/p/red-shoe"))) << link->toolTip().toStdString();
    click(QStringLiteral("permalinkEdit"));
    type(QStringLiteral("permalinkSlug"), QStringLiteral("  Hello_World -- 2024! "));
    click(QStringLiteral("permalinkSave"));
    EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("/p/hello-world")));
    type(QStringLiteral("nameField"), QStringLiteral("Blue Shoe"));
    EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("/p/hello-world")));

    type(QStringLiteral("priceField"), QStringLiteral("1500"));
    type(QStringLiteral("discountField"), QStringLiteral("200"));
    EXPECT_EQ(labelText(QStringLiteral("priceAfterDiscount")), QStringLiteral("1300DA"));
    EXPECT_EQ(labelText(QStringLiteral("priceAfterDiscountFormula")), QStringLiteral("= Price - Discount"));
    type(QStringLiteral("priceField"), QStringLiteral("abc"));
    EXPECT_EQ(labelText(QStringLiteral("priceFieldMessage")), QStringLiteral("Value must be numeric."));
    EXPECT_EQ(labelText(QStringLiteral("priceAfterDiscount")), QStringLiteral("-200DA"));
    type(QStringLiteral("priceField"), QStringLiteral("1500"));
    shoot(QStringLiteral("product_editor_create_wide_en"));

    // A new category: created, listed again and chosen.
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->isEnabled(); }));
    server->clearLog();
    click(QStringLiteral("categorySelector"));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    settle(300);
    selvo::testing::saveScreenshot(menu, QStringLiteral("product_editor_category_menu_en"));
    // A second click on the selector closes its menu rather than showing another; the next opens it again.
    const qsizetype rows = menu->actions().size();
    click(QStringLiteral("categorySelector"));
    EXPECT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    click(QStringLiteral("categorySelector"));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->actions().size(), rows);
    menu->findChild<QAction*>(QStringLiteral("categoryCreate"))->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([] { return openDialog(QStringLiteral("createCategoryDialog")) != nullptr; }));
    settle(300);
    type(QStringLiteral("categoryNameField"), QStringLiteral("Shoes"));
    shoot(QStringLiteral("product_editor_create_category_en"));
    // Refused: the dialog stays with what was typed and says why.
    server->script("POST", "/categories", Answer::json(422, {{"errors", {{{"message", "Name taken"}}}}}), 1);
    qobject_cast<FormDialog*>(openDialog(QStringLiteral("createCategoryDialog"))->content())->submit();
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("alertCardTitle")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("alertCardTitle")), QStringLiteral("Failed to create category: Name taken"));
    ASSERT_NE(openDialog(QStringLiteral("createCategoryDialog")), nullptr);
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("categoryNameField"))->text(), QStringLiteral("Shoes"));
    qobject_cast<FormDialog*>(openDialog(QStringLiteral("createCategoryDialog"))->content())->submit();
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->text() == QStringLiteral("Shoes"); }));
    EXPECT_EQ(openDialog(QStringLiteral("createCategoryDialog")), nullptr);
    const auto posts = server->requests("POST", "/categories");
    ASSERT_EQ(posts.size(), 2u);
    const ordered_json body = posts[1].json();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"storeId", "parentId", "name", "description", "photoUrl", "metadata"}));
    EXPECT_EQ(body["storeId"], "s11");
    EXPECT_TRUE(body["parentId"].is_null() && body["description"].is_null() && body["photoUrl"].is_null());
    EXPECT_EQ(body["name"], "Shoes");
    EXPECT_EQ(body["metadata"]["id"].get<std::string>().size(), 8u);
    const auto lists = server->requests("GET", "/categories");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].query, (Pairs{{"store_id", "s11"}}));
}

// The editor's create-category dialog opened from the selector's menu, `name` typed in.
void openCreateCategoryDialog(const QString& name)
{
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->isEnabled(); }));
    click(QStringLiteral("categorySelector"));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    menu->findChild<QAction*>(QStringLiteral("categoryCreate"))->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([] { return openDialog(QStringLiteral("createCategoryDialog")) != nullptr; }));
    type(QStringLiteral("categoryNameField"), name);
}

// The editor's categories refused by the server read its words, else the
// system's wording, never a status line, and again after a language switch:
// the list that did not load and a category the create dialog could not make.
TEST_F(AppFixture, CategoryFailuresReadTheServersWordsOrTheSystemsInEachLanguage)
{
    useLanguage("en");
    const auto texts = [] { return &RootScope::translationsOf(window.get()); };
    const auto wrong = [texts] { return kitTexts(*texts()).somethingWentWrong; };
    const auto readsInEachLanguage = [](const QString& name, const std::function<QString()>& expected) {
        for (const char* code : {"fr", "ar", "en"}) {
            SCOPED_TRACE(code);
            useLanguage(code);
            EXPECT_TRUE(waitUntil([&] { return labelText(name) == expected(); })) << labelText(name).toStdString();
            EXPECT_FALSE(labelText(name).contains(QStringLiteral("HTTP")));
            selvo::testing::saveScreenshot(window.get(), name + QStringLiteral("_") + QLatin1String(code));
        }
    };
    auto refusing = std::make_shared<std::atomic<bool>>(true);
    server->route("GET", "/categories", [refusing](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        if (!*refusing)
            return std::nullopt;
        return Answer::json(500, ordered_json::object());
    });
    const auto stopRefusing = qScopeGuard([refusing] { *refusing = false; });
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
    readsInEachLanguage(QStringLiteral("categoryLine"), [&] {
        return texts()->merchantStoreProductsCreateView().editor().categoriesLoadError(wrong());
    });
    *refusing = false;

    ASSERT_NO_FATAL_FAILURE(openCreateCategoryDialog(QStringLiteral("Shoes")));
    struct Case {
        const char* name;
        Answer answer;
        std::function<QString()> why;
    } cases[] = {
        {"the server's words", Answer::json(500, {{"message", "Categories are resting"}}),
         [] { return QStringLiteral("Categories are resting"); }},
        {"a bare status", Answer::json(500, ordered_json::object()), wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script("POST", "/categories", c.answer, 1);
        qobject_cast<FormDialog*>(openDialog(QStringLiteral("createCategoryDialog"))->content())->submit();
        readsInEachLanguage(QStringLiteral("alertCardTitle"), [&] {
            return texts()->merchantStoreProductsCreateView().errors().failedToCreateCategory(c.why());
        });
    }
    closeRoutes();
}

// A category create whose answer was lost may have made it: the dialog's next
// Save takes the one made and chooses it, never a second; one the server never
// wrote is sent again.
TEST_F(AppFixture, ACategorySavedAgainAfterALostAnswerIsMadeOnce)
{
    useLanguage("en");
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        auto posts = std::make_shared<std::atomic<int>>(0);
        auto made = std::make_shared<std::string>(server->freshId("categories"));
        server->route("POST", "/categories", [posts, lands, made](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
            if ((*posts)++ > 0)
                return std::nullopt;
            if (lands) {
                ordered_json body = request.json();
                body["id"] = *made;
                body["createdAt"] = body["updatedAt"] = "2025-01-01T09:00:00.000Z";
                server->put("categories", body);
            }
            return Answer::json(500, ordered_json::object());
        });
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
        auto* model = window->findChild<ProductEditorModel*>();
        ASSERT_NE(model, nullptr);
        const QString name = lands ? QStringLiteral("Perdue") : QStringLiteral("Jamais partie");
        ASSERT_NO_FATAL_FAILURE(openCreateCategoryDialog(name));
        const QPointer<QWidget> dialog = openDialog(QStringLiteral("createCategoryDialog"))->content();
        qobject_cast<FormDialog*>(dialog.data())->submit();
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("alertCardTitle")) != nullptr; }));
        ASSERT_TRUE(dialog);  // kept open with what was typed
        qobject_cast<FormDialog*>(dialog.data())->submit();
        ASSERT_TRUE(waitUntil([&dialog] { return !dialog; }));
        std::vector<std::string> held;
        for (const auto& category : server->items("categories"))
            if (category.value("name", "") == name.toStdString())
                held.push_back(category.value("id", ""));
        for (const std::string& id : held)
            server->remove("categories", id);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(model->values().categoryId, held[0]);
        EXPECT_EQ(server->requests("POST", "/categories").size(), lands ? 1u : 2u);
    }
}

// The editor kept under a page pushed over it (the create menu's categories
// page): a category made there is offered when the merchant comes back.
TEST_F(AppFixture, ACategoryMadeElsewhereWhileTheEditorIsOpenIsOffered)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
    auto* model = window->findChild<ProductEditorModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !model->categoriesLoading() && !model->categories().empty(); }));
    CategoryCreate create{.storeId = "s11", .name = "Sandales"};
    const Category made = selvo::testing::runTask(sv.categories.create(std::move(create)));
    const auto offered = [&] {
        const auto& list = model->categories();
        return std::any_of(list.begin(), list.end(), [&](const Category& c) { return c.id == made.id; });
    };
    EXPECT_TRUE(waitUntil(offered));
    EXPECT_FALSE(model->categoriesLoading());
}

// A category made elsewhere while the editor's categories are on their way
// (read before it was stored, answered after): the editor reads them again,
// and that read stands for the first one: its failure is told, the card no
// longer waiting.
TEST_F(AppFixture, ACategoryMadeWhileTheCategoriesAreOnTheirWayIsOffered)
{
    useLanguage("en");
    for (const bool readAgainFails : {false, true}) {
        SCOPED_TRACE(readAgainFails ? "the read again fails" : "the read again answers");
        selvo::testing::AnswerGate gate;
        server->holdAnswers("GET", "/categories", gate.held());
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);  // the log starts again as it opens
        ProductEditorModel* model = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            model = editor() ? editor()->findChild<ProductEditorModel*>() : nullptr;
            return model && !server->requests("GET", "/categories").empty();
        }));
        if (readAgainFails)
            server->script("GET", "/categories", Answer::json(500, {{"message", "down"}}), 1);
        CategoryCreate create{.storeId = "s11", .name = readAgainFails ? "Bottes" : "Sandales"};
        const Category made = selvo::testing::runTask(sv.categories.create(std::move(create)));
        ASSERT_TRUE(waitUntil([] { return !changeNotices().hasPending(); }));
        gate.open();
        if (readAgainFails) {
            EXPECT_TRUE(waitUntil([&] { return !model->categoriesLoading() && model->categoriesError().has_value(); }));
        } else {
            EXPECT_TRUE(waitUntil([&] {
                const auto& list = model->categories();
                return !model->categoriesLoading()
                       && std::any_of(list.begin(), list.end(), [&](const Category& c) { return c.id == made.id; });
            }));
        }
        server->remove("categories", made.id);
    }
}

// A category created from the editor, its dialog closed by Escape while the
// creation is on its way: a refusal is still told, once, over the window, and
// nothing is left open for the next test.
TEST_F(AppFixture, ACategoryRefusedAfterItsDialogClosedIsToldOnce)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
    ASSERT_NO_FATAL_FAILURE(openCreateCategoryDialog(QStringLiteral("Shoes")));
    selvo::testing::AnswerGate gate;
    server->route("POST", "/categories",
                  gate.holdThenAnswer(std::optional(Answer::json(422, {{"errors", {{{"message", "Name taken"}}}}}))));
    SnackTexts snacks;
    server->clearLog();
    const QPointer<QWidget> dialog = openDialog(QStringLiteral("createCategoryDialog"))->content();
    qobject_cast<FormDialog*>(dialog.data())->submit();
    ASSERT_TRUE(waitUntil([] { return server->requests("POST", "/categories").size() == 1; }));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : dialog.data(), Qt::Key_Escape);
    // Gone, not only closing, when the answer comes.
    EXPECT_TRUE(waitUntil([&dialog] { return !dialog; }));
    gate.open();
    const QString told = QStringLiteral("Failed to create category: Name taken");
    EXPECT_TRUE(snacks.waitFor(told)) << snacks.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(snacks.texts.count(told), 1) << snacks.texts.join(QStringLiteral(" | ")).toStdString();
    SnackTexts::skip();
    closeRoutes();
    // The closed menu kept the activation here (offscreen): the window has it back for the next test.
    window->activateWindow();
    EXPECT_TRUE(waitUntil([] { return QApplication::activeWindow() == window.get(); }));
}

// The category line under the selector takes its role's colour in each
// brightness, opened in either and switched both ways: with categories the
// muted hint, without them the dimmed text (white in the dark theme).
TEST_F(AppFixture, TheCategoryLineFollowsEachBrightnessSwitch)
{
    useLanguage("en");
    const auto restore = qScopeGuard([] { useBrightness(Brightness::light); });
    struct Case {
        const char* store;
        ColourRole role;
        double opacity;
    };
    for (const Case& c : {Case{"s1", &ColorScheme::onSurfaceVariant, 1.0}, Case{"s6", &ColorScheme::onSurface, 0.6}})
        for (const Brightness first : {Brightness::light, Brightness::dark}) {
            SCOPED_TRACE(std::string(c.store) + (first == Brightness::dark ? " from dark" : " from light"));
            useBrightness(first);
            ASSERT_NE(openEditor(QStringLiteral("/stores/%1/products/create").arg(QLatin1String(c.store))), nullptr);
            ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->isEnabled(); }));
            const auto shown = [] { return visible<QLabel>(QStringLiteral("categoryLine"))->palette().color(QPalette::WindowText); };
            const auto expected = [&] {
                QColor colour = RootScope::themeOf(window.get()).colors.*c.role;
                colour.setAlphaF(float(c.opacity));
                return colour;
            };
            EXPECT_EQ(shown(), expected());
            for (const Brightness next : {first == Brightness::dark ? Brightness::light : Brightness::dark, first}) {
                useBrightness(next);
                EXPECT_EQ(shown(), expected()) << (next == Brightness::dark ? "dark" : "light");
            }
        }
}

// The link is cut to the room it has at each window width, whole where it
// fits; Escape in the slug editor gives it up and "Edit" has the focus again.
TEST_F(AppFixture, PermalinkFollowsTheWidthAndEscapeLeavesTheSlugEditor)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Red Shoe"));
    auto* link = visible<QPushButton>(QStringLiteral("permalinkLink"));
    ASSERT_NE(link, nullptr);
    const QString whole = link->toolTip();
    const auto shown = [link] {
        QString text = link->text();
        text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
        return text;
    };
    for (const int width : {1000, 1600, 1000, 760, 460, 1600}) {
        window->resize(width, 860);
        settle(300);
        // The button holds the text it shows: the style cuts nothing more of it.
        EXPECT_LE(link->sizeHint().width(), link->width() + 1) << width;
        const QFontMetricsF metrics(link->font());
        const double frame = link->sizeHint().width() - metrics.horizontalAdvance(link->text());
        if (metrics.horizontalAdvance(whole) + frame <= link->width())
            EXPECT_EQ(shown(), whole) << width;
        else
            EXPECT_NE(shown(), whole) << width;
    }
    window->resize(1280, 860);
    settle(300);

    click(QStringLiteral("permalinkEdit"));
    auto* slug = visible<QLineEdit>(QStringLiteral("permalinkSlug"));
    ASSERT_NE(slug, nullptr);
    ASSERT_TRUE(waitUntil([slug] { return slug->hasFocus(); }));
    QTest::keyClicks(slug, QStringLiteral("-x"));
    QTest::keyClick(slug, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("permalinkSlug")) == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), visible(QStringLiteral("permalinkEdit")));
    EXPECT_EQ(link->toolTip(), whole);
}

// The detailed information card of a product without a body: at a narrow
// window its French text takes three lines, all of them inside the box.
TEST_F(AppFixture, TheEmptyBodyBoxHoldsItsTextAtANarrowWindow)
{
    useLanguage("fr");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create"), 460), nullptr);
    auto* text = visible<QLabel>(QStringLiteral("bodyEmpty"));
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->heightForWidth(text->width()), 3 * text->fontMetrics().lineSpacing());
    EXPECT_LE(text->heightForWidth(text->width()), text->height());
    EXPECT_TRUE(text->parentWidget()->rect().contains(text->geometry())) << text->geometry().height();
    useLanguage("en");
    window->resize(1280, 800);
    settle(300);
}

// The link under the name opens the product's page; "No category" in the
// category menu is sent as none.
TEST_F(AppFixture, TheLinkOpensTheProductPageAndNoCategoryIsSentAsNone)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p120")), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("nameField")) != nullptr; }));
    auto* launcher = new RecordingUrlLauncher;
    application->scope()->addHolder<UrlLauncher>(launcher);
    auto* link = visible<QPushButton>(QStringLiteral("permalinkLink"));
    ASSERT_NE(link, nullptr);
    click(QStringLiteral("permalinkLink"));
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(), link->toolTip());
    EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("/p/baskets-amel"))) << link->toolTip().toStdString();

    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->isEnabled(); }));
    const QString chosen = visible<QPushButton>(QStringLiteral("categorySelector"))->text();
    click(QStringLiteral("categorySelector"));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QAction* none = menu->findChild<QAction*>(QStringLiteral("categoryNone"));
    ASSERT_NE(none, nullptr);
    menu->setActiveAction(none);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return visible<QPushButton>(QStringLiteral("categorySelector"))->text() != chosen; }));
    server->clearLog();
    SnackTexts snacks;
    click(QStringLiteral("productEditorSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product updated successfully")));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p120").empty(); }));
    const auto puts = server->requests("PUT", "/products/p120");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json body = puts[0].json();
    ASSERT_TRUE(body.contains("categoryId")) << body.dump();
    EXPECT_TRUE(body["categoryId"].is_null());
    EXPECT_TRUE(server->find("products", "p120")->at("categoryId").is_null());
}

TEST_F(AppFixture, MediaReorderDropsAndAdvancedFields)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    auto* grid = visible<MediaGrid>(QStringLiteral("mediaSection"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(labelText(QStringLiteral("mediaEmptyText")), QStringLiteral("No media"));

    // Two PNGs and a PDF dropped on the form: two uploads, two entries.
    QTemporaryDir folder;
    QImage square(8, 8, QImage::Format_RGB32);
    QList<QUrl> urls;
    for (int i = 0; i < 2; ++i) {
        square.fill(i ? Qt::red : Qt::blue);
        const QString path = folder.filePath(QStringLiteral("p%1.png").arg(i));
        square.save(path);
        urls << QUrl::fromLocalFile(path);
    }
    QFile pdf(folder.filePath(QStringLiteral("doc.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 tiny");
    pdf.close();
    urls << QUrl::fromLocalFile(pdf.fileName());
    QMimeData drop;
    drop.setUrls(urls);
    server->clearLog();
    auto* zone = visible<UploadZone>(QStringLiteral("productEditorDropZone"));
    ASSERT_NE(zone, nullptr);
    selvo::testing::runTask(zone->drop(drop));
    ASSERT_TRUE(waitUntil([&] { return grid->grid()->model()->rowCount() == 3; }));
    int uploads = 0;
    for (const LoggedRequest& request : server->requests())
        if (request.method == "POST" && request.path.find("/services/files") != std::string::npos)
            ++uploads;
    EXPECT_EQ(uploads, 2);

    // Reordering through the grid's drops: the add cell stays first.
    auto* cells = grid->grid()->model();
    auto mediaOrder = [cells] {
        QStringList order;
        for (int row = 1; row < cells->rowCount(); ++row)
            order << cells->index(row, 0).data().toString();
        return order;
    };
    const QStringList before = mediaOrder();
    auto dropCell = [cells](int from, int onto) {
        std::unique_ptr<QMimeData> data(cells->mimeData({cells->index(from, 0)}));
        cells->dropMimeData(data.get(), Qt::MoveAction, -1, -1, cells->index(onto, 0));
        pause(100);
    };
    dropCell(2, 0);
    EXPECT_EQ(mediaOrder(), before);
    dropCell(2, 1);
    EXPECT_EQ(mediaOrder(), (QStringList{before[1], before[0]}));
    grid->openTileMenu(0);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    settle(300);
    selvo::testing::saveScreenshot(menu, QStringLiteral("product_editor_media_menu_en"));
    menu->close();

    // Advanced settings: stock and cost cleared, a generated SKU.
    click(QStringLiteral("advancedSettingsCard"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("advancedSettingsPanel")) != nullptr; }));
    settle(400);
    click(QStringLiteral("inventoryCardToggle"));
    settle(200);
    type(QStringLiteral("stockField"), QStringLiteral("5"));
    type(QStringLiteral("stockField"), QString());
    type(QStringLiteral("costField"), QStringLiteral("abc"));
    EXPECT_EQ(labelText(QStringLiteral("costFieldMessage")), QStringLiteral("Value must be numeric."));
    click(QStringLiteral("skuRegenerate"));
    const QString sku = visible<QLineEdit>(QStringLiteral("sku-field"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^P-[A-Z0-9]{8}$")).match(sku).hasMatch()) << sku.toStdString();
    shoot(QStringLiteral("product_editor_advanced_en"));
    closeRoutes();
    type(QStringLiteral("nameField"), QStringLiteral("Dropped"));
    server->script("POST", "/products", Answer::json(422, {{"errors", {{{"message", "stop here"}}}}}), 1);
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/products").empty(); }));
    const ordered_json body = server->requests("POST", "/products")[0].json();
    EXPECT_TRUE(body["stock"].is_null());
    EXPECT_EQ(body["cost"], 0);
    EXPECT_EQ(body["sku"], sku.toStdString());
    EXPECT_EQ(body["media"].size(), 2u);
    EXPECT_EQ(body["photoUrl"], body["media"][0]);
}

// A tile's menu acts on the picture it was opened on, even when fresh values
// moved the pictures while it was open.
TEST_F(AppFixture, MediaTileMenuActsOnItsPictureAfterTheListMoved)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    auto* grid = visible<MediaGrid>(QStringLiteral("mediaSection"));
    ASSERT_NE(grid, nullptr);
    auto& model = *editor()->findChild<ProductEditorModel*>();
    const std::string a = "https://cdn.example/a.png", b = "https://cdn.example/b.png", c = "https://cdn.example/c.png";
    const std::string fresh = "https://cdn.example/fresh.png";
    struct Case {
        const char* entry;
        std::vector<std::string> media;
        std::optional<std::string> main;
    };
    const Case cases[] = {{"mediaDelete", {fresh, a, c}, std::nullopt}, {"mediaSetMain", {fresh, a, b, c}, b}};
    for (const Case& k : cases) {
        model.edit([&](ProductEditorValues& v) {
            v.media = {a, b, c};
            v.photoUrl.reset();
        }, true);
        ASSERT_TRUE(waitUntil([&] { return grid->grid()->model()->rowCount() == 4; }));
        grid->openTileMenu(1);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
        model.edit([&](ProductEditorValues& v) { v.media.insert(v.media.begin(), fresh); }, true);
        QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(k.entry));
        ASSERT_NE(entry, nullptr) << k.entry;
        entry->trigger();
        menu->close();
        EXPECT_EQ(model.values().media, k.media) << k.entry;
        EXPECT_EQ(model.values().photoUrl, k.main) << k.entry;
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

// "Update" on a tile: the dialog shows the tile's picture; a picture dropped
// on its field and submitted takes the tile's place, also when fresh values
// moved the list meanwhile; the main image is left as it was.
TEST_F(AppFixture, MediaTileUpdateReplacesItsPictureInPlace)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    auto* grid = visible<MediaGrid>(QStringLiteral("mediaSection"));
    ASSERT_NE(grid, nullptr);
    auto& model = *editor()->findChild<ProductEditorModel*>();
    const std::string a = "https://cdn.example/a.png", b = "https://cdn.example/b.png", fresh = "https://cdn.example/fresh.png";
    model.edit([&](ProductEditorValues& v) {
        v.media = {a, b};
        v.photoUrl = b;
    }, true);
    ASSERT_TRUE(waitUntil([&] { return grid->grid()->model()->rowCount() == 3; }));
    grid->openTileMenu(1);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QAction* update = menu->findChild<QAction*>(QStringLiteral("mediaUpdate"));
    ASSERT_NE(update, nullptr);
    update->trigger();
    menu->close();
    ImagePickerAndUploader* field = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (field = visible<ImagePickerAndUploader>(QStringLiteral("mediaReplaceField"))) != nullptr; }));
    settle(300);
    EXPECT_EQ(field->card()->objectName(), QStringLiteral("uploader-uploaded-") + QString::fromStdString(b));
    model.edit([&](ProductEditorValues& v) { v.media.insert(v.media.begin(), fresh); }, true);

    QImage square(8, 8, QImage::Format_RGB32);
    square.fill(Qt::green);
    QMimeData drop;
    drop.setImageData(square);
    server->clearLog();
    selvo::testing::runTask(field->dropZone()->drop(drop));
    ASSERT_TRUE(waitUntil([&] { return field->card()->objectName() != QStringLiteral("uploader-uploaded-") + QString::fromStdString(b); }));
    const QString stored = field->card()->objectName().mid(QStringLiteral("uploader-uploaded-").size());
    ASSERT_TRUE(stored.endsWith(QStringLiteral(".png"))) << stored.toStdString();
    ASSERT_EQ(server->requests("POST", "/services/files").size(), 1u);
    EXPECT_EQ(selvo::testing::loggedPart(server->requests("POST", "/services/files")[0].body, "folder").data,
              "products/" + model.id());
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitUntil([&] { return model.values().media.size() == 3 && model.values().media[2] != b; }));
    EXPECT_EQ(model.values().media, (std::vector<std::string>{fresh, a, stored.toStdString()}));
    EXPECT_EQ(model.values().photoUrl, b);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("mediaReplaceField")) == nullptr; }));
}

// A tile's menu hangs from the tile's start edge: its right edge on the tile's
// right in Arabic, its left edge on the tile's left in English.
TEST_F(AppFixture, MediaTileMenuOpensFromTheTilesStartEdge)
{
    for (const char* language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
        auto* grid = visible<MediaGrid>(QStringLiteral("mediaSection"));
        ASSERT_NE(grid, nullptr);
        editor()->findChild<ProductEditorModel*>()->edit(
            [](ProductEditorValues& v) { v.media = {"https://cdn.example/a.png", "https://cdn.example/b.png"}; }, true);
        ASSERT_TRUE(waitUntil([&] { return grid->grid()->model()->rowCount() == 3; }));
        settle(200);
        grid->openTileMenu(1);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
        const QRect cell = grid->grid()->visualRect(grid->grid()->model()->index(2, 0));
        const QRect tile(grid->grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        const QRect placed = menu->geometry();
        if (std::strcmp(language, "ar") == 0) {
            EXPECT_LE(placed.right(), tile.right()) << placed.right() << " " << tile.right();
            EXPECT_GE(placed.right(), tile.right() - 8);
        } else {
            EXPECT_GE(placed.left(), tile.left());
            EXPECT_LE(placed.left(), tile.left() + 8);
        }
        menu->close();
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }
    useLanguage("en");
}

// The side column's cards are Tab stops: Enter or Space opens what a click opens.
TEST_F(AppFixture, TheSideCardsOpenFromTheKeys)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    const struct {
        const char* card;
        Qt::Key key;
        const char* opened;
    } cases[] = {{"advancedSettingsCard", Qt::Key_Return, "advancedSettingsPanel"},
                 {"modifiersCard", Qt::Key_Space, "modifiersPanel"},
                 {"aiAssistantCard", Qt::Key_Return, "aiAssistantBox"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        QWidget* card = visible(QString::fromLatin1(c.card));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, c.key);
        EXPECT_TRUE(waitUntil([&] { return visible(QString::fromLatin1(c.opened)) != nullptr; }, 3000));
        closeRoutes();
    }
}

TEST_F(AppFixture, ModifiersAndIntegrationsOpenTheVariantsWizardAndTheProductPanels)
{
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    click(QStringLiteral("modifiersCard"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("modifiersPanel")) != nullptr; }, 3000));
    if (!visible(QStringLiteral("productVariantsWizard")))
        click(QStringLiteral("variantsSwitch"));
    EXPECT_TRUE(waitUntil([] { return visible(QStringLiteral("productVariantsWizard")) != nullptr; }, 3000));
    closeRoutes();
    click(QStringLiteral("advancedSettingsCard"));
    settle(300);
    click(QStringLiteral("integrationsRow"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("integrationsPanel")) != nullptr; }, 3000));
    click(QStringLiteral("metaPixelSetup"));
    EXPECT_TRUE(waitUntil([] { return visible(QStringLiteral("metaPixelDialog")) != nullptr; }, 3000));
    closeRoutes();
}

TEST_F(AppFixture, ShippingMethodOrPricesByTheStoreCountry)
{
    useLanguage("en");
    // s6 has no selected country, s11 sells in Algeria.
    ASSERT_NE(openEditor(QStringLiteral("/stores/s6/products/create")), nullptr);
    EXPECT_EQ(labelText(QStringLiteral("shippingCardTitle")), QStringLiteral("Shipping Method"));
    EXPECT_EQ(labelText(QStringLiteral("shippingCardSubtitle")), QStringLiteral("Default Prices"));

    server->put("products", [] {
        ordered_json p = bareProduct("p123", "robe");
        p["storeId"] = "s11";
        p["shippingPriceId"] = "sp-s11-gone";
        return p;
    }());
    server->put("shipping_prices", {{"id", "sp-s11-gone"}, {"createdAt", "2026-01-01T10:00:00.000Z"},
                                    {"updatedAt", "2026-01-01T10:00:00.000Z"}, {"metadata", ordered_json::object()},
                                    {"name", "Retiré"}, {"storeId", "s11"}, {"status", "published"}, {"prices", ordered_json::object()}});
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p123")), nullptr);
    ASSERT_TRUE(waitUntil([] { return labelText(QStringLiteral("shippingCardTitle")) == QStringLiteral("Shipping Prices"); }));
    EXPECT_EQ(labelText(QStringLiteral("shippingCardSubtitle")), QStringLiteral("Custom shipping price"));
    for (int opening = 1; opening <= 2; ++opening) {
        click(QStringLiteral("shippingCardTitle"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingPricePanel")) != nullptr; }));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("price-sp-s11-gone")) != nullptr; }));
        const auto lists = server->requests("GET", "/shipping_prices");
        ASSERT_EQ(int(lists.size()), opening);
        EXPECT_EQ(lists.back().query, (Pairs{{"store_id", "s11"}}));
        if (opening == 1) {
            closeRoutes();
            continue;
        }
        shoot(QStringLiteral("product_editor_shipping_prices_en"));
        // A price created elsewhere comes into the open list first, without a new list request.
        ShippingPriceCreate created;
        created.name = "Nouveau tarif";
        created.storeId = "s11";
        created.status = ShippingPriceStatus::published;
        const ShippingPrice made = selvo::testing::runTask(sv.shippingPrices.create(created));
        const QString rowName = QStringLiteral("price-") + QString::fromStdString(made.id);
        ASSERT_TRUE(waitUntil([&] { return visible(rowName) != nullptr; }));
        EXPECT_LT(visible(rowName)->mapTo(visible(rowName)->window(), QPoint()).y(),
                  visible(QStringLiteral("price-sp-s11-gone"))->mapTo(visible(rowName)->window(), QPoint()).y());
        EXPECT_EQ(int(server->requests("GET", "/shipping_prices").size()), opening);
    }
    // The chosen price deleted: unchosen, and the next update clears it.
    QToolButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* row = visible(QStringLiteral("price-sp-s11-gone"));
        return row && (remove = row->findChild<QToolButton*>(QStringLiteral("priceDelete"))) && remove->isVisible();
    }));
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmAccept")) != nullptr; }));
    click(QStringLiteral("confirmAccept"));
    ASSERT_TRUE(waitUntil([] { return labelText(QStringLiteral("shippingCardSubtitle")) == QStringLiteral("Use store default shipping price"); }));
    closeRoutes();
    server->clearLog();
    click(QStringLiteral("productEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p123").empty(); }));
    const ordered_json body = server->requests("PUT", "/products/p123")[0].json();
    EXPECT_TRUE(body.contains("shippingPriceId") && body["shippingPriceId"].is_null());

    // A failed list: its error and Retry, not the empty text.
    server->script("GET", "/shipping_prices", Answer::json(500, {{"message", "Prices down"}}), 1);
    click(QStringLiteral("shippingCardTitle"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("pricesRetry")) != nullptr; }));
    EXPECT_EQ(visible(QStringLiteral("pricesEmpty")), nullptr);
    click(QStringLiteral("pricesRetry"));
    EXPECT_TRUE(waitUntil([] { return visible(QStringLiteral("price-sp-s11-home")) != nullptr; }));
    closeRoutes();
}

// An open shipping panel marks the product's choice as it is now: one taken
// from another writer while it is open moves the mark, so a click on the row
// the user wants (the one marked before) still chooses it, and the save sends it.
TEST_F(AppFixture, ShippingPanelsMarkTheChoiceTakenWhileOpen)
{
    useLanguage("en");
    struct Case {
        const char* store;
        const char* panel;
        const char* key;
        const char* theirs;
        const char* theirRow;
        const char* defaultRow;
    };
    const Case cases[] = {
        {"s11", "shippingPricePanel", "shippingPriceId", "sp-s11-home", "price-sp-s11-homeRadio", "priceDefaultRadio"},
        {"s6", "shippingMethodPanel", "shippingMethodId", "sm4", "method-sm4Radio", "methodDefaultRadio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ordered_json product = bareProduct("p126", "colis");
        product["storeId"] = c.store;
        server->put("products", product);
        const QString store = QString::fromLatin1(c.store);
        ASSERT_NE(openEditor(QStringLiteral("/stores/") + store + QStringLiteral("/products/p126")), nullptr);
        click(QStringLiteral("shippingCardTitle"));
        ASSERT_TRUE(waitUntil([&] { return visible(QString::fromLatin1(c.panel)) != nullptr; }));
        QRadioButton* theirs = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (theirs = visible<QRadioButton>(QString::fromLatin1(c.theirRow))) != nullptr; }));
        auto* mine = visible<QRadioButton>(QString::fromLatin1(c.defaultRow));
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->isChecked());

        ProductUpdate elsewhere;
        elsewhere.storeId = c.store;
        (std::string(c.key) == "shippingPriceId" ? elsewhere.shippingPriceId : elsewhere.shippingMethodId) = c.theirs;
        selvo::testing::runTask(sv.products.update(elsewhere, QStringLiteral("p126")));
        auto& model = *editor()->findChild<ProductEditorModel*>();
        ASSERT_TRUE(waitUntil([&] {
            return (model.values().shippingPriceId ? *model.values().shippingPriceId : std::string()) == c.theirs
                   || (model.values().shippingMethodId ? *model.values().shippingMethodId : std::string()) == c.theirs;
        }));
        EXPECT_TRUE(waitUntil([&] { return theirs->isChecked() && !mine->isChecked(); }));

        // On its mark: a radio takes presses on its mark and its text only.
        QTest::mouseClick(mine, Qt::LeftButton, {}, QPoint(8, mine->height() / 2));
        EXPECT_TRUE(mine->isChecked());
        EXPECT_FALSE(model.values().shippingPriceId);
        EXPECT_FALSE(model.values().shippingMethodId);
        closeRoutes();
        server->clearLog();
        click(QStringLiteral("productEditorSave"));
        ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p126").empty(); }));
        const ordered_json body = server->requests("PUT", "/products/p126")[0].json();
        EXPECT_TRUE(body.contains(c.key) && body[c.key].is_null()) << body.dump();
    }
}

using selvo::testing::joined;
using selvo::testing::latinTextsOf;
using selvo::testing::WarningLines;

Route* openRouteNamed(const QString& name)
{
    for (Route* route : AppFixture::window->findChildren<Route*>(name))
        if (!route->isCompleted() && route->isVisible())
            return route;
    return nullptr;
}

// The shipping method panel's row buttons open the default rates, the method
// form and the delete question: each from the keys shows without a warning,
// takes the focus inside, speaks the window's language (a Latin text shown in
// all three languages is English left in), closes on Escape and gives the
// focus back to its button; Enter in the method's name saves it.
TEST_F(AppFixture, ShippingMethodPanelRowDialogsFromTheKeys)
{
    struct Opener {
        const char* button;
        const char* route;
    };
    const Opener openers[] = {{"methodDefaultEdit", "defaultRatesDialog"},
                              {"methodEdit", "shippingMethodDialog"},
                              {"methodDelete", "deleteMethodDialog"}};
    std::map<std::string, std::map<std::string, QSet<QString>>> shown;  // route, language: Latin texts
    // The window's focus: offscreen, no window is active again once a pop-up closed.
    const auto focused = [] { return AppFixture::window->focusWidget(); };
    const auto nameOf = [](const QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); };
    for (const char* language : {"en", "fr", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s6/products/create")), nullptr);
        click(QStringLiteral("shippingCardTitle"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodPanel")) != nullptr; }));
        for (const Opener& opener : openers) {
            SCOPED_TRACE(opener.route);
            auto* button = visible<QToolButton>(QString::fromLatin1(opener.button));
            ASSERT_NE(button, nullptr);
            WarningLines warnings;
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            Route* route = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (route = openRouteNamed(QString::fromLatin1(opener.route))) != nullptr; }));
            QPointer<Route> open(route);
            ASSERT_TRUE(waitUntil([&] { return open && focused() && open->isAncestorOf(focused()); })) << nameOf(focused());
            settle(300);
            shown[opener.route][language] = latinTextsOf(route);
            EXPECT_EQ(WarningLines::lines(), QStringList());
            QTest::keyClick(focused(), Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([&] { return !open || open->isCompleted(); }));
            EXPECT_TRUE(waitUntil([&] { return focused() == button; })) << nameOf(focused());
        }
        closeRoutes();
    }
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.route);
        const auto& texts = shown[opener.route];
        EXPECT_FALSE(texts.at("en").isEmpty());  // the check reads the dialog's texts
        EXPECT_EQ(joined(texts.at("ar") & texts.at("en")), "");
        EXPECT_EQ(joined(texts.at("fr") & texts.at("en") & texts.at("ar")), "");
    }

    // Enter in the method's name saves it.
    useLanguage("en");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s6/products/create")), nullptr);
    click(QStringLiteral("shippingCardTitle"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodPanel")) != nullptr; }));
    click(QStringLiteral("methodEdit"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodName")) != nullptr; }));
    server->clearLog();
    QTest::keyClick(visible(QStringLiteral("methodName")), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm4").empty(); }));
    closeRoutes();
}

// The forms in the three languages, wide and narrow, with their panels.
TEST_F(AppFixture, ProductEditorScreenshots)
{
    // The demo pictures live on the demo server's port; the test server has another.
    ImageCache* cache = ImageCache::of(window.get());
    const QColor tints[] = {QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25), QColor(0x15, 0x65, 0xC0), QColor(0xAD, 0x14, 0x57)};
    for (int i = 3; i <= 6; ++i) {
        QImage picture(320, 320, QImage::Format_RGB32);
        picture.fill(tints[i - 3].lighter(160));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(tints[i - 3]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(60, 60, 200, 200));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        cache->insertBytes(QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/u/products/product-%1.png").arg(i), bytes);
    }
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        SnackTexts quiet;  // bars of earlier tests go
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(language);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p120")), nullptr);
        settle(800);
        shoot(QStringLiteral("product_editor_edit_wide") + suffix);
        auto popup = [] {
            QMenu* menu = nullptr;
            waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
            settle(300);
            return menu;
        };
        visible<MediaGrid>(QStringLiteral("mediaSection"))->openTileMenu(0);
        if (QMenu* menu = popup()) {
            selvo::testing::saveScreenshot(menu, QStringLiteral("product_editor_media_menu") + suffix);
            menu->close();
        }
        waitUntil([] { return visible<QPushButton>(QStringLiteral("categorySelector"))->isEnabled(); });
        click(QStringLiteral("categorySelector"));
        if (QMenu* menu = popup()) {
            selvo::testing::saveScreenshot(menu, QStringLiteral("product_editor_category_menu") + suffix);
            menu->findChild<QAction*>(QStringLiteral("categoryCreate"))->trigger();
            menu->close();
            waitUntil([] { return openDialog(QStringLiteral("createCategoryDialog")) != nullptr; });
            shoot(QStringLiteral("product_editor_create_category") + suffix);
            closeRoutes();
        }
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/create"), 720), nullptr);
        settle(500);
        shoot(QStringLiteral("product_editor_create_narrow") + suffix);
        if (auto* scroll = visible<QScrollArea>(QStringLiteral("productEditorScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        shoot(QStringLiteral("product_editor_create_narrow_bottom") + suffix);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p120"), 1280), nullptr);
        settle(600);
        click(QStringLiteral("advancedSettingsCard"));
        settle(600);
        for (const char* card : {"descriptiveDataCardToggle", "inventoryCardToggle", "statusesCardToggle"})
            click(QString::fromLatin1(card));
        shoot(QStringLiteral("product_editor_advanced") + suffix);
        closeRoutes();
        click(QStringLiteral("shippingCardTitle"));
        waitUntil([] { return visible(QStringLiteral("price-sp-s11-home")) != nullptr; });
        shoot(QStringLiteral("product_editor_shipping") + suffix);
        closeRoutes();
        auto& router = *application->router();
        type(QStringLiteral("priceField"), QStringLiteral("990"));  // the question needs a change
        router.go(QStringLiteral("/stores/s11/orders"));
        waitUntil([] { return openDialog() != nullptr; });
        shoot(QStringLiteral("product_editor_leave") + suffix);
        openDialog()->close(std::any(true));
        landsOn(QStringLiteral("/stores/s11/orders"));
        settle(400);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
        click(QStringLiteral("shippingCardTitle"));
        waitUntil([] { return visible(QStringLiteral("shippingMethodPanel")) != nullptr; });
        shoot(QStringLiteral("product_editor_shipping_method") + suffix);
        closeRoutes();

        // A price typed here that a teammate changed meanwhile: the bar names it.
        ordered_json product = bareProduct("p1", "shoe-2024");
        server->put("products", product);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("priceField")) != nullptr; }));
        type(QStringLiteral("priceField"), QStringLiteral("1500"));
        product["price"] = 1200;
        server->put("products", product);
        SnackTexts told;
        click(QStringLiteral("productEditorSave"));
        waitUntil([&] { return !told.texts.isEmpty(); });
        settle(400);
        shoot(QStringLiteral("product_editor_changed_meanwhile") + suffix);
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
