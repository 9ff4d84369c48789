#pragma once

#include <QString>

#include <optional>

namespace transmit {

// One dispatched server-sent event; comment lines give an event without data.
struct MessageEvent final {
    std::optional<QString> data;

    friend bool operator==(const MessageEvent&, const MessageEvent&) = default;
};

}  // namespace transmit
