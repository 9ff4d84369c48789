#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

namespace selvo {

// An optional, shared, immutable value that may be of a type still incomplete where
// the box is declared (a category's parent is a category). Equality is deep.
template <class T>
class Box final {
public:
    Box() = default;
    Box(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Box(T value) : m_value(std::make_shared<const T>(std::move(value))) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const T& operator*() const { return value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }
    [[nodiscard]] const T& value() const
    {
        if (!m_value)
            throw std::logic_error("Empty Box read");
        return *m_value;
    }
    [[nodiscard]] const T* get() const { return m_value.get(); }

    friend bool operator==(const Box& a, const Box& b)
    {
        if (a.m_value == b.m_value)
            return true;
        if (!a.m_value || !b.m_value)
            return false;
        return *a.m_value == *b.m_value;
    }
    friend bool operator==(const Box& a, std::nullptr_t) { return !a.m_value; }

private:
    std::shared_ptr<const T> m_value;
};

}  // namespace selvo
