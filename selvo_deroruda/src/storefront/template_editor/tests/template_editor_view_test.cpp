// The template editor screen of a store's template route against the
// stand-in server and its template host: what it asks for and in which
// order, the document it edits, saving into the store, resetting, and the
// failures with Retry. A handed-in controller loads and resets nothing else.
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_repository.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_templates.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

class TemplateEditorViewTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void TearDown() override
    {
        selvo::testing::setTemplateHostAnswer(server(), "schema", std::nullopt);
        selvo::testing::setTemplateHostAnswer(server(), "defaults", std::nullopt);
        StoresFixture::TearDown();
    }

    void chooseStore(const std::string& id)
    {
        ASSERT_TRUE(setCurrentStore(id));
        server().clearLog();
    }
    TemplateEditorView* openRoute(const char* storeId)
    {
        auto* view = show(new TemplateEditorView(
            TemplateEditorView::StoreRoute{QString::fromLatin1(storeId), QString::fromStdString(server().origin())},
            template_doc::sdkTemplateEditorCalls()));
        EXPECT_TRUE(waitFor([&] { return view->controller() || view->errorText(); }, 8000));
        settle();
        return view;
    }
    // The store, template and template host requests, in order.
    [[nodiscard]] static std::vector<std::string> requestLines()
    {
        std::vector<std::string> lines;
        for (const LoggedRequest& r : server().requests())
            if (r.path.starts_with("/api/template/") || r.path.starts_with("/api/v1/stores/s")
                || r.path.starts_with("/api/v1/store_templates"))
                if (r.path.find("/shipping") == std::string::npos)
                    lines.push_back(r.method + " " + r.path);
        return lines;
    }
    static ordered_json storeRecord(const char* id) { return server().item("stores", id); }
    static ordered_json putBody(const char* id)
    {
        const auto puts = server().requests("PUT", std::string("/stores/") + id);
        return puts.empty() ? ordered_json() : puts.back().json();
    }
    static ordered_json demoDefaults()
    {
        return ordered_json::parse(selvo::testing::templateHostDemoAnswer("defaults", server().origin()).body);
    }
    void confirmReset(bool yes)
    {
        click(find<QPushButton>(QStringLiteral("templateEditorReset")));
        advance(400);
        click(find<QPushButton>(yes ? QStringLiteral("templateEditorResetConfirm")
                                    : QStringLiteral("templateEditorResetCancel")));
        advance(400);
    }
};

TEST_F(TemplateEditorViewTest, AStoreWithoutSavedDocumentEditsTheHostDefaults)
{
    ordered_json s1 = storeRecord("s1");
    s1["metadata"].erase("templateData");
    server().put("stores", s1);
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/template/schema", "GET /api/template/defaults"}));
    const TemplateEditorController& c = *view->controller();
    EXPECT_EQ(c.data(), TemplateData::fromJson(Json(demoDefaults())));
    EXPECT_EQ(c.baseline(), c.data());
    EXPECT_EQ(c.currentPageId(), "home");
    EXPECT_EQ(c.breakpoint(), "sm");
    EXPECT_FALSE(c.schemaReadonly());
    ASSERT_TRUE(view->previewUrl());
    EXPECT_EQ(view->previewUrl()->toString().toStdString(), stores->state().store->getPublicUrl());
}

TEST_F(TemplateEditorViewTest, TheSavedDocumentLiesOverTheBaselineWhichStaysAsFetched)
{
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    const Json data = view->controller()->data().toJson();
    std::vector<std::string> pages;
    const Json pagesJson = data["pages"];
    for (const auto& [id, page] : pagesJson->items())
        pages.push_back(id);
    EXPECT_EQ(pages, (std::vector<std::string>{"home", "product", "blog"}));
    // The replaced header, the other home sections as the host has them, the saved theme value.
    EXPECT_EQ(data["pages"]["home"]["sections"]["header"]["components"]->size(), 1u);
    EXPECT_EQ(data["pages"]["home"]["sections"]["header"]["components"]->at(0)["instanceId"], "hero_nour");
    const Json written = TemplateData::fromJson(Json(demoDefaults())).toJson();
    EXPECT_EQ(data["pages"]["home"]["sections"]["main"], written["pages"]["home"]["sections"]["main"]);
    EXPECT_EQ(data["props"]["primaryColor"], Json("#6D4C41"));
    EXPECT_EQ(data["props"]["fontFamily"], Json("Alexandria"));
    EXPECT_EQ(view->controller()->baseline(), TemplateData::fromJson(Json(demoDefaults())));
}

TEST_F(TemplateEditorViewTest, ALinkedTemplateOfAnotherStoreIsReadOnlyAndFetchedWhenItsEmbeddedDataIsEmpty)
{
    // The route's store is found with its template embedded: no store template request, no template host.
    auto* view = openRoute("s2");
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/v1/stores/s2"}));
    EXPECT_TRUE(view->controller()->schemaReadonly());
    EXPECT_EQ(view->controller()->data().props.json()["fontFamily"], Json("Cairo"));

    ordered_json s2 = storeRecord("s2");
    ordered_json embedded = server().item("store_templates", "st7100");
    embedded["data"] = ordered_json::object();
    s2["template"] = embedded;
    server().put("stores", s2);
    openScreen(1280, 800);
    server().clearLog();
    view = openRoute("s2");
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/v1/stores/s2", "GET /api/v1/store_templates/st7100"}));
    EXPECT_EQ(view->controller()->data().props.json()["fontFamily"], Json("Cairo"));
}

// A failed load tells it in the merchant's language, never the failure's own
// technical text, and says it again in a language chosen while it shows.
TEST_F(TemplateEditorViewTest, ALinkedTemplateWithoutSchemaFailsAndRetryLoadsAgain)
{
    ordered_json linked = server().item("store_templates", "st7100");
    const ordered_json intact = linked;
    linked["schema"] = ordered_json::object();
    server().put("store_templates", linked);
    chooseStore("s2");
    auto* view = openRoute("s2");
    ASSERT_TRUE(view->errorText());
    EXPECT_EQ(find<QLabel>(QStringLiteral("templateEditorErrorTitle"))->text(), "Failed to load template");
    EXPECT_EQ(find<QLabel>(QStringLiteral("templateEditorErrorText"))->text(), "Something went wrong, please try again.");
    shot(QStringLiteral("template_editor_error_en"));
    const std::pair<Language, QString> shown[] = {
        {Language::fr, QStringLiteral("Une erreur s'est produite, veuillez réessayer.")},
        {Language::ar, QStringLiteral("حدث خطأ ما، يرجى المحاولة مرة أخرى.")},
    };
    for (const auto& [language, text] : shown) {
        selvo::testing::runTask(scope->setLanguage(language));
        EXPECT_TRUE(waitFor([&] {
            auto* label = find<QLabel>(QStringLiteral("templateEditorErrorText"));
            return label && label->text() == text;
        })) << view->errorText().value_or(QString()).toStdString();
    }

    server().put("store_templates", intact);
    click(find<QPushButton>(QStringLiteral("templateEditorRetry")));
    ASSERT_TRUE(waitFor([&] { return view->controller() != nullptr; }, 8000));
    EXPECT_FALSE(view->errorText());
    EXPECT_NE(view->frame(), nullptr);
}

TEST_F(TemplateEditorViewTest, AStoreNotFoundAndAFailedSaveSayWhatWentWrong)
{
    openScreen(1280, 800, Language::fr);
    chooseStore("s1");
    EXPECT_EQ(openRoute("s404")->errorText(), std::optional<QString>(QStringLiteral("Boutique introuvable.")));

    const struct {
        Answer answer;
        QString shown;
    } cases[] = {
        {Answer::json(500, {{"message", "E_ROW_NOT_FOUND: down"}}),
         QStringLiteral("Échec de l'enregistrement : Une erreur s'est produite, veuillez réessayer.")},
        {Answer::json(422, {{"errors", ordered_json::array({{{"message", "Metadata too large"}}})}}),
         QStringLiteral("Échec de l'enregistrement : Metadata too large")},
    };
    for (const auto& c : cases) {
        openScreen(1280, 800, Language::fr);
        chooseStore("s1");
        auto* view = openRoute("s1");
        ASSERT_NE(view->controller(), nullptr);
        server().script("PUT", "/stores/s1", c.answer, 1);
        selvo::testing::runTask(view->save());
        EXPECT_TRUE(waitFor([&] { return snackText() == c.shown; })) << snackText().toStdString();
    }
}

// A save answered after the merchant left the screen tells how it ended over
// the window: saved, or refused with its reason.
TEST_F(TemplateEditorViewTest, ASaveAnsweredAfterTheScreenWasLeftIsTold)
{
    const struct {
        const char* name;
        std::optional<Answer> answer;  // none: the stand-in's own
        QString told;
    } cases[] = {
        {"saved", std::nullopt, QStringLiteral("Template saved")},
        {"refused", Answer::json(422, {{"errors", ordered_json::array({{{"message", "Metadata too large"}}})}}),
         QStringLiteral("Metadata too large")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(1280, 800, Language::en);
        chooseStore("s1");
        auto* view = openRoute("s1");
        ASSERT_NE(view->controller(), nullptr);
        view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
        selvo::testing::AnswerGate gate;
        server().route("PUT", "/stores/s1", gate.holdThenAnswer(c.answer));
        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/stores/s1").empty(); }, 8000));
        delete screen.data();  // the router let it go
        settle();
        gate.open();
        EXPECT_TRUE(waitFor([&] { return snackText().contains(c.told); }, 8000)) << snackText().toStdString();
    }
}

TEST_F(TemplateEditorViewTest, SaveReadsTheStoreAgainAndSendsOnlyItsFreshMetadata)
{
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    // A key written elsewhere after the screen opened.
    ordered_json s1 = storeRecord("s1");
    s1["metadata"]["onboardingPassed"] = true;
    server().put("stores", s1);
    server().clearLog();

    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
    const std::vector<std::string> lines = requestLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GET /api/v1/stores/s1");
    EXPECT_EQ(lines[1], "PUT /api/v1/stores/s1");
    const ordered_json body = putBody("s1");
    EXPECT_EQ(body.size(), 1u) << body.dump();
    ordered_json expected = s1["metadata"];
    expected["templateData"] = *view->controller()->data().toJson();
    EXPECT_EQ(body["metadata"], expected);
    EXPECT_TRUE(waitFor([&] { return snackText().contains("Template saved"); }));
}

// A teammate saved the store's template while the editor was open: the save
// lays what was edited here over it, so the teammate's text and colour stay.
TEST_F(TemplateEditorViewTest, SaveKeepsWhatATeammateWroteToTheTemplateMeanwhile)
{
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    ordered_json s1 = storeRecord("s1");
    ordered_json& theirs = s1["metadata"]["templateData"];
    theirs["pages"]["blog"]["sections"]["main"]["components"][0]["props"]["text"] = "Soldes";
    theirs["props"]["fontFamily"] = "Cairo";
    server().put("stores", s1);

    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
    const ordered_json sent = putBody("s1")["metadata"]["templateData"];
    EXPECT_EQ(sent["props"]["primaryColor"], "#000000");
    EXPECT_EQ(sent["props"]["fontFamily"], "Cairo");
    EXPECT_EQ(sent["pages"]["blog"]["sections"]["main"]["components"][0]["props"]["text"], "Soldes");
    EXPECT_EQ(sent["pages"]["home"]["sections"]["header"]["components"][0]["instanceId"], "hero_nour");
    EXPECT_TRUE(waitFor([&] { return snackText().contains("Template saved"); }));

    // Saved: what the teammate writes next stays through the following save too.
    s1 = storeRecord("s1");
    s1["metadata"]["templateData"]["props"]["fontFamily"] = "Tajawal";
    server().put("stores", s1);
    server().clearLog();
    view->controller()->updateThemeProperty("primaryColor", Json("#111111"));
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
    EXPECT_EQ(putBody("s1")["metadata"]["templateData"]["props"]["fontFamily"], "Tajawal");
    EXPECT_EQ(putBody("s1")["metadata"]["templateData"]["props"]["primaryColor"], "#111111");
}

// A save answered with what a teammate wrote meanwhile shows it: the editor
// takes the document written, with what was typed while the save was on its
// way laid over it, and builds its next save on it. The parameter: the colour
// typed while the save was out, if any.
class TemplateEditorSavedTest : public TemplateEditorViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TemplateEditorSavedTest, ASavedEditorShowsWhatATeammateWroteMeanwhileUnderWhatWasTypedSince)
{
    const std::string typedWhileSaving = GetParam();
    const std::string colour = typedWhileSaving.empty() ? "#000000" : typedWhileSaving;
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    ordered_json s1 = storeRecord("s1");
    s1["metadata"]["templateData"]["props"]["fontFamily"] = "Cairo";
    s1["metadata"]["templateData"]["pages"]["blog"]["sections"]["main"]["components"][0]["props"]["text"] = "Soldes";
    server().put("stores", s1);
    selvo::testing::AnswerGate gate;
    server().route("PUT", "/stores/s1", gate.holdThenPass());
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/stores/s1").empty(); }, 8000));
    if (!typedWhileSaving.empty())
        view->controller()->updateThemeProperty("primaryColor", Json(typedWhileSaving));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return snackText().contains("Template saved"); }, 8000));
    const auto shown = [&] { return *view->controller()->data().toJson(); };
    EXPECT_TRUE(waitFor([&] { return shown()["props"]["fontFamily"] == "Cairo"; }, 8000)) << shown()["props"].dump();
    EXPECT_EQ(shown()["pages"]["blog"]["sections"]["main"]["components"][0]["props"]["text"], "Soldes");
    EXPECT_EQ(shown()["props"]["primaryColor"], colour);

    // The next save sends what changed since the answer, over what the store holds then.
    s1 = storeRecord("s1");
    s1["metadata"]["templateData"]["props"]["fontFamily"] = "Tajawal";
    server().put("stores", s1);
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
    EXPECT_EQ(putBody("s1")["metadata"]["templateData"]["props"]["fontFamily"], "Tajawal");
    EXPECT_EQ(putBody("s1")["metadata"]["templateData"]["props"]["primaryColor"], colour);
}

INSTANTIATE_TEST_SUITE_P(TypedSince, TemplateEditorSavedTest, ::testing::Values("", "#222222"));

// A teammate deleted the node edited here meanwhile: the save sends nothing and
// says so, the editor keeps the edit; once the node is deleted here too, the
// other edits go.
TEST_F(TemplateEditorViewTest, AnEditToANodeDeletedMeanwhileIsRefusedAndKept)
{
    openScreen(1280, 800, Language::fr);
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    const auto hero = [&] {
        const ordered_json document = *view->controller()->data().toJson();
        const ordered_json& nodes = document["pages"]["home"]["sections"]["header"]["components"];
        return nodes.empty() ? ordered_json() : nodes[0];
    };
    ASSERT_EQ(hero()["instanceId"], "hero_nour");
    view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    view->controller()->selectComponent(0, "header", 0);
    view->controller()->updateComponentProperty("title", Json("Soldes d'été"));
    ASSERT_EQ(hero()["props"]["title"], "Soldes d'été");
    ordered_json s1 = storeRecord("s1");
    s1["metadata"]["templateData"]["pages"]["home"]["sections"]["header"]["components"] = ordered_json::array();
    server().put("stores", s1);
    server().clearLog();

    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    EXPECT_TRUE(waitFor([&] {
        return snackText().startsWith(QStringLiteral("Un composant, une section ou une page que vous avez modifié"));
    })) << snackText().toStdString();
    EXPECT_TRUE(waitFor([&] { return !view->isSaving(); }));
    ASSERT_TRUE(server().requests("PUT", "/stores/s1").empty());
    EXPECT_EQ(hero()["props"]["title"], "Soldes d'été");
    EXPECT_EQ((*view->controller()->data().toJson())["props"]["primaryColor"], "#000000");

    view->controller()->deleteComponentByInstanceId("hero_nour");
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
    const ordered_json sent = putBody("s1")["metadata"]["templateData"];
    EXPECT_EQ(sent["props"]["primaryColor"], "#000000");
    EXPECT_EQ(sent["pages"]["home"]["sections"]["header"]["components"], ordered_json::array());
}

// A value changed here that a teammate set otherwise meanwhile is not written
// over: the save sends nothing and names it with the value stored; the next
// save sends the editor's value, and the teammate's other change stays.
TEST_F(TemplateEditorViewTest, AValueATeammateChangedTooIsToldOnceThenSent)
{
    using Doc = ordered_json;
    const auto hero = [](Doc& d) -> Doc& { return d["pages"]["home"]["sections"]["header"]["components"][0]; };
    const struct Case {
        const char* name;
        std::function<void(TemplateEditorController&)> edit;
        std::function<void(Doc&)> teammate;
        const char* told;
        std::function<Doc(Doc&)> sent;
        Doc expected;
    } cases[] = {
        {"a theme prop", [](TemplateEditorController& c) { c.updateThemeProperty("primaryColor", Json("#000000")); },
         [](Doc& d) { d["props"]["primaryColor"] = "#ff0000"; }, "primaryColor (#ff0000)",
         [](Doc& d) -> Doc { return d["props"]["primaryColor"]; }, "#000000"},
        {"a node prop",
         [](TemplateEditorController& c) {
             c.selectComponent(0, "header", 0);
             c.updateComponentProperty("title", Json("Mine"));
         },
         [&](Doc& d) { hero(d)["props"]["title"] = "Theirs"; }, "hero – title (Theirs)",
         [&](Doc& d) -> Doc { return hero(d)["props"]["title"]; }, "Mine"},
    };
    const ordered_json original = storeRecord("s1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().put("stores", original);
        chooseStore("s1");
        auto* view = openRoute("s1");
        ASSERT_NE(view->controller(), nullptr);
        c.edit(*view->controller());
        ordered_json s1 = storeRecord("s1");
        c.teammate(s1["metadata"]["templateData"]);
        s1["metadata"]["templateData"]["props"]["fontFamily"] = "Cairo";
        server().put("stores", s1);
        server().clearLog();

        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        const QString told = QStringLiteral("Changed elsewhere while you were editing: %1. Nothing was saved; the editor "
                                            "keeps your values, and saving again puts them in place of those.")
                                 .arg(QString::fromUtf8(c.told));
        ASSERT_TRUE(waitFor([&] { return snackText() == told; }, 10000)) << snackText().toStdString();
        EXPECT_TRUE(waitFor([&] { return !view->isSaving(); }));
        EXPECT_TRUE(server().requests("PUT", "/stores/s1").empty());

        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        ASSERT_TRUE(waitFor([&] { return !view->isSaving() && !putBody("s1").is_null(); }, 8000));
        ordered_json sent = putBody("s1")["metadata"]["templateData"];
        EXPECT_EQ(c.sent(sent), c.expected);
        EXPECT_EQ(sent["props"]["fontFamily"], "Cairo");
        // The next case reads its own snack bar.
        for (int i = 0; i < 4 && !snackText().isEmpty(); ++i)
            advance(10000);
    }
}

// The merchant types a node's title while the save is out and a teammate wrote
// meanwhile: the answer replaces the document, and the field typed in stays
// open with the focus on the same node, the keys typed after it land there.
TEST_F(TemplateEditorViewTest, TypingThroughASaveAnsweredWithATeammatesWriteKeepsTheFieldAndItsNode)
{
    openScreen(1280, 800, Language::en);
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    view->controller()->selectComponent(0, "header", 0);
    QLineEdit* title = nullptr;
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        title = find<QLineEdit>(QStringLiteral("propertyTitleInput"));
        return title && title->isVisible();
    }));
    title->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(title, QStringLiteral("Soldes"));
    ordered_json s1 = storeRecord("s1");
    s1["metadata"]["templateData"]["props"]["fontFamily"] = "Cairo";
    server().put("stores", s1);
    selvo::testing::AnswerGate gate;
    server().route("PUT", "/stores/s1", gate.holdThenPass());
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/stores/s1").empty(); }, 8000));
    title->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(title, QStringLiteral(" d'ete"));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return view->controller()->data().props["fontFamily"] == Json("Cairo"); }, 8000));
    settle();
    EXPECT_EQ(view->controller()->selection().component, 0);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "propertyTitleInput");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    const ordered_json hero = (*view->controller()->data().toJson())["pages"]["home"]["sections"]["header"]["components"][0];
    EXPECT_EQ(hero["title"], "Soldes d'ete!");
}

// The store's template written elsewhere (another screen, a teammate through
// the hub) while the editor is open: an editor with nothing changed shows it;
// one with changes keeps them, and its save lays them over the store's.
TEST_F(TemplateEditorViewTest, AnUntouchedEditorShowsTheTemplateWrittenElsewhere)
{
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    ordered_json metadata = storeRecord("s1")["metadata"];
    const auto writeElsewhere = [&](const char* text) {
        metadata["templateData"]["pages"]["blog"]["sections"]["main"]["components"][0]["props"]["text"] = text;
        StoreUpdate update;
        update.metadata = JsonMap(Json::parse(metadata.dump()));
        selvo::testing::runTask(sv.stores.update(update, QStringLiteral("s1")));
    };
    const auto blogText = [&] {
        const Json data = view->controller()->data().toJson();
        return data["pages"]["blog"]["sections"]["main"]["components"]->at(0)["props"]["text"];
    };
    writeElsewhere("Soldes");
    ASSERT_TRUE(waitFor([&] { return blogText() == "Soldes"; }, 8000));

    view->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    writeElsewhere("Promo");
    settle();
    EXPECT_EQ(blogText(), "Soldes");
    EXPECT_EQ(view->controller()->data().props["primaryColor"], Json("#000000"));
}

TEST_F(TemplateEditorViewTest, ARouteOfAnotherStoreLoadsAndSavesThatStore)
{
    chooseStore("s1");
    auto* view = openRoute("s2");
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    EXPECT_EQ(stores->state().store->id, "s2");
    EXPECT_TRUE(view->controller()->schemaReadonly());
    server().clearLog();
    selvo::testing::runTask(view->save());
    EXPECT_TRUE(server().requests("PUT", "/stores/s1").empty());
    EXPECT_EQ(putBody("s2")["metadata"]["templateData"], *view->controller()->data().toJson());
}

TEST_F(TemplateEditorViewTest, APendingPlaceholderOrAHandedInCallbackSendsNothingToTheStore)
{
    chooseStore("s1");
    const TemplateData document = TemplateData::fromJson(Json(demoDefaults()));
    TemplateEditorController controller("sm", "home", document, document, Json::object(),
                                        template_doc::TemplateSchema::fromMap(Json::object()));
    int handed = 0;
    // The view reads the controller, so it ends first.
    const std::unique_ptr<TemplateEditorView> owned(show(new TemplateEditorView(
        &controller, [&](TemplateData) -> QCoro::Task<> { ++handed; co_return; }, true, std::nullopt)));
    TemplateEditorView* view = owned.get();
    server().clearLog();
    selvo::testing::runTask(view->save());
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(requestLines(), std::vector<std::string>{});
    EXPECT_EQ(find<QPushButton>(QStringLiteral("templateEditorPreview")), nullptr);

    ordered_json pending = ordered_json::parse(R"({"type": "selvo_ai_placeholder", "instanceId": "selvo_ai_placeholder_1",
        "props": {"_selvoAiStatus": "pending", "_selvoAiPrompt": "A banner"}, "children": []})");
    ordered_json withPending = demoDefaults();
    withPending["pages"]["home"]["sections"]["footer"]["components"].push_back(pending);
    controller.updateData(Json(withPending));
    selvo::testing::runTask(view->save());
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(waitFor([&] {
        return snackText().contains("Wait for AI generation to finish or remove the placeholder before saving.");
    }));
}

// Shown in a dialog (a product's own page), the back arrow closes the dialog.
TEST_F(TemplateEditorViewTest, TheBackArrowInsideADialogClosesIt)
{
    const TemplateData document = TemplateData::fromJson(Json(demoDefaults()));
    QWidget* host = show(new QWidget);
    auto* content = new QWidget;
    auto* controller = new TemplateEditorController("sm", "home", document, document, Json::object(),
                                                    template_doc::TemplateSchema::fromMap(Json::object()), {}, content);
    auto* column = new QVBoxLayout(content);
    column->addWidget(new TemplateEditorView(controller, [](TemplateData) -> QCoro::Task<> { co_return; }, false,
                                             std::nullopt, content));
    QPointer<Route> route = openPanel(host, content);
    QPointer<QWidget> back;
    ASSERT_TRUE(waitFor([&] { return (back = find<QWidget>(QStringLiteral("templateEditorBack"))) && back->isVisible(); }));
    click(back);
    EXPECT_TRUE(waitFor([&] { return !route || route->isCompleted(); }));
}

TEST_F(TemplateEditorViewTest, ACodeFieldsGenerateWithAiOpensTheScreensDialogAndWritesItsResult)
{
    chooseStore("s1");
    auto* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    view->tabs()->setIndex(EditorTabController::theme);
    advance(300);
    auto* field = find<QWidget>(QStringLiteral("propertyField_customCss"));
    ASSERT_NE(field, nullptr);
    click(field->findChild<QPushButton*>(QStringLiteral("propertyCodeAi")));
    advance(300);
    auto* dialog = find<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->examples(), aiCodeExamples(GenerateSimpleCodeLanguage::css, MarkdownAiExampleContext::documentation,
                                                 dialog->selectedMode(), RootScope::translationsOf(dialog)));
    dialog->setInstruction(QStringLiteral("rounded cards"));
    click(dialog->findChild<QPushButton*>(QStringLiteral("aiCodeGenerate")));
    ASSERT_TRUE(waitFor([dialog] { return dialog->generatedCode().has_value(); }));
    EXPECT_EQ(server().requests("POST", "/actions/generateSimpleCode").back().json().at("language"), "css");
    const QString css = *dialog->generatedCode();
    click(dialog->findChild<QPushButton*>(QStringLiteral("aiCodeApply")));
    advance(400);
    EXPECT_EQ(view->controller()->data().props["customCss"], Json(css.toStdString()));
    EXPECT_EQ(find<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog")), nullptr);

    // A screen no longer shown opens nothing.
    view->hide();
    auto task = view->showAICodeDialog(field, std::nullopt, GenerateSimpleCodeLanguage::html, [](const QString&) {});
    advance(300);
    EXPECT_EQ(find<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog")), nullptr);
}

TEST_F(TemplateEditorViewTest, ResetAsksThenFetchesTheLinkedTemplateAgainOrFallsBackToTheBaseline)
{
    chooseStore("s2");
    auto* view = openRoute("s2");
    ASSERT_NE(view->controller(), nullptr);
    TemplateEditorController& c = *view->controller();
    c.updateThemeProperty("fontFamily", Json("Tajawal"));
    const TemplateData edited = c.data();
    server().clearLog();

    confirmReset(false);
    EXPECT_EQ(c.data(), edited);
    EXPECT_EQ(requestLines(), std::vector<std::string>{});

    // The template changed on the server since opening: reset takes its data now.
    ordered_json linked = server().item("store_templates", "st7100");
    linked["data"]["props"]["fontFamily"] = "Alexandria";
    server().put("store_templates", linked);
    click(find<QPushButton>(QStringLiteral("templateEditorReset")));
    advance(400);
    shot(QStringLiteral("template_editor_reset_dialog_en"));
    click(find<QPushButton>(QStringLiteral("templateEditorResetConfirm")));
    ASSERT_TRUE(waitFor([&] { return !view->isResetting(); }, 8000));
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/v1/store_templates/st7100"}));
    EXPECT_EQ(c.data().props.json()["fontFamily"], Json("Alexandria"));
    EXPECT_EQ(c.baseline(), c.data());
    EXPECT_TRUE(waitFor([&] { return snackText().contains("Template reset to defaults"); }));

    // A failed fetch uses the baseline in memory.
    c.updateThemeProperty("fontFamily", Json("Tajawal"));
    server().script("GET", "/store_templates/st7100", Answer::json(500, {{"message", "down"}}), 1);
    selvo::testing::runTask(view->resetToDefaults());
    EXPECT_EQ(c.data().props.json()["fontFamily"], Json("Alexandria"));
}

TEST_F(TemplateEditorViewTest, AHandedInControllerResetsToItsOwnBaselineOnly)
{
    chooseStore("s2");  // linked to a store template: never used for a handed-in document
    const TemplateData baseline = TemplateData::fromJson(Json(demoDefaults()));
    TemplateEditorController controller("sm", "home", baseline, baseline, Json::object(),
                                        template_doc::TemplateSchema::fromMap(Json::object()));
    controller.updateThemeProperty("primaryColor", Json("#123456"));
    // The view reads the controller, so it ends first.
    const std::unique_ptr<TemplateEditorView> owned(show(new TemplateEditorView(&controller, {}, true, std::nullopt)));
    TemplateEditorView* view = owned.get();
    server().clearLog();
    selvo::testing::runTask(view->resetToDefaults());
    EXPECT_EQ(controller.data(), baseline);
    EXPECT_EQ(requestLines(), std::vector<std::string>{});

    // A baseline that does not read leaves the document as it was, and says so
    // in the system's words, never the reader's.
    controller.updateThemeProperty("primaryColor", Json("#654321"));
    const TemplateData edited = controller.data();
    controller.setBaseline(TemplateData{});
    advance(3500);  // the earlier snack bar goes first
    selvo::testing::runTask(view->resetToDefaults());
    EXPECT_EQ(controller.data(), edited);
    EXPECT_TRUE(waitFor([&] {
        return snackText() == QStringLiteral("Failed to reset template: Something went wrong, please try again.");
    })) << snackText().toStdString();
}

TEST_F(TemplateEditorViewTest, ScreenshotsOfLoadingAndError)
{
    ordered_json linked = server().item("store_templates", "st7100");
    linked["schema"] = ordered_json::object();
    server().put("store_templates", linked);
    Answer slow = selvo::testing::templateHostDemoAnswer("schema", server().origin());
    slow.delay = std::chrono::milliseconds(1500);
    selvo::testing::setTemplateHostAnswer(server(), "schema", slow);
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::fr, "fr"}, {Language::ar, "ar"}}) {
        openScreen(1100, 700, language);
        chooseStore("s1");
        auto* loading = show(new TemplateEditorView(
            TemplateEditorView::StoreRoute{QStringLiteral("s1"), QString::fromStdString(server().origin())},
            template_doc::sdkTemplateEditorCalls()));
        settle();
        ASSERT_TRUE(loading->isLoading());
        ASSERT_NE(find<QLabel>(QStringLiteral("templateEditorLoadingText")), nullptr);
        shot(QStringLiteral("template_editor_loading_%1").arg(QLatin1String(code)));
        ASSERT_TRUE(waitFor([&] { return loading->controller() != nullptr; }, 8000));
        auto* failed = openRoute("s2");
        ASSERT_TRUE(failed->errorText());
        shot(QStringLiteral("template_editor_error_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui
