// The public gallery: its rules as tables, then the screen against the
// stand-in (paging, search, columns, the post sheet, remix).

#include "selvo/core/json.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_rules.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_view.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "testing/screenshot.h"
#include "testing/stand_in/stand_in_server.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;

TEST(GalleryRulesTest, ReadsPromptsAndAuthors)
{
    const struct {
        const char* json;
        const char* prompt;
        const char* name;
    } cases[] = {
        {R"({"id":"a","configs":{"prompt":"  Blue mug "},"user":{"name":" Lina "}})", "Blue mug", "Lina"},
        {R"({"configs":{"prompt":"  "},"generations":[{"configs":{"prompt":"first"}},{"configs":{"prompt":" last "}}]})",
         "last", "User"},
        {R"({"configs":"none","generations":[{"configs":{"prompt":"first"}},"text"]})", "", "User"},
        {R"({"generations":[],"user":"someone"})", "", "User"},
    };
    for (const auto& c : cases) {
        const GalleryItem item = galleryItemFrom(Json::parse(c.json));
        EXPECT_EQ(item.prompt, QString::fromUtf8(c.prompt)) << c.json;
        EXPECT_EQ(galleryShownName(item), QString::fromUtf8(c.name)) << c.json;
    }
}

TEST(GalleryRulesTest, ColumnsSearchAndPaging)
{
    for (const auto& [width, columns] : {std::pair{400, 2}, {419, 2}, {420, 3}, {480, 3}, {520, 4}, {700, 4},
                                         {900, 5}, {1000, 5}, {1199, 5}, {1200, 6}, {1400, 6}})
        EXPECT_EQ(galleryColumnsFor(width), columns) << width;

    const std::vector<GalleryItem> items = {{.id = "1", .prompt = "Blue Mug", .userName = "Lina"},
                                            {.id = "2", .prompt = "Sneakers", .userName = "Omar"},
                                            {.id = "3", .prompt = "", .userName = "omar crafts"}};
    EXPECT_EQ(filterGallery(items, QStringLiteral("  ")), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(filterGallery(items, QStringLiteral(" MUG ")), (std::vector<int>{0}));
    EXPECT_EQ(filterGallery(items, QStringLiteral("omar")), (std::vector<int>{1, 2}));
    EXPECT_TRUE(filterGallery(items, QStringLiteral("zzz")).empty());

    EXPECT_TRUE(galleryWantsNextPage(true, false, false, 3000, 1900));
    EXPECT_FALSE(galleryWantsNextPage(true, false, false, 3000, 1800));
    EXPECT_TRUE(galleryWantsNextPage(true, false, false, 0, 0));  // a short page
    EXPECT_FALSE(galleryWantsNextPage(false, false, false, 0, 0));
    EXPECT_FALSE(galleryWantsNextPage(true, true, false, 0, 0));
    EXPECT_FALSE(galleryWantsNextPage(true, false, true, 0, 0));

    // A refresh during a next-page load: the stale page is dropped and does
    // not end the refresh's loading.
    GalleryPaging paging;
    const auto first = paging.beginReset();
    ASSERT_TRUE(paging.accept(first, true));
    paging.finish(first);
    EXPECT_EQ(paging.page(), 2);
    const auto next = paging.beginNext();
    const auto again = paging.beginReset();
    EXPECT_EQ(paging.page(), 1);
    EXPECT_FALSE(paging.accept(next, false));
    paging.finish(next);
    EXPECT_TRUE(paging.loading());
    EXPECT_TRUE(paging.hasMore());
    ASSERT_TRUE(paging.accept(again, true));
    paging.finish(again);
    EXPECT_FALSE(paging.loading());
    EXPECT_EQ(paging.page(), 2);
}

TEST(GalleryRulesTest, ModelFiltersAndShowsSkeletons)
{
    GalleryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSkeletons(24);
    EXPECT_EQ(model.rowCount(), 24);
    EXPECT_TRUE(model.index(0).data(GalleryModel::SkeletonRole).toBool());
    model.append({{.id = "1", .prompt = "mug"}, {.id = "2", .prompt = "shoe"}});
    EXPECT_EQ(model.rowCount(), 2);
    model.setQuery(QStringLiteral("SHOE"));
    EXPECT_EQ(model.rowCount(), 1);
    model.append({{.id = "3", .prompt = "shoe box"}});
    EXPECT_EQ(model.rowCount(), 2);
    model.setQuery(QString());
    EXPECT_EQ(model.rowCount(), 3);
    QSet<QString> liked{QStringLiteral("2")};
    model.setLiked(&liked);
    EXPECT_TRUE(model.index(1).data(GalleryModel::LikedRole).toBool());
}

// A gallery of `pages` pages of 24 posts each (the last one shorter).
void routeGallery(selvo::testing::StandInServer& server, int pages, int lastCount = 24)
{
    const std::string origin = server.origin();
    server.route("GET", "/image_generations/gallery", [origin, pages, lastCount](const LoggedRequest& request) {
        const auto values = request.queryValues("page");
        const int page = values.empty() ? 1 : std::stoi(values.front());
        ordered_json data = ordered_json::array();
        const int count = page < pages ? 24 : page == pages ? lastCount : 0;
        for (int i = 0; i < count; ++i) {
            const int n = page * 100 + i;
            data.push_back({{"id", "g" + std::to_string(n)},
                            {"generatedImageUrl", origin + "/__ai/generated/ig" + std::to_string(6000 + n) + "-1.png"},
                            {"configs", {{"prompt", (n % 2 ? "Blue mug " : "Red shoe ") + std::to_string(n)}}},
                            {"user", {{"name", n % 3 ? "Lina" : ""}}}});
        }
        return std::optional<Answer>(Answer::json(
            200, {{"data", data}, {"meta", {{"current_page", page}, {"last_page", pages}}}}));
    });
}

class GalleryViewTest : public testing::StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return testing::StoresTestEnv::server(); }
    static std::vector<int> pagesAsked()
    {
        std::vector<int> pages;
        for (const auto& request : server().requests("GET", "/image_generations/gallery")) {
            EXPECT_EQ(request.queryValues("limit"), std::vector<std::string>{"24"});
            pages.push_back(std::stoi(request.queryValues("page").front()));
        }
        return pages;
    }
    QWidget* openGallery(int width, int height, Language language = Language::en)
    {
        openScreen(width, height, language);
        return show(createImageGenerationsGalleryView(sdkImageStudioCalls()));
    }
    // The pictures asked for so far are fetched and decoded on their worker.
    bool picturesDecoded()
    {
        settle();
        return waitFor([&] { return screen->findChild<GalleryThumbnails*>()->running() == 0; });
    }
    QListView* posts() { return find<QListView>(QStringLiteral("galleryPosts")); }
    // The sheet of the first post of a one-page gallery, its pictures decoded.
    QWidget* openFirstPost()
    {
        routeGallery(server(), 1);
        openGallery(1000, 800);
        if (!waitFor([&] { return model()->items().size() == 24u; }))
            return nullptr;
        settle();
        QListView* list = posts();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model()->index(0, 0)).center());
        advance(400);
        auto* sheet = find<QWidget>(QStringLiteral("galleryPostSheet"));
        return sheet && picturesDecoded() ? sheet : nullptr;
    }
    GalleryModel* model() { return static_cast<GalleryModel*>(posts()->model()); }
};

TEST_F(GalleryViewTest, PagesOnScrollAndFillsAShortWindow)
{
    routeGallery(server(), 3);
    openGallery(400, 700);
    ASSERT_TRUE(waitFor([&] { return model()->items().size() == 24u; }));
    EXPECT_EQ(pagesAsked().front(), 1);
    settle();
    EXPECT_EQ(pagesAsked(), std::vector<int>{1});  // enough below the window: no second page yet
    QScrollBar* bar = posts()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return model()->items().size() == 48u; }));
    EXPECT_EQ(pagesAsked(), (std::vector<int>{1, 2}));
}

TEST_F(GalleryViewTest, AShortFirstPageInATallWindowPagesToTheEnd)
{
    routeGallery(server(), 3, 5);
    openGallery(1400, 1600);
    ASSERT_TRUE(waitFor([&] { return model()->items().size() == 53u; }));
    EXPECT_EQ(pagesAsked(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("galleryEnd"))->text() == "—"; }));
}

TEST_F(GalleryViewTest, ColumnsSearchPostSheetLikeAndRemix)
{
    routeGallery(server(), 1);
    for (const auto& [width, columns] : {std::pair{400, 2}, {480, 3}, {700, 4}, {1000, 5}, {1400, 6}}) {
        openGallery(width, 800);
        ASSERT_TRUE(waitFor([&] { return model()->items().size() == 24u; }));
        settle();
        // As many tiles on the first row as the width asks for.
        const auto firstRow = [&] {
            int count = 0;
            const int top = posts()->visualRect(model()->index(0, 0)).top();
            for (int row = 0; row < model()->rowCount(); ++row)
                count += posts()->visualRect(model()->index(row, 0)).top() == top;
            return count;
        };
        ASSERT_TRUE(waitFor([&, columns = columns] { return firstRow() == columns; })) << width << " " << firstRow();
    }
    const std::size_t asked = server().requests("GET", "/image_generations/gallery").size();
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("gallerySearch")), "blue MUG");
    EXPECT_EQ(model()->rowCount(), 12);
    EXPECT_EQ(find<QListView>(QStringLiteral("galleryStories"))->model()->rowCount(), 12);
    find<QLineEdit>(QStringLiteral("gallerySearch"))->clear();
    EXPECT_EQ(model()->rowCount(), 24);
    EXPECT_EQ(server().requests("GET", "/image_generations/gallery").size(), asked);

    // A tile opens the post; Like there marks the tile; Remix opens the studio.
    QListView* list = posts();
    const QRect tile = list->visualRect(model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.center() - QPoint(0, 20));
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
    find<QToolButton>(QStringLiteral("galleryPostLike"))->click();
    EXPECT_TRUE(model()->index(0, 0).data(GalleryModel::LikedRole).toBool());
    find<QPushButton>(QStringLiteral("galleryPostRemix"))->click();
    EXPECT_EQ(navigation->gone.back(), "/tools/imageGen?generationId=g100");
    // The tile's own heart toggles the same like.
    advance(400);
    const QRect heart(tile.right() - 1 - 8 - 26, tile.bottom() - 1 - 32, 26, 24);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, heart.center());
    EXPECT_FALSE(model()->index(0, 0).data(GalleryModel::LikedRole).toBool());
}

// The post sheet stands on its own surface: its prompt never reads over the
// gallery's tiles behind the barrier.
TEST_F(GalleryViewTest, APostSheetHasItsOwnSurface)
{
    auto* sheet = qobject_cast<QScrollArea*>(openFirstPost());
    ASSERT_NE(sheet, nullptr);
    auto* prompt = find<QLabel>(QStringLiteral("galleryPostPrompt"));
    sheet->ensureWidgetVisible(prompt, 0, 20);
    settle();
    const QImage shown = window->grab().toImage();
    const QColor surface = RootScope::themeOf(prompt).colors.surfaceContainerLow;
    const QRect box(prompt->mapTo(window.get(), QPoint(0, 0)), prompt->size());
    ASSERT_TRUE(window->rect().contains(box)) << "scrolled into view";
    for (const QPoint at : {box.topLeft() + QPoint(box.width() / 2, -6), box.topLeft() + QPoint(6, box.height() / 2),
                            box.bottomLeft() + QPoint(box.width() / 2, 8)})
    {
        const QColor seen(shown.pixel(at));
        const int off = std::max({std::abs(seen.red() - surface.red()), std::abs(seen.green() - surface.green()),
                                  std::abs(seen.blue() - surface.blue())});
        EXPECT_LE(off, 4) << at.x() << "," << at.y() << " " << seen.name().toStdString();
    }
}

// A post sheet still on screen as its gallery goes (Remix leaves the page,
// the sheet slides out after it) paints without the gallery's pictures.
TEST_F(GalleryViewTest, APostSheetOutlivingItsGalleryStillPaints)
{
    QWidget* sheet = openFirstPost();
    ASSERT_NE(sheet, nullptr);
    find<QPushButton>(QStringLiteral("galleryPostRemix"))->click();
    EXPECT_EQ(navigation->gone.back(), "/tools/imageGen?generationId=g100");
    delete screen.data();  // the studio took the page's place
    ASSERT_EQ(find<QWidget>(QStringLiteral("galleryPostSheet")), sheet) << "still sliding out";
    EXPECT_FALSE(sheet->grab().toImage().isNull());
    advance(400);
    EXPECT_TRUE(waitFor([&] { return !find<QWidget>(QStringLiteral("galleryPostSheet")); }));
}

// The posts from the keys, in the grid, the feed and the stories strip, both
// ways of reading: each list is one Tab stop whose arrows, Home and End walk
// its posts as laid out, the current one marked; Enter opens that post as a
// click does, and Escape gives the focus back to the list on the same post.
TEST_F(GalleryViewTest, TheKeysWalkThePostsAndEnterOpensOne)
{
    routeGallery(server(), 1);
    const struct Case {
        Language language;
        const char* list;
        bool feed;
        std::vector<std::pair<Qt::Key, int>> steps;  // a key, the post it reaches
    } cases[] = {
        {Language::en, "galleryPosts", false,
         {{Qt::Key_Right, 1}, {Qt::Key_Down, 6}, {Qt::Key_Left, 5}, {Qt::Key_Up, 0}, {Qt::Key_Left, 0},
          {Qt::Key_End, 23}, {Qt::Key_Down, 23}, {Qt::Key_Home, 0}, {Qt::Key_Down, 5}, {Qt::Key_Right, 6}}},
        {Language::ar, "galleryPosts", false,
         {{Qt::Key_Left, 1}, {Qt::Key_Down, 6}, {Qt::Key_Right, 5}, {Qt::Key_Up, 0}, {Qt::Key_Right, 0},
          {Qt::Key_End, 23}, {Qt::Key_Home, 0}, {Qt::Key_Left, 1}, {Qt::Key_Left, 2}}},
        {Language::en, "galleryPosts", true,
         {{Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_End, 23}, {Qt::Key_Up, 22}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}}},
        {Language::en, "galleryStories", false,
         {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Down, 1}, {Qt::Key_End, 11},
          {Qt::Key_Home, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}}},
        {Language::ar, "galleryStories", false, {{Qt::Key_Left, 1}, {Qt::Key_Right, 0}, {Qt::Key_End, 11}, {Qt::Key_Right, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + (c.feed ? " feed " : " ") + (c.language == Language::ar ? "ar" : "en"));
        openGallery(1000, 800, c.language);  // five columns
        ASSERT_TRUE(waitFor([&] { return model()->items().size() == 24u; }));
        if (c.feed)
            find<QToolButton>(QStringLiteral("galleryFeedMode"))->click();
        settle();
        auto* list = find<QListView>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        // Tab from the search field reaches the list, which stands on the first post.
        find<QLineEdit>(QStringLiteral("gallerySearch"))->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 10 && QApplication::focusWidget() != list; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentIndex().row(), 0);
        for (const auto& [key, reached] : c.steps) {
            QTest::keyClick(list, key);
            EXPECT_EQ(list->currentIndex().row(), reached) << QKeySequence(key).toString().toStdString();
        }
        const int current = list->currentIndex().row();
        // In view: whole, or from its top when taller than the list.
        ASSERT_TRUE(waitFor([&] {
            const QRect shown = list->viewport()->rect();
            const QRect post = list->visualRect(list->currentIndex());
            return shown.contains(post) || (post.height() > shown.height() && post.top() == 0);
        }));
        EXPECT_TRUE(showsFocusMark(list));
        if (!c.feed && QLatin1String(c.list) == QLatin1String("galleryPosts")) {
            // The mark stands round the current tile, inside its edge.
            const QRect tile = list->visualRect(list->currentIndex());
            const QImage shown = list->viewport()->grab().toImage();
            const QColor seen(shown.pixel(tile.left() + 2, tile.center().y()));
            EXPECT_EQ(seen.name(), focusRingColor(list).name());
        }
        QTest::keyClick(list, Qt::Key_Return);
        advance(400);
        ASSERT_NE(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
        const QString prompt = find<QLabel>(QStringLiteral("galleryPostPrompt"))->text();
        EXPECT_TRUE(prompt.endsWith(QString::number(100 + current))) << prompt.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        advance(400);
        EXPECT_TRUE(waitFor([&] { return !find<QWidget>(QStringLiteral("galleryPostSheet")); }));
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == list; }));
        EXPECT_EQ(list->currentIndex().row(), current);
    }
}

// The list focused without its mark (a click, the code): Enter or Space first
// shows which post is current, and only then opens it.
TEST_F(GalleryViewTest, AKeyOpensOnlyAPostShownAsCurrent)
{
    openGallery(1000, 800, Language::en);
    ASSERT_TRUE(waitFor([&] { return model()->items().size() == 24u; }));
    auto* list = find<QListView>(QStringLiteral("galleryPosts"));
    ASSERT_NE(list, nullptr);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        list->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_FALSE(showsFocusMark(list));
        QTest::keyClick(list, key);
        advance(400);
        EXPECT_EQ(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
        EXPECT_TRUE(showsFocusMark(list));
        QTest::keyClick(list, key);
        advance(400);
        ASSERT_NE(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        advance(400);
        ASSERT_TRUE(waitFor([&] { return !find<QWidget>(QStringLiteral("galleryPostSheet")); }));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(1, 1));  // a click takes the mark away
        settle();
    }

    // The current post scrolled away by the wheel: the first Enter brings it
    // back into view, the next opens it.
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_TRUE(showsFocusMark(list));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);  // short of the end, which pages
    settle();
    const auto currentInView = [&] {
        return (list->viewport()->rect() & list->visualRect(list->currentIndex())).height() * 2 >=
               list->visualRect(list->currentIndex()).height();
    };
    ASSERT_FALSE(currentInView());
    QTest::keyClick(list, Qt::Key_Return);
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
    EXPECT_TRUE(currentInView());
    QTest::keyClick(list, Qt::Key_Return);
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("galleryPostSheet")), nullptr);
    EXPECT_EQ(list->currentIndex().row(), 0);
}

TEST_F(GalleryViewTest, TheDemoGalleryInThreeLanguages)
{
    struct Case {
        Language language;
        const char* code;
        QStringList texts;  // title, create, explore, search, refresh
    } cases[] = {
        {Language::en, "en",
         {QStringLiteral("AI Gallery"), QStringLiteral("Create"), QStringLiteral("Explore"), QStringLiteral("Search prompts or users"),
          QStringLiteral("Refresh")}},
        {Language::ar, "ar",
         {QStringLiteral("معرض الصور"), QStringLiteral("إنشاء"), QStringLiteral("استكشاف"),
          QStringLiteral("ابحث في الأوصاف أو المستخدمين"), QStringLiteral("تحديث")}},
        {Language::fr, "fr",
         {QStringLiteral("Galerie IA"), QStringLiteral("Créer"), QStringLiteral("Explorer"),
          QStringLiteral("Rechercher des prompts ou des utilisateurs"), QStringLiteral("Actualiser")}},
    };
    for (const auto& [language, code, shownTexts] : cases) {
        openGallery(1280, 820, language);
        ASSERT_TRUE(waitFor([&] { return model()->items().size() >= 24u; }));
        // The demo posts name their authors and show their pictures.
        EXPECT_FALSE(model()->items().front().userName.isEmpty());
        EXPECT_TRUE(model()->items().front().imageUrl.startsWith("http"));
        EXPECT_EQ((QStringList{find<QLabel>(QStringLiteral("galleryTitle"))->text(),
                               find<QPushButton>(QStringLiteral("galleryCreate"))->text(),
                               find<QLabel>(QStringLiteral("galleryExplore"))->text(),
                               find<QLineEdit>(QStringLiteral("gallerySearch"))->placeholderText(),
                               find<QToolButton>(QStringLiteral("galleryRefresh"))->toolTip()}),
                  shownTexts)
            << code;
        ASSERT_TRUE(picturesDecoded());
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_gallery_grid_%1").arg(code));
        find<QToolButton>(QStringLiteral("galleryFeedMode"))->click();
        settle();
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("galleryTop"))->isVisible());
        ASSERT_TRUE(picturesDecoded());
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_gallery_feed_%1").arg(code));
    }
}

}  // namespace
}  // namespace selvo::ui
