// The import formats: reading a 20 MB WooCommerce answer of 5,000 products,
// and HTML to Markdown of a 100 KB description.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/models/woocommerce_product.h"

#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <string>

namespace {

using namespace selvo;
using namespace selvo::ui::import;

std::string productText(int i, const std::string& description)
{
    const std::string id = std::to_string(i);
    return R"({"id":)" + id + R"(,"name":"Robe kabyle )" + id + R"(","slug":"robe-)" + id
         + R"(","parent":0,"type":"variable","variation":"","permalink":"https://shop.example/p/)" + id
         + R"(","sku":"RK-)" + id + R"(","short_description":"<p>Robe brodée main</p>","description":")" + description
         + R"(","on_sale":true,"prices":{"price":"900","regular_price":"1200","sale_price":"900","price_range":null,)"
         + R"("currency_code":"DZD","currency_symbol":"DA","currency_minor_unit":0,"currency_decimal_separator":",",)"
         + R"("currency_thousand_separator":".","currency_prefix":"","currency_suffix":" DA"},"price_html":"<span>900 DA</span>",)"
         + R"("average_rating":"4.5","review_count":3,"images":[{"id":1,"src":"https://shop.example/a.jpg","thumbnail":"https://shop.example/a-t.jpg",)"
         + R"("srcset":"","sizes":"","name":"a","alt":""},{"id":2,"src":"https://shop.example/b.jpg","thumbnail":"t","srcset":"","sizes":"","name":"b","alt":""}],)"
         + R"("categories":[{"id":3,"name":"Robes","slug":"robes","link":"https://shop.example/c/robes"}],"tags":[{"id":4,"name":"Été","slug":"ete"}],)"
         + R"("attributes":[{"id":1,"name":"Taille","taxonomy":"pa_taille","has_variations":true,"terms":[{"id":1,"name":"S","slug":"s"},)"
         + R"({"id":2,"name":"M","slug":"m"},{"id":3,"name":"L","slug":"l"}]}],"variations":[{"id":11,"attributes":[{"name":"Taille","value":"s"}]}],)"
         + R"("has_options":true,"is_purchasable":true,"is_in_stock":true,"is_on_backorder":false,"low_stock_remaining":null,)"
         + R"("sold_individually":false,"add_to_cart":{"text":"Choisir","description":"d","url":"u","minimum":1,"maximum":9,"multiple_of":1}})";
}

std::string answer()
{
    std::string description;
    while (description.size() < 2600)
        description += "<p>Tissu léger, <b>brodé</b> à la main, coupe ample.</p>";
    std::string out = "[";
    for (int i = 0; i < 5000; ++i)
        out += (i ? "," : "") + productText(i, description);
    return out + "]";
}

void BM_ReadWooCommerceAnswer(benchmark::State& state)
{
    const std::string text = answer();
    model::ParserLease lease;
    for (auto _ : state) {
        simdjson::dom::element root = lease.parse(text);
        std::vector<WooCommerceProduct> products;
        products.reserve(5000);
        for (simdjson::dom::element item : root.get_array())
            products.push_back(WooCommerceProduct::fromJson(item));
        benchmark::DoNotOptimize(products);
    }
    state.counters["MB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_ReadWooCommerceAnswer)->Unit(benchmark::kMillisecond);

void BM_HtmlToMarkdown100KB(benchmark::State& state)
{
    std::string html;
    while (html.size() < 100 * 1024)
        html += "<h2>Détails</h2><p>Une <b>robe</b> <i>légère</i> avec <a href=\"https://shop.example/x\">lien</a>.</p>"
                "<ul><li>Coton</li><li>Lin</li></ul><script>track()</script>";
    for (auto _ : state)
        benchmark::DoNotOptimize(htmlToMarkdown(html));
}
BENCHMARK(BM_HtmlToMarkdown100KB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
