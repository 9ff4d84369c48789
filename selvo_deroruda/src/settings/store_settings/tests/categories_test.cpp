#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/settings/store_settings/category_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "testing/dialog_checks.h"
#include "testing/lost_answer.h"
#include "selvo/core/http_types.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QSet>
#include <QThread>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;

TEST(CategoryRules, PicturesAndClearedValues)
{
    for (const auto& [url, allowed] : std::initializer_list<std::pair<std::optional<std::string>, bool>>{
             {"https://cdn.example/a.png", true}, {"http://127.0.0.1:3333/p.png", true}, {"", false},
             {std::nullopt, false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
             {"data:image/png;base64,AAAA", false}, {"https://", false}})
        EXPECT_EQ(isCategoryPictureUrl(url), allowed) << url.value_or("none");

    const Category had{.id = "c9", .parentId = "c1", .name = "A", .description = "d", .photoUrl = "https://x/p.png"};
    const CategoryUpdate cleared = categoryUpdate(had, {.name = QStringLiteral(" A "), .metadata = had.metadata});
    EXPECT_EQ(cleared.setToNull, (std::vector<std::string>{"description", "photoUrl"}));
    EXPECT_FALSE(cleared.parentId);  // not the panel's: a move made elsewhere stays
    EXPECT_FALSE(cleared.metadata);
    EXPECT_EQ(cleared.name, " A ");  // sent as typed
    const Category bare{.id = "c9", .name = "A"};
    const CategoryUpdate unchanged = categoryUpdate(bare, {.name = QStringLiteral("A")});
    EXPECT_TRUE(unchanged.setToNull.empty());
    EXPECT_FALSE(unchanged.name);  // left as it opened
    const CategoryUpdate kept = categoryUpdate(had, {.name = QStringLiteral("A"), .description = QStringLiteral("d"),
                                                     .photoUrl = QStringLiteral("https://x/p.png")});
    EXPECT_FALSE(kept.name || kept.description || kept.photoUrl);
    EXPECT_TRUE(kept.setToNull.empty());
    EXPECT_EQ(newEntryMetadata()["id"]->get<std::string>().size(), 8u);
}

class CategoriesTest : public ui::testing::StoreSettingsFixture {
protected:
    void openView()
    {
        view = show(createCategoriesSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] {
            auto* spinner = find<QWidget>(QStringLiteral("categoriesLoading"));
            return lists() > 0 && (!spinner || spinner->isHidden());
        }));
        settle();
    }
    void type(const QString& field, const QString& text)
    {
        auto* input = find<QLineEdit>(field);
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    [[nodiscard]] static std::size_t lists() { return StoresTestEnv::server().requests("GET", "/categories").size(); }
    QWidget* view = nullptr;
};

TEST_F(CategoriesTest, TheListIsAskedWithTheRouteStoreBeforeAnyStoreIsCurrent)
{
    openView();
    auto* page = dynamic_cast<SettingsPage*>(view);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isLoading());  // no current store yet
    const auto requests = StoresTestEnv::server().requests("GET", "/categories");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/v1/categories?store_id=s1");
    openStore(QStringLiteral("s1"));
    settle();
    EXPECT_FALSE(page->isLoading());
    ASSERT_EQ(rows(QStringLiteral("categoryRow-")).size(), 3u);
    // "Maison" has a picture, "Épicerie fine" an empty address: a folder, no fetch.
    auto thumbnails = view->findChildren<QWidget*>(QStringLiteral("categoryThumbnail"));
    EXPECT_EQ(rows(QStringLiteral("categoryRow-"))[2]->findChild<QLabel*>(QStringLiteral("categorySubtitle"))->text(),
              QStringLiteral("Store Category"));
}

TEST_F(CategoriesTest, AnEmptyStoreOffersToAddAndANewCategoryIsSentWholeThenReloaded)
{
    StoresTestEnv::server().script(
        "GET", "/categories", Answer::json(200, {{"data", ordered_json::array()}, {"meta", {{"total", 0}}}}), 1);
    openStore(QStringLiteral("s1"));
    openView();
    EXPECT_EQ(find<QLabel>(QStringLiteral("settingsEmptyMessage"))->text(), QStringLiteral("No categories added yet"));
    auto* add = find<QPushButton>(QStringLiteral("settingsEmptyAction"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), QStringLiteral("Add Category"));
    click(add);
    ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);

    type(QStringLiteral("categoryNameField"), QString(33, u'n'));
    click(find<QPushButton>(QStringLiteral("categorySave")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("categoryNameFieldMessage"))->text(),
              QStringLiteral("Value must have a length less than or equal to 32."));

    StoresTestEnv::server().route("POST", "/categories", [](const LoggedRequest&) -> std::optional<Answer> {
        QThread::msleep(150);
        return std::nullopt;
    });
    type(QStringLiteral("categoryNameField"), QStringLiteral("Shoes"));
    auto* save = find<QPushButton>(QStringLiteral("categorySave"));
    click(save);
    click(save);  // ignored while saving
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoryPanel")) == nullptr; }));
    const auto posts = bodies("POST", "/categories");
    ASSERT_EQ(posts.size(), 1u);
    ordered_json body = posts[0];
    const std::string id = body["metadata"]["id"];
    EXPECT_EQ(id.size(), 8u);
    body["metadata"]["id"] = "<id>";
    EXPECT_EQ(body.dump(),
              R"({"storeId":"s1","parentId":null,"name":"Shoes","description":null,"photoUrl":null,"metadata":{"id":"<id>"}})");
    EXPECT_EQ(lists(), 2u);  // reloaded before the panel closed
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("categoryRow-")).size() == 4; }));
}

TEST_F(CategoriesTest, ClearingThePictureOrDescriptionOfACategoryClearsItOnTheServer)
{
    openStore(QStringLiteral("s1"));
    openView();
    auto list = rows(QStringLiteral("categoryRow-"));
    ASSERT_EQ(list.size(), 3u);
    click(list[1]);  // "Maison", with a picture
    auto* image = find<ImagePickerAndUploader>(QStringLiteral("categoryImageField"));
    ASSERT_NE(image, nullptr);
    // Metadata and a name written elsewhere while the panel is open stay.
    ordered_json stored = StoresTestEnv::server().item("categories", "c2");
    stored["metadata"]["featured"] = true;
    stored["name"] = "Maison et jardin";
    StoresTestEnv::server().put("categories", stored);
    emit image->removed();
    click(find<QPushButton>(QStringLiteral("categorySave")));
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/categories/c2").empty(); }));
    const ordered_json body = bodies("PUT", "/categories/c2")[0];
    ASSERT_TRUE(body.contains("photoUrl"));
    EXPECT_TRUE(body["photoUrl"].is_null());
    EXPECT_FALSE(body.contains("description"));  // it had none
    EXPECT_FALSE(body.contains("metadata"));
    EXPECT_FALSE(body.contains("name"));
    const ordered_json saved = StoresTestEnv::server().item("categories", "c2");
    EXPECT_EQ(saved["metadata"]["featured"], true);
    EXPECT_EQ(saved["name"], "Maison et jardin");
}

// The panel offers no way to move a category: a move to another parent made
// elsewhere while it was open stays once the merchant renames it.
TEST_F(CategoriesTest, ARenameKeepsTheParentATeammateMovedTheCategoryUnderMeanwhile)
{
    ordered_json had = StoresTestEnv::server().item("categories", "c2");
    had["parentId"] = "c1";
    StoresTestEnv::server().put("categories", had);
    openStore(QStringLiteral("s1"));
    openView();
    click(rows(QStringLiteral("categoryRow-"))[1]);  // "Maison", under c1
    ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
    ordered_json moved = StoresTestEnv::server().item("categories", "c2");
    moved["parentId"] = "c3";
    StoresTestEnv::server().put("categories", moved);
    type(QStringLiteral("categoryNameField"), QStringLiteral("Maison et jardin"));
    click(find<QPushButton>(QStringLiteral("categorySave")));
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/categories/c2").empty(); }));
    const ordered_json saved = StoresTestEnv::server().item("categories", "c2");
    EXPECT_EQ(saved["name"], "Maison et jardin");
    EXPECT_EQ(saved["parentId"], "c3");
}

// Another screen renames the category and rewrites its description while
// its panel is open here, where the description was typed: the panel shows
// the new name and keeps the typed description; the save tells that the
// description was changed there too and sends nothing, and the next save
// sends that description alone.
TEST_F(CategoriesTest, TheOpenPanelShowsARenameWrittenElsewhereAndSendsOnlyItsOwnChange)
{
    openStore(QStringLiteral("s1"));
    openView();
    click(rows(QStringLiteral("categoryRow-"))[1]);
    ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
    type(QStringLiteral("categoryDescriptionField"), QStringLiteral("Deco"));
    CategoryUpdate rename;
    rename.name = "Maison et jardin";
    rename.description = "Tout";
    selvo::testing::runTask(sdkStoreSettingsCalls()->updateCategory(rename, QStringLiteral("c2")));
    ASSERT_TRUE(waitFor([&] { return find<QLineEdit>(QStringLiteral("categoryNameField"))->text() == "Maison et jardin"; }));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("categoryDescriptionField"))->text(), QStringLiteral("Deco"));
    StoresTestEnv::server().clearLog();
    click(find<QPushButton>(QStringLiteral("categorySave")));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("categoryAlertText"))->isVisible(); }));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("categoryAlertText"))->text().startsWith(QStringLiteral("This was changed elsewhere")));
    EXPECT_TRUE(bodies("PUT", "/categories/c2").empty());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("categoryDescriptionField"))->text(), QStringLiteral("Deco"));
    click(find<QPushButton>(QStringLiteral("categorySave")));
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/categories/c2").empty(); }));
    EXPECT_EQ(bodies("PUT", "/categories/c2")[0].dump(), R"({"description":"Deco"})");
    const ordered_json saved = StoresTestEnv::server().item("categories", "c2");
    EXPECT_EQ(saved["name"], "Maison et jardin");
    EXPECT_EQ(saved["description"], "Deco");
}

// The page kept under another (a product editor pushed over it whose category
// card creates one, a second categories page): what those write is listed
// when the merchant comes back, without the loading spinner.
TEST_F(CategoriesTest, CategoriesWrittenByAnotherScreenAreListed)
{
    openStore(QStringLiteral("s1"));
    openView();
    ASSERT_EQ(rows(QStringLiteral("categoryRow-")).size(), 3u);
    const StoreSettingsCallsRef elsewhere = sdkStoreSettingsCalls();
    const Category created = selvo::testing::runTask(
        elsewhere->createCategory(CategoryCreate{.storeId = "s1", .name = "Sandales"}));
    CategoryUpdate rename;
    rename.name = "Maison et jardin";
    selvo::testing::runTask(elsewhere->updateCategory(rename, QStringLiteral("c2")));
    const auto name = [&](const QString& id) {
        auto* row = find<QWidget>(QStringLiteral("categoryRow-") + id);
        return row ? row->findChild<QLabel*>(QStringLiteral("categoryName"))->text() : QString();
    };
    EXPECT_TRUE(waitFor([&] {
        return name(QString::fromStdString(created.id)) == QStringLiteral("Sandales")
               && name(QStringLiteral("c2")) == QStringLiteral("Maison et jardin");
    }));
    EXPECT_EQ(find<QWidget>(QStringLiteral("categoriesLoading")), nullptr);
}

// A category written elsewhere while the list is on its way (read by the
// server before the write, answered after it): the list reads again, where it
// kept the answer from before the write.
TEST_F(CategoriesTest, AWriteElsewhereWhileTheListIsOnItsWayIsListed)
{
    openStore(QStringLiteral("s1"));
    const StoreSettingsCallsRef elsewhere = sdkStoreSettingsCalls();
    const auto name = [&](const QString& id) {
        auto* row = find<QWidget>(QStringLiteral("categoryRow-") + id);
        return row ? row->findChild<QLabel*>(QStringLiteral("categoryName"))->text() : QString();
    };
    std::string created;
    const struct {
        const char* name;
        std::function<void()> write;
        std::function<bool()> listed;
    } cases[] = {
        {"create",
         [&] { created = selvo::testing::runTask(elsewhere->createCategory(CategoryCreate{.storeId = "s1", .name = "Sandales"})).id; },
         [&] { return name(QString::fromStdString(created)) == QStringLiteral("Sandales"); }},
        {"rename",
         [&] {
             CategoryUpdate rename;
             rename.name = "Maison et jardin";
             selvo::testing::runTask(elsewhere->updateCategory(rename, QStringLiteral("c2")));
         },
         [&] { return name(QStringLiteral("c2")) == QStringLiteral("Maison et jardin"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().holdAnswers("GET", "/categories", gate.held());
        const std::size_t before = lists();
        view = show(createCategoriesSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] { return lists() > before; }));
        c.write();
        settle();  // its notice reaches the list while the read is held
        gate.open();
        EXPECT_TRUE(waitFor(c.listed));
        EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoriesLoading")) == nullptr; }));
    }
}

// The read again that overtakes the list's first read stands for it: when it
// fails the merchant is told, as the first read's failure would have been.
TEST_F(CategoriesTest, AFailedReadAgainOverTheFirstReadIsTold)
{
    openStore(QStringLiteral("s1"));
    selvo::testing::AnswerGate gate;
    StoresTestEnv::server().holdAnswers("GET", "/categories", gate.held());
    const std::size_t before = lists();
    view = show(createCategoriesSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
    ASSERT_TRUE(waitFor([&] { return lists() > before; }));
    StoresTestEnv::server().script("GET", "/categories", Answer::json(500, {{"message", "down"}}), 1);
    selvo::testing::runTask(sdkStoreSettingsCalls()->createCategory(CategoryCreate{.storeId = "s1", .name = "Sandales"}));
    settle();  // its notice reaches the list while the read is held
    gate.open();
    EXPECT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("Failed to load categories: ")); }))
        << snackText().toStdString();
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoriesLoading")) == nullptr; }));
}

// Save pressed while a dropped picture is on its way waits for it and saves
// the category with the new address, once.
TEST_F(CategoriesTest, ASaveDuringThePicturesUploadSavesItsAddress)
{
    selvo::testing::AnswerGate gate;
    StoresTestEnv::server().route("POST", "/services/files", [held = gate.held()](const LoggedRequest&) {
        held.wait_for(std::chrono::seconds(60));
        return std::optional(Answer::json(200, {{"name", "new.png"}, {"path", "categories/new.png"}}));
    });
    openStore(QStringLiteral("s1"));
    openView();
    click(rows(QStringLiteral("categoryRow-"))[1]);  // "Maison", with a picture
    auto* image = find<ImagePickerAndUploader>(QStringLiteral("categoryImageField"));
    ASSERT_NE(image, nullptr);
    QMimeData data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);  // a new picture's pixels are not set
    picture.save(&buffer, "PNG");
    data.setData(QStringLiteral("image/png"), png);
    auto dropping = image->dropZone()->drop(data);
    ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("POST", "/services/files").empty(); }));
    auto* save = find<BusyButton>(QStringLiteral("categorySave"));
    click(save);
    click(save);
    EXPECT_TRUE(save->isBusy());
    settle();
    EXPECT_TRUE(bodies("PUT", "/categories/c2").empty());
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/categories/c2").empty(); }));
    advance(400);
    ASSERT_EQ(bodies("PUT", "/categories/c2").size(), 1u);
    const std::string photo = bodies("PUT", "/categories/c2")[0].value("photoUrl", std::string());
    EXPECT_TRUE(photo.ends_with("/categories/new.png")) << photo;
}

// The panel closed by Escape while its save is on its way: the category the
// answer brings still joins the list.
TEST_F(CategoriesTest, APanelClosedWhileItsSaveIsOnItsWayStillReloadsTheList)
{
    openStore(QStringLiteral("s1"));
    openView();
    ASSERT_EQ(rows(QStringLiteral("categoryRow-")).size(), 3u);
    selvo::testing::AnswerGate gate;
    StoresTestEnv::server().route("POST", "/categories", gate.holdThenPass());
    click(find<QPushButton>(QStringLiteral("categoryAdd")));
    ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
    type(QStringLiteral("categoryNameField"), QStringLiteral("Shoes"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("categoryNameField")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("POST", "/categories").empty(); }));
    QTest::keyClick(view->window()->focusWidget() ? view->window()->focusWidget() : view, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoryPanel")) == nullptr; }));
    const std::size_t listed = lists();
    gate.open();
    ASSERT_TRUE(waitFor([&] { return lists() > listed; }));
    EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("categoryRow-")).size() == 4; }));
}

// A create whose answer was lost may have made the category: the next Save
// looks for it and saves over it, so the store never holds it twice; one that
// did not land is sent again.
TEST_F(CategoriesTest, ASaveAfterALostCreateAnswerMakesTheCategoryOnce)
{
    openStore(QStringLiteral("s1"));
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        const StoreSettingsCallsRef inner = sdkStoreSettingsCalls();
        auto calls = std::make_shared<StoreSettingsCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createCategory = [inner, tries, lands](CategoryCreate body) {
            return selvo::testing::answerLostIf<Category>(
                (*tries)++ == 0, lands, [inner](CategoryCreate b) { return inner->createCategory(std::move(b)); },
                std::move(body));
        };
        view = show(createCategoriesSettingsView(QStringLiteral("s1"), calls, nullptr));
        ASSERT_TRUE(waitFor([&] { return !rows(QStringLiteral("categoryRow-")).empty(); }));
        const std::size_t before = rows(QStringLiteral("categoryRow-")).size();
        click(find<QPushButton>(QStringLiteral("categoryAdd")));
        ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
        const QString name = lands ? QStringLiteral("Perdue") : QStringLiteral("Jamais partie");
        type(QStringLiteral("categoryNameField"), name);
        auto* save = find<QPushButton>(QStringLiteral("categorySave"));
        click(save);
        ASSERT_TRUE(waitFor([&] { return *tries == 1 && save->isEnabled(); }));
        ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);  // kept open with what was typed
        click(save);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoryPanel")) == nullptr; }));
        int held = 0;
        for (const auto& category : StoresTestEnv::server().items("categories"))
            held += category["name"] == name.toStdString() ? 1 : 0;
        EXPECT_EQ(held, 1);
        EXPECT_EQ(*tries, lands ? 1 : 2);
        EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("categoryRow-")).size() == before + 1; }));
    }
}

// The panel closed by Escape while its save is on its way, then the server
// says no: the window tells it, and the focus is back on the page.
TEST_F(CategoriesTest, APanelClosedWhileItsSaveIsOnItsWayTellsARefusal)
{
    struct Case {
        const char* name;
        Answer answer;
        QString told;
    };
    const Case cases[] = {
        {"refused", Answer::json(422, {{"errors", {{{"message", "Category exists"}, {"field", "category"}}}}}),
         QStringLiteral("Failed to save category: Category exists")},
        {"failed", Answer::json(500, {{"message", "boom"}}), QStringLiteral("Failed to save category: ")},
    };
    openStore(QStringLiteral("s1"));
    openView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = recordSnacks();
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().route("POST", "/categories", gate.holdFirstThenAnswer(c.answer));
        click(find<QPushButton>(QStringLiteral("categoryAdd")));
        ASSERT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
        type(QStringLiteral("categoryNameField"), QStringLiteral("Mode"));
        const std::size_t posts = StoresTestEnv::server().requests("POST", "/categories").size();
        QTest::keyClick(find<QLineEdit>(QStringLiteral("categoryNameField")), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return StoresTestEnv::server().requests("POST", "/categories").size() > posts; }));
        EXPECT_TRUE(escapeWhileOnItsWay([&] { return find<QWidget>(QStringLiteral("categoryPanel")) == nullptr; },
                                        [&] { gate.open(); },
                                        [&] {
                                            return std::any_of(shown->begin(), shown->end(),
                                                               [&](const QString& text) { return text.startsWith(c.told); });
                                        }))
            << QStringList(shown->begin(), shown->end()).join(QStringLiteral(" | ")).toStdString();
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && focused->isVisible() && focused->window() == view->window());
        EXPECT_EQ(rows(QStringLiteral("categoryRow-")).size(), 3u);
    }
}

TEST_F(CategoriesTest, ARefusedSaveShowsTheMessagesAndAFailedDeleteKeepsTheRow)
{
    openStore(QStringLiteral("s1"));
    openView();
    click(find<QPushButton>(QStringLiteral("categoryAdd")));
    StoresTestEnv::server().script(
        "POST", "/categories",
        Answer::json(422, {{"errors", {{{"message", "Category exists"}, {"field", "category"}}}}}), 1);
    type(QStringLiteral("categoryNameField"), QStringLiteral("Mode"));
    click(find<QPushButton>(QStringLiteral("categorySave")));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("categoryNameFieldMessage"))->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("categoryNameFieldMessage"))->text(), QStringLiteral("Category exists"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("categoryAlertText"))->text(), QStringLiteral("Category exists"));
    EXPECT_NE(find<QWidget>(QStringLiteral("categoryPanel")), nullptr);
    if (auto* route = Route::of(find<QWidget>(QStringLiteral("categoryPanel"))))
        route->dismiss();
    settle();

    StoresTestEnv::server().script("DELETE", "/categories/c1", Answer::json(500, {{"message", "boom"}}), 1);
    click(rows(QStringLiteral("categoryRow-"))[0]->findChild<QToolButton*>(QStringLiteral("categoryMore")));
    auto* menu = find<QMenu>(QStringLiteral("categoryMenu"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("categoryMenuDelete"))->trigger();
    settle();
    click(find<QPushButton>(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("Failed to delete category: ")); }));
    EXPECT_EQ(rows(QStringLiteral("categoryRow-")).size(), 3u);
    EXPECT_EQ(lists(), 1u);
}

// A row's menu from the keys in each language: a second click on its button
// closes it; its Edit panel and its delete question take the focus, show
// without a warning and in the window's language, close on Escape giving the
// focus back to the row's button, and Enter runs them.
TEST_F(CategoriesTest, TheRowMenusDialogsFromTheKeys)
{
    std::map<Language, std::map<QString, QSet<QString>>> shown;  // language, dialog: Latin texts
    const auto moreOfFirstRow = [&] {
        return rows(QStringLiteral("categoryRow-"))[0]->findChild<QToolButton*>(QStringLiteral("categoryMore"));
    };
    const auto openFromRow = [&](QToolButton* more, int downs) {
        more->setFocus(Qt::TabFocusReason);
        QTest::keyClick(more, Qt::Key_Space);
        auto* menu = more->findChild<QMenu*>(QStringLiteral("categoryMenu"));
        ASSERT_TRUE(menu && menu->isVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    // The window's focus: offscreen, no window is active again once a pop-up closed.
    const auto focused = [&] { return window->focusWidget(); };
    const auto focusedRoute = [&] { return focused() ? Route::of(focused()) : nullptr; };
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openScreen(1100, 760, language);
        openStore(QStringLiteral("s1"));
        openView();
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        QToolButton* more = moreOfFirstRow();
        ASSERT_NE(more, nullptr);
        click(more);
        ASSERT_EQ(more->findChildren<QMenu*>().size(), 1);
        QPointer<QMenu> menu(more->findChild<QMenu*>());
        ASSERT_TRUE(menu && menu->isVisible());
        click(more);
        EXPECT_TRUE(waitFor([&] { return !menu || !menu->isVisible(); }));
        EXPECT_LE(more->findChildren<QMenu*>().size(), 1);
        for (const auto& [name, downs] : {std::pair{QStringLiteral("edit"), 1}, std::pair{QStringLiteral("delete"), 2}}) {
            SCOPED_TRACE(name.toStdString());
            selvo::testing::WarningLines warnings;
            openFromRow(more, downs);
            Route* route = nullptr;
            ASSERT_TRUE(waitFor([&] { return (route = focusedRoute()) != nullptr; }))
                << (focused() ? focused()->objectName().toStdString() : "none");
            QPointer<Route> open(route);
            settle();
            shown[language][name] = selvo::testing::latinTextsOf(route);
            EXPECT_EQ(warnings.lines(), QStringList());
            QTest::keyClick(focused(), Qt::Key_Escape);
            EXPECT_TRUE(waitFor([&] { return !open || open->isCompleted(); }));
            EXPECT_TRUE(waitFor([&] { return focused() == more; }, 3000)) << (focused() ? focused()->objectName().toStdString() : "none");
        }
    }
    for (const QString& name : {QStringLiteral("edit"), QStringLiteral("delete")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(shown[Language::en][name].isEmpty());
        EXPECT_EQ(selvo::testing::joined(shown[Language::ar][name] & shown[Language::en][name]), "");
        EXPECT_EQ(selvo::testing::joined(shown[Language::fr][name] & shown[Language::en][name] & shown[Language::ar][name]), "");
    }

    // Enter saves the panel's valid name, and confirms the delete.
    openScreen(1100, 760, Language::en);
    openStore(QStringLiteral("s1"));
    openView();
    StoresTestEnv::server().clearLog();
    openFromRow(moreOfFirstRow(), 1);
    ASSERT_TRUE(waitFor([&] { return find<QLineEdit>(QStringLiteral("categoryNameField")) != nullptr; }));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("categoryNameField")), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("PUT", "/categories/c1").empty(); }));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("categoryPanel")) == nullptr; }));
    settle();
    openFromRow(moreOfFirstRow(), 2);
    ASSERT_TRUE(waitFor([&] { return focusedRoute() != nullptr; }));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("DELETE", "/categories/c1").empty(); }));
}

TEST_F(CategoriesTest, GalleryPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1100, 760, language);
        StoresTestEnv::installSeedPictures();
        openStore(QStringLiteral("s1"));
        QImage picture(88, 88, QImage::Format_ARGB32);
        picture.fill(QColor(0xE0, 0x7A, 0x5F));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        ImageCache::of(window.get())->insertBytes(
            QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/u/products/product-2.png"), png);
        openView();
        shot(QStringLiteral("categories_") + suffixOf(language));
        click(rows(QStringLiteral("categoryRow-"))[1]);
        shot(QStringLiteral("category_panel_") + suffixOf(language));
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
