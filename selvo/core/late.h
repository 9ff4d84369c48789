#pragma once

#include "selvo/core/errors.h"

#include <memory>
#include <string>

namespace selvo {

// A member set once after construction; reading it earlier is an
// UninitializedError naming the member.
template <typename T>
class Late final {
public:
    explicit Late(const char* name) : m_name(name) {}

    void set(std::unique_ptr<T> value) { m_value = std::move(value); }
    [[nodiscard]] bool isSet() const { return m_value != nullptr; }

    [[nodiscard]] T& get() const
    {
        if (!m_value)
            throw UninitializedError(std::string("Field '") + m_name + "' has not been initialized.");
        return *m_value;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

private:
    const char* m_name;
    std::unique_ptr<T> m_value;
};

}  // namespace selvo
