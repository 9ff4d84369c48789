// The model readers over list answers (orders, products, stores) and the remote
// configuration: any bytes are read or refused with JsonReadError, and what is
// read writes back to JSON that reads and writes the same text again.
#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response_read.h"
#include "selvo/core/parsed_json.h"

#if defined(SELVO_FUZZ_ORDERS)
#include "selvo/orders/order.h"
using Model = selvo::Order;
#elif defined(SELVO_FUZZ_PRODUCTS)
#include "selvo/products/product.h"
using Model = selvo::Product;
#elif defined(SELVO_FUZZ_STORES)
#include "selvo/stores/store.h"
using Model = selvo::Store;
#else
#include "selvo/config/app_config.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void differs(const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "written: %s\nagain:   %s\n", first.c_str(), second.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
#if defined(SELVO_FUZZ_CONFIG)
        const selvo::AppConfig config = selvo::AppConfig::parse(text);
        // Writing drops sections left empty (an empty "ttsTokenEstimate" inside
        // "voiceGeneration"), so the second written form is the stable one.
        const auto rewrite = [](const std::string& json) { return selvo::AppConfig::parse(json).toJson().dump(); };
        const std::string second = rewrite(config.toJson().dump());
        const std::string third = rewrite(second);
        if (third != second)
            differs(second, third);
#else
        const auto page = selvo::withParsedJson(text, [](simdjson::dom::element answer) {
            return selvo::readListResponse<Model>(answer, &Model::fromJson);
        });
        for (const Model& item : page.data) {
            (void)item.toString();
            (void)item.hash();
            // Attachments compare by identity, so two reads are never equal:
            // what is written must read back to the same text instead.
            const std::string written = item.toJson().dump();
            const std::string again = selvo::withParsedJson(
                written, [](simdjson::dom::element e) { return Model::fromJson(e).toJson().dump(); });
            if (again != written)
                differs(written, again);
        }
#endif
    } catch (const selvo::JsonReadError&) {
    }
    return 0;
}
