#pragma once

#include "selvo/core/model/model.h"
#include "selvo/deposits/deposit_status.h"

namespace selvo {

// The body of a new wallet top-up; every key is sent, nulls included.
struct DepositCreate final {
    static constexpr std::string_view typeName = "DepositCreate";

    std::optional<std::string> id;
    std::optional<std::string> externalId;
    std::string userId;
    double amount = 0.0;
    std::string currency;
    std::optional<std::string> paymentMethod;  // "slickpay", "other", ...
    std::optional<std::string> attachment;     // proof of a manual payment
    DepositStatus status = DepositStatus::pending;
    std::optional<std::string> note;
    JsonMap metadata;  // "paymentType" ("automatic" or "manual") and "paymentMethod"

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &DepositCreate::id);
        v("externalId", &DepositCreate::externalId);
        v("userId", &DepositCreate::userId);
        v("amount", &DepositCreate::amount);
        v("currency", &DepositCreate::currency);
        v("paymentMethod", &DepositCreate::paymentMethod);
        v("attachment", &DepositCreate::attachment);
        v("status", &DepositCreate::status);
        v("note", &DepositCreate::note);
        v("metadata", &DepositCreate::metadata);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const DepositCreate&) const = default;
};

}  // namespace selvo
