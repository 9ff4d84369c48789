// Decoding and re-encoding a list answer of orders, beside simdjson's bare parse and
// an ordered_json parse of the same bytes.

#include "selvo/core/list_response_read.h"
#include "selvo/orders/order.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

class Random {
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1)); }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[next() % N];
    }

private:
    std::uint64_t m_state = 0x5e17a11ULL;
};

std::string id(Random& random, const char* prefix)
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out = prefix;
    for (int i = 0; i < 22; ++i)
        out += alphabet[random.next() % 36];
    return out;
}

std::string stamp(Random& random, bool utc = true)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "2024-%02d-%02dT%02d:%02d:%02d.%03d%s", random.between(1, 12),
                  random.between(1, 28), random.between(0, 23), random.between(0, 59), random.between(0, 59),
                  random.between(0, 999), utc ? "Z" : "");
    return buffer;
}

ordered_json makeOrder(Random& random, int index)
{
    static const char* names[] = {"Amina Benali", "Yacine Haddad", "Sara Mansouri", "Karim Bouzid", "Lina Cherif"};
    static const char* cities[] = {"Bab Ezzouar", "Hussein Dey", "Oran", "Blida", "Setif", "Bejaia"};
    static const char* products[] = {"Robe d'été en lin", "Montre connectée X2", "Sac à main cuir", "Chaussures sport",
                                     "Parfum 100ml", "Écouteurs sans fil"};
    static const char* statuses[] = {"pending", "accepted", "processing", "completed", "cancelled"};
    static const char* types[] = {"home", "pickup", "desk", "store"};

    const std::string storeId = "str_01hx8k2m9q0z4v6w";
    ordered_json history = ordered_json::array();
    const int events = random.between(2, 5);
    for (int i = 0; i < events; ++i) {
        history.push_back({{"createdAt", stamp(random, false)},
                           {"status", random.pick(statuses)},
                           {"deliveryStatus", "pending"},
                           {"paymentStatus", "unpaid"},
                           {"message", "Order status changed by the confirmer"},
                           {"code", i == 0 ? "order.attach:yalidine" : "order.update"},
                           {"userId", id(random, "usr_")}});
    }
    ordered_json metadata = {{"history", history},
                             {"note", "Appeler avant la livraison"},
                             {"delivery",
                              {{"status", "sent"},
                               {"service", "yalidine"},
                               {"payload", {{"tracking", id(random, "yal-")}, {"label", "https://cdn.example/l.pdf"}}}}}};
    if (index % 3 == 0)
        metadata["customOrderTagHistories"] = ordered_json::array(
            {{{"userId", id(random, "usr_")},
              {"tag", {{"userId", nullptr}, {"name", "VIP"}, {"note", nullptr}, {"color", 4294901760LL}}},
              {"note", nullptr},
              {"createdAt", stamp(random)}}});

    ordered_json items = ordered_json::array();
    const int lines = random.between(1, 4);
    std::int64_t subtotal = 0;
    for (int i = 0; i < lines; ++i) {
        const int price = random.between(8, 120) * 100;
        const int quantity = random.between(1, 3);
        subtotal += price * quantity;
        ordered_json item = {{"productId", id(random, "prd_")},
                             {"productName", random.pick(products)},
                             {"productPhotoUrl", "https://cdn.example/products/" + id(random, "") + ".webp"},
                             {"variantPath", "Rouge/XL"},
                             {"offerCode", nullptr},
                             {"offerName", nullptr},
                             {"sku", "SKU-" + std::to_string(random.between(1000, 9999))},
                             {"quantity", quantity},
                             {"price", price},
                             {"discount", 0},
                             {"addons", i == 0 ? ordered_json{{"Emballage cadeau", 1}} : ordered_json()}};
        items.push_back(item);
    }
    const int shipping = random.between(4, 9) * 100;
    return {{"id", id(random, "ord_")},
            {"createdAt", stamp(random)},
            {"updatedAt", stamp(random)},
            {"metadata", metadata},
            {"claims", {{"security", {{"deviceFingerprint", id(random, "fp_")}, {"score", 0.12}}}}},
            {"references", ordered_json::array({id(random, "ref_")})},
            {"customerName", random.pick(names)},
            {"customerPhone", "0555" + std::to_string(random.between(100000, 999999))},
            {"customerEmail", nullptr},
            {"customerNote", "Livraison après 17h"},
            {"customerIp", "105.101." + std::to_string(random.between(0, 255)) + ".12"},
            {"internalNote", nullptr},
            {"shippingAddress", "Cité 200 logements, bâtiment 12"},
            {"shippingCity", random.pick(cities)},
            {"shippingState", std::to_string(random.between(1, 58))},
            {"shippingCountry", "DZ"},
            {"shippingMethodId", nullptr},
            {"shippingNote", nullptr},
            {"trackingCode", id(random, "yal-")},
            {"paymentMethodId", nullptr},
            {"shippingType", random.pick(types)},
            {"tags", ordered_json::array({"facebook"})},
            {"items", items},
            {"subtotal", subtotal},
            {"shippingPrice", shipping},
            {"total", subtotal + shipping},
            {"calculatedTotal", subtotal + shipping},
            {"manualTotal", nullptr},
            {"discount", 0},
            {"coupon", nullptr},
            {"storeId", storeId},
            {"source", "landing_page"},
            {"confirmerId", id(random, "usr_")},
            {"status", random.pick(statuses)},
            {"paymentStatus", "unpaid"},
            {"deliveryStatus", "pending"},
            {"customStatus", nullptr},
            {"customFields", {{"taille", "XL"}}},
            {"store", nullptr},
            {"shippingMethod", nullptr}};
}

const std::string& answer(int count)
{
    static std::map<int, std::string> answers;
    auto& text = answers[count];
    if (text.empty()) {
        Random random;
        ordered_json data = ordered_json::array();
        for (int i = 0; i < count; ++i)
            data.push_back(makeOrder(random, i));
        text = ordered_json{{"data", data}, {"meta", {{"total", count}, {"perPage", count}, {"currentPage", 1}}}}.dump();
    }
    return text;
}

// As the orders repository reads a page.
std::vector<selvo::Order> decode(simdjson::dom::parser& parser, const simdjson::padded_string& bytes)
{
    const simdjson::dom::element root = parser.parse(bytes).value();
    return selvo::readListResponse<selvo::Order>(root, &selvo::Order::fromJson).data;
}

void BM_SimdjsonParse(benchmark::State& state)
{
    const simdjson::padded_string bytes(answer(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto root = parser.parse(bytes);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_OrderedJsonParse(benchmark::State& state)
{
    const std::string& bytes = answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto root = ordered_json::parse(bytes);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Parse and read into Order values; freeing them is left out of the timing.
void BM_DecodeOrders(benchmark::State& state)
{
    const simdjson::padded_string bytes(answer(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto orders = decode(parser, bytes);
        benchmark::DoNotOptimize(orders);
        state.PauseTiming();
        orders = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The same with freeing the orders again.
void BM_DecodeAndFreeOrders(benchmark::State& state)
{
    const simdjson::padded_string bytes(answer(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto orders = decode(parser, bytes);
        benchmark::DoNotOptimize(orders);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A bare parse and a decode of the same answer, back to back in each iteration,
// so that the machine's drift (other work on the host) falls on both alike; the
// time is the decode's, the "ratio" counter the decode's time over the parse's.
void BM_DecodeOverParse(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const simdjson::padded_string bytes(answer(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    double parseSeconds = 0;
    double decodeSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto root = parser.parse(bytes);
        benchmark::DoNotOptimize(root);
        const auto parsed = Clock::now();
        auto orders = decode(parser, bytes);
        benchmark::DoNotOptimize(orders);
        const auto decoded = Clock::now();
        orders = {};
        const double parseTime = std::chrono::duration<double>(parsed - start).count();
        const double decodeTime = std::chrono::duration<double>(decoded - parsed).count();
        parseSeconds += parseTime;
        decodeSeconds += decodeTime;
        state.SetIterationTime(decodeTime);
    }
    state.counters["ratio"] = parseSeconds > 0 ? decodeSeconds / parseSeconds : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_EncodeOrders(benchmark::State& state)
{
    const simdjson::padded_string bytes(answer(static_cast<int>(state.range(0))));
    simdjson::dom::parser parser;
    const std::vector<selvo::Order> orders = decode(parser, bytes);
    for (auto _ : state) {
        ordered_json data = ordered_json::array();
        auto& items = data.get_ref<ordered_json::array_t&>();
        items.reserve(orders.size());
        for (const auto& order : orders)
            items.push_back(order.toJson().value());
        std::string text = data.dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_SimdjsonParse)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedJsonParse)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOrders)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOverParse)->Arg(50)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndFreeOrders)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeOrders)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
