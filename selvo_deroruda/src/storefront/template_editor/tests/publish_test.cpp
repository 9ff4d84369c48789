// Publishing the store's template from the editor against the stand-in
// server: who sees the button, which listing is updated, the create, update
// and link requests, the refusals, and the three steps of the panel.
#include "selvo/selvo.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/publish_action.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_png.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;
namespace tp = template_publish;

StoreTemplate listing(const char* id, const char* storeId, const char* createdAt, std::optional<const char*> updatedAt)
{
    ordered_json record = {{"id", id}, {"storeId", storeId}, {"userId", "u1"}, {"title", id}, {"createdAt", createdAt}};
    if (updatedAt)
        record["updatedAt"] = *updatedAt;
    return parseModel<StoreTemplate>(record.dump());
}

QCoro::Task<StoreTemplate> refusedListing()
{
    throw std::runtime_error("Listing refused");
    co_return StoreTemplate{};
}

TEST(PublishRules, TheStoreHasAListingThroughANonBlankLinkOrItsOwnEmbeddedTemplate)
{
    StoresTestEnv::reset();  // the seeded store record
    struct Case {
        std::optional<std::string> templateId;
        std::optional<const char*> embeddedOwner;
        bool has;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, false},
                                           {"   ", "s3", false},
                                           {"st1", std::nullopt, true},
                                           {std::nullopt, "s1", true},
                                           {"", "s1", true}}) {
        ordered_json record = StoresTestEnv::server().item("stores", "s1");
        record.erase("templateId");
        record.erase("template");
        if (c.templateId)
            record["templateId"] = *c.templateId;
        if (c.embeddedOwner)
            record["template"] = {{"id", "st9"}, {"storeId", *c.embeddedOwner}, {"userId", "u1"}, {"title", "x"},
                                  {"createdAt", "2026-01-01T00:00:00Z"}};
        EXPECT_EQ(tp::storeHasOwnListing(parseModel<Store>(record.dump())), c.has) << record.dump();
    }
}

TEST(PublishRules, TheNewestListingCountsItsUpdateElseItsCreation)
{
    EXPECT_FALSE(tp::newestListing({}));
    const auto newest = tp::newestListing({listing("a", "s1", "2026-01-01T00:00:00Z", "2026-03-01T00:00:00Z"),
                                           listing("b", "s1", "2026-04-01T00:00:00Z", std::nullopt),
                                           listing("c", "s1", "2026-02-01T00:00:00Z", "2026-03-15T00:00:00Z")});
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->id, "b");
}

TEST(PublishRules, CreateSendsSixteenKeysInOrderAndUpdateOnlyTheSetOnes)
{
    PublishStoreTemplateResult result{.title = "Nour", .subtitle = std::nullopt, .screenshots = {"https://x/1.png"}};
    const JsonMap schema(Json::object({{"pages", Json::object()}}));
    const JsonMap data(Json::object({{"props", Json::object()}}));
    const ordered_json created = *tp::createBody("s1", result, schema, data).toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : created.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "title", "subtitle", "body", "category", "tags", "imageUrl",
                                              "screenshots", "demoUrl", "price", "discount", "license", "schema", "data",
                                              "policy", "parentId"}));
    EXPECT_EQ(created, ordered_json::parse(R"({"storeId":"s1","title":"Nour","subtitle":null,"body":null,"category":null,
        "tags":[],"imageUrl":null,"screenshots":["https://x/1.png"],"demoUrl":null,"price":0,"discount":null,
        "license":null,"schema":{"pages":{}},"data":{"props":{}},"policy":"public","parentId":null})"));

    result.demoUrl = "https://demo.example";
    result.policy = TemplateComponentPolicy::unlisted;
    const ordered_json updated = *toUpdateJson(tp::updateBody(result, schema, data));
    EXPECT_EQ(updated, ordered_json::parse(R"({"title":"Nour","screenshots":["https://x/1.png"],
        "demoUrl":"https://demo.example","schema":{"pages":{}},"data":{"props":{}},"policy":"unlisted"})"));
}

TEST(PublishRules, TheCopyForPublishingIsAnObjectOfItsOwn)
{
    EXPECT_TRUE(tp::deepJsonMapForPublish(std::nullopt).empty());
    EXPECT_TRUE(tp::deepJsonMapForPublish(Json::array()).empty());
    const Json source = Json::parse(R"({"a":{"b":[1,2,{"c":null}]},"d":"é"})");
    const JsonMap copy = tp::deepJsonMapForPublish(source);
    EXPECT_EQ(copy.json(), source);
    EXPECT_NE(&copy.json().value(), &source.value());
}

class PublishTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void TearDown() override
    {
        setPublishScreenshotPicker({});
        StoresFixture::TearDown();
    }

    void chooseStore(const std::string& id)
    {
        ASSERT_TRUE(setCurrentStore(id));
    }
    TemplateEditorView* openEditor(const char* storeId = "s1",
                                   template_doc::TemplateEditorCallsRef calls = template_doc::sdkTemplateEditorCalls())
    {
        chooseStore(storeId);
        auto* view = show(new TemplateEditorView(
            TemplateEditorView::StoreRoute{QString::fromLatin1(storeId), QString::fromStdString(server().origin())},
            std::move(calls)));
        EXPECT_TRUE(waitFor([&] { return view->controller() || view->errorText(); }, 8000));
        settle();
        server().clearLog();
        return view;
    }
    BusyButton* publishButton() const { return find<BusyButton>(QStringLiteral("templateEditorPublish")); }
    // Presses the app bar button and waits for the panel.
    void openPanel()
    {
        click(publishButton());
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("publishPanel")) != nullptr; }, 8000));
        advance(400);
    }
    void press(const char* name)
    {
        click(find<QPushButton>(QLatin1String(name)));
        advance(400);
    }
    static QString textOf(const char* name, QWidget* root)
    {
        auto* label = root->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    QString stepTitle() const { return textOf("publishStepTitle", window.get()); }
    // The store listing requests and store writes, in order.
    static std::vector<std::string> writes()
    {
        std::vector<std::string> lines;
        for (const LoggedRequest& r : server().requests())
            if ((r.method != "GET" && r.path.find("/store_templates") != std::string::npos)
                || (r.method == "PUT" && r.path.find("/stores/") != std::string::npos))
                lines.push_back(r.method + " " + r.path);
        return lines;
    }
    static std::vector<std::string> lookups()
    {
        std::vector<std::string> lines;
        for (const LoggedRequest& r : server().requests())
            if (r.method == "GET" && r.path.find("/store_templates") != std::string::npos)
                lines.push_back(r.target.substr(r.target.find("/store_templates")));
        return lines;
    }
    static void putStoreTemplate(const char* id, const char* storeId, const char* updatedAt)
    {
        ordered_json record = server().item("store_templates", id);
        record["storeId"] = storeId;
        record["updatedAt"] = updatedAt;
        server().put("store_templates", record);
    }
    static void linkStore(const char* storeId, const char* templateId)
    {
        ordered_json record = server().item("stores", storeId);
        record["templateId"] = templateId;
        server().put("stores", record);
    }
    void finish()
    {
        press("publishNext");
        press("publishNext");
        press("publishNext");
    }
};

TEST_F(PublishTest, OnlyAnApprovedPartnerSeesTheButtonNamedAfterTheStoresListing)
{
    auto* view = openEditor();
    ASSERT_NE(view->controller(), nullptr);
    ASSERT_NE(publishButton(), nullptr);
    EXPECT_TRUE(publishButton()->isVisible());
    EXPECT_EQ(publishButton()->toolTip(), QStringLiteral("Publish to marketplace"));
    EXPECT_TRUE(publishButton()->isEnabled());
    view->setPublishing(true);
    EXPECT_FALSE(publishButton()->isEnabled());
    view->setPublishing(false);

    // A blank link and another store's embedded template are no listing; a link is.
    ordered_json s1 = server().item("stores", "s1");
    s1["templateId"] = "  ";
    stores->add(ev::Set{parseModel<Store>(s1.dump())});
    settle();
    EXPECT_EQ(publishButton()->toolTip(), QStringLiteral("Publish to marketplace"));
    s1["templateId"] = "st7120";
    stores->add(ev::Set{parseModel<Store>(s1.dump())});
    settle();
    EXPECT_EQ(publishButton()->toolTip(), QStringLiteral("Update marketplace listing"));

    ordered_json u1 = server().item("users", "u1");
    u1.erase("partnerApprovedAt");
    server().put("users", u1);
    StoresTestEnv::signInDemo();
    openScreen(1280, 800);
    openEditor();
    ASSERT_NE(publishButton(), nullptr);
    EXPECT_FALSE(publishButton()->isVisible());
}

TEST_F(PublishTest, WithoutAListingFinishingCreatesOneAndLinksTheStore)
{
    putStoreTemplate("st7120", "s9", "2026-09-15T09:00:00.000Z");  // no listing of s1 is left
    setPublishScreenshotPicker([](QWidget*, QString folder, MediaPickerOptions options)
                                   -> QCoro::Task<std::optional<std::vector<FileObject>>> {
        EXPECT_EQ(folder, QStringLiteral("stores/s1/template-screenshots"));
        EXPECT_TRUE(options.allowMultiSelect);
        co_return std::vector<FileObject>{FileObject{.name = "a.png", .path = "stores/s1/a.png"},
                                          FileObject{.name = "b.png", .path = "stores/s1/b.png"}};
    });
    auto* view = openEditor();
    openPanel();
    EXPECT_EQ(textOf("publishPanelTitle", window.get()), QStringLiteral("New marketplace listing"));
    auto* title = find<QLineEdit>(QStringLiteral("publishTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Boutique Nour"));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("publishPublic"))->isChecked());
    title->setText(QStringLiteral("  Nour theme  "));
    press("publishNext");
    EXPECT_EQ(stepTitle(), QStringLiteral("Images"));
    // Picked twice: four rows; the first one removed.
    press("publishAddScreenshots");
    press("publishAddScreenshots");
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("publishScreenshot_3")) != nullptr; }));
    click(find<QWidget>(QStringLiteral("publishScreenshot_0"))->findChild<QToolButton*>());
    advance(100);
    press("publishNext");
    EXPECT_EQ(stepTitle(), QStringLiteral("Demo & finish"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("publishNext"))->text(), QStringLiteral("Publish listing"));
    press("publishNext");

    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/stores/s1").empty(); }, 8000));
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Marketplace listing created"); }, 8000));
    EXPECT_FALSE(view->frame()->busy().publishing);
    const auto posts = server().requests("POST", "/store_templates");
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json body = posts[0].json();
    EXPECT_EQ(body.size(), 16u);
    EXPECT_EQ(body.begin().key(), "storeId");
    EXPECT_EQ(body["title"], "Nour theme");
    EXPECT_EQ(body["tags"], ordered_json::array());
    EXPECT_EQ(body["price"], 0);
    EXPECT_TRUE(body["subtitle"].is_null() && body["imageUrl"].is_null() && body["parentId"].is_null());
    EXPECT_EQ(body["policy"], "public");
    const std::string base = FileObject{.name = "b.png", .path = "stores/s1/b.png"}.url();
    const std::string first = FileObject{.name = "a.png", .path = "stores/s1/a.png"}.url();
    EXPECT_EQ(body["screenshots"], (ordered_json{base, first, base}));
    EXPECT_EQ(body["data"], *view->controller()->data().toJson());
    EXPECT_EQ(body["schema"], *view->controller()->rawSchema());
    const ordered_json link = server().requests("PUT", "/stores/s1").back().json();
    ASSERT_TRUE(link.contains("templateId"));
    EXPECT_EQ(link, (ordered_json{{"templateId", link["templateId"]}}));
    EXPECT_NE(link["templateId"], "st7120");
}

TEST_F(PublishTest, TheLinkedOwnListingIsUpdatedWithoutTouchingTheStore)
{
    linkStore("s1", "st7120");
    openEditor();
    openPanel();
    EXPECT_EQ(textOf("publishPanelTitle", window.get()), QStringLiteral("Update marketplace listing"));
    EXPECT_EQ(lookups(), std::vector<std::string>{"/store_templates/st7120"});
    find<QLineEdit>(QStringLiteral("publishSubtitle"))->setText(QStringLiteral("   "));
    server().clearLog();
    finish();
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Marketplace listing updated"); }, 8000));
    EXPECT_EQ(writes(), std::vector<std::string>{"PUT /api/v1/store_templates/st7120"});
    const ordered_json body = server().requests("PUT", "/store_templates/st7120").back().json();
    // The subtitle blanked here is cleared, not left as the listing held it.
    EXPECT_TRUE(body.contains("subtitle") && body["subtitle"].is_null());
    EXPECT_TRUE(server().item("store_templates", "st7120")["subtitle"].is_null());
    EXPECT_FALSE(body.contains("storeId"));
    settle();
    EXPECT_TRUE(server().requests("GET", "/stores/s1").empty());
}

// A teammate rewrites the listing's subtitle and demo address while the panel
// is open here: a new title goes over them, and what the panel left alone is
// sent as the listing read again holds it.
TEST_F(PublishTest, AnUpdateSendsWhatThePanelChangedOverTheListingReadAgain)
{
    linkStore("s1", "st7120");
    ordered_json listing = server().item("store_templates", "st7120");
    listing["subtitle"] = "Old line";
    listing["demoUrl"] = "https://old.example.dz";
    server().put("store_templates", listing);
    openEditor();
    openPanel();
    ASSERT_EQ(find<QLineEdit>(QStringLiteral("publishSubtitle"))->text(), QStringLiteral("Old line"));
    listing["subtitle"] = "Teammate line";
    listing["demoUrl"] = "https://demo.example.dz";
    server().put("store_templates", listing);
    find<QLineEdit>(QStringLiteral("publishTitle"))->setText(QStringLiteral("New title"));
    server().clearLog();
    finish();
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Marketplace listing updated"); }, 8000));
    const ordered_json body = server().requests("PUT", "/store_templates/st7120").back().json();
    EXPECT_EQ(body["title"], "New title");
    EXPECT_EQ(body["subtitle"], "Teammate line");
    EXPECT_EQ(body["demoUrl"], "https://demo.example.dz");
    const ordered_json stored = server().item("store_templates", "st7120");
    EXPECT_EQ(stored["title"], "New title");
    EXPECT_EQ(stored["subtitle"], "Teammate line");
    EXPECT_EQ(stored["demoUrl"], "https://demo.example.dz");
}

// The subtitle, the cover and the demo address emptied here while a teammate
// renames the listing: the three are cleared on the server, the title stays theirs.
TEST_F(PublishTest, WhatThePanelEmptiedIsClearedOnTheListing)
{
    linkStore("s1", "st7120");
    ordered_json listing = server().item("store_templates", "st7120");
    listing["demoUrl"] = "https://old.example.dz";
    server().put("store_templates", listing);
    auto* view = openEditor();
    openPanel();
    listing = server().item("store_templates", "st7120");
    listing["title"] = "Teammate title";
    server().put("store_templates", listing);
    find<QLineEdit>(QStringLiteral("publishSubtitle"))->clear();
    press("publishNext");
    auto* cover = find<ImagePickerAndUploader>(QStringLiteral("publishCover"));
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(waitFor([&] { return cover->findChild<QWidget*>(QStringLiteral("uploaderRemove")) != nullptr; }, 8000));
    click(cover->findChild<QWidget*>(QStringLiteral("uploaderRemove")));
    ASSERT_TRUE(waitFor([&] { return cover->findChild<QWidget*>(QStringLiteral("uploaderRemove")) == nullptr
                                     || !cover->findChild<QWidget*>(QStringLiteral("uploaderRemove"))->isVisible(); }, 8000));
    press("publishNext");
    find<QLineEdit>(QStringLiteral("publishDemoUrl"))->clear();
    server().clearLog();
    press("publishNext");
    // The cover's removal notice may still show: the write's end is the publishing flag's.
    ASSERT_TRUE(waitFor([&] {
        return !server().requests("PUT", "/store_templates/st7120").empty() && !view->frame()->busy().publishing;
    }, 8000));
    const ordered_json stored = server().item("store_templates", "st7120");
    EXPECT_EQ(stored["title"], "Teammate title");
    for (const char* key : {"subtitle", "imageUrl", "demoUrl"})
        EXPECT_TRUE(stored.contains(key) && stored[key].is_null()) << key << ": " << stored.value(key, ordered_json()).dump();
}

TEST_F(PublishTest, AForeignLinkAndEmbeddedTemplateFallBackToTheNewestOwnListing)
{
    // s1 links s3's listing; its own are st7120 (updated in September) and st7104
    // (made its own here, updated in November): st7104 wins.
    linkStore("s1", "st7101");
    putStoreTemplate("st7104", "s1", "2026-11-04T09:00:00.000Z");
    openEditor();
    openPanel();
    EXPECT_EQ(lookups(), (std::vector<std::string>{"/store_templates/st7101", "/store_templates?limit=40&storeId=s1"}));
    EXPECT_EQ(textOf("publishPanelTitle", window.get()), QStringLiteral("Update marketplace listing"));
    server().clearLog();
    finish();
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Marketplace listing updated"); }, 8000));
    EXPECT_EQ(writes(), (std::vector<std::string>{"PUT /api/v1/store_templates/st7104", "PUT /api/v1/stores/s1"}));
    EXPECT_EQ(server().requests("PUT", "/stores/s1").back().json(), (ordered_json{{"templateId", "st7104"}}));
}

TEST_F(PublishTest, AFailedListOfTheStoresListingsStopsBeforeAnyCreate)
{
    openEditor();
    server().script("GET", "/store_templates", Answer::json(500, {{"message", "Listing service down"}}));
    click(publishButton());
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Could not publish: "); }, 8000));
    EXPECT_EQ(find<QWidget>(QStringLiteral("publishPanel")), nullptr);
    EXPECT_EQ(writes(), std::vector<std::string>{});

    // The list fails only at the second lookup, once the panel has finished.
    server().reset();
    StoresTestEnv::reset();
    StoresTestEnv::signInDemo();
    openScreen(1280, 800);
    openEditor();
    openPanel();
    server().script("GET", "/store_templates", Answer::json(500, {{"message", "Listing service down"}}));
    finish();
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Could not publish: "); }, 8000));
    EXPECT_EQ(writes(), std::vector<std::string>{});
}

// The listing's create (no listing yet) or update (a linked one) refused:
// the error shows, publishing ends and the store's link is left as it was.
TEST_F(PublishTest, ARefusedCreateOrUpdateShowsTheErrorAndLinksNothing)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "update" : "create");
        server().reset();
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        openScreen(1280, 800);
        if (linked)
            linkStore("s1", "st7120");
        else
            putStoreTemplate("st7120", "s9", "2026-09-15T09:00:00.000Z");
        auto calls = std::make_shared<template_doc::TemplateEditorCalls>(*template_doc::sdkTemplateEditorCalls());
        calls->createStoreTemplate = [](StoreTemplateCreate) { return refusedListing(); };
        calls->updateStoreTemplate = [](StoreTemplateUpdate, QString) { return refusedListing(); };
        auto* view = openEditor("s1", calls);
        openPanel();
        finish();
        // The program's own line goes to the log; the merchant reads the system's wording.
        ASSERT_TRUE(waitFor([&] { return snackText().contains("Could not publish: Something went wrong, please try again."); }, 8000));
        EXPECT_FALSE(view->frame()->busy().publishing);
        EXPECT_TRUE(publishButton()->isEnabled());
        settle();
        EXPECT_EQ(writes(), std::vector<std::string>{});
    }
}

TEST_F(PublishTest, APendingPlaceholderOrABlankTitleSendsNothing)
{
    auto* view = openEditor();
    ordered_json data = *view->controller()->data().toJson();
    const ordered_json pending = ordered_json::parse(R"({"type": "selvo_ai_placeholder", "instanceId": "ph1",
        "props": {"_selvoAiStatus": "pending"}, "children": []})");
    const std::string page = data["pages"].begin().key();
    const std::string section = data["pages"][page]["sections"].begin().key();
    ordered_json withPending = data;
    withPending["pages"][page]["sections"][section]["components"].push_back(pending);
    view->controller()->updateData(Json(withPending));
    click(publishButton());
    ASSERT_TRUE(waitFor([&] {
        return snackText().contains("Wait for AI generation to finish or remove the placeholder before publishing.");
    }));
    EXPECT_EQ(lookups(), std::vector<std::string>{});
    EXPECT_EQ(find<QWidget>(QStringLiteral("publishPanel")), nullptr);
    advance(10000);  // the refusal's snack bar ends

    view->controller()->updateData(Json(data));
    openPanel();
    find<QLineEdit>(QStringLiteral("publishTitle"))->setText(QStringLiteral("   "));
    press("publishNext");
    EXPECT_TRUE(waitFor([&] { return snackText().contains("Enter a title"); }));
    EXPECT_EQ(stepTitle(), QStringLiteral("Listing details"));
    // Back on the first step closes the panel; nothing is sent.
    EXPECT_EQ(find<QPushButton>(QStringLiteral("publishBack"))->text(), QStringLiteral("Cancel"));
    press("publishBack");
    advance(400);
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("publishPanel")) == nullptr; }));
    EXPECT_EQ(writes(), std::vector<std::string>{});
}

// A cover still on its way when Publish is pressed: the listing waits and
// leaves with the stored cover; a refused cover sends nothing and shows the
// Images step; Back pressed meanwhile gives the publish up.
TEST_F(PublishTest, ACoverOnItsWayHoldsTheListingUntilItIsStored)
{
    struct Case {
        const char* name;
        bool stored;
        int backsMeanwhile;  // Back pressed while the cover uploads
        bool published;
        const char* stepAfter;
    };
    const Case cases[] = {
        {"stored", true, 0, true, nullptr},
        {"refused", false, 0, false, "Images"},
        {"stored after Back", true, 1, false, "Images"},
        {"stored after Back twice", true, 2, false, "Listing details"},
        {"refused after Back twice", false, 2, false, "Images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        openScreen(1280, 800);
        putStoreTemplate("st7120", "s9", "2026-09-15T09:00:00.000Z");
        selvo::testing::AnswerGate gate;
        const Answer answer = c.stored ? Answer::json(200, {{"name", "cover.png"}, {"path", "stores/s1/cover.png"}})
                                       : Answer::json(500, {{"message", "disk full"}});
        server().route("POST", "/services/files", [held = gate.held(), answer](const LoggedRequest&) {
            held.wait_for(std::chrono::seconds(60));
            return std::optional(answer);
        });
        openEditor();
        openPanel();
        press("publishNext");
        ASSERT_EQ(stepTitle(), QStringLiteral("Images"));
        QMimeData picture;
        picture.setData(QStringLiteral("image/png"), QByteArray::fromStdString(selvo::testing::standInPng(200, 60, 40, 16, 10)));
        auto dropping = find<ImagePickerAndUploader>(QStringLiteral("publishCover"))->dropZone()->drop(picture);
        ASSERT_TRUE(waitFor([&] { return !server().requests("POST", "/services/files").empty(); }));
        press("publishNext");
        ASSERT_EQ(stepTitle(), QStringLiteral("Demo & finish"));
        press("publishNext");
        auto* next = find<QPushButton>(QStringLiteral("publishNext"));
        EXPECT_FALSE(next->isEnabled());
        for (int back = 0; back < c.backsMeanwhile; ++back)
            press("publishBack");
        gate.open();
        if (c.published) {
            ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/stores/s1").empty(); }, 8000));
            const auto posts = server().requests("POST", "/store_templates");
            ASSERT_EQ(posts.size(), 1u);
            const FileObject cover{.name = "cover.png", .path = "stores/s1/cover.png"};
            EXPECT_EQ(posts[0].json()["imageUrl"], cover.url());
            advance(400);
            EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("publishPanel")) == nullptr; }));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return next->isEnabled(); }, 8000));
        advance(400);
        EXPECT_EQ(stepTitle(), QLatin1String(c.stepAfter));
        EXPECT_NE(find<QWidget>(QStringLiteral("publishPanel")), nullptr);
        EXPECT_EQ(writes(), std::vector<std::string>{});
    }
}

// Enter in a field does what the field says once (the title moves to the
// subtitle, the subtitle to the next step); on a button the user reached it
// presses that button; elsewhere it is Next.
TEST_F(PublishTest, EnterMovesOneStepOrPressesTheFocusedButton)
{
    openEditor();
    openPanel();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        advance(400);
    };
    auto* title = find<QLineEdit>(QStringLiteral("publishTitle"));
    ASSERT_NE(title, nullptr);
    title->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(stepTitle(), QStringLiteral("Listing details"));
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(QStringLiteral("publishSubtitle")));
    key(Qt::Key_Return);
    EXPECT_EQ(stepTitle(), QStringLiteral("Images"));

    find<QPushButton>(QStringLiteral("publishBack"))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(stepTitle(), QStringLiteral("Listing details"));

    find<QRadioButton>(QStringLiteral("publishUnlisted"))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(stepTitle(), QStringLiteral("Images"));

    find<QToolButton>(QStringLiteral("publishClose"))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("publishPanel")) == nullptr; }));
    EXPECT_EQ(writes(), std::vector<std::string>{});
}

// The open panel reads in the language chosen while it is open, on the step
// it is on and on the steps it goes to after.
TEST_F(PublishTest, TheOpenPanelFollowsALanguageChosenWhileItIsOpen)
{
    struct Case {
        Language language;
        const char* next;  // the button pressed before the language is chosen, or none
        const char* own;   // a button of the step shown
        QStringList shown;  // the panel's title, the step's title, back, next, the step's own button
    };
    const Case cases[] = {
        {Language::fr, nullptr, "publishPublic",
         {QStringLiteral("Nouvelle fiche marché"), QStringLiteral("Détails de la fiche"), QStringLiteral("Annuler"),
          QStringLiteral("Suivant"), QStringLiteral("Public — visible dans Parcourir les modèles")}},
        {Language::ar, "publishNext", "publishAddScreenshots",
         {QStringLiteral("قائمة سوق جديدة"), QStringLiteral("الصور"), QStringLiteral("رجوع"), QStringLiteral("التالي"),
          QStringLiteral("إضافة صور")}},
        {Language::en, nullptr, "publishAddScreenshots",
         {QStringLiteral("New marketplace listing"), QStringLiteral("Images"), QStringLiteral("Back"), QStringLiteral("Next"),
          QStringLiteral("Add images")}},
    };
    putStoreTemplate("st7120", "s9", "2026-09-15T09:00:00.000Z");
    openEditor();
    openPanel();
    const auto shown = [&](const char* own) {
        return QStringList{textOf("publishPanelTitle", window.get()), stepTitle(),
                           find<QPushButton>(QStringLiteral("publishBack"))->text(),
                           find<QPushButton>(QStringLiteral("publishNext"))->text(),
                           find<QAbstractButton>(QLatin1String(own))->text()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        if (c.next)
            press(c.next);
        selvo::testing::runTask(scope->setLanguage(c.language));
        EXPECT_TRUE(waitFor([&] { return shown(c.own) == c.shown; })) << shown(c.own).join(u'|').toStdString();
    }
}

TEST_F(PublishTest, GalleryScreenshotsOfEachStep)
{
    linkStore("s1", "st7120");
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::fr, "fr"}, {Language::ar, "ar"}}) {
        openScreen(1280, 800, language);
        openEditor();
        openPanel();
        shot(QStringLiteral("publish_listing_%1").arg(QLatin1String(code)));
        press("publishNext");
        shot(QStringLiteral("publish_media_%1").arg(QLatin1String(code)));
        press("publishNext");
        shot(QStringLiteral("publish_demo_%1").arg(QLatin1String(code)));
        click(find<QToolButton>(QStringLiteral("publishClose")));
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui
