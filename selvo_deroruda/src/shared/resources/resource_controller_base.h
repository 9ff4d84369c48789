#pragma once

#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_filters.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace selvo::ui {

// The untyped half of a paged resource list: status, counters, filters and
// the change signal; ResourceController<R, T> adds the repository and the items.
class ResourceControllerBase : public QObject {
    Q_OBJECT
public:
    explicit ResourceControllerBase(Json params, QObject* parent = nullptr);

    [[nodiscard]] ResourceStatus status() const { return m_status; }
    void setStatus(ResourceStatus status);
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    [[nodiscard]] std::int64_t total() const { return m_total; }
    [[nodiscard]] const ResourceFilters& filters() const { return m_filters; }
    [[nodiscard]] const Json& params() const { return m_params; }
    // Items loaded and fewer than the total, and no empty page met since the last reset.
    [[nodiscard]] bool hasMore() const { return resourceHasMore(itemCount(), m_total, m_exhausted); }

    virtual QCoro::Task<> load() = 0;
    virtual QCoro::Task<> loadMore() = 0;
    // Reads again every page the list holds; its rows stay until the answers
    // replace them at once.
    virtual QCoro::Task<> reloadShown() = 0;
    QCoro::Task<> refresh();
    void setSearch(std::optional<QString> text);
    void setFilters(ResourceFilters filters);
    void clearFilters();

    // What the generic views read of the items.
    [[nodiscard]] virtual std::optional<std::size_t> itemCount() const = 0;
    [[nodiscard]] virtual QString itemTitle(std::size_t index) const = 0;
    [[nodiscard]] virtual QString itemId(std::size_t index) const = 0;
    // Changes whenever the items differ from what they were when last asked
    // (not on a read again that brought the same records).
    [[nodiscard]] virtual std::uint64_t itemsRevision() const = 0;

    // Starts a load without waiting; its failure is logged (the view shows it).
    void startLoad();
    void startLoadMore();
    // The next page asked for once the event under way has ended: a view paging
    // as it scrolls makes its items anew after the scroll, never while the focus
    // that scrolled it (a Tab to a card near the end) is still moving.
    void startLoadMoreSoon();
    // Drops the items, then reads the first page: for a list whose query
    // changed. A list read again as it is (a live update) starts a load, which
    // keeps the items shown until its answer replaces them.
    void startRefresh();
    // Reads again the pages shown, the rows staying: after a write of the
    // screen's own, the rows past the first page, the scroll, the current row
    // and the focus stay where the merchant has them.
    void startReload();
    // Reads again what failed last, the rows shown staying: the further page
    // when that failed, every page shown after a failed startReload, else the
    // first page over the rows.
    void startRetry();
    // Why the last read of the list failed, while its status is error.
    [[nodiscard]] const std::exception_ptr& failure() const { return m_failure; }

signals:
    void changed();
    // A record known gone from the server (a delete made here or told by the
    // hub), whether or not the list holds it now.
    void removed(const QString& id);

protected:
    // Drops the items and returns to page 1; answers of earlier loads become stale.
    virtual void resetItems() = 0;
    void reset();
    [[nodiscard]] ResourceRequest request(int page) const;

    ResourceStatus m_status = ResourceStatus::initial;
    int m_page = 1;
    int m_limit = 10;
    std::int64_t m_total = 0;
    bool m_exhausted = false;
    // The list shown, its further pages included; a reset or a load starts the
    // next, and an answer of an earlier one is dropped.
    RequestScope m_loads;
    ScopedRequest m_list = m_loads.start();
    ResourceFilters m_filters;
    Json m_params;
    std::exception_ptr m_failure;
    bool m_failedFurther = false;
    bool m_failedReload = false;  // a read again of the pages shown: Retry reads them all again
};

}  // namespace selvo::ui
