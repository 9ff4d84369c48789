#pragma once

#include "selvo/core/model/model.h"
#include "selvo/core/model/open_enum.h"
#include "selvo/transfers/transfer_type.h"

namespace selvo {

// One entry of the wallet ledger: an amount moved from the debited to the credited
// account. A kind this client does not know reads as an unknown entry
// (type.isKnown() is false) so that the rest of the page still shows.
struct Transfer final {
    static constexpr std::string_view typeName = "Transfer";

    std::string id;
    DateTime createdAt;
    std::string debitAccountId;
    std::string creditAccountId;
    Number amount;
    OpenEnum<TransferType> type;
    std::optional<std::string> referenceId;
    std::optional<std::string> description;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Transfer::id, model::required);
        v("createdAt", &Transfer::createdAt, model::required);
        v("debitAccountId", &Transfer::debitAccountId, model::required);
        v("creditAccountId", &Transfer::creditAccountId, model::required);
        v("amount", &Transfer::amount, model::required);
        v("type", &Transfer::type, model::required);
        v("referenceId", &Transfer::referenceId);
        v("description", &Transfer::description);
        v("metadata", &Transfer::metadata);
    }

    [[nodiscard]] static Transfer fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Transfer&) const = default;
    template <class F>
    [[nodiscard]] Transfer copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
