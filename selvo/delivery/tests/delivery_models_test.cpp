#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/parcel_create.h"
#include "selvo/delivery/parcel_send_request.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace selvo;

namespace {
Json parsedJson(const char* text) { return Json::parse(text); }
}  // namespace

TEST(DeliveryModelsTest, BulkFailedUserMessages)
{
    const struct {
        const char* entry;
        std::optional<std::string> message;  // none: the entry says nothing, the app words its own
    } cases[] = {
        {R"({})", std::nullopt},
        {R"({"message":"","error":"No stock"})", "No stock"},
        {R"({"message":"فشل الإرسال","details":{"errors":{"telephone":["invalid"]}}})", "telephone: invalid"},
        {R"({"message":"Refused","fields":{"z":[" a ",""],"b":["x"]},"details":{"message":"hidden"}})",
         "Refused\nb: x\nz: a"},
        {R"({"details":{"carrier":{"commune":"  Bab Ezzouar "}}})", "commune: Bab Ezzouar"},
        {R"({"reference":"o1"})", std::nullopt},
        {R"({"message":"فشل الإرسال"})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deliveryBulkFailedUserMessage(deliveryBulkFailedItemFromMap(parsedJson(c.entry))), c.message)
            << c.entry;
    EXPECT_FALSE(DeliveryBulkFailedItem::tryParse(Json::object()));
    const auto rows = DeliveryBulkSendApiResult::fromHttpBody(parsedJson(R"({"data":{"created":[{"a":1},2,"x"]}})"));
    EXPECT_EQ(rows.created.size(), 1u);
    EXPECT_TRUE(DeliveryBulkSendApiResult::fromHttpBody(parsedJson(R"({"data":[]})")).created.empty());
}

TEST(DeliveryModelsTest, LaravelValidationErrorReadsObjectsListsAndHttpBodies)
{
    const auto fromObject = LaravelValidationError::fromJson(
        parsedJson(R"({"message":"Invalid","errors":{"telephone":["bad"],"code_wilaya":"required"}})"));
    EXPECT_EQ(fromObject.allMessages(), (std::vector<std::string>{"Invalid", "bad", "required"}));
    EXPECT_TRUE(fromObject.hasFieldError("code_wilaya"));

    const char* listBody = R"({"errors":[{"field":"telephone","message":"A"},{"message":"B"},{"field":"telephone","message":"C"},7]})";
    const auto fromList = LaravelValidationError::fromJson(parsedJson(listBody));
    EXPECT_EQ(fromList.message(), "Validation failed");
    EXPECT_EQ(*fromList.getFieldErrors("telephone"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(fromList.getFieldError("unknown"), "B");
    const auto violations = fromList.toSelvoValidationException().errors();
    ASSERT_EQ(violations.size(), 4u);
    EXPECT_FALSE(violations[0].field);

    auto httpError = [](const char* body) {
        return HttpException(HttpException::Kind::BadResponse, "HTTP 422", HttpResponse{422, body, {}});
    };
    EXPECT_EQ(LaravelValidationError::fromHttpException(httpError(listBody))->message(), "Error!");
    EXPECT_FALSE(LaravelValidationError::fromHttpException(httpError(R"({"message":5})")));
    EXPECT_FALSE(LaravelValidationError::fromHttpException(httpError(R"({"message":5,"errors":{}})")));
    EXPECT_FALSE(LaravelValidationError::fromHttpException(HttpException(HttpException::Kind::Timeout, "t")));
}

TEST(DeliveryModelsTest, ZrexpressValidationRowsPutFieldErrorsFirst)
{
    const std::vector<std::string> ids{"o0", "o1", "o2"};
    const auto rows = zrexpressValidationRows(
        parsedJson(R"({"message":"Invalid","errors":{"parcels.1.customer.phone.number1":["bad phone"]}})"), "m", ids);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["reference"], Json("o1"));
    EXPECT_EQ(rows[0]["message"], Json("bad phone"));
    EXPECT_EQ(rows[1]["message"], Json("Batch failure"));
    EXPECT_EQ(rows[2]["reference"], Json("o2"));
    const auto dropped =
        zrexpressValidationRows(parsedJson(R"({"message":"Invalid","errors":{"parcels.7.x":["no"]}})"), "m", ids);
    EXPECT_EQ(dropped.size(), 3u);
    EXPECT_EQ(dropped[0]["message"], Json("Invalid"));
    EXPECT_EQ(dropped[0]["details"].dump(), R"({"errors":{}})");
    // An index past any number (no parcel of the batch) is dropped too, never a failure of the reading.
    const auto huge = zrexpressValidationRows(
        parsedJson(R"({"message":"Invalid","errors":{"parcels.99999999999999999999999.x":["no"],"parcels.2.y":["bad"]}})"),
        "m", ids);
    ASSERT_EQ(huge.size(), 3u);
    EXPECT_EQ(huge[0]["reference"], Json("o2"));
    EXPECT_EQ(huge[0]["message"], Json("bad"));
}

TEST(DeliveryModelsTest, RequestBodiesKeepTheCouriersShapes)
{
    const ParcelSendRequest request{.externalId = "o1",
                                    .customer = {.name = "A", .phone = {.number1 = "1"}},
                                    .deliveryAddress = {.street = "s", .city = "", .country = "DZ"},
                                    .amount = 1500,
                                    .deliveryType = ParcelSendDeliveryType::pickupPoint,
                                    .hubId = "",
                                    .stateCode = "16"};
    EXPECT_EQ(request.toJson()["deliveryType"], Json("pickup-point"));
    EXPECT_NE(request.toJson().dump().find("\"amount\":1500.0"), std::string::npos);
    EXPECT_TRUE(request.toJson()["customer"]["phone"].contains("number2"));
    EXPECT_TRUE(ZrexpressDeliveryService::singleBody(request).contains("hubId"));
    EXPECT_FALSE(ZrexpressDeliveryService::bulkBody(request).contains("hubId"));
    EXPECT_FALSE(ZrexpressDeliveryService::singleBody(request)["deliveryAddress"].contains("city"));
    EXPECT_FALSE(request.copyWith([](ParcelSendRequest& r) { r.hubId.reset(); }).hubId);

    const YalidineOrderCreateRequest yal{.orderId = "o1", .isStopDesk = true, .stopDeskId = "42"};
    const Json body = yalidineParcelBody(yal);
    EXPECT_EQ(body["firstname"], Json("unknown"));
    EXPECT_EQ(body["stopdesk_id"].dump(), "42");
    EXPECT_TRUE(body.contains("stateCode"));
    EXPECT_FALSE(body.contains("cityCode"));
    EXPECT_FALSE(yalidineParcelBody(yal.copyWith([](auto& r) { r.stopDeskId = "A1"; })).contains("stopdesk_id"));
    EXPECT_EQ(yal.toJson().size(), 23u);
    EXPECT_EQ(EcotrackOrderCreateRequest{}.toString().rfind("EcotrackOrderCreateRequest(reference: null, nomClient: ", 0), 0u);
}

TEST(DeliveryModelsTest, ParcelCreateMapsToEcotrackAndBack)
{
    ParcelCreate parcel;
    parcel.orderId = "o1";
    parcel.contact = {.firstName = "Amina", .lastName = "Benali", .phones = {"", " 0555 ", "0666"}};
    parcel.address = {.line = "rue", .city = "Alger", .stateCode = "16", .countryCode = "DZ"};
    parcel.shippingType = ShippingType::pickup;
    parcel.parcelType = "return";
    parcel.ext = Json::object({{"ecotrack", Json::object({{"type", 1}, {"weight", 1.5}})}});
    parcel.package = ParcelPackage{std::nullopt, true};
    parcel.lineItems = {{"a", 2}, {"b", 1}};
    const auto request = ecotrackOrderFromParcelCreateRequest(parcel, "Demo");
    EXPECT_EQ(request.telephone, "0555");
    EXPECT_EQ(request.telephone2, "0666");
    EXPECT_EQ(request.type, 3);
    EXPECT_EQ(request.stopDesk, 1);
    EXPECT_EQ(request.fragile, 1);
    EXPECT_EQ(request.weight, 1.5);  // a package without weight leaves it to ext
    EXPECT_EQ(request.quantite, "2, 1");
    EXPECT_EQ(request.codeWilaya, 16);

    EcotrackOrderCreateRequest back = request;
    back.nomClient = "Amina Ben Ali";
    back.quantite = "1, x, 3";
    const ParcelCreate mapped = parcelCreateFromEcotrackOrder(back, "DZ", "o1", "s1");
    EXPECT_EQ(mapped.contact.firstName, "Amina");
    EXPECT_EQ(mapped.contact.lastName, "Ben Ali");
    EXPECT_EQ(mapped.lineItems.at(0).quantity, 4);
    EXPECT_EQ(mapped.parcelType, "return");
    EXPECT_EQ(ParcelContact{}.displayName(), "Client");

    ParcelCreate wrong = parcel;
    wrong.ext = Json::object({{"ecotrack", Json::object({{"stop_desk", "yes"}})}});
    EXPECT_THROW((void)ecotrackOrderFromParcelCreateRequest(wrong, "Demo"), JsonReadError);
}

TEST(DeliveryModelsTest, ZimouLocationsReadStrictlyAndWriteNulls)
{
    const auto city = ZimouCity::fromJson(parsedJson(R"({"id":3,"name":"Blida","wilaya_id":9,"zip_code":null})"));
    EXPECT_FALSE(city.wilaya);
    EXPECT_EQ(city.toJson().dump(), R"({"id":3,"name":"Blida","wilaya_id":9,"zip_code":null,"wilaya":null})");
    EXPECT_THROW((void)ZimouState::fromJson(parsedJson(R"({"id":"1","name":"Adrar"})")), JsonReadError);
}
