#pragma once

#include "selvo/core/list_response.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo::ui {

// The generic paged list over a repository with `list(page, limit, params)`:
// items of T (each with a text `id`), page by page. A reset (refresh, search,
// filters) makes the answers of earlier loads stale: they are dropped, so the
// items always belong to the current search. An empty further page ends paging.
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
        m_list = m_loads.start();
        std::optional<ListResponse<T>> answer = co_await fetch(m_list, false);
        if (!answer)
            co_return;
        m_items = std::move(answer->data);
        m_total = answer->total.value_or(0);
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
        setStatus(ResourceStatus::success);
    }

    void addItem(T item)
    {
        if (!m_items)
            m_items.emplace();
        m_items->insert(m_items->begin(), std::move(item));
        ++m_total;
        emit changed();
    }
    // Replaces the loaded item with the same id, or adds it on top.
    void upsertItem(T item)
    {
        if (m_items) {
            const auto found =
                std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == item.id; });
            if (found != m_items->end()) {
                *found = std::move(item);
                emit changed();
                return;
            }
        }
        addItem(std::move(item));
    }
    void replaceItem(T item)
    {
        if (!m_items)
            return;
        const auto found = std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == item.id; });
        if (found == m_items->end())
            return;
        *found = std::move(item);
        emit changed();
    }
    void removeItemById(const std::string& id)
    {
        if (!m_items)
            return;
        const auto found = std::find_if(m_items->begin(), m_items->end(), [&](const T& t) { return t.id == id; });
        if (found == m_items->end())
            return;
        m_items->erase(found);
        m_total = std::max<std::int64_t>(0, m_total - 1);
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

protected:
    void resetItems() override { m_items.reset(); }

private:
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
                setStatus(ResourceStatus::error);
            }
            throw;
        }
    }

    R& m_repository;
    std::optional<std::vector<T>> m_items;
};

}  // namespace selvo::ui
