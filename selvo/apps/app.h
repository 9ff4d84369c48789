#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// An app of the apps resource; this client only declares the repository.
struct App final {
    static constexpr std::string_view typeName = "App";

    std::string id;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &App::id, model::required);
        v("metadata", &App::metadata);
    }

    [[nodiscard]] static App fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const App&) const = default;
};

// Payload types of the generic repository operations; nothing sends them.
struct AppCreate final {
    static constexpr std::string_view typeName = "AppCreate";
    template <class V>
    static constexpr void fields(V&)
    {
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const AppCreate&) const = default;
};

struct AppUpdate final {
    static constexpr std::string_view typeName = "AppUpdate";
    std::vector<std::string> setToNull;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &AppUpdate::setToNull, model::notWritten);
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const AppUpdate&) const = default;
};

}  // namespace selvo
