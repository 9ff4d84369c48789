#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One Yalidine parcel under Yalidine's own field names (its JSON form); the
// service posts the parcel body of yalidineParcelBody instead.
struct YalidineOrderCreateRequest final {
    static constexpr std::string_view typeName = "YalidineOrderCreateRequest";
    std::string orderId;
    std::string fromWilayaName;
    std::string firstName;
    std::string familyName = "unknown";
    std::string contactPhone;
    std::string address;
    std::string toCommuneName;
    std::string toWilayaName;
    std::string productList;
    std::int64_t price = 0;
    bool doInsurance = false;
    std::int64_t declaredValue = 0;
    std::int64_t height = 0;
    std::int64_t width = 0;
    std::int64_t length = 0;
    std::int64_t weight = 0;
    bool freeShipping = false;
    bool isStopDesk = false;
    std::optional<std::string> stopDeskId;
    bool hasExchange = false;
    std::optional<std::string> productToCollect;
    std::optional<std::string> stateCode;
    std::optional<std::string> cityCode;

    template <class V>
    static constexpr void fields(V& v)
    {
        using R = YalidineOrderCreateRequest;
        v("order_id", &R::orderId, model::textName("orderId"));
        v("from_wilaya_name", &R::fromWilayaName, model::textName("fromWilayaName"));
        v("firstname", &R::firstName, model::textName("firstName"), model::redacted);
        v("familyname", &R::familyName, model::textName("familyName"));
        v("contact_phone", &R::contactPhone, model::textName("contactPhone"), model::redacted);
        v("address", &R::address, model::redacted);
        v("to_commune_name", &R::toCommuneName, model::textName("toCommuneName"));
        v("to_wilaya_name", &R::toWilayaName, model::textName("toWilayaName"));
        v("product_list", &R::productList, model::textName("productList"));
        v("price", &R::price);
        v("do_insurance", &R::doInsurance, model::textName("doInsurance"));
        v("declared_value", &R::declaredValue, model::textName("declaredValue"));
        v("height", &R::height);
        v("width", &R::width);
        v("length", &R::length);
        v("weight", &R::weight);
        v("freeshipping", &R::freeShipping, model::textName("freeShipping"));
        v("is_stopdesk", &R::isStopDesk, model::textName("isStopDesk"));
        v("stopdesk_id", &R::stopDeskId, model::textName("stopDeskId"));
        v("has_exchange", &R::hasExchange, model::textName("hasExchange"));
        v("product_to_collect", &R::productToCollect, model::textName("productToCollect"));
        v("state_code", &R::stateCode, model::textName("stateCode"));
        v("city_code", &R::cityCode, model::textName("cityCode"));
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YalidineOrderCreateRequest&) const = default;
    template <class F>
    [[nodiscard]] YalidineOrderCreateRequest copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
