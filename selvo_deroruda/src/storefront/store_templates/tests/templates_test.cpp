// The store templates marketplace against the stand-in: the two lists asked
// together, the merge, filters and columns, install with its refresh and
// reload, a failed install, the theme panel and the loads of a store change.
#include "selvo_deroruda/src/storefront/store_templates/template_grid.h"
#include "selvo_deroruda/src/storefront/store_templates/templates_rules.h"
#include "selvo_deroruda/src/storefront/store_templates/templates_view.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "testing/stand_in/answer_gate.h"
#include "selvo/selvo.h"
#include "selvo/store_templates/store_templates_repository.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_templates {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresFixture;
using ui::testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

StoreTemplate templateOf(const std::string& json)
{
    simdjson::dom::parser parser;
    return StoreTemplate::fromJson(parser.parse(json));
}

StoreTemplate tpl(const char* id, const char* title, const char* category = nullptr, const char* subtitle = nullptr)
{
    ordered_json j{{"id", id}, {"storeId", "s3"}, {"userId", "u2"}, {"title", title}};
    if (category)
        j["category"] = category;
    if (subtitle)
        j["subtitle"] = subtitle;
    return templateOf(j.dump());
}

std::vector<std::string> ids(const TemplateList& list)
{
    std::vector<std::string> out;
    for (const auto& t : list)
        out.push_back(t.id);
    return out;
}

TEST(TemplatesRules, MergeFilterSortAndCategories)
{
    const TemplateList market{tpl("a", "Alpha", "Shop"), tpl("b", "Beta", "shop", "Hot SUMMER deals"),
                              tpl("c", "Gamma", " Shop ")};
    const TemplateList own{tpl("b", "Beta own"), tpl("d", "Delta")};
    EXPECT_EQ(ids(mergedTemplates(market, own)), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(mergedTemplates(market, own)[1].title, "Beta");
    EXPECT_EQ(templateCategories(market, own), (QStringList{"Shop", "shop"}));
    EXPECT_EQ(ids(shownTemplates(market, own, QStringLiteral("Shop"), {}, std::nullopt)),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ids(shownTemplates(market, own, std::nullopt, QStringLiteral(" SUMMER "), std::nullopt)),
              std::vector<std::string>{"b"});
    EXPECT_EQ(shownTemplates(market, own, std::nullopt, QStringLiteral("   "), std::nullopt).size(), 4u);
    EXPECT_EQ(ids(shownTemplates(market, own, std::nullopt, {}, std::string("c")))[0], "c");
    EXPECT_TRUE(templateCategories({tpl("x", "X")}, {}).isEmpty());
}

TEST(TemplatesRules, ColumnsLinksAndDemoAddresses)
{
    const std::pair<int, int> widths[] = {{499, 2}, {500, 3}, {959, 3}, {960, 4}, {1280, 5}, {1919, 5}, {1920, 6}};
    for (const auto& [width, columns] : widths)
        EXPECT_EQ(crossAxisCount(width), columns) << width;

    Store store;
    store.templateId = "  ";
    EXPECT_FALSE(effectiveTemplateLinkId(store));
    store.template_ = SharedRecord<StoreTemplate>(tpl(" t9 ", "Linked"));
    EXPECT_EQ(effectiveTemplateLinkId(store), "t9");
    store.templateId = "t1";
    EXPECT_EQ(effectiveTemplateLinkId(store), "t1");
    EXPECT_TRUE(showCustomizeEscapeCard(std::nullopt, true, {}, {}));
    EXPECT_FALSE(showCustomizeEscapeCard(std::string("t1"), true, {}, {}));
    EXPECT_TRUE(showCustomizeEscapeCard(std::string("t1"), false, {tpl("a", "A")}, {}));
    EXPECT_FALSE(showCustomizeEscapeCard(std::string("a"), false, {}, {tpl("a", "A")}));

    EXPECT_EQ(openableDemoUrl(std::string(" https://demo.dz/x ")), QStringLiteral("https://demo.dz/x"));
    for (const char* refused : {"   ", "javascript:alert(1)", "file:///etc/passwd", "https://", "ftp://demo.dz"})
        EXPECT_FALSE(openableDemoUrl(std::string(refused))) << refused;
    EXPECT_FALSE(openableDemoUrl(std::nullopt));
}

class TemplatesViewTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void chooseStore(const char* id)
    {
        ASSERT_TRUE(setCurrentStore(id));
        server().clearLog();
    }
    TemplatesView* openView(const char* storeId = "s1")
    {
        auto* view = show(new TemplatesView(QString::fromLatin1(storeId), sdkStoreTemplatesCalls()));
        EXPECT_TRUE(waitFor([&] { return !view->isLoading(); }));
        advance(400);
        closeBeta();
        return view;
    }
    // The template the view shows with this id.
    static StoreTemplate shownTemplate(const TemplatesView* view, const std::string& id)
    {
        for (const auto& t : view->shownTemplates())
            if (t.id == id)
                return t;
        ADD_FAILURE() << "not shown: " << id;
        return {};
    }
    void closeBeta()
    {
        if (auto* close = find<QPushButton>(QStringLiteral("templatesBetaClose"))) {
            click(close);
            advance(400);
        }
    }
    static std::vector<std::string> lines(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const auto& r : server().requests())
            if (r.path.starts_with("/api/v1" + prefix))
                out.push_back(r.method + " " + r.target.substr(7));
        return out;
    }
};

TEST_F(TemplatesViewTest, OpeningAsksBothListsAndMergesThem)
{
    chooseStore("s1");
    TemplatesView* view = openView();
    // Sent together, so they may arrive in either order; the keys in the repository's order.
    const auto asked = lines("/store_templates");
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
              (std::set<std::string>{"GET /store_templates?limit=100", "GET /store_templates?limit=100&storeId=s1"}));
    const auto shown = view->shownTemplates();
    std::set<std::string> unique;
    for (const auto& t : shown)
        unique.insert(t.id);
    EXPECT_EQ(unique.size(), shown.size());
    EXPECT_EQ(view->grid()->shown().size(), shown.size());
    EXPECT_EQ(view->grid()->columns(), 5);  // 1280 wide
    EXPECT_EQ(find<TabChip>(QStringLiteral("templatesChipAll"))->options().badge, QString::number(shown.size()));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("noTemplateLinkedCard"))->isVisible());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("templatesSearchClear"))->isVisible());
    shot(QStringLiteral("templates_loaded_en"));
}

TEST_F(TemplatesViewTest, InstallRefreshesTheStoreReloadsAndPutsTheTemplateFirst)
{
    chooseStore("s1");
    TemplatesView* view = openView();
    server().clearLog();
    auto task = view->install(view->shownTemplates()[2]);
    const std::string id = *view->installingId();
    ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
    const auto posts = server().requests("POST", "/store_templates/" + id + "/install");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json(), ordered_json({{"storeId", "s1"}}));
    EXPECT_EQ(lines("/stores/s1").size(), 1u);
    EXPECT_EQ(server().requests("GET", "/store_templates").size(), 2u);
    EXPECT_EQ(snackText(), "Template installed successfully");
    ASSERT_TRUE(waitFor([&] { return !view->shownTemplates().empty() && view->shownTemplates()[0].id == id; }));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("noTemplateLinkedCard"))->isVisible());
}

// The tiles move between press and release (a reload ends, the installed
// template goes first): the template now under the pointer is not installed.
TEST_F(TemplatesViewTest, AClickInstallsOnlyTheTemplatePressed)
{
    chooseStore("s1");
    TemplatesView* view = openView();
    TemplateGrid* grid = view->grid();
    std::vector<StoreTemplate> shown = grid->shown();
    ASSERT_GE(shown.size(), 3u);
    const QPoint at = grid->actionRect(1).center().toPoint();
    server().clearLog();
    QTest::mousePress(grid, Qt::LeftButton, {}, at);
    std::rotate(shown.begin(), shown.begin() + 2, shown.begin() + 3);
    grid->setContent(shown, std::nullopt, std::nullopt, false, grid->columns());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
    advance(400);
    EXPECT_FALSE(view->installingId());
    EXPECT_TRUE(server().requests("POST", "/store_templates").empty());

    const std::string target = grid->shown()[1].id;
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    EXPECT_EQ(view->installingId(), std::optional<std::string>(target));
    ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
    EXPECT_EQ(server().requests("POST", "/store_templates/" + target + "/install").size(), 1u);
}

// The grid from the keys, in both directions: the arrows walk the tiles in
// reading order (Up and Down a row), Enter opens the tile's details as a
// click does, and the menu key opens its buttons' actions.
TEST_F(TemplatesViewTest, TheKeysWalkTheTilesAndRunWhatAClickRuns)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openScreen(1280, 800, language);
        chooseStore("s1");
        TemplatesView* view = openView();
        TemplateGrid* grid = view->grid();
        const std::vector<StoreTemplate> shown = grid->shown();
        ASSERT_GE(shown.size(), 7u);
        ASSERT_EQ(grid->columns(), 5);
        EXPECT_TRUE(grid->focusPolicy() & Qt::TabFocus);
        const int last = int(shown.size()) - 1;
        const Qt::Key forward = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        const struct {
            int key;
            int current;
        } walk[] = {{forward, 1}, {forward, 2}, {back, 1}, {Qt::Key_Down, 6}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1},
                    {back, 0},    {back, 0},    {Qt::Key_End, last}, {Qt::Key_Home, 0}, {forward, 1}};
        grid->setFocus(Qt::TabFocusReason);
        for (const auto& step : walk) {
            QTest::keyClick(grid, Qt::Key(step.key));
            EXPECT_EQ(grid->current(), step.current) << step.key;
        }
        // The second tile stands at the first one's reading end.
        EXPECT_EQ(grid->tileRect(1).center().x() > grid->tileRect(0).center().x(), language == Language::en);
        EXPECT_EQ(grid->accessibleName(), QString::fromStdString(shown[1].title));

        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("storeTemplateThemePanel")) != nullptr; }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("themeTitle"))->text(), QString::fromStdString(shown[1].title));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the focus back on the tile the keys opened
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("storeTemplateThemePanel")) == nullptr; }));

        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            window->activateWindow();  // as the desktop does once the menu before closed
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, key, modifiers);
            QMenu* menu = find<QMenu>(QStringLiteral("templateTileMenu"));
            ASSERT_TRUE(menu) << key;
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            if (key == Qt::Key_Menu) {
                menu->close();
                ASSERT_TRUE(waitFor([&] { return find<QMenu>(QStringLiteral("templateTileMenu")) == nullptr; }));
                continue;
            }
            server().clearLog();
            menu->findChild<QAction*>(QStringLiteral("templateTileAction"))->trigger();
            EXPECT_EQ(view->installingId(), std::optional<std::string>(shown[1].id));
            ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
            EXPECT_EQ(server().requests("POST", "/store_templates/" + shown[1].id + "/install").size(), 1u);
        }
    }
}

// The grid holding the focus with no tile shown as current (the code put the
// focus there, a click elsewhere took the mark, a tile clicked, the current
// template gone, the current tile scrolled away): the first Enter or menu key
// shows the current tile, in view, and only the next one opens it.
TEST_F(TemplatesViewTest, AKeyOpensOnlyATileShownAsCurrent)
{
    openScreen(1280, 560);
    chooseStore("s1");
    TemplatesView* view = openView();
    TemplateGrid* grid = view->grid();
    QWidget* viewport = find<QScrollArea>(QStringLiteral("templatesScroll"))->viewport();
    QScrollBar* bar = find<QScrollArea>(QStringLiteral("templatesScroll"))->verticalScrollBar();
    const std::vector<StoreTemplate> shown = grid->shown();
    ASSERT_GE(shown.size(), 7u);
    ASSERT_EQ(grid->columns(), 5);
    const int last = int(shown.size()) - 1;
    const auto panel = [&] { return find<QWidget>(QStringLiteral("storeTemplateThemePanel")); };
    const auto inView = [&](int index) { return ui::testing::halfInView(grid, grid->tileRect(index).toRect(), viewport); };
    // Walks to tile `index` from the keys, its mark showing.
    const auto walkTo = [&](int index) {
        ASSERT_TRUE(ui::testing::walkFromTheKeys(grid, index, Qt::Key_Right));
        ASSERT_EQ(grid->current(), index);
    };
    const auto clickAside = [&] { ui::testing::clickAside(window.get()); };
    const ui::testing::UnseenCurrent cases[] = {
        {"focused by the code", Qt::Key_Menu,
         [&] {
             walkTo(1);
             clickAside();
             grid->clearFocus();
             grid->setFocus(Qt::OtherFocusReason);
         },
         1},
        {"a click elsewhere took the mark", Qt::Key_Return,
         [&] {
             walkTo(2);
             clickAside();
         },
         2},
        {"a tile clicked", Qt::Key_Return,
         [&] {
             walkTo(0);
             QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(3).center().toPoint());
             ASSERT_TRUE(waitFor([&] { return panel() != nullptr; }));
             click(find<QToolButton>(QStringLiteral("themeClose")));
             ASSERT_TRUE(waitFor([&] { return panel() == nullptr; }));
             grid->setFocus(Qt::OtherFocusReason);
         },
         3},
        {"scrolled away", Qt::Key_Return,
         [&] {
             walkTo(0);
             QTest::keyClick(grid, Qt::Key_End);
             bar->setValue(0);
             settle();
             ASSERT_FALSE(inView(last));
         },
         last},
        {"its template went", Qt::Key_Return,
         [&] {
             walkTo(1);
             std::vector<StoreTemplate> fewer = shown;
             fewer.erase(fewer.begin() + 1);
             grid->setContent(fewer, std::nullopt, std::nullopt, false, grid->columns());
             EXPECT_FALSE(showsFocusMark(grid)) << "the mark went with its tile";
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        settle();
        ASSERT_TRUE(grid->hasFocus());
        ASSERT_EQ(grid->current(), c.current);
        const StoreTemplate current = grid->shown()[std::size_t(c.current)];
        QTest::keyClick(grid, c.key);
        advance(400);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(find<QMenu>(QStringLiteral("templateTileMenu")), nullptr);
        EXPECT_TRUE(showsFocusMark(grid));
        EXPECT_EQ(grid->current(), c.current);
        EXPECT_TRUE(inView(c.current));

        QTest::keyClick(grid, c.key);
        if (c.key == Qt::Key_Menu) {
            QMenu* menu = find<QMenu>(QStringLiteral("templateTileMenu"));
            ASSERT_NE(menu, nullptr);
            menu->findChild<QAction*>(QStringLiteral("templateTileDetails"))->trigger();
            menu->close();
        }
        ASSERT_TRUE(waitFor([&] { return panel() != nullptr; }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("themeTitle"))->text(), QString::fromStdString(current.title));
        click(find<QToolButton>(QStringLiteral("themeClose")));
        ASSERT_TRUE(waitFor([&] { return panel() == nullptr; }));
    }
}

// A failed install tells it in the merchant's language, the server's own
// words only for a refusal it explains (a 422 with messages); nothing is
// reloaded. A failure that may hide an install carried out (no answer, the
// server's own, unreadable) reads the store again; a refusal reads nothing.
TEST_F(TemplatesViewTest, AFailedInstallShowsTheFailureAndReloadsNothing)
{
    struct Case {
        const char* name;
        Language language;
        Answer answer;
        QString shown;
        bool readAgain;
    };
    const Answer unreadable = Answer::json(200, {{"storeTemplate", {{"id", "st7101"}, {"storeId", "s3"}, {"userId", "u2"}, {"title", "x"}}}});
    const Case cases[] = {
        {"unreadable answer", Language::en, unreadable, QStringLiteral("Couldn't install the template. Please try again."), true},
        {"server error", Language::fr, Answer::json(500, {{"message", "E_ROW_NOT_FOUND: down"}}),
         QStringLiteral("Impossible d'installer le modèle. Veuillez réessayer."), true},
        {"no answer", Language::ar, Answer::json(503, ordered_json::object()), QStringLiteral("تعذّر تثبيت القالب. يرجى المحاولة مرة أخرى."), true},
        {"refused with a reason", Language::fr,
         Answer::json(422, {{"errors", ordered_json::array({{{"message", "Template already installed"}}})}}),
         QStringLiteral("Template already installed"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(1280, 800, c.language);
        chooseStore("s1");
        TemplatesView* view = openView();
        server().script("POST", "/store_templates/st7101/install", c.answer, 1);
        server().clearLog();
        auto task = view->install(templateOf(R"({"id":"st7101","storeId":"s3","userId":"u2","title":"Casbah"})"));
        ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
        EXPECT_EQ(lines("/stores/s1").size(), c.readAgain ? 1u : 0u);
        EXPECT_TRUE(server().requests("GET", "/store_templates").empty());
        EXPECT_EQ(snackText(), c.shown);
        EXPECT_TRUE(find<QWidget>(QStringLiteral("noTemplateLinkedCard"))->isVisible());
    }
}

// Another store chosen, or the screen left, while an install is on its way:
// its outcome names the template and its store, so it never reads as the
// store shown now's, and only the first store is installed on.
TEST_F(TemplatesViewTest, AnInstallEndingAfterAStoreSwitchIsToldWithItsStoreNamed)
{
    struct Case {
        const char* name;
        const char* id;
        std::optional<Answer> answer;  // none: the stand-in installs it
        bool leave;                    // the screen goes instead of the store changing
        QString told;
    };
    const Answer refused = Answer::json(422, {{"errors", ordered_json::array({{{"message", "Template unavailable"}}})}});
    const Case cases[] = {
        {"installed", "st7101", std::nullopt, false, QStringLiteral("Template \"Casbah\" installed on Boutique Nour")},
        {"refused", "st7102", refused, false,
         QStringLiteral("Couldn't install \"Oasis\" on Boutique Nour: Template unavailable")},
        {"installed, screen left", "st7101", std::nullopt, true,
         QStringLiteral("Template \"Casbah\" installed on Boutique Nour")},
    };
    const ordered_json before = server().item("stores", "s1");
    auto restore = qScopeGuard([&] { server().put("stores", before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().put("stores", before);
        chooseStore("s1");
        QPointer<TemplatesView> view = openView();
        const std::string install = std::string("/store_templates/") + c.id + "/install";
        selvo::testing::AnswerGate gate;
        server().route("POST", install, gate.holdThenAnswer(c.answer));
        auto task = view->install(shownTemplate(view, c.id));
        ASSERT_TRUE(waitFor([&] { return !server().requests("POST", install).empty(); }));
        if (c.leave) {
            delete view.data();
        } else {
            ASSERT_TRUE(setCurrentStore("s2"));
        }
        gate.open();
        ASSERT_TRUE(waitFor([&] { return snackText() == c.told; })) << snackText().toStdString();
        EXPECT_TRUE(waitFor([&] { return !view || !view->installingId(); }));
        const auto posts = server().requests("POST", install);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].json(), ordered_json({{"storeId", "s1"}}));
        EXPECT_EQ(server().item("stores", "s2").value("templateId", ordered_json()), ordered_json("st7100"));
        for (int i = 0; i < 40 && scope->snackBars()->current(); ++i)
            advance(500);  // the bar goes before the next case's
    }
}

// An install the server carried out whose answer was lost is found on the
// store read again: the merchant is told it is installed and the grid shows
// it as the store's, so a second install is not asked for.
TEST_F(TemplatesViewTest, AnInstallWhoseAnswerWasLostIsFoundOnTheStore)
{
    struct Case {
        const char* name;
        Answer lost;  // after the store was linked
    };
    Answer cut = Answer::json(200, {{"store", {{"id", "s1"}}}});
    cut.dropConnection = true;
    const Case cases[] = {{"the server failed after linking", Answer::json(502, ordered_json::object())},
                          {"the connection ended inside the answer", cut}};
    const std::string install = "/store_templates/st7101/install";
    auto which = std::make_shared<std::atomic<int>>(0);  // read on the stand-in's thread
    server().route("POST", install,
                   [&server = server(), which, answers = std::vector{cases[0].lost, cases[1].lost}](
                       const selvo::testing::LoggedRequest&) {
                       ordered_json linked = server.item("stores", "s1");
                       linked["templateId"] = "st7101";
                       server.put("stores", linked);
                       return std::optional(answers.at(std::size_t(which->load())));
                   });
    const ordered_json before = server().item("stores", "s1");
    auto restore = qScopeGuard([&] { server().put("stores", before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        which->store(int(&c - cases));
        server().put("stores", before);
        chooseStore("s1");
        TemplatesView* view = openView();
        server().clearLog();
        auto task = view->install(templateOf(R"({"id":"st7101","storeId":"s3","userId":"u2","title":"Casbah"})"));
        ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
        EXPECT_EQ(server().requests("POST", install).size(), 1u);
        EXPECT_EQ(snackText(), "Template installed successfully");
        ASSERT_TRUE(waitFor([&] { return !view->shownTemplates().empty() && view->shownTemplates()[0].id == "st7101"; }));
        EXPECT_FALSE(find<QWidget>(QStringLiteral("noTemplateLinkedCard"))->isVisible());
    }
}

// A failed load tells it in the merchant's language, never the failure's own
// technical text, and says it again in a language chosen while it shows.
TEST_F(TemplatesViewTest, AFailedLoadShowsATranslatedMessage)
{
    struct Case {
        const char* name;
        Language language;
        Answer answer;
        QString shown;
        QString afterArabic;
    };
    const QString arabic = QStringLiteral("تعذّر تحميل القوالب. يرجى المحاولة مرة أخرى.");
    const Case cases[] = {
        {"server error", Language::en, Answer::json(500, {{"message", "E_ROW_NOT_FOUND: down"}}),
         QStringLiteral("Couldn't load the templates. Please try again."), arabic},
        {"unreadable answer", Language::fr, Answer::json(200, {{"data", "none"}}),
         QStringLiteral("Impossible de charger les modèles. Veuillez réessayer."), arabic},
        {"refused with a reason", Language::en,
         Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is suspended"}}})}}),
         QStringLiteral("Store is suspended"), QStringLiteral("Store is suspended")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(1280, 800, c.language);
        chooseStore("s1");
        TemplatesView* view = openView();
        server().script("GET", "/store_templates", c.answer, 2);
        auto failing = view->loadMarketplace();
        ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
        auto* text = find<QLabel>(QStringLiteral("templatesErrorText"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(find<QWidget>(QStringLiteral("templatesError"))->isVisible());
        EXPECT_EQ(text->text(), c.shown);
        EXPECT_EQ(view->error(), std::optional(c.shown));
        selvo::testing::runTask(scope->setLanguage(Language::ar));
        EXPECT_TRUE(waitFor([&] { return text->text() == c.afterArabic; })) << text->text().toStdString();
    }
}

TEST_F(TemplatesViewTest, AnOlderLoadNeverOverwritesTheGrid)
{
    chooseStore("s1");
    Answer slow = Answer::json(200, {{"data", ordered_json::array({{{"id", "old"}, {"storeId", "s3"}, {"userId", "u2"},
                                                                    {"title", "Old store's"}}})},
                                     {"meta", {{"total", 1}, {"perPage", 100}, {"currentPage", 1}}}});
    slow.delay = std::chrono::milliseconds(700);
    server().script("GET", "/store_templates", slow, 1);
    auto* view = show(new TemplatesView(QStringLiteral("s1"), sdkStoreTemplatesCalls()));
    advance(10);
    auto task = view->loadMarketplace();
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    selvo::testing::waitUntil([] { return false; }, 900);
    for (const auto& t : view->shownTemplates())
        EXPECT_NE(t.id, "old");
}

// A store template written elsewhere while the screen is open (the template
// editor's save, a new one made there) is shown without a reload, and what
// the merchant typed in the search stays.
TEST_F(TemplatesViewTest, ATemplateWrittenElsewhereIsShownWithoutAReload)
{
    chooseStore("s1");
    TemplatesView* view = openView();
    auto* search = find<QLineEdit>(QStringLiteral("templatesSearch"));
    QTest::keyClicks(search, QStringLiteral("Nour"));
    const std::string renamed = "Nour Boutique d'été";
    StoreTemplateUpdate update;
    update.title = renamed;
    auto updating = sv.storeTemplates.update(update, QStringLiteral("st7120"));
    ASSERT_TRUE(waitFor([&] { return shownTemplate(view, "st7120").title == renamed; }));
    EXPECT_EQ(search->text(), QStringLiteral("Nour"));

    StoreTemplateCreate made;
    made.storeId = "s1";
    made.title = "Nour Soldes";
    auto creating = sv.storeTemplates.create(made);
    ASSERT_TRUE(waitFor([&] {
        const auto shown = view->shownTemplates();
        return std::any_of(shown.begin(), shown.end(), [](const StoreTemplate& t) { return t.title == "Nour Soldes"; });
    }));
    EXPECT_FALSE(view->isLoading());
}

TEST_F(TemplatesViewTest, ThemePanelLimitsAndActions)
{
    chooseStore("s1");
    TemplatesView* view = openView();
    const StoreTemplate casbah = shownTemplate(view, "st7101");
    ASSERT_EQ(casbah.tags.size(), 15u);
    view->openThemePanel(casbah);
    advance(400);
    auto* panel = find<QWidget>(QStringLiteral("storeTemplateThemePanel"));
    ASSERT_TRUE(panel);
    int tags = 0, shots = 0;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        tags += w->objectName() == QLatin1String("themeTag");
        shots += w->objectName() == QLatin1String("themeScreenshot");
    }
    EXPECT_EQ(tags, 10);
    EXPECT_EQ(shots, 12);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("themeDemo"))->isEnabled());
    shot(QStringLiteral("templates_theme_panel_en"));
    click(find<QToolButton>(QStringLiteral("themeClose")));
    advance(400);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("storeTemplateThemePanel")));

    for (const char* demo : {"   ", "javascript:alert(1)"}) {
        StoreTemplate other = casbah;
        other.demoUrl = demo;
        view->openThemePanel(other);
        advance(400);
        EXPECT_FALSE(find<QPushButton>(QStringLiteral("themeDemo"))->isEnabled()) << demo;
        click(find<QToolButton>(QStringLiteral("themeClose")));
        advance(400);
    }
}

// The panel's Install runs on Enter and closes the panel on its answer; a
// refused install tells its failure, and a panel closed by Escape while the
// install is on its way still lets the answer refresh the store and tell.
TEST_F(TemplatesViewTest, ThePanelsInstallAnswersAlsoAfterThePanelWasClosed)
{
    struct Case {
        const char* name;
        const char* id;  // one template a case: an installed one becomes the store's own
        bool refused;
        bool closedMeanwhile;
    };
    const Case cases[] = {{"installed", "st7101", false, false},
                          {"refused", "st7102", true, false},
                          {"closed meanwhile", "st7104", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseStore("s1");
        TemplatesView* view = openView();
        const StoreTemplate shown = shownTemplate(view, c.id);
        const std::string install = std::string("/store_templates/") + c.id + "/install";
        selvo::testing::AnswerGate gate;
        if (c.refused)
            server().script("POST", install,
                            Answer::json(422, {{"errors", ordered_json::array({{{"message", "Template unavailable"}}})}}), 1);
        if (c.closedMeanwhile)
            server().route("POST", install, gate.holdThenPass());
        view->openThemePanel(shown);
        advance(400);
        ASSERT_TRUE(find<QWidget>(QStringLiteral("storeTemplateThemePanel")));
        server().clearLog();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !server().requests("POST", install).empty(); }));
        if (c.closedMeanwhile) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            advance(400);
            ASSERT_FALSE(find<QWidget>(QStringLiteral("storeTemplateThemePanel")));
            gate.open();
        }
        ASSERT_TRUE(waitFor([&] { return !view->installingId(); }));
        advance(400);
        EXPECT_FALSE(find<QWidget>(QStringLiteral("storeTemplateThemePanel")));
        EXPECT_EQ(snackText() == "Template installed successfully", !c.refused) << snackText().toStdString();
        EXPECT_EQ(lines("/stores/s1").empty(), c.refused);
        EXPECT_EQ(server().requests("POST", install).size(), 1u);
        server().clearScripts();
        advance(11000);  // the snack bar goes
    }
}

// The open theme panel reads in the language chosen while it is open.
TEST_F(TemplatesViewTest, TheOpenThemePanelFollowsALanguageChosenWhileItIsOpen)
{
    struct Case {
        Language language;
        QStringList shown;  // install, demo, a metric, a heading, a bullet, the paragraph
    };
    const Case cases[] = {
        {Language::fr,
         {QStringLiteral("Installer"), QStringLiteral("Démo"), QStringLiteral("Points forts"), QStringLiteral("Ce que vous obtenez"),
          QStringLiteral("Lancement rapide"),
          QStringLiteral("Cela applique la mise en page et les styles à votre boutique en ligne. Vous pourrez tout affiner "
                         "ensuite dans Personnaliser.")}},
        {Language::ar,
         {QStringLiteral("تثبيت"), QStringLiteral("تجريب"), QStringLiteral("مميزات"), QStringLiteral("ما تحصل عليه"),
          QStringLiteral("إطلاق سريع"), QStringLiteral("سيطبق هذا التخطيط والأنماط على متجرك المباشر. يمكنك تحسين كل شيء لاحقاً من تخصيص.")}},
    };
    chooseStore("s1");
    TemplatesView* view = openView();
    const StoreTemplate casbah = shownTemplate(view, "st7101");
    view->openThemePanel(casbah);
    advance(400);
    auto* panel = find<QWidget>(QStringLiteral("storeTemplateThemePanel"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(find<QPushButton>(QStringLiteral("themePrimary"))->text(), QStringLiteral("Install"));
    const auto missing = [&](const QStringList& wanted) {
        QStringList shown;
        for (QLabel* label : panel->findChildren<QLabel*>())
            shown << label->text();
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            shown << button->text();
        QStringList left;
        for (const QString& text : wanted)
            if (!shown.contains(text))
                left << text;
        return left;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        EXPECT_TRUE(waitFor([&] { return missing(c.shown).isEmpty(); })) << missing(c.shown).join(u'|').toStdString();
    }
}

// The beta notice, open as the language changes, speaks the new one.
TEST_F(TemplatesViewTest, TheBetaNoticeFollowsALanguageChosenWhileItIsOpen)
{
    chooseStore("s1");
    auto* view = show(new TemplatesView(QStringLiteral("s1"), sdkStoreTemplatesCalls()));
    ASSERT_TRUE(waitFor([&] { return !view->isLoading() && find<QPushButton>(QStringLiteral("templatesBetaClose")); }));
    const struct {
        Language language;
        QString title, close;
    } cases[] = {{Language::fr, QStringLiteral("Modèles (bêta)"), QStringLiteral("Fermer")},
                 {Language::ar, QStringLiteral("القوالب (تجريبي)"), QStringLiteral("إغلاق")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        const auto shown = [&] {
            QStringList texts;
            for (QLabel* label : find<QWidget>(QStringLiteral("templatesBetaDialog"))->findChildren<QLabel*>())
                texts << label->text();
            return texts;
        };
        EXPECT_TRUE(waitFor([&] {
            return shown().contains(c.title) && find<QPushButton>(QStringLiteral("templatesBetaClose"))->text() == c.close;
        })) << shown().join(u'|').toStdString();
    }
    closeBeta();
}

TEST_F(TemplatesViewTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openScreen(1280, 800, language);
        chooseStore("s1");
        Answer slow = Answer::json(200, {{"data", ordered_json::array()}, {"meta", {{"total", 0}, {"perPage", 100}, {"currentPage", 1}}}});
        slow.delay = std::chrono::milliseconds(1500);
        server().script("GET", "/store_templates", slow, 2);
        auto* view = show(new TemplatesView(QStringLiteral("s1"), sdkStoreTemplatesCalls()));
        advance(400);
        shot(QStringLiteral("templates_beta_%1").arg(QLatin1String(code)));
        closeBeta();
        shot(QStringLiteral("templates_loading_%1").arg(QLatin1String(code)));
        ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
        shot(QStringLiteral("templates_empty_%1").arg(QLatin1String(code)));
        auto reload = view->loadMarketplace();
        ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
        selvo::testing::waitUntil([] { return false; }, 500);
        shot(QStringLiteral("templates_loaded_%1").arg(QLatin1String(code)));
        view->openThemePanel(view->shownTemplates()[0]);
        advance(400);
        selvo::testing::waitUntil([] { return false; }, 400);
        shot(QStringLiteral("templates_theme_panel_%1").arg(QLatin1String(code)));
        click(find<QToolButton>(QStringLiteral("themeClose")));
        advance(400);
        server().script("GET", "/store_templates", Answer::json(500, {{"message", "Service unavailable"}}), 2);
        auto failing = view->loadMarketplace();
        ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
        shot(QStringLiteral("templates_error_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui::store_templates
