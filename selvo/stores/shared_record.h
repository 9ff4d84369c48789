#pragma once

#include "selvo/core/json.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace selvo {

// An optional record that a model holds by reference and compares by identity: two
// holders are equal only when they share the same instance (or both hold none).
// Copies of the holder share it. For attachments whose reading gives a fresh record
// each time (a store's orders report and installed template).
template <class T>
class SharedRecord final {
public:
    SharedRecord() = default;
    SharedRecord(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    explicit SharedRecord(T value) : m_value(std::make_shared<const T>(std::move(value))) {}

    [[nodiscard]] bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const T* get() const { return m_value.get(); }
    [[nodiscard]] const T& operator*() const { return *m_value; }
    [[nodiscard]] const T* operator->() const { return m_value.get(); }

    [[nodiscard]] Json toJson() const { return m_value ? m_value->toJson() : Json(); }
    [[nodiscard]] std::string toString() const { return m_value ? m_value->toString() : std::string("null"); }
    [[nodiscard]] std::size_t hash() const { return std::hash<const void*>{}(m_value.get()); }

    friend bool operator==(const SharedRecord& a, const SharedRecord& b) { return a.m_value == b.m_value; }

private:
    std::shared_ptr<const T> m_value;
};

}  // namespace selvo
