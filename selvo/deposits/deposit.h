#pragma once

#include "selvo/core/model/model.h"
#include "selvo/core/model/open_enum.h"
#include "selvo/deposits/deposit_history.h"
#include "selvo/deposits/deposit_status.h"

namespace selvo {

// A top-up of the user's wallet. A status this client does not know reads as an
// unknown entry (status.isKnown() is false) instead of failing the whole page.
struct Deposit final {
    static constexpr std::string_view typeName = "Deposit";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<std::string> externalId;  // the payment provider's reference
    std::string userId;
    Number amount;
    std::string currency;
    std::optional<std::string> paymentMethod;
    std::optional<std::string> attachment;  // address of the proof of payment
    OpenEnum<DepositStatus> status = DepositStatus::pending;
    std::optional<std::string> note;
    JsonMap metadata;
    List<DepositHistory> history;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Deposit::id, model::required);
        v("createdAt", &Deposit::createdAt, model::required);
        v("updatedAt", &Deposit::updatedAt, model::required);
        v("externalId", &Deposit::externalId);
        v("userId", &Deposit::userId, model::required);
        v("amount", &Deposit::amount, model::required);
        v("currency", &Deposit::currency, model::required);
        v("paymentMethod", &Deposit::paymentMethod);
        v("attachment", &Deposit::attachment);
        v("status", &Deposit::status);
        v("note", &Deposit::note);
        v("metadata", &Deposit::metadata);
        v("history", &Deposit::history);
    }

    [[nodiscard]] static Deposit fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Deposit&) const = default;
    template <class F>
    [[nodiscard]] Deposit copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
