// The five import sources' answers: a list of products (one product for
// Lightfunnels) read one at a time, where a product that does not read is
// skipped, named and given its reason, and the others are kept; every product
// read writes back to JSON that reads to the same text, and maps onto a store
// product.
#include "fuzz/fuzz_quiet.h"
#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/tools/import/catalogue_read.h"

#if defined(SELVO_FUZZ_IMPORT_YOUCAN)
#include "selvo_deroruda/src/tools/import/youcan_import.h"
using Product = selvo::ui::import::YouCanProduct;
constexpr auto kMapping = &selvo::ui::import::youcanProductCreate;
#elif defined(SELVO_FUZZ_IMPORT_LIGHTFUNNELS)
#include "selvo_deroruda/src/tools/import/lightfunnels_import.h"
using Product = selvo::ui::import::LightfunnelsProduct;
constexpr auto kMapping = &selvo::ui::import::lightfunnelsProductCreate;
#elif defined(SELVO_FUZZ_IMPORT_WOOCOMMERCE)
#include "selvo_deroruda/src/tools/import/woocommerce_import.h"
using Product = selvo::ui::import::WooCommerceProduct;
constexpr auto kMapping = &selvo::ui::import::woocommerceProductCreate;
#elif defined(SELVO_FUZZ_IMPORT_STOREINO)
#include "selvo_deroruda/src/tools/import/storeino_import.h"
using Product = selvo::ui::import::StoreinoProduct;
constexpr auto kMapping = &selvo::ui::import::storeinoProductCreate;
#else
#include "selvo_deroruda/src/tools/import/foorweb_import.h"
using Product = selvo::ui::import::FoorwebProduct;
constexpr auto kMapping = &selvo::ui::import::foorwebProductCreate;
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "%s\nfirst:  %s\nsecond: %s\n", what, first.c_str(), second.c_str());
    std::abort();
}

// The texts of the three languages, as the screens read them.
const std::vector<std::unique_ptr<selvo::i18n::Translations>>& languages()
{
    using selvo::i18n::AppLocale;
    static const std::vector<std::unique_ptr<selvo::i18n::Translations>> all = [] {
        std::vector<std::unique_ptr<selvo::i18n::Translations>> out;
        for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr})
            out.push_back(selvo::i18n::Translations::create(
                selvo::i18n::TranslationTable::parse(selvo::i18n::embeddedTable(locale), locale)));
        return out;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::ui::import;
    std::vector<selvo::Json> items;
    try {
        const selvo::Json answer = selvo::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (answer.isArray()) {
            for (std::size_t i = 0; i < answer.size(); ++i)
                items.push_back(answer.at(i));
        } else {
            items.push_back(answer);
        }
    } catch (const selvo::JsonReadError&) {
        return 0;
    }
    const Catalogue<Product> catalogue = readCatalogue<Product>(items);
    if (catalogue.products.size() + std::size_t(catalogue.skipped.size()) != items.size())
        fail("a product was neither kept nor named", std::to_string(catalogue.products.size()),
             std::to_string(catalogue.skipped.size()));
    for (const SkippedProduct& skipped : catalogue.skipped) {
        if (skipped.name.trimmed().isEmpty())
            fail("a skipped product has no name", "", "");
        for (const auto& texts : languages())
            if (skipped.reason.in(*texts).trimmed().isEmpty())
                fail("a skipped product has no reason", skipped.name.toStdString(), "");
    }
    for (const Product& product : catalogue.products) {
        (void)product.toString();
        (void)product.hash();
#if defined(SELVO_FUZZ_IMPORT_FOORWEB)
        // A time stamp is written as ISO text, which the reader does not take.
        Product comparable = product;
        comparable.timeStamp.reset();
#else
        const Product& comparable = product;
#endif
        const std::string written = comparable.toJson().dump();
        const std::string again = selvo::modelFromJson<Product>(comparable.toJson()).toJson().dump();
        if (again != written)
            fail("written product reads back otherwise", written, again);
        const selvo::ProductCreate payload = kMapping(product, QStringLiteral("s1"));
        (void)payload.toJson().dump();
    }
    return 0;
}
