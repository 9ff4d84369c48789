// The model readers over list answers (orders, products, stores) and the remote
// configuration: any bytes are read or refused with JsonReadError, and what is
// read writes back to JSON and to its text form.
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
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
#if defined(SELVO_FUZZ_CONFIG)
        const selvo::AppConfig config = selvo::AppConfig::parse(text);
        const std::string written = config.toJson().dump();
        // What was written reads again and writes the same text.
        if (selvo::AppConfig::parse(written).toJson().dump() != written)
            std::abort();
#else
        const auto page = selvo::withParsedJson(text, [](simdjson::dom::element answer) {
            return selvo::readListResponse<Model>(answer, &Model::fromJson);
        });
        for (const Model& item : page.data) {
            (void)item.toString();
            (void)item.hash();
            (void)item.toJson().dump();
        }
#endif
    } catch (const selvo::JsonReadError&) {
    }
    return 0;
}
