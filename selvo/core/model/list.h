#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace selvo {

// An immutable, shared list: copies share one vector, callers only read it.
// Equality is deep and in order. The empty list holds no allocation.
template <class T>
class List final {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    List() = default;
    List(std::vector<T> items)  // NOLINT(google-explicit-constructor)
        : m_items(items.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(items)))
    {
    }
    List(std::initializer_list<T> items) : List(std::vector<T>(items)) {}

    [[nodiscard]] const std::vector<T>& vector() const
    {
        static const std::vector<T> empty;
        return m_items ? *m_items : empty;
    }
    [[nodiscard]] const_iterator begin() const { return vector().begin(); }
    [[nodiscard]] const_iterator end() const { return vector().end(); }
    [[nodiscard]] std::size_t size() const { return m_items ? m_items->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const T& operator[](std::size_t index) const { return (*m_items)[index]; }
    [[nodiscard]] const T& at(std::size_t index) const
    {
        if (index >= size())
            throw std::out_of_range("List index out of range");
        return (*m_items)[index];
    }
    [[nodiscard]] const T& front() const { return at(0); }
    [[nodiscard]] const T& back() const { return at(size() - 1); }

    // A copy with one element appended; the original is unchanged.
    [[nodiscard]] List appended(T item) const
    {
        std::vector<T> copy = vector();
        copy.push_back(std::move(item));
        return List(std::move(copy));
    }

    friend bool operator==(const List& a, const List& b)
    {
        if (a.m_items == b.m_items)
            return true;
        return a.vector() == b.vector();
    }

private:
    std::shared_ptr<const std::vector<T>> m_items;
};

}  // namespace selvo
