#include "selvo_deroruda/src/tools/import/models/youcan_product.h"

#include "selvo_deroruda/src/tools/import/models/import_model_methods.h"

namespace selvo::ui::import {

List<YouCanProductVariantOptionValue> readYouCanOptionValues(simdjson::dom::element element)
{
    simdjson::dom::array items;
    if (element.get_array().get(items))
        throw JsonReadError("expected a list");
    std::vector<YouCanProductVariantOptionValue> out;
    for (simdjson::dom::element item : items) {
        std::string_view text;
        if (!item.get_string().get(text))
            out.push_back({std::string(text), std::nullopt});
        else if (item.is_object())
            out.push_back(YouCanProductVariantOptionValue::fromJson(item));
        else
            throw JsonReadError("Invalid JSON format for variant option value: " + simdjson::minify(item));
    }
    return out;
}

SELVO_IMPORT_MODEL(YouCanProductVariantOptionValue)
SELVO_IMPORT_MODEL(YouCanProductVariantOption)
SELVO_IMPORT_MODEL(YouCanProductImageVariations)
SELVO_IMPORT_MODEL(YouCanProductImage)
SELVO_IMPORT_MODEL(YouCanProductMeta)
SELVO_IMPORT_MODEL(YouCanProduct)

}  // namespace selvo::ui::import
