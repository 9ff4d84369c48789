#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/services/tests/log_capture.h"
#include "selvo_deroruda/src/shared/resources/tests/fake_list_repository.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

using testing::FakeItem;
using testing::FakeListRepository;
using Controller = ResourceController<FakeListRepository, FakeItem>;

class ResourceControllerTest : public ::testing::Test {
public:
    FakeListRepository repository;
    std::unique_ptr<Controller> controller =
        std::make_unique<Controller>(repository, Json::object({{"store_id", "s1"}}));
    int notified = 0;

    void SetUp() override
    {
        QObject::connect(controller.get(), &ResourceControllerBase::changed, [this] { ++notified; });
    }
    [[nodiscard]] std::size_t loaded() const { return controller->items() ? controller->items()->size() : 0; }
    // The first page: `count` items of `total`.
    void loadFirst(int count, std::optional<std::int64_t> total)
    {
        controller->startLoad();
        repository.answer(repository.calls.size() - 1, count, total);
    }
};

TEST_F(ResourceControllerTest, StartsEmptyAndLoadsTheFirstPage)
{
    EXPECT_EQ(controller->status(), ResourceStatus::initial);
    EXPECT_FALSE(controller->items());
    EXPECT_EQ(controller->page(), 1);
    EXPECT_EQ(controller->limit(), 10);
    EXPECT_EQ(controller->total(), 0);
    EXPECT_TRUE(repository.calls.empty());

    controller->startLoad();
    ASSERT_EQ(repository.calls.size(), 1u);
    EXPECT_EQ(controller->status(), ResourceStatus::loading);
    EXPECT_EQ(repository.calls[0]->page, 1);
    EXPECT_EQ(repository.calls[0]->limit, 10);
    EXPECT_EQ(repository.calls[0]->params.dump(), R"({"store_id":"s1"})");
    repository.answer(0, 10, 23);
    EXPECT_EQ(controller->status(), ResourceStatus::success);
    EXPECT_EQ(loaded(), 10u);
    EXPECT_EQ(controller->total(), 23);
    EXPECT_TRUE(controller->hasMore());
    EXPECT_EQ(notified, 2);
}

TEST_F(ResourceControllerTest, PagesUntilTheTotalOrAnEmptyPage)
{
    loadFirst(10, 23);
    controller->startLoadMore();
    ASSERT_EQ(repository.calls.size(), 2u);
    EXPECT_EQ(repository.calls[1]->page, 2);
    controller->startLoadMore();  // a load runs
    EXPECT_EQ(repository.calls.size(), 2u);
    repository.answer(1, 10, 23, "p2-");
    EXPECT_EQ(loaded(), 20u);
    EXPECT_EQ(controller->items()->at(10).id, "p2-1");

    // An empty further page ends the paging, though fewer than the total arrived.
    controller->startLoadMore();
    repository.answer(2, 0, 23);
    EXPECT_EQ(loaded(), 20u);
    EXPECT_EQ(controller->page(), 3);
    EXPECT_FALSE(controller->hasMore());
    controller->startLoadMore();
    EXPECT_EQ(repository.calls.size(), 3u);

    // A reset pages again.
    controller->startRefresh();
    repository.answer(3, 10, 23);
    EXPECT_EQ(repository.calls[3]->page, 1);
    EXPECT_TRUE(controller->hasMore());

    // A load past further pages (a view shown anew over the list) reads the first again, then pages on.
    controller->startLoadMore();
    repository.answer(4, 10, 23, "p2-");
    ASSERT_EQ(loaded(), 20u);
    controller->startLoad();
    ASSERT_EQ(repository.calls.size(), 6u);
    EXPECT_EQ(repository.calls[5]->page, 1);
    repository.answer(5, 10, 23);
    EXPECT_EQ(loaded(), 10u);
    EXPECT_EQ(controller->items()->front().id, "i1");
    controller->startLoadMore();
    ASSERT_EQ(repository.calls.size(), 7u);
    EXPECT_EQ(repository.calls[6]->page, 2);
}

TEST_F(ResourceControllerTest, ABareListHasNoFurtherPage)
{
    loadFirst(10, std::nullopt);
    EXPECT_EQ(controller->total(), 0);
    EXPECT_FALSE(controller->hasMore());
    controller->startLoadMore();
    EXPECT_EQ(repository.calls.size(), 1u);

    loadFirst(3, 3);
    EXPECT_FALSE(controller->hasMore());
}

TEST_F(ResourceControllerTest, AnAnswerOvertakenByANewerSearchIsDropped)
{
    loadFirst(10, 12);
    controller->setSearch(QStringLiteral("r"));
    controller->setSearch(QStringLiteral("ro"));
    ASSERT_EQ(repository.calls.size(), 3u);
    EXPECT_EQ(repository.calls[1]->params["q"].dump(), R"("r")");
    EXPECT_EQ(repository.calls[2]->params["q"].dump(), R"("ro")");
    repository.answer(2, 2, 2, "ro-");
    repository.answer(1, 5, 5, "r-");
    EXPECT_EQ(controller->status(), ResourceStatus::success);
    ASSERT_EQ(loaded(), 2u);
    EXPECT_EQ(controller->items()->at(0).id, "ro-1");
    EXPECT_EQ(controller->total(), 2);

    // A further page asked before a reset is stale too, and so is its failure.
    loadFirst(10, 30);
    controller->startLoadMore();
    controller->setSearch(QStringLiteral("x"));
    repository.fail(repository.calls.size() - 2);
    EXPECT_EQ(controller->status(), ResourceStatus::loading);
    repository.answer(repository.calls.size() - 1, 1, 1, "x-");
    EXPECT_EQ(loaded(), 1u);
}

TEST_F(ResourceControllerTest, SearchTextRules)
{
    loadFirst(1, 1);
    controller->setSearch(QStringLiteral("abc"));
    controller->setSearch(QStringLiteral("abc"));
    EXPECT_EQ(repository.calls.size(), 2u);
    EXPECT_FALSE(controller->items());  // dropped at the reset
    repository.answer(1, 1, 1);
    controller->setSearch(std::nullopt);
    ASSERT_EQ(repository.calls.size(), 3u);
    EXPECT_FALSE(repository.calls[2]->params.contains("q"));
    controller->setSearch(QString());
    EXPECT_EQ(repository.calls.size(), 3u);
    controller->setSearch(QStringLiteral("  "));
    EXPECT_EQ(repository.calls[3]->params["q"].dump(), R"("  ")");

    const SavedFilter saved{"f1", "Custom Filter",
                            Json::object({{"filtering", Json::object({{"condition", "and"}})}})};
    controller->setFilters(controller->filters().copyWith({}, saved));
    EXPECT_EQ(repository.calls[4]->params["q"].dump(), R"("  ")");
    EXPECT_EQ(repository.calls[4]->params["braxo"].dump(), R"("{\"filtering\":{\"condition\":\"and\"}}")");
    controller->clearFilters();
    EXPECT_EQ(repository.calls[5]->params.dump(), R"({"store_id":"s1"})");
}

TEST_F(ResourceControllerTest, FailuresKeepItemsAndStepThePageBack)
{
    loadFirst(10, 30);
    controller->startLoadMore();
    controller->startLoadMore();
    repository.answer(1, 10, 30);
    controller->startLoadMore();
    EXPECT_EQ(repository.calls[2]->page, 3);
    repository.fail(2);
    EXPECT_EQ(controller->page(), 2);
    EXPECT_EQ(controller->status(), ResourceStatus::error);
    EXPECT_EQ(loaded(), 20u);

    controller->startRefresh();
    EXPECT_EQ(repository.calls[3]->page, 1);
    repository.fail(3);
    EXPECT_EQ(controller->status(), ResourceStatus::error);
    EXPECT_FALSE(controller->items());
}

// A read again of the pages shown asks each in turn and replaces the rows once
// all are in; one failing keeps the rows and its Retry reads them all again.
TEST_F(ResourceControllerTest, AReadAgainReadsEveryPageShownAndAFailureKeepsTheRows)
{
    loadFirst(10, 25);
    controller->startLoadMore();
    repository.answer(1, 10, 25, "p2-");
    ASSERT_EQ(loaded(), 20u);
    const auto ids = [this] {
        std::vector<std::string> all;
        for (const FakeItem& item : *controller->items())
            all.push_back(item.id);
        return all;
    };
    const std::vector<std::string> shown = ids();

    controller->startReload();
    ASSERT_EQ(repository.calls.size(), 3u);
    EXPECT_EQ(repository.calls[2]->page, 1);
    repository.answer(2, 10, 25, "n");
    EXPECT_EQ(ids(), shown) << "the rows stay until every page is in";
    EXPECT_EQ(controller->status(), ResourceStatus::loading);
    ASSERT_EQ(repository.calls.size(), 4u);
    EXPECT_EQ(repository.calls[3]->page, 2);
    repository.fail(3);
    EXPECT_EQ(controller->status(), ResourceStatus::error);
    EXPECT_EQ(ids(), shown);
    EXPECT_EQ(controller->page(), 2);

    controller->startRetry();
    ASSERT_EQ(repository.calls.size(), 5u);
    EXPECT_EQ(repository.calls[4]->page, 1);
    repository.answer(4, 10, 24, "n");
    ASSERT_EQ(repository.calls.size(), 6u);
    EXPECT_EQ(repository.calls[5]->page, 2);
    repository.answer(5, 10, 24, "m");
    EXPECT_EQ(controller->status(), ResourceStatus::success);
    ASSERT_EQ(loaded(), 20u);
    EXPECT_EQ(ids().front(), "n1");
    EXPECT_EQ(ids().back(), "m10");
    EXPECT_EQ(controller->total(), 24);
    EXPECT_EQ(controller->page(), 2);
    EXPECT_TRUE(controller->hasMore());
}

TEST_F(ResourceControllerTest, LocalEdits)
{
    controller->addItem(FakeItem{"n1"});
    EXPECT_EQ(loaded(), 1u);
    EXPECT_EQ(controller->total(), 1);
    loadFirst(2, 0);
    const int before = notified;
    controller->removeItemById("missing");
    controller->replaceItem(FakeItem{"missing"});
    EXPECT_EQ(notified, before);
    controller->removeItemById("i1");
    EXPECT_EQ(loaded(), 1u);
    EXPECT_EQ(controller->total(), 0);  // never below 0
    EXPECT_EQ(notified, before + 1);
}

// A change made while a page is on its way stays over that page, which may
// have been read before it: the first page of a refresh and a further page.
TEST_F(ResourceControllerTest, ChangesWhileAPageIsOnItsWayStayOverIt)
{
    struct Case {
        const char* name;
        bool further;
        std::function<void(Controller&)> change;
        std::vector<std::string> ids;
        std::int64_t total;
        bool searchedBeforeTheAnswer = false;  // a new list asked for: its answer holds what was changed before
    };
    const std::vector<Case> cases{
        {"removed during a refresh", false, [](Controller& c) { c.removeItemById("i2"); }, {"i1", "i3"}, 2},
        {"added during a refresh", false, [](Controller& c) { c.upsertItem(FakeItem{"n1"}); }, {"n1", "i1", "i2", "i3"}, 4},
        {"removed during a further page", true, [](Controller& c) { c.removeItemById("p2-1"); },
         {"i1", "i2", "i3", "p2-2"}, 4},
        {"added during a refresh a search overtook", false, [](Controller& c) { c.upsertItem(FakeItem{"n1"}); },
         {"i1", "i2", "i3"}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadFirst(3, c.further ? 5 : 3);
        if (c.further)
            controller->startLoadMore();
        else
            controller->startRefresh();
        c.change(*controller);
        if (c.searchedBeforeTheAnswer)
            controller->setSearch(QStringLiteral("i"));
        const std::size_t call = repository.calls.size() - 1;
        repository.answer(call, c.further ? 2 : 3, c.further ? 5 : 3, c.further ? "p2-" : "i");
        ASSERT_TRUE(controller->items());
        std::vector<std::string> ids;
        for (const FakeItem& item : *controller->items())
            ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(controller->total(), c.total);
    }
}

// A failure of a list still wanted is a warning; a cancelled load, or one
// whose controller went before the answer (the application ending), is not.
TEST(ResourceControllerLogTest, OnlyAFailureOfAListStillWantedWarns)
{
    struct Case {
        const char* name;
        std::exception_ptr failure;
        bool controllerGoesFirst;
        qsizetype warnings;
    };
    const Case cases[] = {
        {"a failure while wanted", {}, false, 1},
        {"a cancellation while wanted", std::make_exception_ptr(RequestCancelled()), false, 0},
        {"the transport aborted after the controller went",
         std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "Operation canceled")), true, 0},
    };
    for (const Case& c : cases) {
        FakeListRepository repository;
        auto controller = std::make_unique<Controller>(repository, Json::object());
        testing::LogCapture log;
        controller->startLoad();
        if (c.controllerGoesFirst)
            controller.reset();
        repository.fail(0, c.failure);
        EXPECT_EQ(log.warnings("selvo.ui.resources").size(), c.warnings) << c.name << ": " << log.lines().join(u'\n').toStdString();
    }
}

TEST(ResourceRequestTest, FixedParametersGoOnTop)
{
    const ResourceFilters filters{.searchQuery = QStringLiteral("ro"), .savedFilter = std::nullopt};
    const ResourceRequest plain = buildResourceRequest(filters, {}, 2, 10);
    EXPECT_EQ(plain.page, 2);
    EXPECT_EQ(plain.query.dump(), R"({"q":"ro"})");
    const ResourceRequest fixed =
        buildResourceRequest(filters, Json::object({{"q", "fixed"}, {"limit", 20}, {"with", Json::array({"lor"})}}), 1, 10);
    EXPECT_EQ(fixed.limit, 20);
    EXPECT_EQ(fixed.query.dump(), R"({"q":"fixed","with":["lor"]})");
    EXPECT_EQ(ResourceFilters{}.toQueryParams().dump(), "{}");
    EXPECT_EQ(ResourceFilters{.searchQuery = QString()}.toQueryParams().dump(), "{}");
}

}  // namespace
}  // namespace selvo::ui
