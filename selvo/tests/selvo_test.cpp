#include "selvo/selvo.h"

#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/transfers/transfer_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"
#include "selvo/orders/order_repository.h"

#include <gtest/gtest.h>

using namespace selvo;

TEST(SelvoTest, OneInstanceWithTheDevelopmentDefaultsBeforeInit)
{
    EXPECT_EQ(&Selvo::instance(), &sv);
    EXPECT_EQ(sv.client.baseUrl(), "http://127.0.0.1:3333/api/v1");
    EXPECT_EQ(sv.client.header("Accept"), "application/json");
    EXPECT_EQ(sv.client.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_FALSE(sv.client.header("Authorization"));
}

TEST(SelvoTest, RequestsBeforeInitGoToTheDevelopmentServerWithTheDefaultHeaders)
{
    // The stand-in server listens on the development default only in the local
    // run; here the request is observed by pointing a scripted server there.
    selvo::testing::StandInServer server;
    try {
        server.start(3333);
    } catch (const std::exception&) {
        GTEST_SKIP() << "port 3333 is taken";
    }
    server.script("GET", "/orders/o1", {404, R"({"message":"no"})"});
    EXPECT_THROW(selvo::testing::runTask(sv.orders.find("o1")), HttpException);
    const auto sent = server.requests("GET", "/orders/o1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headerCount("Accept"), 1u);
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].headerCount("X-Requested-With"), 1u);
    EXPECT_EQ(sent[0].headerCount("Authorization"), 0u);
}

TEST(SelvoTest, RepositoriesHoldTheirResourcesOverTheOneClient)
{
    EXPECT_EQ(sv.feedbacks.resource(), "feedbacks");
    EXPECT_EQ(sv.deposits.resource(), "deposits");
    EXPECT_EQ(sv.transfers.resource(), "transfers");
    for (const HttpClient* client : {&sv.feedbacks.client(), &sv.deposits.client(), &sv.transfers.client()})
        EXPECT_EQ(client, &sv.client);
}

#include "selvo/apps/app_repository.h"
#include "selvo/categories/category_repository.h"
#include "selvo/files/file_service.h"
#include "selvo/files/storage_service.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/oauth/oauth_repository.h"
#include "selvo/reference/city_repository.h"
#include "selvo/reference/country_repository.h"
#include "selvo/reference/currency_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/shipping_prices/shipping_price_repository.h"

namespace {

template <typename R>
constexpr bool hasGenericFind = requires(R& r) { r.modelFindStream(); r.find(QString(), Json()); };
template <typename R>
constexpr bool hasCreate = requires(R& r) { r.modelCreateStream(); };
template <typename R>
constexpr bool hasUpdate = requires(R& r) { r.modelUpdateStream(); };
template <typename R>
constexpr bool hasDelete = requires(R& r) { r.modelDeleteStream(); };
template <typename R>
constexpr bool hasGenericList = requires(R& r) { r.list(std::optional<int>(), std::optional<int>(), Json()); };

template <typename R>
constexpr bool createListUpdateDelete = hasCreate<R> && hasUpdate<R> && hasDelete<R> && !hasGenericFind<R>;

// Each repository offers exactly its own operation set.
static_assert(createListUpdateDelete<CategoryRepository> && hasGenericList<CategoryRepository>);
static_assert(createListUpdateDelete<CurrencyRepository> && hasGenericList<CurrencyRepository>);
static_assert(createListUpdateDelete<CountryRepository> && hasGenericList<CountryRepository>);
static_assert(createListUpdateDelete<StateRepository> && hasGenericList<StateRepository>);
static_assert(createListUpdateDelete<CityRepository> && hasGenericList<CityRepository>);
static_assert(hasCreate<AppRepository> && hasGenericFind<AppRepository> && hasGenericList<AppRepository>
              && hasUpdate<AppRepository> && hasDelete<AppRepository>);
static_assert(hasCreate<ShippingMethodRepository> && hasGenericFind<ShippingMethodRepository>
              && hasUpdate<ShippingMethodRepository> && hasDelete<ShippingMethodRepository>);
// Shipping prices find on their own, without a stream of found models being fed.
static_assert(hasCreate<ShippingPriceRepository> && hasUpdate<ShippingPriceRepository>
              && hasDelete<ShippingPriceRepository> && !hasGenericFind<ShippingPriceRepository>);
static_assert(std::is_empty_v<OAuthRepository>);

}  // namespace

TEST(SelvoTest, EveryResourceRepositoryIsAMemberOverTheOneClient)
{
    const std::pair<QString, const HttpClient*> members[] = {
        {sv.shippingMethods.resource(), &sv.shippingMethods.client()},
        {sv.shippingPrices.resource(), &sv.shippingPrices.client()},
        {sv.categories.resource(), &sv.categories.client()},
        {sv.apps.resource(), &sv.apps.client()},
        {sv.currencies.resource(), &sv.currencies.client()},
        {sv.countries.resource(), &sv.countries.client()},
        {sv.states.resource(), &sv.states.client()},
        {sv.cities.resource(), &sv.cities.client()},
    };
    const char* expected[] = {"shipping_methods", "shipping_prices", "categories", "apps",
                              "currencies", "countries", "states", "cities"};
    for (std::size_t i = 0; i < std::size(members); ++i) {
        EXPECT_EQ(members[i].first, expected[i]);
        EXPECT_EQ(members[i].second, &sv.client);
    }
    EXPECT_EQ(&sv.ai, &sv.imageGenerations);
}
