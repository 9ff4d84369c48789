// The modifiers and integrations panels, the offer and add-on forms and the
// AI tools in the running application against the stand-in server: what the
// saves and the AI requests send and what the replies change; screenshots
// with SCREENSHOT_DIR.
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_overlay.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/tests/fake_recorder.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/shell/app/product_tools_entries.h"
#include "selvo_deroruda/src/catalogue/product_editor/tests/editor_app_helpers.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/ai_composer.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/field_ai.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_session.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_modifiers.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace selvo::ui::testing {
namespace {

using namespace editor_tests;

const char* const kAiPath = "/actions/updateProductUsingAi";

ProductEditorModel& model()
{
    return *editor()->findChild<ProductEditorModel*>();
}

ProductAiSession& session()
{
    return ProductAiSession::of(model(), sdkProductAiCalls());
}

AiContentRequest& contentRequest()
{
    static AiContentRequest request;
    return request;
}

// The product tools, faked: the Meta dialog saves two pixels.
std::shared_ptr<ProductToolsSeams> fakeSeams()
{
    auto seams = std::make_shared<ProductToolsSeams>();
    seams->metaPixelDialog = [](QWidget*, MetaPixelData value,
                                std::function<QCoro::Task<>(MetaPixelData)> onSave) -> QCoro::Task<std::optional<MetaPixelData>> {
        value.ids = List<std::string>{"px1", "px2"};
        co_await onSave(value);
        co_return value;
    };
    seams->aiContentDialog = [](QWidget*, AiContentRequest request) { contentRequest() = std::move(request); };
    return seams;
}

void useSeams(std::shared_ptr<ProductToolsSeams> seams)
{
    installProductModifiers(*AppFixture::application->scope()->holder<ProductEditorExtensions>(), std::move(seams),
                            sdkProductAiCalls());
}

ordered_json lastBody(const std::string& method, const std::string& path)
{
    const auto requests = AppFixture::server->requests(method, path);
    return requests.empty() ? ordered_json() : requests.back().json();
}

bool waitForRequests(const std::string& method, const std::string& path, std::size_t count)
{
    return waitUntil([&] { return AppFixture::server->requests(method, path).size() >= count; }, 5000);
}

void save()
{
    click(QStringLiteral("productEditorSave"));
    pause(400);
}

void openModifiers()
{
    click(QStringLiteral("modifiersCard"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("modifiersPanel")) != nullptr; }));
    pause(400);
}

void clickAtPoint(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void answerConfirm(bool yes)
{
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmAccept")) != nullptr; }));
    pause(250);
    click(yes ? QStringLiteral("confirmAccept") : QStringLiteral("confirmCancel"));
    pause(400);
}

class ProductModifiers : public AppFixture {
protected:
    void SetUp() override
    {
        useLanguage("en");
        useSeams(fakeSeams());
    }
    void TearDown() override
    {
        closeRoutes();
        useSeams(std::make_shared<ProductToolsSeams>());
    }
};

TEST_F(ProductModifiers, OffersSwitchOnEmptyThenOffAfterConfirm)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    openModifiers();
    click(QStringLiteral("offersSwitch"));
    pause(200);
    ASSERT_TRUE(model().values().offers);
    EXPECT_TRUE(model().values().offers->empty());
    EXPECT_EQ(labelText(QStringLiteral("offersEmptyTitle")), QStringLiteral("No offers yet"));
    closeRoutes();
    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p1", 1));
    EXPECT_EQ(lastBody("PUT", "/products/p1")["offers"], ordered_json::array());

    openModifiers();
    click(QStringLiteral("offersHeader"));  // a tap on the row asks too
    answerConfirm(false);
    EXPECT_TRUE(model().values().offers);
    EXPECT_TRUE(visible<QCheckBox>(QStringLiteral("offersSwitch"))->isChecked());
    click(QStringLiteral("offersSwitch"));
    EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("Add product offers"));
    answerConfirm(true);
    EXPECT_FALSE(model().values().offers);
    closeRoutes();
    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p1", 2));
    const ordered_json body = lastBody("PUT", "/products/p1");
    EXPECT_TRUE(body.contains("offers") && body["offers"].is_null());
}

TEST_F(ProductModifiers, EqualItemsGoTogetherAndTheLastAddonLeavesAnEmptyList)
{
    ordered_json product = server->item("products", "p4800");
    product["id"] = "p4801";
    product["slug"] = "p4801";
    const ordered_json a = {{"code", "AAAAAA"}, {"title", "Same"}, {"price", 10}, {"freeShipping", false}};
    product["offers"] = ordered_json::array({a, {{"code", "BBBBBB"}, {"title", "B"}, {"freeShipping", true}}, a});
    server->put("products", product);
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4801")), nullptr);
    openModifiers();
    auto* cards = visible<ModifierCardList>(QStringLiteral("offersCards"));
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->count(), 3);

    // Editing the third (equal to the first) replaces the first.
    clickAtPoint(cards, cards->cardRect(2).center());
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("offerForm")) != nullptr; }));
    pause(300);
    EXPECT_EQ(labelText(QStringLiteral("offerFormTitle")), QStringLiteral("Edit offer"));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("offerCode"))->text(), QStringLiteral("AAAAAA"));
    type(QStringLiteral("offerTitle"), QStringLiteral("Edited"));
    click(QStringLiteral("offerFormSubmit"));
    pause(400);
    ASSERT_EQ(model().values().offers->size(), 3u);
    EXPECT_EQ(model().values().offers->at(0).title, "Edited");
    EXPECT_EQ(model().values().offers->at(2).title, "Same");

    // Removing one of two equal items removes both.
    model().edit([&](ProductEditorValues& v) {
        v.offers = List<ProductOffer>{v.offers->at(2), v.offers->at(1), v.offers->at(2)};
    });
    pause(100);
    clickAtPoint(cards, cards->removeButtonRect(2).center());
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmMessage")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("Delete \"Same\"?"));
    answerConfirm(true);
    ASSERT_EQ(model().values().offers->size(), 1u);
    EXPECT_EQ(model().values().offers->at(0).code, "BBBBBB");

    // The whole card drags: the first of three to the end becomes the third.
    model().edit([&](ProductEditorValues& v) {
        v.offers = List<ProductOffer>{ProductOffer{.code = "A1", .title = "1"}, ProductOffer{.code = "B2", .title = "2"},
                                      ProductOffer{.code = "C3", .title = "3"}};
    });
    pause(100);
    const QPoint from = cards->cardRect(0).center();
    QTest::mousePress(cards, Qt::LeftButton, {}, from);
    QTest::mouseMove(cards, from + QPoint(0, 20));
    QTest::mouseMove(cards, QPoint(from.x(), cards->height() - 2));
    QTest::mouseRelease(cards, Qt::LeftButton, {}, QPoint(from.x(), cards->height() - 2));
    pause(100);
    EXPECT_EQ(model().values().offers->at(2).code, "A1");
    EXPECT_EQ(model().values().offers->at(0).code, "B2");

    auto* addons = visible<ModifierCardList>(QStringLiteral("addonsCards"));
    ASSERT_NE(addons, nullptr);
    clickAtPoint(addons, addons->removeButtonRect(0).center());
    answerConfirm(true);
    EXPECT_EQ(labelText(QStringLiteral("addonsEmptyTitle")), QStringLiteral("No addons yet"));
    closeRoutes();
    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p4801", 1));
    EXPECT_EQ(lastBody("PUT", "/products/p4801")["addons"], ordered_json::array());
}

TEST_F(ProductModifiers, TheOfferFormChecksOnlyOnItsButton)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    openModifiers();
    click(QStringLiteral("offersSwitch"));
    click(QStringLiteral("offersEmptyAdd"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("offerForm")) != nullptr; }));
    pause(300);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]{5}$"))
                    .match(visible<QLineEdit>(QStringLiteral("offerCode"))->text())
                    .hasMatch());
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("offerMinimum"))->text(), QStringLiteral("1"));
    EXPECT_EQ(labelText(QStringLiteral("offerFormTitle")), QStringLiteral("New offer"));
    EXPECT_EQ(labelText(QStringLiteral("offerFormSubtitle")), QStringLiteral("Code, title, price"));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("offerFormSubmit"))->text(), QStringLiteral("Add"));
    shoot(QStringLiteral("offer_form_new_en"));

    type(QStringLiteral("offerTitle"), QStringLiteral("Two"));
    EXPECT_EQ(labelText(QStringLiteral("offerTitleCounter")), QStringLiteral("3/100"));
    // The description has no help line; its counter still ends where the box ends.
    {
        auto* counter = visible<QLabel>(QStringLiteral("offerDescriptionCounter"));
        auto* box = visible(QStringLiteral("offerDescription"));
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(box, nullptr);
        const QRect text = QStyle::alignedRect(counter->layoutDirection(), counter->alignment(),
                                               counter->fontMetrics().size(0, counter->text()), counter->contentsRect());
        const QWidget* form = box->window();
        EXPECT_NEAR(counter->mapTo(form, text.topRight()).x(), box->mapTo(form, box->rect().topRight()).x(), 1);
    }
    click(QStringLiteral("offerFormSubmit"));
    EXPECT_EQ(labelText(QStringLiteral("offerPriceMessage")), QStringLiteral("Please enter the offer price"));
    type(QStringLiteral("offerPrice"), QStringLiteral("9a9.5.1"));  // filtered key by key
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("offerPrice"))->text(), QStringLiteral("99.51"));
    type(QStringLiteral("offerPrice"), QStringLiteral("99.5"));
    type(QStringLiteral("offerMinimum"), QStringLiteral("0"));
    click(QStringLiteral("offerFormSubmit"));
    EXPECT_EQ(labelText(QStringLiteral("offerMinimumMessage")), QStringLiteral("At least 1"));
    type(QStringLiteral("offerMinimum"), QStringLiteral("3"));
    type(QStringLiteral("offerMaximum"), QStringLiteral("2"));
    click(QStringLiteral("offerFormSubmit"));
    EXPECT_EQ(labelText(QStringLiteral("offerMaximumMessage")), QStringLiteral("Must be greater than the minimum"));
    shoot(QStringLiteral("offer_form_errors_en"));
    // A switch while it shows: the check's message and the help line in the new language.
    useLanguage("fr");
    const QString aboveMinimum = QStringLiteral("Doit être supérieur au minimum");
    EXPECT_TRUE(waitUntil([&] { return labelText(QStringLiteral("offerMaximumMessage")) == aboveMinimum; }))
        << labelText(QStringLiteral("offerMaximumMessage")).toStdString();
    EXPECT_EQ(labelText(QStringLiteral("offerTitleMessage")), QStringLiteral("Affiché au client"));
    useLanguage("en");
    type(QStringLiteral("offerMaximum"), QString());
    type(QStringLiteral("offerCode"), QStringLiteral("  ab12 "));
    click(QStringLiteral("offerFormSubmit"));
    pause(400);
    ASSERT_EQ(model().values().offers->size(), 1u);
    const ProductOffer& added = model().values().offers->at(0);
    EXPECT_EQ(added.code, "ab12");
    ASSERT_TRUE(added.price);
    EXPECT_EQ(added.price->toDouble(), 99.5);
    EXPECT_EQ(added.minQuantity, Number(3));
    EXPECT_FALSE(added.maxQuantity);
}

TEST_F(ProductModifiers, AddonImagesGoToTheProductsFolder)
{
    for (const auto& [location, folder] : {std::pair{QStringLiteral("/stores/s1/products/create"), QStringLiteral("products/draft/addons")},
                                           std::pair{QStringLiteral("/stores/s1/products/p1"), QStringLiteral("products/p1/addons")}}) {
        ASSERT_NE(openEditor(location), nullptr);
        openModifiers();
        click(QStringLiteral("addonsSwitch"));
        click(QStringLiteral("addonsEmptyAdd"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("addonForm")) != nullptr; }));
        pause(300);
        EXPECT_EQ(labelText(QStringLiteral("addonFormSubtitle")), QStringLiteral("Image, title, price"));
        auto* image = visible<ImagePickerAndUploader>(QStringLiteral("addonImage"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->options().folder, folder) << location.toStdString();
        click(QStringLiteral("addonFormSubmit"));
        EXPECT_EQ(labelText(QStringLiteral("addonTitleMessage")), QStringLiteral("Please enter the addon title"));
        type(QStringLiteral("addonTitle"), QStringLiteral("Box"));
        type(QStringLiteral("addonPrice"), QStringLiteral("250"));
        click(QStringLiteral("addonFormSubmit"));
        pause(400);
        ASSERT_EQ(model().values().addons->size(), 1u);
        EXPECT_FALSE(model().values().addons->at(0).stock);
        EXPECT_EQ(model().values().addons->at(0).price, Number(250));
    }
}

// Add pressed while the addon's photo is on its way waits for it: the addon
// carries the new address, once.
TEST_F(ProductModifiers, AnAddonAddedDuringItsPhotosUploadCarriesItsAddress)
{
    selvo::testing::AnswerGate gate;
    // Only this test's drop is held (the server and its routes outlive the test).
    AppFixture::server->route("POST", "/services/files",
                              [held = gate.held()](const selvo::testing::LoggedRequest& request) -> std::optional<selvo::testing::Answer> {
        if (!selvo::testing::loggedPart(request.body, "file").fileName.starts_with("dropped_"))
            return std::nullopt;
        held.wait_for(std::chrono::seconds(60));
        return selvo::testing::Answer::json(200, {{"name", "box.png"}, {"path", "products/draft/addons/box.png"}});
    });
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    openModifiers();
    click(QStringLiteral("addonsSwitch"));
    click(QStringLiteral("addonsEmptyAdd"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("addonForm")) != nullptr; }));
    pause(300);
    type(QStringLiteral("addonTitle"), QStringLiteral("Box"));
    type(QStringLiteral("addonPrice"), QStringLiteral("250"));
    auto* image = visible<ImagePickerAndUploader>(QStringLiteral("addonImage"));
    ASSERT_NE(image, nullptr);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);  // a new picture's pixels are not set
    picture.save(&buffer, "PNG");
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    auto dropping = image->dropZone()->drop(data);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("POST", "/services/files").empty(); }));
    click(QStringLiteral("addonFormSubmit"));
    click(QStringLiteral("addonFormSubmit"));
    pause(200);
    EXPECT_TRUE(!model().values().addons || model().values().addons->empty());
    gate.open();
    ASSERT_TRUE(waitUntil([] { return model().values().addons && !model().values().addons->empty(); }));
    pause(300);
    ASSERT_EQ(model().values().addons->size(), 1u);
    const std::string photo = model().values().addons->at(0).photoUrl.value_or("");
    EXPECT_TRUE(photo.ends_with("products/draft/addons/box.png")) << photo;
}

// A panel opened in English is laid out right to left once Arabic is chosen
// while it shows.
TEST_F(ProductModifiers, PanelsOpenedInOneDirectionFollowASwitchToTheOther)
{
    const struct {
        const char* path;
        std::function<void()> open;
        const char* panel;
    } cases[] = {
        {"/stores/s1/products/p1", [] { openModifiers(); }, "modifiersPanel"},
        {"/stores/s1/products/p1",
         [] {
             openModifiers();
             click(QStringLiteral("offersSwitch"));
             click(QStringLiteral("offersEmptyAdd"));
         },
         "offerForm"},
        {"/stores/s1/products/create",
         [] {
             click(QStringLiteral("advancedSettingsCard"));
             ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("integrationsRow")) != nullptr; }));
             click(QStringLiteral("integrationsRow"));
         },
         "integrationsPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        useLanguage("en");
        ASSERT_NE(openEditor(QString::fromLatin1(c.path)), nullptr);
        c.open();
        const QString name = QString::fromLatin1(c.panel);
        ASSERT_TRUE(waitUntil([&] { return visible(name) != nullptr; }));
        EXPECT_EQ(visible(name)->layoutDirection(), Qt::LeftToRight);
        useLanguage("ar");
        EXPECT_TRUE(waitUntil([&] { return visible(name) && visible(name)->layoutDirection() == Qt::RightToLeft; }));
        closeRoutes();
    }
    useLanguage("en");
}

// The cards' prices and the forms' price suffix name the store's dinar in the
// language shown, also after a switch while they are open.
TEST_F(ProductModifiers, PricesNameTheCurrencyInTheLanguageShown)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p61")), nullptr);
    openModifiers();
    const auto prices = [](const char* list) {
        QStringList out;
        if (auto* cards = visible<ModifierCardList>(QString::fromLatin1(list)))
            for (const ModifierCard& card : cards->cards())
                out << card.price;
        return out;
    };
    const auto allEndWith = [](const QStringList& texts, const QString& symbol) {
        return !texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(symbol); });
    };
    EXPECT_TRUE(allEndWith(prices("offersCards"), QStringLiteral(" DA"))) << prices("offersCards").join('|').toStdString();
    useLanguage("ar");
    for (const char* list : {"offersCards", "addonsCards"})
        EXPECT_TRUE(waitUntil([&] { return allEndWith(prices(list), QStringLiteral(" دج")); }))
            << list << ": " << prices(list).join('|').toStdString();

    click(QStringLiteral("offersAddAbove"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("offerForm")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("offerPriceSuffix")), QStringLiteral("دج"));
    useLanguage("fr");
    EXPECT_TRUE(waitUntil([] { return labelText(QStringLiteral("offerPriceSuffix")) == QStringLiteral("DA"); }))
        << labelText(QStringLiteral("offerPriceSuffix")).toStdString();
    closeRoutes();
    useLanguage("en");
}

TEST_F(ProductModifiers, IntegrationsRowsSummaryAndTheirSave)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    click(QStringLiteral("advancedSettingsCard"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("integrationsRow")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("integrationsSummary")), QStringLiteral("No pixel enabled"));
    click(QStringLiteral("integrationsRow"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("integrationsPanel")) != nullptr; }));
    pause(300);
    EXPECT_EQ(visible(QStringLiteral("metaPixelSubtitle")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("tiktokPixelSubtitle")), nullptr);
    EXPECT_EQ(labelText(QStringLiteral("googleSheetsSubtitle")), QStringLiteral("Not specified"));
    EXPECT_EQ(labelText(QStringLiteral("paymentMethodSubtitle")), QStringLiteral("Disabled"));
    click(QStringLiteral("metaPixelSetup"));
    pause(300);
    EXPECT_EQ(labelText(QStringLiteral("metaPixelSubtitle")), QStringLiteral("px1 | px2"));
    EXPECT_EQ(labelText(QStringLiteral("integrationsSummary")), QStringLiteral("Meta Pixel"));
    shoot(QStringLiteral("integrations_panel_en"));
    closeRoutes();
    type(QStringLiteral("nameField"), QStringLiteral("Pixel shoe"));
    server->script("POST", "/products", Answer::json(200, server->item("products", "p9")), 1);
    save();
    ASSERT_TRUE(waitForRequests("POST", "/products", 1));
    const ordered_json record = lastBody("POST", "/products")["integrationsData"];
    EXPECT_EQ(keysOf(record), (std::vector<std::string>{"metaPixelData", "tiktokPixelData", "googleSheetsData",
                                                        "paymentMethodData", "customFieldsData"}));
    EXPECT_EQ(record["metaPixelData"]["ids"], ordered_json::array({"px1", "px2"}));
    for (const char* key : {"tiktokPixelData", "googleSheetsData", "paymentMethodData", "customFieldsData"})
        EXPECT_TRUE(record[key].is_null()) << key;
}

// A set integration's row opens its settings from the keys too (its button
// removes it, so the row is the only way in).
TEST_F(ProductModifiers, ASetIntegrationsRowOpensFromTheKeys)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    model().edit([](ProductEditorValues& v) {
        v.integrationsData = IntegrationsData{.metaPixelData = MetaPixelData{.ids = List<std::string>{"px1"}}};
    });
    runEditorExtension(editor(), model(), &ProductEditorExtensions::integrationsPanel);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("metaPixelRow")) != nullptr; }));
    pause(300);
    QWidget* row = visible(QStringLiteral("metaPixelRow"));
    EXPECT_TRUE(row->focusPolicy() & Qt::TabFocus);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return labelText(QStringLiteral("metaPixelSubtitle")) == QStringLiteral("px1 | px2"); }));
    EXPECT_EQ(model().values().integrationsData->metaPixelData->ids, (List<std::string>{"px1", "px2"}));
}

TEST_F(ProductModifiers, DeletingAPixelKeepsTheOtherMembers)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    model().edit([](ProductEditorValues& v) {
        v.integrationsData = IntegrationsData{.metaPixelData = MetaPixelData{.ids = List<std::string>{"px1"}},
                                              .customFieldsData = CustomFieldsIntegrationData{.useProductFields = true}};
    });
    runEditorExtension(editor(), model(), &ProductEditorExtensions::integrationsPanel);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("metaPixelDelete")) != nullptr; }));
    pause(300);
    click(QStringLiteral("metaPixelDelete"));
    answerConfirm(false);
    EXPECT_TRUE(model().values().integrationsData->metaPixelData);
    click(QStringLiteral("metaPixelDelete"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmTitle")) != nullptr; }));
    EXPECT_NE(labelText(QStringLiteral("confirmMessage")).indexOf(QStringLiteral("Meta Pixel settings")), -1);
    answerConfirm(true);
    ASSERT_TRUE(model().values().integrationsData);
    EXPECT_FALSE(model().values().integrationsData->metaPixelData);
    ASSERT_TRUE(model().values().integrationsData->customFieldsData);
    EXPECT_TRUE(model().values().integrationsData->customFieldsData->useProductFields);
    EXPECT_NE(visible(QStringLiteral("metaPixelSetup")), nullptr);
}

QWidget* openAssistant()
{
    click(QStringLiteral("aiAssistantCard"));
    waitUntil([] { return visible(QStringLiteral("aiAssistantBox")) != nullptr; }, 3000);
    pause(300);
    return visible(QStringLiteral("aiAssistantBox"));
}

void typePrompt(const QString& text)
{
    auto* box = visible<QPlainTextEdit>(QStringLiteral("composerText"));
    ASSERT_NE(box, nullptr);
    box->setPlainText(text);
}

TEST_F(ProductModifiers, AssistantRequestWithTheCatalogueAndItsPriceBadge)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_NE(openAssistant(), nullptr);
    SnackTexts snacks;
    click(QStringLiteral("aiAssistantGenerate"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Write instructions first")));
    SnackTexts::skip();  // the result's bar would queue behind it
    EXPECT_TRUE(server->requests("POST", kAiPath).empty());

    EXPECT_EQ(visible<PriceLabelButton>(QStringLiteral("aiAssistantGenerate"))->badgeText(), QStringLiteral("3 DA"));
    EXPECT_NEAR(session().estimate(), 2.6, 1e-9);
    EXPECT_EQ(session().modelId, QStringLiteral("gemini-3-flash-preview"));
    shoot(QStringLiteral("ai_assistant_box_en"));
    typePrompt(QStringLiteral("Archive it"));
    server->script("POST", kAiPath,
                   Answer::json(200, {{"success", true},
                                      {"product", {{"status", "ARCHIVED"}, {"discount", nullptr}, {"categoryId", "c1"},
                                                   {"category", {{"id", "c9"}}}}}}),
                   1);
    click(QStringLiteral("aiAssistantGenerate"));
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 1));
    const ordered_json body = lastBody("POST", kAiPath);
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"storeId", "input", "productId", "mode", "useSearchGrounding", "modelId"}));
    const QString input = QString::fromStdString(body["input"].get<std::string>());
    EXPECT_TRUE(input.startsWith(QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n")));
    EXPECT_TRUE(input.endsWith(QStringLiteral("\n\nUSER WANT YOU TO:\nArchive it")));
    EXPECT_EQ(body["mode"], "update");
    EXPECT_EQ(body["modelId"], "gemini-3-flash-preview");
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("AI edits have been applied.")));
    EXPECT_EQ(model().values().status, ProductStatus::archived);
    EXPECT_FALSE(model().values().discount);
    EXPECT_EQ(model().values().categoryId, "c9");

    // Another model: no grounding asked.
    ASSERT_NE(openAssistant(), nullptr);
    visible<QComboBox>(QStringLiteral("modelChoiceBox"))->setCurrentIndex(1);
    server->script("POST", kAiPath, Answer::json(500, {{"error", "Quota exceeded"}}), 1);
    click(QStringLiteral("aiAssistantGenerate"));
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 2));
    EXPECT_FALSE(lastBody("POST", kAiPath).contains("useSearchGrounding"));
    EXPECT_EQ(lastBody("POST", kAiPath)["modelId"], "gpt-x");
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Quota exceeded")));

    server->script("POST", kAiPath, Answer::json(200, {{"success", true}}), 1);
    SnackTexts failed;
    click(QStringLiteral("aiAssistantGenerate"));
    EXPECT_TRUE(failed.waitFor(QStringLiteral("Generation failed")));
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"name", "N2"}, {"price", "12"}}}}), 1);
    SnackTexts partly;
    click(QStringLiteral("aiAssistantGenerate"));
    EXPECT_TRUE(partly.waitFor(QStringLiteral("AI edits were only partly applied.")));
    EXPECT_EQ(model().values().name, "N2");
    EXPECT_EQ(model().values().price, Number(1500));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("N2"));
}

TEST_F(ProductModifiers, AnEmptyCatalogueSendsNoModelAndAsksForGrounding)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    session().configSource = [] { return std::make_shared<const AppConfig>(); };
    ASSERT_NE(openAssistant(), nullptr);
    EXPECT_FALSE(visible(QStringLiteral("modelChoiceBox")));
    EXPECT_TRUE(visible<PriceLabelButton>(QStringLiteral("aiAssistantGenerate"))->badgeText().isEmpty());
    typePrompt(QStringLiteral("Write it"));
    click(QStringLiteral("aiAssistantGenerate"));
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 1));
    const ordered_json body = lastBody("POST", kAiPath);
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"storeId", "input", "mode", "useSearchGrounding"}));
    EXPECT_EQ(body["mode"], "create");
    EXPECT_NE(body["input"].get<std::string>().find("\"id\":"), std::string::npos);
}

// Generate pressed from the keys and refused by the server, or its answer lost
// (the run may have been made and charged, told so): the dialog stays with the
// typed instructions, says why, and the focus stays on Generate; Escape then
// closes it and gives the focus back to the card that opened it.
TEST_F(ProductModifiers, ARefusedOrLostAssistantRunKeepsTheFocusAndTheInstructions)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    auto* card = visible(QStringLiteral("aiAssistantCard"));
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("aiAssistantBox")) != nullptr; }, 3000));
    pause(300);
    typePrompt(QStringLiteral("Archive it"));
    const struct {
        const char* name;
        bool lost;
        QString told;
    } cases[] = {
        {"refused", false, QStringLiteral("Quota exceeded")},
        {"its answer lost", true,
         QStringLiteral("No answer came back: this may have gone through. Check before sending it again.")},
    };
    auto* generate = visible<PriceLabelButton>(QStringLiteral("aiAssistantGenerate"));
    ASSERT_NE(generate, nullptr);
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lost)
            server->loseAnswers("POST", kAiPath);
        else
            server->script("POST", kAiPath, Answer::json(500, {{"error", "Quota exceeded"}}), 1);
        SnackTexts snacks;
        generate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(generate, Qt::Key_Space);
        ASSERT_TRUE(waitForRequests("POST", kAiPath, ++sent));
        EXPECT_TRUE(snacks.waitFor(c.told));
        ASSERT_TRUE(waitUntil([&] { return generate->isEnabled(); }));
        ASSERT_NE(visible(QStringLiteral("aiAssistantBox")), nullptr);
        EXPECT_EQ(visible<QPlainTextEdit>(QStringLiteral("composerText"))->toPlainText(), QStringLiteral("Archive it"));
        EXPECT_EQ(QApplication::focusWidget(), generate)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        SnackTexts::skip();
    }
    EXPECT_EQ(server->requests("POST", kAiPath).size(), sent);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : generate, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("aiAssistantBox")) == nullptr; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == card; }, 2000));
    SnackTexts::skip();
}

EnhanceButton* fieldButton(const QString& input)
{
    QWidget* field = visible(input);
    return field ? field->parentWidget()->findChild<EnhanceButton*>() : nullptr;
}

TEST_F(ProductModifiers, FieldButtonsSendTheirInstructionAndApplyTheirKeys)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Shoe"));
    ASSERT_TRUE(waitUntil([] { return fieldButton(QStringLiteral("nameField")) != nullptr; }));
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"name", "  New  "}, {"slug", "new"}}}}), 1);
    SnackTexts snacks;
    clickAtPoint(fieldButton(QStringLiteral("nameField")), {16, 16});
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 1));
    ordered_json body = lastBody("POST", kAiPath);
    EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                    .endsWith(QStringLiteral("USER WANT YOU TO:\nImprove and enhance the product name only. Keep it short "
                                             "and appealing. Do not change any other field.")));
    EXPECT_FALSE(body.contains("useSearchGrounding"));
    ASSERT_TRUE(waitUntil([] { return model().values().name == "New"; }));
    EXPECT_EQ(model().slug(), QStringLiteral("new"));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("New"));

    // A failed field request shows its error.
    server->script("POST", kAiPath, Answer::json(500, {{"error", "Quota exceeded"}}), 1);
    SnackTexts failed;
    clickAtPoint(fieldButton(QStringLiteral("descriptionField")), {16, 16});
    EXPECT_TRUE(failed.waitFor(QStringLiteral("Quota exceeded")));

    // A zero price asks for a price with grounding on the Gemini model.
    model().edit([](ProductEditorValues& v) { v.price = Number(0); }, true);
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"price", 990}}}}), 1);
    clickAtPoint(fieldButton(QStringLiteral("priceField")), {16, 16});
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 3));
    body = lastBody("POST", kAiPath);
    EXPECT_NE(body["input"].get<std::string>().find("USER WANT YOU TO:\nSuggest a price for this product"), std::string::npos);
    EXPECT_EQ(body["useSearchGrounding"], true);
    ASSERT_TRUE(waitUntil([] { return model().values().price == Number(990); }));

    // The title: a blank reply leaves "" and the update sends it.
    click(QStringLiteral("advancedSettingsCard"));
    click(QStringLiteral("descriptiveDataCardToggle"));
    ASSERT_TRUE(waitUntil([] { return fieldButton(QStringLiteral("titleField")) != nullptr; }));
    pause(300);
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"title", "   "}}}}), 1);
    clickAtPoint(fieldButton(QStringLiteral("titleField")), {16, 16});
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 4));
    ASSERT_TRUE(waitUntil([] { return model().values().title == std::optional<std::string>(""); }));
    closeRoutes();
    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p1", 1));
    EXPECT_EQ(lastBody("PUT", "/products/p1")["title"], "");
}

// The title's button reads the title as it stands when tapped: a title typed
// after the field was built is enhanced, a cleared one generated.
TEST_F(ProductModifiers, TheTitleButtonReadsTheTitleWhenTapped)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    click(QStringLiteral("advancedSettingsCard"));
    click(QStringLiteral("descriptiveDataCardToggle"));
    ASSERT_TRUE(waitUntil([] { return fieldButton(QStringLiteral("titleField")) != nullptr; }));
    pause(300);
    const QString enhance = QStringLiteral("USER WANT YOU TO:\nImprove and enhance the product title only.");
    const QString generate = QStringLiteral("USER WANT YOU TO:\nGenerate a product title based on the product data");
    struct Case {
        QString typed;
        QString asked;
    };
    const Case cases[] = {{QStringLiteral("Caftan du soir"), enhance}, {QString(), generate}};
    std::size_t sent = server->requests("POST", kAiPath).size();
    for (const Case& c : cases) {
        type(QStringLiteral("titleField"), c.typed);
        ASSERT_TRUE(waitUntil([&] { return model().values().title.value_or("") == c.typed.toStdString(); }));
        server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"title", "T"}}}}), 1);
        clickAtPoint(fieldButton(QStringLiteral("titleField")), {16, 16});
        ASSERT_TRUE(waitForRequests("POST", kAiPath, ++sent));
        const QString input = QString::fromStdString(lastBody("POST", kAiPath)["input"].get<std::string>());
        EXPECT_NE(input.indexOf(c.asked), -1) << c.typed.toStdString() << ": " << input.right(200).toStdString();
        ASSERT_TRUE(waitUntil([] { return model().values().title == std::optional<std::string>("T"); }));
    }
}

// An AI reply that replaces the merchant's text says which field it replaced
// and is taken back as one edit: by the field's own undo (Ctrl+Z) or by the
// success bar's "Undo"; the bar's Undo leaves a field typed in since alone.
TEST_F(ProductModifiers, AnAiEditOfTheMerchantsTextIsTakenBackByUndo)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_TRUE(waitUntil([] { return fieldButton(QStringLiteral("descriptionField")) != nullptr; }));
    const QString typedName = QStringLiteral("Blida slipper");
    const QString typedDescription = QStringLiteral("Hand-stitched leather, made in Blida.");
    type(QStringLiteral("nameField"), typedName);
    type(QStringLiteral("descriptionField"), typedDescription);
    ASSERT_TRUE(waitUntil([&] { return model().values().description == typedDescription.toStdString(); }));
    auto* name = visible<QLineEdit>(QStringLiteral("nameField"));
    auto* description = visible<QPlainTextEdit>(QStringLiteral("descriptionField"));
    const auto fieldText = [&](const char* key) { return key == std::string("name") ? name->text() : description->toPlainText(); };
    const auto modelText = [](const char* key) {
        const ProductEditorValues& v = model().values();
        return QString::fromStdString(key == std::string("name") ? v.name : v.description.value_or(""));
    };
    struct Case {
        const char* key;
        const char* input;
        const char* label;
        bool byBar;
    };
    for (const Case c : {Case{"description", "descriptionField", "Description", false},
                         Case{"description", "descriptionField", "Description", true},
                         Case{"name", "nameField", "Name", false}, Case{"name", "nameField", "Name", true}}) {
        SCOPED_TRACE(std::string(c.key) + (c.byBar ? " by the bar" : " by Ctrl+Z"));
        const QString before = fieldText(c.key);
        server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{c.key, "Premium slipper."}}}}), 1);
        SnackTexts snacks;
        clickAtPoint(fieldButton(QString::fromLatin1(c.input)), {16, 16});
        ASSERT_TRUE(waitUntil([&] { return fieldText(c.key) == QStringLiteral("Premium slipper."); }));
        EXPECT_EQ(modelText(c.key), QStringLiteral("Premium slipper."));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("AI edits have been applied.")));
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Replaced: ") + QString::fromLatin1(c.label))) << snacks.texts.join('\n').toStdString();
        if (c.byBar) {
            QPushButton* undo = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (undo = visible<QPushButton>(QStringLiteral("snackBarAction"))) != nullptr; }));
            EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
            undo->click();
        } else {
            QWidget* input = visible(QString::fromLatin1(c.input));
            input->setFocus();
            QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_TRUE(waitUntil([&] { return fieldText(c.key) == before; })) << fieldText(c.key).toStdString();
        EXPECT_EQ(modelText(c.key), before);
        SnackTexts::skip();
    }

    // Typed in after the AI edit: the bar's Undo leaves the field as it is.
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"description", "Premium."}}}}), 1);
    clickAtPoint(fieldButton(QStringLiteral("descriptionField")), {16, 16});
    ASSERT_TRUE(waitUntil([&] { return description->toPlainText() == QStringLiteral("Premium."); }));
    QPushButton* undo = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (undo = visible<QPushButton>(QStringLiteral("snackBarAction"))) != nullptr; }));
    description->moveCursor(QTextCursor::End);
    QTest::keyClicks(description, QStringLiteral(" Soft sole."));
    undo->click();
    pause(100);
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Premium. Soft sole."));
    EXPECT_EQ(modelText("description"), QStringLiteral("Premium. Soft sole."));
}

TEST_F(ProductModifiers, AFieldButtonSendsTheImagesAddedAfterItWasPlacedMainFirst)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/create")), nullptr);
    ASSERT_TRUE(waitUntil([] { return fieldButton(QStringLiteral("descriptionField")) != nullptr; }));
    const std::string first = "https://cdn.example/first.png";
    const std::string main = "https://cdn.example/main.png";
    model().edit([&](ProductEditorValues& v) {
        v.media = {first, main};
        v.photoUrl = main;
    }, true);
    server->script("POST", kAiPath, Answer::json(200, {{"success", true}, {"product", {{"description", "Soft"}}}}), 1);
    clickAtPoint(fieldButton(QStringLiteral("descriptionField")), {16, 16});
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 1));
    const ordered_json body = lastBody("POST", kAiPath);
    ASSERT_EQ(body["attachments"].size(), 2u);
    EXPECT_NE(body["attachments"][0].dump().find(main), std::string::npos) << body["attachments"].dump();
    EXPECT_NE(body["attachments"][1].dump().find(first), std::string::npos) << body["attachments"].dump();
}

TEST_F(ProductModifiers, SectionButtonsEditThePromptOnTapAndRunOnLongPress)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4800")), nullptr);
    openModifiers();
    auto* button = visible<EnhanceButton>(QStringLiteral("variantsEnhance"));
    ASSERT_NE(button, nullptr);
    clickAtPoint(button, {16, 16});
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("enhancePromptDialog")) != nullptr; }));
    pause(300);
    EXPECT_EQ(labelText(QStringLiteral("enhancePromptTitle")), QStringLiteral("Edit enhance prompt"));
    EXPECT_TRUE(visible<QPlainTextEdit>(QStringLiteral("composerText"))->toPlainText().startsWith(QStringLiteral("Improve or generate product variants")));
    shoot(QStringLiteral("enhance_prompt_dialog_en"));
    typePrompt(QString());
    click(QStringLiteral("enhancePromptGenerate"));
    pause(400);
    EXPECT_TRUE(server->requests("POST", kAiPath).empty());

    server->script("POST", kAiPath,
                   Answer::json(200, {{"success", true},
                                      {"product", {{"variant", {{"name", "Size"}, {"options", {{{"name", "M"}}}}}}}}}),
                   1);
    QTest::mousePress(button, Qt::LeftButton, {}, {16, 16});
    pause(700);
    QTest::mouseRelease(button, Qt::LeftButton, {}, {16, 16});
    ASSERT_TRUE(waitForRequests("POST", kAiPath, 1));
    const ordered_json body = lastBody("POST", kAiPath);
    EXPECT_FALSE(body.contains("useSearchGrounding"));
    ASSERT_TRUE(body.contains("attachments"));
    EXPECT_EQ(body["attachments"].size(), 2u);  // the product's two images
    // The product already has a variant ("Couleur"): wait for the answer's.
    ASSERT_TRUE(waitUntil([] { return model().values().variant && model().values().variant->name == "Size"; }))
        << (model().values().variant ? model().values().variant->name : std::string("no variant"));
    EXPECT_EQ(visible(QStringLiteral("enhancePromptDialog")), nullptr);
}

// In a narrow window the prompt dialog's title shares its row with the close
// button: with a wider font (Windows') the French title ran past its box, cut.
TEST_F(ProductModifiers, ThePromptDialogsTitleIsShownWholeInANarrowWindow)
{
    useLanguage("fr");
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4800"), 460), nullptr);
    openModifiers();
    clickAtPoint(visible<EnhanceButton>(QStringLiteral("offersEnhance")), {16, 16});
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("enhancePromptDialog")) != nullptr; }));
    auto* title = visible<QLabel>(QStringLiteral("enhancePromptTitle"));
    ASSERT_NE(title, nullptr);
    title->setFont(withScaledSize(title->font(), 1.3));
    const auto shownWhole = [title] {
        if (title->wordWrap())
            return title->heightForWidth(title->width()) <= title->height() + 1;
        return std::ceil(QFontMetricsF(title->font()).horizontalAdvance(title->text())) <= title->contentsRect().width() + 1;
    };
    EXPECT_TRUE(waitUntil(shownWhole, 2000))
        << title->width() << "x" << title->height() << " for \"" << title->text().toStdString() << "\"";
    closeRoutes();
    useLanguage("en");
}

// An attribute edited in the variants wizard of the panel reaches the
// editor and goes out with the product's save.
TEST_F(ProductModifiers, AnAttributeEditedInTheVariantsWizardIsSavedWithTheProduct)
{
    useSeams(productToolsSeams());
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4800")), nullptr);
    openModifiers();
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = visible(QStringLiteral("attribute-0-Couleur"))) != nullptr; }));
    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("attributeEdit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) != nullptr; }));
    pause(300);
    auto* name = visible<QLineEdit>(QStringLiteral("attributeName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Couleur"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Teinte"));
    click(QStringLiteral("attributeSave"));
    ASSERT_TRUE(waitUntil([] { return model().values().variant && model().values().variant->name == "Teinte"; }));
    closeRoutes();
    server->clearLog();
    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p4800", 1));
    const ordered_json variant = lastBody("PUT", "/products/p4800")["variant"];
    EXPECT_EQ(variant["name"], "Teinte");
    EXPECT_EQ(variant["required"], true);
    ASSERT_EQ(variant["options"].size(), 2u);
    EXPECT_EQ(variant["options"][0]["name"], "Marron");
    EXPECT_EQ(variant["options"][0]["value"], 4286141768u);
    EXPECT_EQ(variant["options"][1]["name"], "Noir");
    EXPECT_EQ(server->find("products", "p4800")->at("variant")["name"], "Teinte");
}

// A product's variants made from nothing in the wizard of the panel, as the
// merchant does it: a colour attribute (one value's colour from the picker's
// swatches) and a size, each saved from the keys; an attribute begun and left
// with Escape adds nothing; the panel left with Escape keeps the tree and the
// other edits in the editor, and nothing goes out until the product's Save,
// which sends the whole tree: every combination, each option with all its keys.
TEST_F(ProductModifiers, VariantsMadeInTheWizardGoOutWholeWithTheProductsSave)
{
    useSeams(productToolsSeams());
    ordered_json product = bareProduct("p4810", "variants-new");
    server->put("products", product);
    const auto removed = qScopeGuard([&] { server->remove("products", "p4810"); });
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p4810")), nullptr);
    type(QStringLiteral("nameField"), QStringLiteral("Robe"));
    openModifiers();
    click(QStringLiteral("variantsSwitch"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributesEmptyAdd")) != nullptr; }));
    click(QStringLiteral("attributesEmptyAdd"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) != nullptr; }));
    pause(300);

    const auto typeIn = [](QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    const auto valueField = [](int i) {
        QWidget* card = visible(QStringLiteral("val-%1").arg(i));
        return card ? card->findChild<QLineEdit*>(QStringLiteral("valueText")) : nullptr;
    };
    click(QStringLiteral("attributeType%1").arg(static_cast<int>(VariantOptionType::color)));
    ASSERT_TRUE(waitUntil([&] { return valueField(0) != nullptr; }));  // the values made anew for colours
    typeIn(valueField(0), QStringLiteral("Rouge"));
    QWidget* preview = visible(QStringLiteral("val-0"))->findChild<QWidget*>(QStringLiteral("valuePreview"));
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(preview->width() / 2, preview->height() / 2));
    QColorDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = openColorPicker(AppFixture::window.get())) != nullptr; }));
    pause(300);
    QWidget* swatches = nullptr;
    for (QWidget* grid : picker->findChildren<QWidget*>())
        if (isSwatchGrid(grid) && grid->isVisible() && !swatches)
            swatches = grid;  // the basic colours, the first grid
    ASSERT_NE(swatches, nullptr);
    // The first cell, at the grid's start: the first Material swatch.
    QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_EQ(picker->currentColor().rgba(), 0xFFF44336u);
    QTest::mouseClick(picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openColorPicker(AppFixture::window.get()) == nullptr; }));
    click(QStringLiteral("attributeAddValue"));
    ASSERT_TRUE(waitUntil([&] { return valueField(1) != nullptr; }));
    EXPECT_TRUE(valueField(1)->hasFocus());  // its default text selected to type over
    QTest::keyClicks(valueField(1), QStringLiteral("Noir|#000000"));
    typeIn(visible<QLineEdit>(QStringLiteral("attributeName")), QStringLiteral("Couleur"));
    QTest::keyClick(visible<QLineEdit>(QStringLiteral("attributeName")), Qt::Key_Return);  // Enter saves
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) == nullptr; }));
    ASSERT_TRUE(model().values().variant);
    EXPECT_EQ(model().values().variant->name, "Couleur");

    click(QStringLiteral("wizardAddAttribute"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) != nullptr; }));
    pause(300);
    typeIn(visible<QLineEdit>(QStringLiteral("attributeName")), QStringLiteral("Taille"));
    ASSERT_TRUE(waitUntil([&] { return valueField(0) != nullptr; }));
    typeIn(valueField(0), QStringLiteral("S"));
    QTest::keyClick(valueField(0), Qt::Key_Return);  // a value's Enter adds the next
    ASSERT_TRUE(waitUntil([&] { return valueField(1) && valueField(1)->hasFocus(); }));
    QTest::keyClicks(valueField(1), QStringLiteral("M"));
    click(QStringLiteral("attributeSave"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) == nullptr; }));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attribute-1-Taille")) != nullptr; }));
    const std::optional<ProductVariant> made = model().values().variant;

    // Begun and left with Escape (the merchant lets the typed name go): nothing reaches the wizard or the editor.
    click(QStringLiteral("wizardAddAttribute"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) != nullptr; }));
    pause(300);
    typeIn(visible<QLineEdit>(QStringLiteral("attributeName")), QStringLiteral("Tissu"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("attributePanel")) == nullptr; }));
    ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("wizardAddAttribute"));
    EXPECT_EQ(visible(QStringLiteral("attribute-2-Tissu")), nullptr);
    EXPECT_EQ(model().values().variant, made);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("modifiersPanel")) == nullptr; }));
    pause(300);
    EXPECT_EQ(model().values().variant, made);
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("nameField"))->text(), QStringLiteral("Robe"));
    EXPECT_TRUE(server->requests("PUT", "/products/p4810").empty());

    save();
    ASSERT_TRUE(waitForRequests("PUT", "/products/p4810", 1));
    const ordered_json body = lastBody("PUT", "/products/p4810");
    EXPECT_EQ(body["name"], "Robe");
    const ordered_json& root = body["variant"];
    EXPECT_EQ(keysOf(root), (std::vector<std::string>{"name", "view", "required", "options"}));
    EXPECT_EQ(root["name"], "Couleur");
    EXPECT_EQ(root["view"], "chips");
    EXPECT_EQ(root["required"], false);
    ASSERT_EQ(root["options"].size(), 2u);
    const struct {
        const char* name;
        ordered_json value;
    } colours[] = {{"Rouge", 4294198070u}, {"Noir", 4278190080u}};
    const QRegularExpression sku(QStringLiteral("^P-[A-Z0-9]{8}$"));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(colours[i].name);
        const ordered_json& option = root["options"][i];
        EXPECT_EQ(keysOf(option), (std::vector<std::string>{"name", "hidden", "type", "value", "child", "sku", "price",
                                                            "discount", "stock", "sold", "mustSelectChild"}));
        EXPECT_EQ(option["name"], colours[i].name);
        EXPECT_EQ(option["type"], "color");
        EXPECT_EQ(option["value"], colours[i].value);
        EXPECT_EQ(option["hidden"], false);
        EXPECT_EQ(option["mustSelectChild"], false);
        for (const char* none : {"price", "discount", "stock", "sold"})
            EXPECT_TRUE(option[none].is_null()) << none;
        EXPECT_TRUE(sku.match(QString::fromStdString(option["sku"].get<std::string>())).hasMatch());
        const ordered_json& sizes = option["child"];
        EXPECT_EQ(sizes["name"], "Taille");
        ASSERT_EQ(sizes["options"].size(), 2u);
        EXPECT_EQ(sizes["options"][0]["name"], "S");
        EXPECT_EQ(sizes["options"][1]["name"], "M");
        EXPECT_EQ(sizes["options"][1]["type"], "text");
        EXPECT_TRUE(sizes["options"][1]["child"].is_null());
    }
    // One next level for all: a size keeps its SKU under every colour.
    EXPECT_EQ(root["options"][0]["child"]["options"][0]["sku"], root["options"][1]["child"]["options"][0]["sku"]);
    EXPECT_NE(root["options"][0]["sku"], root["options"][1]["sku"]);
    EXPECT_EQ(server->item("products", "p4810")["variant"], root);
}

TEST_F(ProductModifiers, BodyAiGoesThroughTheContentDialog)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    contentRequest() = {};
    click(QStringLiteral("bodyCreateWithAi"));
    ASSERT_TRUE(waitUntil([] { return bool(contentRequest().apply); }));
    EXPECT_FALSE(contentRequest().existing);
    const QString prompt = contentRequest().buildPrompt(QStringLiteral("Short"));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("> Product body must be **Markdown only** (headings, lists, links, images")));
    EXPECT_NE(prompt.indexOf(QStringLiteral("> product json data: {")), -1);
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("}\nUSER INPUT:\nShort\n")));
    contentRequest().apply(QStringLiteral("# Body\n![a](https://cdn.example/a.png)![b](ftp://evil.example/b.png)"));
    EXPECT_EQ(model().values().body, std::optional<std::string>("# Body\n![a](https://cdn.example/a.png)"));
}

// The painted offer cards from the keyboard: Tab from the Add button reaches
// them with the mark on the first, arrows walk them, Enter edits the one the
// keys stand on and Escape comes back to it, Delete asks to remove it,
// Ctrl+Down moves it.
TEST_F(ProductModifiers, OfferCardsAnswerTheKeys)
{
    ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4800")), nullptr);
    openModifiers();
    auto* cards = visible<ModifierCardList>(QStringLiteral("offersCards"));
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->count(), 2);
    QWidget* add = visible(QStringLiteral("offersAddAbove"));
    ASSERT_NE(add, nullptr);
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), k, modifiers);
    };
    const auto focused = [cards] { return QApplication::focusWidget() == cards; };
    window->activateWindow();
    add->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil(focused));
    EXPECT_TRUE(showsFocusMark(cards));
    EXPECT_EQ(cards->current(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(cards->current(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(cards->current(), 1);  // the last one stays
    key(Qt::Key_Home);
    EXPECT_EQ(cards->current(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(cards->current(), 1);

    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("offerCode")) != nullptr; }));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("offerCode"))->text(), QStringLiteral("TRIO48"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("offerForm")) == nullptr; }));
    ASSERT_TRUE(waitUntil(focused));
    EXPECT_EQ(cards->current(), 1);

    key(Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("confirmMessage")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("Delete \"3 sacs\"?"));
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([] { return model().values().offers->size() == 1u; }));
    EXPECT_EQ(model().values().offers->at(0).code, "DUO480");
    ASSERT_TRUE(waitUntil(focused));
    EXPECT_EQ(cards->current(), 0);

    model().edit([](ProductEditorValues& v) {
        v.offers = List<ProductOffer>{ProductOffer{.code = "A1", .title = "1"}, ProductOffer{.code = "B2", .title = "2"},
                                      ProductOffer{.code = "C3", .title = "3"}};
    });
    ASSERT_TRUE(waitUntil([cards] { return cards->count() == 3; }));
    // The card the keys stood on went: the first key shows the one now current.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(model().values().offers->at(0).code, "A1");
    EXPECT_TRUE(showsFocusMark(cards));
    key(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return model().values().offers->at(1).code == "A1"; }));
    EXPECT_EQ(model().values().offers->at(0).code, "B2");
    EXPECT_EQ(cards->current(), 1);  // the keys go with the card
    key(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return model().values().offers->at(0).code == "A1"; }));
    EXPECT_EQ(cards->current(), 0);
}

TEST(ModifierCardDrag, ANarrowWindowNeedsALongPress)
{
    for (const int width : {400, 800}) {
        QWidget window;
        window.resize(width, 400);
        auto* cards = new ModifierCardList(&window);
        cards->setCards({{.title = QStringLiteral("1")}, {.title = QStringLiteral("2")}, {.title = QStringLiteral("3")}});
        cards->setFixedWidth(width - 20);
        std::vector<std::pair<int, int>> moves;
        int edits = 0;
        cards->onReorder = [&](int from, int to) { moves.emplace_back(from, to); };
        cards->onEdit = [&](int) { ++edits; };
        window.show();
        const QPoint from = cards->cardRect(0).center();
        const QPoint to(from.x(), cards->height() - 2);
        QTest::mousePress(cards, Qt::LeftButton, {}, from);
        QTest::mouseMove(cards, from + QPoint(0, 20));
        QTest::mouseMove(cards, to);
        QTest::mouseRelease(cards, Qt::LeftButton, {}, to);
        EXPECT_EQ(moves.size(), width < 500 ? 0u : 1u) << width;
        if (width < 500) {
            QTest::mousePress(cards, Qt::LeftButton, {}, from);
            pause(650);
            QTest::mouseMove(cards, to);
            QTest::mouseRelease(cards, Qt::LeftButton, {}, to);
            ASSERT_EQ(moves.size(), 1u);
        }
        EXPECT_EQ(moves.back(), std::make_pair(0, 3)) << width;
        EXPECT_EQ(edits, 0);
    }
}

// The cards holding the focus with no card shown as current: the first key
// shows the current card (after a click, the card clicked), the next acts on it.
TEST(ModifierCardKeys, AKeyActsOnlyOnACardShownAsCurrent)
{
    using selvo::ui::testing::clickAside;
    using selvo::ui::testing::walkFromTheKeys;
    QWidget window;
    window.resize(600, 420);
    auto* cards = new ModifierCardList(&window);
    cards->setGeometry(10, 40, 580, 360);
    const std::vector<ModifierCard> three = {{.title = QStringLiteral("1")}, {.title = QStringLiteral("2")},
                                             {.title = QStringLiteral("3")}};
    std::vector<std::pair<char, int>> acted;
    cards->onEdit = [&](int at) { acted.emplace_back('e', at); };
    cards->onRemove = [&](int at) { acted.emplace_back('r', at); };
    cards->onReorder = [&](int from, int) { acted.emplace_back('m', from); };
    window.show();
    const auto onSecond = [&] { ASSERT_TRUE(walkFromTheKeys(cards, 1, Qt::Key_Down)); };
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> leave;
        std::pair<char, int> act;
    } cases[] = {
        {"focused by the code", Qt::Key_Delete, {},
         [&] {
             onSecond();
             clickAside(&window);
             cards->clearFocus();
             cards->setFocus(Qt::OtherFocusReason);
         },
         {'r', 1}},
        {"a click beside", Qt::Key_Return, {},
         [&] {
             onSecond();
             clickAside(&window);
         },
         {'e', 1}},
        {"a card clicked", Qt::Key_Delete, {},
         [&] {
             onSecond();
             QTest::mouseClick(cards, Qt::LeftButton, {}, cards->cardRect(0).center());
         },
         {'r', 0}},
        {"its card removed", Qt::Key_Up, Qt::ControlModifier,
         [&] {
             onSecond();
             cards->setCards({three[0], three[2]});
         },
         {'m', 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cards->setCards(three);
        c.leave();
        ASSERT_TRUE(cards->hasFocus());
        acted.clear();
        QTest::keyClick(cards, c.key, c.modifiers);
        EXPECT_TRUE(acted.empty());
        EXPECT_TRUE(showsFocusMark(cards));
        QTest::keyClick(cards, c.key, c.modifiers);
        EXPECT_EQ(acted, (std::vector<std::pair<char, int>>{c.act}));
    }
}

// Ctrl+Down and Ctrl+Up carry the current card past the edge of the scroll
// area holding the list: the view follows it, whether the new order comes back
// at once or in a later turn of the loop (as the editor's model answers).
TEST(ModifierCardKeys, ACardMovedByTheKeysStaysInSight)
{
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "the new order later" : "the new order at once");
        QWidget window;
        window.resize(600, 420);
        auto* area = new QScrollArea(&window);
        area->setGeometry(10, 10, 580, 330);
        area->setWidgetResizable(true);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        auto* cards = new ModifierCardList(body);
        column->addWidget(cards);
        column->addStretch(1);
        area->setWidget(body);
        std::vector<ModifierCard> shown;
        for (int i = 1; i <= 8; ++i)
            shown.push_back({.title = QString::number(i)});
        cards->setCards(shown);
        cards->onReorder = [&](int from, int to) {
            const ModifierCard moved = shown[std::size_t(from)];
            shown.erase(shown.begin() + from);
            shown.insert(shown.begin() + (to > from ? to - 1 : to), moved);
            if (later)
                QTimer::singleShot(0, cards, [&, order = shown] { cards->setCards(order); });
            else
                cards->setCards(shown);
        };
        window.show();
        ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(cards, 0, Qt::Key_Down));
        const auto inSight = [&] {
            return selvo::ui::testing::halfInView(cards, cards->cardRect(cards->current()), area->viewport());
        };
        for (const auto& [key, place] : {std::pair{Qt::Key_Down, 7}, std::pair{Qt::Key_Up, 0}}) {
            for (int step = 0; step < 7; ++step) {
                QTest::keyClick(cards, key, Qt::ControlModifier);
                const int to = key == Qt::Key_Down ? step + 1 : 6 - step;
                ASSERT_TRUE(waitUntil([&] { return cards->cards()[std::size_t(to)].title == QStringLiteral("1"); }));
                ASSERT_EQ(cards->current(), to);
                EXPECT_TRUE(inSight()) << "card 1 moved to " << to;
            }
            EXPECT_EQ(cards->current(), place);
        }
    }
}

TEST_F(ProductModifiers, TheVoiceNoteButtonRecordsThroughTheOverlayIntoTheComposer)
{
    auto* recorder = new FakeRecorder;
    recorder->bytes = QByteArray(8192, '\0');
    recorder->level = -20;
    application->scope()->addHolder<MicrophoneRecorder>(recorder);
    application->scope()->addHolder<AudioPlayerMaker>(new FakeAudioPlayerMaker);
    useSeams(productToolsSeams());
    ASSERT_NE(openEditor(QStringLiteral("/stores/s1/products/p1")), nullptr);
    ASSERT_NE(openAssistant(), nullptr);
    auto* composer = visible<AiComposer>(QString());
    ASSERT_NE(composer, nullptr);
    const std::size_t before = composer->attachments().size();
    server->clearLog();

    click(QStringLiteral("composerRecord"));
    ASSERT_TRUE(waitUntil([&] { return recorder->recording; }));
    auto* overlay = window->findChild<RecordOverlay*>();
    ASSERT_NE(overlay, nullptr);
    QWidget* button = visible(QStringLiteral("composerRecord"));
    EXPECT_EQ(overlay->geometry().center(),
              QRect(button->mapTo(overlay->parentWidget(), QPoint(0, 0)), button->size()).center());
    pause(200);
    shoot(QStringLiteral("product_voice_note_overlay_en"));
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(48, 48));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(48, 48));
    EXPECT_EQ(recorder->releases, 1);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("previewAttach")) != nullptr; }, 5000));
    pause(200);
    click(QStringLiteral("previewAttach"));
    ASSERT_TRUE(waitUntil([&] { return composer->attachments().size() == before + 1; }, 5000));
    const Attachment& added = composer->attachments().back();
    EXPECT_EQ(added.kind, AttachmentKind::audio);
    EXPECT_NE(added.value.find("/ai/audio/audio_"), std::string::npos);
    EXPECT_EQ(server->requests("POST", "/services/files").size(), 1u);
    // The overlay is deleted later, after the attach.
    EXPECT_TRUE(waitUntil([&] { return window->findChild<RecordOverlay*>() == nullptr; }));
    EXPECT_FALSE(QFile::exists(recorder->path));
}

TEST_F(ProductModifiers, Screenshots)
{
    useSeams(productToolsSeams());  // the app's own tools: the variants wizard in its section
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        SnackTexts clear;  // no snack bar of an earlier test in the pictures
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(language);
        ASSERT_NE(openEditor(QStringLiteral("/stores/s11/products/p4800")), nullptr);
        openModifiers();
        shoot(QStringLiteral("modifiers_panel") + suffix);
        click(QStringLiteral("addonsAddAbove"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("addonForm")) != nullptr; }));
        shoot(QStringLiteral("addon_form") + suffix);
        closeRoutes();
        openModifiers();
        click(QStringLiteral("offersAddAbove"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("offerForm")) != nullptr; }));
        shoot(QStringLiteral("offer_form") + suffix);
        closeRoutes();
        runEditorExtension(editor(), model(), &ProductEditorExtensions::integrationsPanel);
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("integrationsPanel")) != nullptr; }));
        shoot(QStringLiteral("integrations_panel") + suffix);
        closeRoutes();
        ASSERT_NE(openAssistant(), nullptr);
        shoot(QStringLiteral("ai_assistant_box") + suffix);
        closeRoutes();
        openModifiers();
        clickAtPoint(visible(QStringLiteral("offersEnhance")), {16, 16});
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("enhancePromptDialog")) != nullptr; }));
        shoot(QStringLiteral("enhance_prompt_dialog") + suffix);
        closeRoutes();
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
