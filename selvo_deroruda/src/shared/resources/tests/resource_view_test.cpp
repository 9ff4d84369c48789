#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shared/resources/resource_default_list.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shared/resources/tests/fake_list_repository.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "testing/run_task.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace selvo::ui {
namespace {

using testing::FakeItem;
using testing::FakeListRepository;
using Controller = ResourceController<FakeListRepository, FakeItem>;

class ResourceViewTest : public testing::KitFixture {
public:
    void SetUp() override { open(400, 600); }

    ResourceView* makeView(ResourceView::Options options)
    {
        controller = std::make_unique<Controller>(repository);
        auto* layout = new QVBoxLayout(window.get());
        view = new ResourceView(controller.get(), std::move(options), window.get());
        layout->addWidget(view);
        settle();
        return view;
    }
    [[nodiscard]] bool shows(const QString& text) const
    {
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return true;
        return false;
    }

    FakeListRepository repository;
    std::unique_ptr<Controller> controller;
    ResourceView* view = nullptr;
};

TEST_F(ResourceViewTest, StatesOfTheListArea)
{
    makeView({});
    ASSERT_EQ(repository.calls.size(), 1u);  // loaded once when shown
    EXPECT_EQ(view->shown(), ResourceView::Shown::loading);
    EXPECT_EQ(find<QWidget>(QStringLiteral("resourceSearchRow")), nullptr);  // no filter fields, no row

    repository.fail(0);
    settle();
    EXPECT_EQ(view->shown(), ResourceView::Shown::error);
    EXPECT_TRUE(shows(QStringLiteral("Failed to load data")));
    click(find<QPushButton>(QStringLiteral("resourceRetryButton")));
    ASSERT_EQ(repository.calls.size(), 2u);
    EXPECT_EQ(repository.calls[1]->page, 1);
    EXPECT_EQ(view->shown(), ResourceView::Shown::loading);

    repository.answer(1, 0, 0);
    settle();
    EXPECT_EQ(view->shown(), ResourceView::Shown::empty);
    EXPECT_TRUE(shows(QStringLiteral("No items found")));
    EXPECT_TRUE(shows(QStringLiteral("Try adjusting your filters or search query")));
}

// A read that fails while rows are shown keeps them under a line that says so
// and why, in the merchant's words: its Retry reads again what failed (the
// first page over the rows, or the further page), and the line goes once read.
TEST_F(ResourceViewTest, AFailedReadOverRowsKeepsThemUnderALineWithRetry)
{
    struct Case {
        const char* name;
        std::function<void()> read;
        int page;  // the page the read and its Retry ask for
        int rows;  // the rows held once Retry's answer is in
    } cases[] = {
        {"the list's Refresh", [this] { find<QAction>(QStringLiteral("resourceRefreshAction"))->trigger(); }, 1, 10},
        {"a further page", [this] { find<ResourceDefaultList>(QStringLiteral("resourceDefaultList"))->scrollToBottom(); },
         2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(400, 600);
        const std::size_t first = repository.calls.size();
        makeView({.filterFields = std::vector<FilterFieldConfig>{}});
        repository.answer(first, 10, 12);
        settle();
        auto* list = find<ResourceDefaultList>(QStringLiteral("resourceDefaultList"));
        ASSERT_NE(list, nullptr);
        c.read();
        list->viewport()->repaint();
        settle();
        ASSERT_EQ(repository.calls.size(), first + 2);
        EXPECT_EQ(repository.calls[first + 1]->page, c.page);
        EXPECT_EQ(view->shown(), ResourceView::Shown::items);
        EXPECT_EQ(view->refreshFailedLine(), nullptr);  // made only once a read fails

        repository.fail(first + 1, std::make_exception_ptr(WordedFailure(QStringLiteral("The list is resting"))));
        settle();
        EXPECT_EQ(view->shown(), ResourceView::Shown::items);
        EXPECT_EQ(list, find<ResourceDefaultList>(QStringLiteral("resourceDefaultList")));
        EXPECT_EQ(controller->itemCount(), 10u);
        RefreshFailedLine* line = view->refreshFailedLine();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), QStringLiteral("The list could not be refreshed: it shows what was read before"));
        EXPECT_EQ(line->why(), QStringLiteral("The list is resting"));
        EXPECT_LE(line->geometry().bottom(), list->mapTo(view, QPoint(0, 0)).y());  // over the rows

        click(line->retryButton());
        ASSERT_EQ(repository.calls.size(), first + 3);
        EXPECT_EQ(repository.calls[first + 2]->page, c.page);
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(view->shown(), ResourceView::Shown::items);
        repository.answer(first + 2, c.page == 1 ? 10 : 2, 12);
        settle();
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(controller->itemCount(), std::size_t(c.rows));
    }
}

TEST_F(ResourceViewTest, DefaultListPagesFromItsLastRow)
{
    makeView({});
    repository.answer(0, 10, 12);
    settle();
    auto* list = find<ResourceDefaultList>(QStringLiteral("resourceDefaultList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 11);
    list->scrollToBottom();
    list->viewport()->repaint();
    settle();
    ASSERT_EQ(repository.calls.size(), 2u);
    EXPECT_EQ(repository.calls[1]->page, 2);
    list->viewport()->repaint();
    settle();
    EXPECT_EQ(repository.calls.size(), 2u);
    repository.answer(1, 2, 12);
    settle();
    EXPECT_EQ(list, find<ResourceDefaultList>(QStringLiteral("resourceDefaultList")));
    EXPECT_EQ(list->rowCount(), 12);
}

TEST_F(ResourceViewTest, SearchRowFeedsTheControllerAsTyped)
{
    makeView({.filterFields = std::vector<FilterFieldConfig>{}});
    repository.answer(0, 3, 3);
    auto* field = find<QLineEdit>(QStringLiteral("resourceSearchField"));
    ASSERT_NE(field, nullptr);
    // 400 wide is compact: the search waits behind its button.
    EXPECT_FALSE(field->isVisible());
    click(find<QToolButton>(QStringLiteral("resourceSearchButton")));
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search..."));
    QTest::keyClicks(field, QStringLiteral("ro"));
    ASSERT_EQ(repository.calls.size(), 3u);
    EXPECT_EQ(repository.calls[1]->params["q"].dump(), R"("r")");
    EXPECT_EQ(repository.calls[2]->params["q"].dump(), R"("ro")");
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(repository.calls[3]->params["q"].dump(), R"("ro ")");
    click(find<QToolButton>(QStringLiteral("resourceSearchClose")));
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(field->text().isEmpty());
    ASSERT_EQ(repository.calls.size(), 5u);
    EXPECT_FALSE(repository.calls[4]->params.contains("q"));

    window->resize(800, 600);
    settle();
    EXPECT_TRUE(field->isVisible());
    EXPECT_LE(field->width(), 200);
}

TEST_F(ResourceViewTest, ItemBuilderGetsTheLoadedItems)
{
    std::vector<std::string> built;
    makeView({.itemBuilder = [this, &built](QWidget* context) -> QWidget* {
        built.clear();
        for (const auto& item : *controller->items())
            built.push_back(item.id);
        return new QLabel(QStringLiteral("built"), context);
    }});
    repository.answer(0, 2, 2);
    settle();
    EXPECT_EQ(view->shown(), ResourceView::Shown::items);
    EXPECT_EQ(built, (std::vector<std::string>{"i1", "i2"}));
}

// A list read again (the same records) or grown by a further page keeps where
// the merchant is in it: the current row, the selected rows and the scroll.
// A screen's own list is not built again for records that did not change.
TEST_F(ResourceViewTest, TheCurrentRowTheSelectionAndTheScrollStayThroughAReadAgain)
{
    const auto ownList = [this](QWidget* context) -> QWidget* {
        QStringList ids;
        for (const auto& item : *controller->items())
            ids << QString::fromStdString(item.id);
        auto* list = new QListView(context);
        list->setObjectName(QStringLiteral("ownList"));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setModel(new QStringListModel(ids, list));
        return list;
    };
    struct List {
        const char* name;
        ResourceView::Options options;
        QString listName;
    };
    const List lists[] = {
        {"a screen's own", {.itemBuilder = ownList}, QStringLiteral("ownList")},
        {"the default list", {}, QStringLiteral("resourceDefaultList")},
    };
    struct Change {
        const char* name;
        std::function<void(std::size_t call)> run;  // `call`: the list call it answers
        bool sameRecords;
    };
    const Change changes[] = {
        {"read again", [this](std::size_t call) {
             controller->startLoad();
             repository.answer(call, 40, 80);
         }, true},
        {"a further page", [this](std::size_t call) {
             controller->startLoadMore();
             repository.answer(call, 40, 80, "more");
         }, false},
    };
    for (const List& list : lists)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(list.name) + ", " + change.name);
            open(400, 600);
            const std::size_t first = repository.calls.size();
            makeView(list.options);
            repository.answer(first, 40, 80);
            settle();
            auto* before = find<QListView>(list.listName);
            ASSERT_NE(before, nullptr);
            before->setFocus(Qt::TabFocusReason);
            before->setCurrentIndex(before->model()->index(30, 0));
            before->selectionModel()->select(before->model()->index(31, 0), QItemSelectionModel::Select);
            before->verticalScrollBar()->setValue(before->verticalScrollBar()->maximum() / 2);
            settle();
            const int scrolled = before->verticalScrollBar()->value();
            ASSERT_GT(scrolled, 0);
            QPointer<QListView> kept(before);
            const auto selectedIn = [](const QListView* list) {
                QList<int> rows;
                for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
                    rows << index.row();
                std::sort(rows.begin(), rows.end());
                return rows;
            };
            const QList<int> selected = selectedIn(before);
            ASSERT_TRUE(selected.contains(31));

            change.run(first + 1);
            settle();
            ASSERT_EQ(repository.calls.size(), first + 2);
            auto* after = find<QListView>(list.listName);
            ASSERT_NE(after, nullptr);
            if (change.sameRecords && list.options.itemBuilder) {
                EXPECT_EQ(after, kept.data()) << "built again for the same records";
            }
            EXPECT_EQ(after->currentIndex().row(), 30);
            EXPECT_EQ(selectedIn(after), selected);
            EXPECT_EQ(after->verticalScrollBar()->value(), scrolled);
            EXPECT_TRUE(after->hasFocus());
        }
}

// A hint longer than 200 wide takes what it needs, in every language, while
// the filters keep half the row; a narrower view gives way.
TEST_F(ResourceViewTest, SearchFieldHoldsALongHintWholeBesideTheFilters)
{
    const std::pair<Language, const char*> cases[] = {
        {Language::en, "Search landing pages and their products..."},
        {Language::fr, "Rechercher des pages d'atterrissage et leurs produits..."},
        {Language::ar, "ابحث في صفحات الهبوط ومنتجاتها..."},
    };
    for (const auto& [language, hint] : cases) {
        SCOPED_TRACE(hint);
        open(1000, 600, language);
        makeView({.filterFields = std::vector<FilterFieldConfig>{}, .searchHint = QString::fromUtf8(hint)});
        auto* field = find<QLineEdit>(QStringLiteral("resourceSearchField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        EXPECT_GT(field->width(), 200);
        EXPECT_GE(field->width(), placeholderWidth(field));
        window->resize(640, 600);
        settle();
        EXPECT_LE(field->width(), view->width() / 2) << "the filters keep half the row";
    }
}

// The list menu from the keys, in each language: Space opens it under its
// button from the start edge and gives the key back at once (a tool button's
// own menu held it in a nested loop till the menu closed), Escape gives the
// focus back to the button, Enter on Refresh loads page one again.
TEST_F(ResourceViewTest, TheListMenuOpensFromTheKeysAndRefreshes)
{
    const std::pair<Language, const char*> cases[] = {
        {Language::en, "Refresh"},
        {Language::fr, "Actualiser"},
        {Language::ar, "تحديث"},
    };
    for (const auto& [language, refresh] : cases) {
        SCOPED_TRACE(refresh);
        open(800, 600, language);
        const std::size_t before = repository.calls.size();
        makeView({.filterFields = std::vector<FilterFieldConfig>{}});
        window->layout()->setContentsMargins(200, 0, 200, 0);  // room for the menu on either side of its button
        ASSERT_EQ(repository.calls.size(), before + 1);
        repository.answer(before, 3, 3);
        settle();
        window->activateWindow();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return window->isActiveWindow(); }));
        auto* button = find<QToolButton>(QStringLiteral("resourceListMenu"));
        ASSERT_NE(button, nullptr);
        QPointer<QMenu> menu(button->findChild<QMenu*>());
        ASSERT_TRUE(menu);
        QTimer::singleShot(4000, menu, [menu] { menu->close(); });  // a nested loop would hold the key till then
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu && menu->isVisible());
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (language == Language::ar)
            EXPECT_EQ(menu->geometry().right(), under.right());
        else
            EXPECT_EQ(menu->geometry().left(), under.left());
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8(refresh));
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button);

        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
        ASSERT_EQ(repository.calls.size(), before + 2);
        EXPECT_EQ(repository.calls.back()->page, 1);
        repository.answer(before + 1, 3, 3);
        settle();
    }
}

// The folded search from the keys: Space on its button opens the field with
// the focus in it; Escape there or Space on the close button folds it away,
// cleared, and the focus goes back to the search button (it was lost with the
// close button it was on). A field always shown keeps its Escape.
TEST_F(ResourceViewTest, TheFoldedSearchClosesByTheKeysAndGivesTheFocusBack)
{
    makeView({.filterFields = std::vector<FilterFieldConfig>{}});
    repository.answer(0, 3, 3);
    settle();
    window->activateWindow();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return window->isActiveWindow(); }));
    auto* search = find<QToolButton>(QStringLiteral("resourceSearchButton"));
    auto* close = find<QToolButton>(QStringLiteral("resourceSearchClose"));
    auto* field = find<QLineEdit>(QStringLiteral("resourceSearchField"));
    ASSERT_TRUE(search && close && field);
    for (const char* how : {"close", "Escape"}) {
        SCOPED_TRACE(how);
        search->setFocus(Qt::TabFocusReason);
        QTest::keyClick(search, Qt::Key_Space);
        ASSERT_TRUE(field->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("ro"));
        const std::size_t calls = repository.calls.size();
        if (std::string_view(how) == "Escape") {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            close->setFocus(Qt::TabFocusReason);
            QTest::keyClick(close, Qt::Key_Space);
        }
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(field->text().isEmpty());
        ASSERT_GT(repository.calls.size(), calls);
        EXPECT_FALSE(repository.calls.back()->params.contains("q"));
        EXPECT_EQ(QApplication::focusWidget(), search);
    }

    window->resize(800, 600);
    settle();
    ASSERT_TRUE(field->isVisible());
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("ro"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("ro"));
}

}  // namespace
}  // namespace selvo::ui
