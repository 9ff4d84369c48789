// What one screen wrote shows on the next: a courier's rates copied from the
// integrations hub reach the rates table, whose Save keeps them; the overview
// of a store switched to shows its figures though its answer came before the
// switch had ended.

#include "selvo_deroruda/src/analytics/analytics/status_pie.h"
#include "selvo_deroruda/src/analytics/analytics/store_overview.h"
#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"
#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_demo_fees.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::waitUntil;

ordered_json storeItem(const std::string& id)
{
    for (const auto& store : AppFixture::server->items("stores"))
        if (store.value("id", "") == id)
            return store;
    return {};
}

QString rateOf(const ordered_json& fee)
{
    return fee.is_null() ? QString() : QString::number(fee.get<int>());
}

class FreshDataJourney : public Journey {
public:
    static analytics::StoreOverview* overviewOf(const QString& storeId)
    {
        analytics::StoreOverview* found = nullptr;
        waitUntil([&] {
            for (auto* candidate : window->findChildren<analytics::StoreOverview*>())
                if (candidate->isVisible() && candidate->storeId() == storeId)
                    found = candidate;
            return found != nullptr;
        }, 10000);
        return found;
    }
    static QString frameStore()
    {
        auto* frame = qobject_cast<MerchantStoresDashboardView*>(router().currentFrame());
        return frame ? frame->storeId() : QString();
    }
};

TEST_P(FreshDataJourney, ACourierCopyOfRatesThenTheRatesTableSaved)
{
    step("a store without a country, connected to Zimou Express, with rates of its own");
    ordered_json store = storeItem("s6");
    ASSERT_FALSE(store.is_null());
    store["integrations"]["zimou"] = storeItem("s1")["integrations"]["zimou"];
    store["defaultShippingRates"] = ordered_json::array();
    for (int i = 0; i < 58; ++i)
        store["defaultShippingRates"].push_back({100, 200});
    server->put("stores", store);
    signInDemo();

    step("copy Zimou Express's rates from the integrations hub");
    ASSERT_NO_FATAL_FAILURE(openStorePage(QStringLiteral("/stores/s6/integrations")));
    settle();
    const std::size_t before = sent("PUT", "/stores/s6").size();
    clickNamed(QStringLiteral("zimouCardCopyRates"));
    ASSERT_NE(waitShown(QStringLiteral("copyRatesDialog")), nullptr);
    clickNamed(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitSent("PUT", "/stores/s6", before + 1));
    EXPECT_EQ(sent("PUT", "/stores/s6")[before].json()["defaultShippingRates"][15].dump(), "[250,400]");
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s6/shipping_rates"))) << "shown: " << router().location().toStdString();

    step("the rates table shows the copied rates");
    auto* editor = waitShown<RatesEditor>(QStringLiteral("ratesEditor"));
    ASSERT_NE(editor, nullptr);
    const auto cell = [editor](int wilaya, int column) {
        return editor->model()->texts()[std::size_t(wilaya)][std::size_t(column)];
    };
    EXPECT_TRUE(waitUntil([&] { return cell(15, 0) == rateOf(selvo::testing::demoDeskFee(16)); }))
        << "Algiers' desk fee shows " << cell(15, 0).toStdString();
    EXPECT_EQ(cell(15, 1), rateOf(selvo::testing::demoHomeFee(16)));
    EXPECT_EQ(cell(0, 0), QString());  // no desk in the far south
    EXPECT_EQ(cell(0, 1), rateOf(selvo::testing::demoHomeFee(1)));

    step("save the rates table");
    clickNamed(QStringLiteral("ratesSave"));
    ASSERT_TRUE(waitSent("PUT", "/stores/s6", before + 2));
    const ordered_json saved = sent("PUT", "/stores/s6")[before + 1].json()["defaultShippingRates"];
    ASSERT_EQ(saved.size(), 58u);
    EXPECT_EQ(saved[15], ordered_json::array({selvo::testing::demoDeskFee(16), selvo::testing::demoHomeFee(16)}));
    EXPECT_EQ(saved[0], ordered_json::array({nullptr, selvo::testing::demoHomeFee(1)}));

    step("the platform keeps the copied rates, and the table shows them again");
    EXPECT_EQ(storeItem("s6")["defaultShippingRates"][15].dump(), "[250,400]");
    open(QStringLiteral("/stores/s6/orders"));
    open(QStringLiteral("/stores/s6/shipping_rates"));
    editor = waitShown<RatesEditor>(QStringLiteral("ratesEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(waitUntil([&] { return cell(15, 1) == QStringLiteral("400"); }));
}

TEST_P(FreshDataJourney, AStoreSwitchedThenTheOverviewsFigures)
{
    signInDemo();
    int orders = 0;
    for (const auto& order : server->items("orders"))
        orders += order.value("storeId", "") == "s1";
    ASSERT_GT(orders, 0);

    step("the overview of a store without orders");
    ASSERT_NO_FATAL_FAILURE(openStorePage(QStringLiteral("/stores/s11")));
    analytics::StoreOverview* overview = overviewOf(QStringLiteral("s11"));
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(waitUntil([&] { return overview->pie()->isVisible() && overview->pie()->showsNoData(); }));

    step("switch to the store with orders, the platform slow to give its shipping methods");
    selvo::testing::AnswerGate gate;
    auto heldOnce = std::make_shared<std::atomic_bool>(false);
    server->route("GET", "/shipping_methods", [held = gate.held(), heldOnce](const auto&) -> std::optional<Answer> {
        if (!heldOnce->exchange(true))
            held.wait_for(std::chrono::seconds(30));
        return std::nullopt;
    });
    clickNamed(QStringLiteral("storeSwitcherAnchor"));
    clickNamed(QStringLiteral("switcherStore-s1"));
    ASSERT_TRUE(waitUntil([] { return frameStore() == QStringLiteral("s1"); }, 10000))
        << "shown: " << router().location().toStdString();
    overview = overviewOf(QStringLiteral("s1"));
    ASSERT_NE(overview, nullptr);
    // Its figures came while the switch still waited.
    EXPECT_TRUE(waitUntil([&] { return overview->holdsWaitingSummary(); }, 10000));
    gate.open();

    step("the overview shows the figures of the store switched to");
    EXPECT_TRUE(waitUntil([&] { return overview->pie()->isVisible() && !overview->pie()->showsNoData(); }, 10000))
        << "the order-status card still loads";
    EXPECT_EQ(overview->pie()->total(), orders);
    skipOnboarding();
}

INSTANTIATE_TEST_SUITE_P(Journeys, FreshDataJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
