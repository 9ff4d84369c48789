#include "selvo_deroruda/src/shared/pickers/pickers.h"

#include "selvo_deroruda/src/shared/pickers/picker_list.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/scroll_bar_room.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <fstream>
#include <sstream>

namespace selvo::ui {
namespace {

using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

// The seed's catalogue pictures under the addresses the seed names.
void installCataloguePictures()
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/__pictures.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& picture : nlohmann::ordered_json::parse(text.str())) {
        const QString id = QString::fromStdString(picture.value("id", ""));
        if (!id.startsWith(QStringLiteral("u/products/")) && !id.startsWith(QStringLiteral("u/templates/")))
            continue;
        NetworkImageCache::instance().insert(
            QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/") + id,
            QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", "")))));
    }
}

class PickersTest : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        installCataloguePictures();
    }

    [[nodiscard]] PickerList* pickerList() const { return find<PickerList>(QStringLiteral("pickerList")); }
    void choose(int row)
    {
        PickerList* list = pickerList();
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->entryRect(row).center());
        advance(600);
    }
    void closePanel()
    {
        ASSERT_NE(topRoute(), nullptr);
        topRoute()->dismiss();
        advance(600);
    }
    void loadStores() { selvo::testing::runTask(stores->run(ev::Load{})); }
    [[nodiscard]] std::vector<selvo::testing::LoggedRequest> productRequests() const
    {
        return StoresTestEnv::server().requests("GET", "/products");
    }
    void openPicker(std::function<QCoro::Task<>()> run)
    {
        m_running = std::move(run);
        m_task = std::make_unique<QCoro::Task<>>(m_running());
        advance(600);
    }

private:
    std::function<QCoro::Task<>()> m_running;
    std::unique_ptr<QCoro::Task<>> m_task;
};

TEST_F(PickersTest, ProductPickerListsTheFirstPageAndSearches)
{
    std::optional<std::optional<Product>> result;
    openPicker([&]() -> QCoro::Task<> { result = co_await showProductPicker(window.get(), QStringLiteral("s1")); });
    // 10 of 12: the picker asks for no further page.
    ASSERT_TRUE(waitFor([&] { return pickerList() != nullptr && pickerList()->count() == 10; }, 15000));
    const auto requests = productRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (selvo::testing::Pairs{{"page", "1"}, {"limit", "10"}, {"store_id", "s1"}}));
    ASSERT_NE(topRoute(), nullptr);
    auto* field = topRoute()->findChild<QLineEdit*>(QStringLiteral("resourceSearchField"));
    auto* searchButton = find<QToolButton>(QStringLiteral("resourceSearchButton"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(searchButton, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search..."));

    click(searchButton);
    advance(600);
    ASSERT_TRUE(waitFor([&] { return field->isVisible() && field->isEnabled(); }));
    QTest::keyClicks(field, QStringLiteral("ro"));
    // Each key sends its own search; the two may reach the server in either
    // order, and the list shows the answer to the newest.
    const auto searchedFor = [&](const std::string& text) {
        for (const auto& request : productRequests())
            if (request.queryValues("q") == std::vector<std::string>{text})
                return true;
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return searchedFor("ro") && pickerList() && pickerList()->count() == 3; }, 15000));

    choose(1);  // "Caftan brodé", "Robe kabyle", "Rose des sables"
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->name, "Robe kabyle");
    EXPECT_FALSE(stores->state().store);  // a given store id leaves the current store alone
}

// The product list failing to load shows its failure with Retry; Retry lists
// again and a product is then picked as usual.
TEST_F(PickersTest, AProductListThatFailsOffersRetry)
{
    StoresTestEnv::server().script("GET", "/products", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    std::optional<std::optional<Product>> result;
    openPicker([&]() -> QCoro::Task<> { result = co_await showProductPicker(window.get(), QStringLiteral("s1")); });
    QPushButton* retry = nullptr;
    ASSERT_TRUE(waitFor([&] {
        retry = find<QPushButton>(QStringLiteral("resourceRetryButton"));
        return retry && retry->isVisible();
    }, 15000));
    EXPECT_EQ(pickerList(), nullptr);
    click(retry);
    ASSERT_TRUE(waitFor([&] { return pickerList() != nullptr && pickerList()->count() == 10; }, 15000));
    EXPECT_EQ(productRequests().size(), 2u);
    choose(0);
    ASSERT_TRUE(result && *result);
}

TEST_F(PickersTest, WithoutStoresNothingIsPickedAndNothingChanges)
{
    std::optional<std::optional<Store>> store;
    openPicker([&]() -> QCoro::Task<> { store = co_await showStorePicker(window.get()); });
    auto* empty = find<QLabel>(QStringLiteral("noStoresText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No stores"));
    closePanel();
    ASSERT_TRUE(store);
    EXPECT_FALSE(*store);

    std::optional<std::optional<Product>> product;
    openPicker([&]() -> QCoro::Task<> { product = co_await showProductPicker(window.get()); });
    closePanel();
    ASSERT_TRUE(product);
    EXPECT_FALSE(*product);
    EXPECT_FALSE(stores->state().store);
    EXPECT_TRUE(productRequests().empty());
}

TEST_F(PickersTest, AStorePickedInTheProductPickerStaysCurrent)
{
    loadStores();
    ASSERT_FALSE(stores->state().stores.empty());
    std::optional<std::optional<Product>> product;
    openPicker([&]() -> QCoro::Task<> { product = co_await showProductPicker(window.get()); });
    ASSERT_NE(pickerList(), nullptr);
    EXPECT_EQ(pickerList()->count(), static_cast<int>(stores->state().stores.size()));
    choose(0);
    ASSERT_TRUE(waitFor([&] { return !productRequests().empty(); }));
    EXPECT_EQ(productRequests()[0].queryValues("store_id"), std::vector<std::string>{"s1"});
    closePanel();
    ASSERT_TRUE(product);
    EXPECT_FALSE(*product);
    ASSERT_TRUE(stores->state().store);
    EXPECT_EQ(stores->state().store->id, "s1");
}

// The store picked is the holder's copy at the pick, so a change heard meanwhile is neither lost
// to the caller nor undone in the holder (whose copy the next write of the
// store starts from).
TEST_F(PickersTest, AStorePickedKeepsWhatTheHolderHeardWhileThePickerWasOpen)
{
    ASSERT_TRUE(setCurrentStore("s1"));
    Store changed = *stores->state().store;

    std::optional<std::optional<Store>> picked;
    openPicker([&]() -> QCoro::Task<> { picked = co_await showStorePicker(window.get()); });
    changed.title = "Heard while picking";
    selvo::testing::runTask(stores->run(ev::Set{changed}));
    choose(0);
    ASSERT_TRUE(picked && *picked);
    EXPECT_EQ((*picked)->title, "Heard while picking");

    std::optional<std::optional<Product>> product;
    openPicker([&]() -> QCoro::Task<> { product = co_await showProductPicker(window.get()); });
    changed.description = "Also heard";
    selvo::testing::runTask(stores->run(ev::Set{changed}));
    choose(0);
    closePanel();
    ASSERT_TRUE(product);
    ASSERT_TRUE(stores->state().store);
    EXPECT_EQ(stores->state().store->title, "Heard while picking");
    EXPECT_EQ(stores->state().store->description, "Also heard");
}

// The list follows the holder while the panel is open: a store deleted
// elsewhere meanwhile is gone from it, and the row it held picks the store
// shown there now.
TEST_F(PickersTest, TheStoreListFollowsTheHolderWhileThePickerIsOpen)
{
    loadStores();
    const std::vector<Store> opened = stores->state().stores;
    ASSERT_GE(opened.size(), 2u);
    std::optional<std::optional<Store>> picked;
    openPicker([&]() -> QCoro::Task<> { picked = co_await showStorePicker(window.get()); });
    ASSERT_NE(pickerList(), nullptr);
    ASSERT_EQ(pickerList()->count(), int(opened.size()));
    pickerList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pickerList(), Qt::Key_Down);

    auto& server = StoresTestEnv::server();
    const nlohmann::ordered_json deleted = server.item("stores", opened[0].id);
    auto restore = qScopeGuard([&] { server.put("stores", deleted); });
    server.remove("stores", opened[0].id);
    selvo::testing::runTask(stores->run(ev::Reload{}));
    ASSERT_TRUE(waitFor([&] { return pickerList() && pickerList()->count() == int(opened.size()) - 1; }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), pickerList());  // the merchant's place in the list stays theirs
    choose(0);
    ASSERT_TRUE(picked && *picked);
    EXPECT_EQ((*picked)->id, stores->state().stores.at(0).id);
    EXPECT_NE((*picked)->id, opened[0].id);
}

// The product list is made anew as each answer arrives; the merchant's focus
// stays where it was: in the search field, or on the list (the new one).
TEST_F(PickersTest, TheFocusStaysWhereItWasWhenTheProductListArrives)
{
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("nothing");
    };
    // The search field, shown by its button; null when it never shows.
    const auto openSearch = [&]() -> QLineEdit* {
        auto* button = find<QToolButton>(QStringLiteral("resourceSearchButton"));
        if (!button)
            return nullptr;
        click(button);
        QLineEdit* field = nullptr;
        waitFor([&] {
            field = topRoute() ? topRoute()->findChild<QLineEdit*>(QStringLiteral("resourceSearchField")) : nullptr;
            return field && field->isVisible() && field->isEnabled();
        });
        return field && field->isVisible() ? field : nullptr;
    };
    const auto putFocusOn = [](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([w] { return QApplication::focusWidget() == w; }));
    };
    struct Case {
        const char* name;
        std::function<void(selvo::testing::AnswerGate&)> held;  // the focus put while an answer is held
        int rows;
        const char* focused;
    };
    const Case cases[] = {
        {"in the search field while the first page is on its way",
         [&](selvo::testing::AnswerGate&) { putFocusOn(openSearch()); },
         10, "resourceSearchField"},
        {"in the search field, typing, while a search's answer is on its way",
         [&](selvo::testing::AnswerGate& gate) {
             gate.open();
             ASSERT_TRUE(waitFor([&] { return pickerList() && pickerList()->count() == 10; }, 15000));
             QLineEdit* field = openSearch();
             putFocusOn(field);
             selvo::testing::AnswerGate search;  // opens as it goes, the merchant still in the field
             StoresTestEnv::server().route("GET", "/products", search.holdThenPass());
             QTest::keyClicks(field, QStringLiteral("ro"));
             ASSERT_TRUE(waitFor([&] {
                 for (const auto& request : productRequests())
                     if (request.queryValues("q") == std::vector<std::string>{"ro"})
                         return true;
                 return false;
             }));
         },
         3, "resourceSearchField"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().route("GET", "/products", gate.holdThenPass());
        std::optional<std::optional<Product>> result;
        openPicker([&]() -> QCoro::Task<> { result = co_await showProductPicker(window.get(), QStringLiteral("s1")); });
        c.held(gate);
        if (HasFatalFailure())
            return;
        gate.open();
        ASSERT_TRUE(waitFor([&] { return pickerList() && pickerList()->count() == c.rows; }, 15000));
        settle();
        EXPECT_EQ(focusName(), c.focused);
        EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
        closePanel();
        ASSERT_TRUE(result);
    }
}

TEST_F(PickersTest, TemplatesShowInTwoColumns)
{
    std::optional<std::optional<ProductLandingPageTemplate>> none;
    openPicker([&]() -> QCoro::Task<> { none = co_await showTemplatePicker(window.get()); });
    ASSERT_TRUE(none);  // no current store: nothing opens
    EXPECT_FALSE(*none);
    EXPECT_EQ(topRoute(), nullptr);

    loadStores();
    selvo::testing::runTask(stores->run(ev::Set{stores->state().stores.at(0)}));
    std::optional<std::optional<ProductLandingPageTemplate>> result;
    openPicker([&]() -> QCoro::Task<> { result = co_await showTemplatePicker(window.get()); });
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templateGrid")) != nullptr; }));
    advance(400);
    const auto tiles = find<QWidget>(QStringLiteral("templateGrid"))->findChildren<TemplateTile*>();
    ASSERT_EQ(tiles.size(), 9);  // the seed's templates of s1
    EXPECT_EQ(tiles[0]->y(), tiles[1]->y());
    EXPECT_GT(tiles[2]->y(), tiles[0]->y());
    EXPECT_NEAR(tiles[1]->x() - tiles[0]->geometry().right() - 1, 2, 1);
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/product_landing_page_templates").at(0).queryValues("store_id"),
              std::vector<std::string>{"s1"});
    QTest::mouseClick(tiles[1], Qt::LeftButton);
    advance(600);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->id, "t2");
}

// The template tiles keep clear of the grid's scroll bar, which floats on the
// end side (the left in Arabic), as a side panel and as a sheet.
TEST_F(PickersTest, TemplateTilesKeepClearOfTheirScrollBar)
{
    for (const int width : {460, 1280})
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(std::to_string(width) + (language == Language::ar ? " ar" : " en"));
            openScreen(width, 600, language);
            loadStores();
            selvo::testing::runTask(stores->run(ev::Set{stores->state().stores.at(0)}));
            std::optional<std::optional<ProductLandingPageTemplate>> chosen;
            openPicker([&]() -> QCoro::Task<> { chosen = co_await showTemplatePicker(window.get()); });
            ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templateGrid")) != nullptr; }));
            advance(400);
            settle();
            auto* scroll = find<QScrollArea>(QStringLiteral("templateGridScroll"));
            ASSERT_NE(scroll, nullptr);
            QWidget* grid = find<QWidget>(QStringLiteral("templateGrid"));
            const std::optional<int> room = selvo::testing::roomBesideScrollBar(scroll, grid, grid->rect());
            ASSERT_TRUE(room.has_value());
            EXPECT_GE(*room, 8);
            EXPECT_TRUE(selvo::testing::scrollBarsOnEndSide(scroll, language == Language::ar));
            shot(QStringLiteral("template_picker_scroll_%1_%2").arg(width).arg(codeOf(language)));
            closePanel();
            ASSERT_TRUE(waitFor([&] { return chosen.has_value(); }));
        }
}

// The keys alone: the empty list says so in the window's language, Escape
// closes, arrows and Enter choose a store, Tab and Enter a template.
TEST_F(PickersTest, PickedFromTheKeys)
{
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    openScreen(1280, 800, Language::ar);
    std::optional<std::optional<Store>> none;
    openPicker([&]() -> QCoro::Task<> { none = co_await showStorePicker(window.get()); });
    auto* empty = find<QLabel>(QStringLiteral("noStoresText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("لا توجد متاجر"));
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return none.has_value(); }));
    EXPECT_FALSE(*none);

    loadStores();
    ASSERT_GE(stores->state().stores.size(), 2u);
    std::optional<std::optional<Store>> store;
    openPicker([&]() -> QCoro::Task<> { store = co_await showStorePicker(window.get()); });
    ASSERT_NE(pickerList(), nullptr);
    ASSERT_TRUE(waitFor([&] { return pickerList()->hasFocus(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const int row = pickerList()->currentIndex().row();
    ASSERT_GE(row, 0);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return store.has_value(); }));
    ASSERT_TRUE(*store);
    EXPECT_EQ((*store)->id, stores->state().stores.at(std::size_t(row)).id);

    selvo::testing::runTask(stores->run(ev::Set{stores->state().stores.at(0)}));
    std::optional<std::optional<ProductLandingPageTemplate>> chosen;
    openPicker([&]() -> QCoro::Task<> { chosen = co_await showTemplatePicker(window.get()); });
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templateGrid")) != nullptr; }));
    const auto tiles = find<QWidget>(QStringLiteral("templateGrid"))->findChildren<TemplateTile*>();
    ASSERT_GE(tiles.size(), 2);
    for (int i = 0; i < 6 && QApplication::focusWidget() != tiles[1]; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tiles[1]);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return chosen.has_value(); }));
    ASSERT_TRUE(*chosen);
    EXPECT_EQ((*chosen)->id, "t2");
}

// The three pickers in the three languages (only when screenshots are asked for).
TEST_F(PickersTest, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP();
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1280, 720, language);
        const QString suffix = QStringLiteral("_") + codeOf(language);
        loadStores();
        std::optional<std::optional<Store>> store;
        openPicker([&]() -> QCoro::Task<> { store = co_await showStorePicker(window.get()); });
        shot(QStringLiteral("store_picker") + suffix);
        closePanel();
        selvo::testing::runTask(stores->run(ev::Set{stores->state().stores.at(0)}));
        std::optional<std::optional<Product>> product;
        openPicker([&]() -> QCoro::Task<> { product = co_await showProductPicker(window.get(), QStringLiteral("s1")); });
        waitFor([&] { return pickerList() != nullptr; });
        advance(400);
        shot(QStringLiteral("product_picker") + suffix);
        closePanel();
        std::optional<std::optional<ProductLandingPageTemplate>> chosen;
        openPicker([&]() -> QCoro::Task<> { chosen = co_await showTemplatePicker(window.get()); });
        waitFor([&] { return find<QWidget>(QStringLiteral("templateGrid")) != nullptr; });
        advance(400);
        shot(QStringLiteral("template_picker") + suffix);
        closePanel();
    }
}

}  // namespace
}  // namespace selvo::ui
