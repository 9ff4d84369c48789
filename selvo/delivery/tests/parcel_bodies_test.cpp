// The parcel bodies Maystro and MDM Express are sent, written out whole: every
// member filled, and the members a parcel may leave out left out.
#include "selvo/core/model/parse.h"
#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/mdm_express/mdm_express_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {
namespace {

Order orderWithShipping(const char* shippingPrice)
{
    const std::string json = std::string(R"({"id":"o1","createdAt":"2026-05-01T10:00:00.000Z",)") +
                             R"("updatedAt":"2026-05-01T10:00:00.000Z","storeId":"s1","items":[],"subtotal":0,"total":0,)" +
                             R"("calculatedTotal":0,"status":"accepted",)" +
                             R"("shippingPrice":)" + shippingPrice + "}";
    return parseModel<Order>(json);
}

TEST(ParcelBodies, Maystro)
{
    MaystroCreateOrderRequest full{.externalId = "o1",
                                   .customer = {.name = "Amina", .phone = "0555"},
                                   .deliveryAddress = {.street = "12 rue",
                                                       .city = "Bab Ezzouar",
                                                       .district = "Alger",
                                                       .postalCode = "16000",
                                                       .country = "DZ",
                                                       .communeId = "554",
                                                       .wilayaId = "16"},
                                   .orderedProducts = {{.productName = "Robe", .quantity = 2, .unitPrice = 1500.5,
                                                        .productSku = "R-1"}},
                                   .amount = 3400,
                                   .description = "Fragile",
                                   .stateCode = "16",
                                   .cityCode = "3"};
    EXPECT_EQ(maystroParcelBody(full)->dump(),
              R"({"externalId":"o1","customer":{"name":"Amina","phone":"0555"},"deliveryAddress":{"street":"12 rue",)"
              R"("city":"Bab Ezzouar","district":"Alger","postalCode":"16000","country":"DZ","communeId":"554",)"
              R"("wilayaId":"16"},"orderedProducts":[{"productName":"Robe","quantity":2,"unitPrice":1500.5,)"
              R"("productSku":"R-1"}],"amount":3400.0,"description":"Fragile","stateCode":"16","cityCode":"3"})");
    const MaystroCreateOrderRequest bare{
        .externalId = "o2", .deliveryAddress = {.street = "", .country = "DZ"}, .cityCode = ""};
    EXPECT_EQ(maystroParcelBody(bare)->dump(),
              R"({"externalId":"o2","customer":{"name":"","phone":""},"deliveryAddress":{"street":"","country":"DZ"},)"
              R"("orderedProducts":[],"amount":0.0,"stateCode":""})");
}

TEST(ParcelBodies, MdmExpress)
{
    ParcelSendRequest full{.externalId = "o1",
                           .customer = {.customerId = "c1", .name = "Amina", .phone = {.number1 = "0555", .number2 = "0666"}},
                           .deliveryAddress = {.street = "12 rue",
                                               .city = "Bab Ezzouar",
                                               .district = "Alger",
                                               .postalCode = "16000",
                                               .country = "DZ",
                                               .cityTerritoryId = "t1",
                                               .districtTerritoryId = "t2"},
                           .orderedProducts = {{.productName = "Robe", .quantity = 2, .unitPrice = 1500.5,
                                                .stockType = "warehouse", .productSku = "R-1"}},
                           .amount = 3400,
                           .deliveryType = ParcelSendDeliveryType::pickupPoint,
                           .hubId = "h1",
                           .description = "Fragile",
                           .stateCode = "16",
                           .cityCode = "3"};
    EXPECT_EQ(mdmExpressParcelPayload(orderWithShipping("400"), full)->dump(),
              R"({"externalId":"o1","customer":{"name":"Amina","phone":{"number1":"0555","number2":"0666"}},)"
              R"("deliveryAddress":{"street":"12 rue","city":"Bab Ezzouar","district":"Alger","postalCode":"16000",)"
              R"("country":"DZ","cityTerritoryId":"t1","districtTerritoryId":"t2"},"orderedProducts":[{"productName":)"
              R"("Robe","quantity":2,"unitPrice":1500.5,"stockType":"warehouse"}],"amount":3400.0,"deliveryType":)"
              R"("pickup-point","hubId":"h1","description":"Fragile","stateCode":"16","cityCode":"3",)"
              R"("freeShipping":false,"shippingPrice":400.0})");
    const ParcelSendRequest bare{.externalId = "o2", .deliveryAddress = {.country = "DZ"}};
    EXPECT_EQ(mdmExpressParcelPayload(orderWithShipping("0"), bare)->dump(),
              R"({"externalId":"o2","customer":{"name":"","phone":{"number1":""}},"deliveryAddress":{"street":"",)"
              R"("country":"DZ"},"orderedProducts":[],"amount":0.0,"deliveryType":"home","stateCode":"",)"
              R"("freeShipping":true,"shippingPrice":0.0})");
    EXPECT_EQ(mdmExpressParcelPayload(orderWithShipping("null"), bare)["freeShipping"], Json(false));
}

}  // namespace
}  // namespace selvo
