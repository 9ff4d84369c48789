#pragma once

#include "selvo/core/list_response.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"

#include <QPointer>

#include <algorithm>
#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo::ui {

// The generic paged list over a repository with `list(page, limit, params)`:
// items of T (each with a text `id`), page by page. A reset (refresh, search,
// filters) makes the answers of earlier loads stale: they are dropped, so the
// items always belong to the current search. An empty further page ends paging.
// An item added, replaced or removed while a page is on its way (the hub, a
// screen's own write) is so again over that page, read perhaps before it.
template <typename R, typename T>
class ResourceController final : public ResourceControllerBase {
public:
    explicit ResourceController(R& repository, Json params = {}, QObject* parent = nullptr)
        : ResourceControllerBase(std::move(params), parent), m_repository(repository)
    {
    }

    [[nodiscard]] R& repository() const { return m_repository; }
    [[nodiscard]] const std::optional<std::vector<T>>& items() const { return m_items; }
    // The loaded item with this id as the list holds it now; none once it left the list.
    [[nodiscard]] std::optional<T> itemById(const std::string& id) const
    {
        if (!m_items)
            return std::nullopt;
        const auto found = std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == id; });
        if (found == m_items->end())
            return std::nullopt;
        return *found;
    }

    QCoro::Task<> load() override
    {
        // Its answer replaces the items: the first page, whatever pages came before.
        m_page = 1;
        m_exhausted = false;
        m_list = m_loads.start();
        m_heldChanges.clear();  // this request's answer holds them: a load it overtook laid none over its own
        std::optional<ListResponse<T>> answer = co_await fetch(m_list, false);
        if (!answer)
            co_return;
        m_items = std::move(answer->data);
        m_total = answer->total.value_or(0);
        layHeldChanges();
        setStatus(ResourceStatus::success);
    }

    QCoro::Task<> reloadShown() override
    {
        const int pages = std::max(1, m_page);
        m_exhausted = false;
        m_list = m_loads.start();
        m_heldChanges.clear();
        const ScopedRequest list = m_list;
        std::vector<T> read;
        bool exhausted = false;
        for (int page = 1; page <= pages && !exhausted; ++page) {
            m_page = page;
            std::optional<ListResponse<T>> answer;
            try {
                answer = co_await fetch(list, false);
            } catch (...) {
                if (list) {
                    m_page = pages;  // the rows shown stay, with the pages they came in
                    m_failedReload = true;
                }
                throw;
            }
            if (!answer)
                co_return;
            exhausted = answer->data.empty() && page > 1;
            read.insert(read.end(), std::make_move_iterator(answer->data.begin()), std::make_move_iterator(answer->data.end()));
            m_total = answer->total.value_or(0);
        }
        m_exhausted = exhausted;
        m_items = std::move(read);
        layHeldChanges();
        setStatus(ResourceStatus::success);
    }

    QCoro::Task<> loadMore() override
    {
        if (!resourceMayLoadMore(itemCount(), m_total, m_exhausted, m_status))
            co_return;
        ++m_page;
        std::optional<ListResponse<T>> answer = co_await fetch(m_list, true);
        if (!answer)
            co_return;
        if (answer->data.empty()) {
            m_exhausted = true;
        } else {
            std::vector<T> merged = *m_items;
            merged.insert(merged.end(), std::make_move_iterator(answer->data.begin()),
                          std::make_move_iterator(answer->data.end()));
            m_items = std::move(merged);
            m_total = answer->total.value_or(0);
        }
        layHeldChanges();
        setStatus(ResourceStatus::success);
    }

    void addItem(T item)
    {
        holdWhileLoading(HeldChange::upsert, item);
        insertOnTop(std::move(item));
    }
    // Replaces the loaded item with the same id, or adds it on top.
    void upsertItem(T item)
    {
        holdWhileLoading(HeldChange::upsert, item);
        if (!replaceLoaded(item))
            insertOnTop(std::move(item));
    }
    void replaceItem(T item)
    {
        holdWhileLoading(HeldChange::replace, item);
        replaceLoaded(std::move(item));
    }
    void removeItemById(const std::string& id)
    {
        if (m_status == ResourceStatus::loading)
            m_heldChanges.push_back({HeldChange::remove, std::nullopt, id});
        bool erased = false;
        if (m_items) {
            const auto found = std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == id; });
            if (found != m_items->end()) {
                m_items->erase(found);
                m_total = std::max<std::int64_t>(0, m_total - 1);
                erased = true;
            }
        }
        emit removed(QString::fromStdString(id));
        if (erased)
            emit changed();
    }

    [[nodiscard]] std::optional<std::size_t> itemCount() const override
    {
        return m_items ? std::optional<std::size_t>(m_items->size()) : std::nullopt;
    }
    [[nodiscard]] QString itemTitle(std::size_t index) const override
    {
        const T& item = (*m_items)[index];
        // Plain records without a text form show their name.
        if constexpr (requires { item.toString(); })
            return QString::fromStdString(item.toString());
        else
            return QString::fromStdString(item.name);
    }
    [[nodiscard]] QString itemId(std::size_t index) const override
    {
        return QString::fromStdString((*m_items)[index].id);
    }

    [[nodiscard]] std::uint64_t itemsRevision() const override
    {
        if (!sameItems(m_items, m_itemsSeen)) {
            m_itemsSeen = m_items;
            ++m_revision;
        }
        return m_revision;
    }

protected:
    void resetItems() override { m_items.reset(); }

private:
    // By value; a record without value equality by what it writes.
    static bool sameItems(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b)
    {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            if (a.has_value() != b.has_value() || (a && a->size() != b->size()))
                return false;
            for (std::size_t i = 0; a && i < a->size(); ++i)
                if (!((*a)[i].toJson() == (*b)[i].toJson()))
                    return false;
            return true;
        }
    }

    struct HeldChange {
        enum Kind { upsert, replace, remove } kind;
        std::optional<T> item;
        std::string id;
    };

    void holdWhileLoading(typename HeldChange::Kind kind, const T& item)
    {
        if (m_status == ResourceStatus::loading)
            m_heldChanges.push_back({kind, item, item.id});
    }
    void insertOnTop(T item)
    {
        if (!m_items)
            m_items.emplace();
        m_items->insert(m_items->begin(), std::move(item));
        ++m_total;
        emit changed();
    }
    bool replaceLoaded(T item)
    {
        if (!m_items)
            return false;
        const auto found = std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == item.id; });
        if (found == m_items->end())
            return false;
        *found = std::move(item);
        emit changed();
        return true;
    }
    // The changes held while the answer was on its way, over the items it brought.
    void layHeldChanges()
    {
        std::vector<T>& items = *m_items;
        for (HeldChange& change : std::exchange(m_heldChanges, {})) {
            const auto found = std::find_if(items.begin(), items.end(), [&](const T& t) { return t.id == change.id; });
            if (change.kind == HeldChange::remove) {
                if (found != items.end()) {
                    items.erase(found);
                    m_total = std::max<std::int64_t>(0, m_total - 1);
                }
            } else if (found != items.end()) {
                *found = std::move(*change.item);
            } else if (change.kind == HeldChange::upsert) {
                items.insert(items.begin(), std::move(*change.item));
                ++m_total;
            }
        }
    }

    // Requests page `m_page`; none when the controller is gone or a reset made
    // the answer stale. A failure of the current list is recorded, then passed on.
    QCoro::Task<std::optional<ListResponse<T>>> fetch(ScopedRequest list, bool further)
    {
        const ResourceRequest next = request(m_page);
        const std::optional<int> page = next.page;
        const std::optional<int> limit = next.limit;
        setStatus(ResourceStatus::loading);
        R& repository = m_repository;
        try {
            auto pending = repository.list(page, limit, next.query);
            ListResponse<T> answer = co_await pending;
            if (!list)
                co_return std::nullopt;
            co_return answer;
        } catch (...) {
            if (list) {
                if (further)
                    --m_page;
                m_heldChanges.clear();
                m_failure = std::current_exception();
                m_failedFurther = further;
                m_failedReload = false;
                setStatus(ResourceStatus::error);
            }
            throw;
        }
    }

    R& m_repository;
    std::optional<std::vector<T>> m_items;
    std::vector<HeldChange> m_heldChanges;
    mutable std::optional<std::vector<T>> m_itemsSeen;
    mutable std::uint64_t m_revision = 0;
};

}  // namespace selvo::ui
