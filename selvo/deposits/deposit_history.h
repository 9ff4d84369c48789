#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One status change of a deposit; the status is free text as the server wrote it.
struct DepositHistory final {
    static constexpr std::string_view typeName = "DepositHistory";

    std::string status;
    DateTime timestamp;
    std::optional<std::string> note;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("status", &DepositHistory::status, model::required);
        v("timestamp", &DepositHistory::timestamp, model::required);
        v("note", &DepositHistory::note);
    }

    [[nodiscard]] static DepositHistory fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const DepositHistory&) const = default;
    template <class F>
    [[nodiscard]] DepositHistory copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
