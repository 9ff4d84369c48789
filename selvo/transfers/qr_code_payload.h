#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// What a money-transfer QR code carries: the kind of receiver and its id.
struct QRCodePayload final {
    static constexpr std::string_view typeName = "QRCodePayload";

    std::int64_t version = 1;
    std::string type;
    std::string data;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("version", &QRCodePayload::version);
        v("type", &QRCodePayload::type, model::required);
        v("data", &QRCodePayload::data, model::required);
    }

    // The code of a store that receives money.
    [[nodiscard]] static QRCodePayload store(std::string storeId) { return {1, "store", std::move(storeId)}; }

    [[nodiscard]] static QRCodePayload fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    // The JSON text without spaces, as the code encodes it.
    [[nodiscard]] std::string toJsonText() const { return toJson().dump(); }
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const QRCodePayload&) const = default;
};

}  // namespace selvo
