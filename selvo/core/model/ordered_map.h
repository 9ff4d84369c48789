#pragma once

#include "selvo/core/model/list.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvo {

// An immutable map from text to V that keeps its keys in the order they were
// given (as read from JSON). Equality ignores that order. Keys are unique.
template <class V>
class OrderedMap final {
public:
    using Entry = std::pair<std::string, V>;
    using const_iterator = typename List<Entry>::const_iterator;

    OrderedMap() = default;
    // Later duplicates of a key replace the earlier value in place.
    OrderedMap(std::vector<Entry> entries)  // NOLINT(google-explicit-constructor)
        : m_entries(unique(std::move(entries)))
    {
    }
    OrderedMap(std::initializer_list<Entry> entries) : OrderedMap(std::vector<Entry>(entries)) {}

    [[nodiscard]] const_iterator begin() const { return m_entries.begin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.end(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries.vector(); }

    [[nodiscard]] const V* find(std::string_view key) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }
    [[nodiscard]] const V& at(std::string_view key) const
    {
        if (const V* value = find(key))
            return *value;
        throw std::out_of_range("OrderedMap has no key " + std::string(key));
    }

    // A copy with one entry set (replaced in place, or appended).
    [[nodiscard]] OrderedMap with(std::string key, V value) const
    {
        std::vector<Entry> copy = entries();
        copy.emplace_back(std::move(key), std::move(value));
        return OrderedMap(std::move(copy));
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b)
    {
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a) {
            const V* other = b.find(key);
            if (!other || !(*other == value))
                return false;
        }
        return true;
    }

private:
    static std::vector<Entry> unique(std::vector<Entry> entries)
    {
        for (std::size_t i = 1; i < entries.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (entries[j].first == entries[i].first) {
                    entries[j].second = std::move(entries[i].second);
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    --i;
                    break;
                }
            }
        }
        return entries;
    }

    List<Entry> m_entries;
};

}  // namespace selvo
