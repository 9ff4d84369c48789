#include "selvo_deroruda/src/tools/import/models/youcan_product.h"

#include "selvo/core/model/model_impl.h"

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

#define SELVO_IMPORT_MODEL(M)                                                              \
    M M::fromJson(simdjson::dom::element element) { return model::readModel<M>(element); } \
    Json M::toJson() const { return Json(model::writeModel(*this)); }                      \
    std::string M::toString() const { return model::textForm(*this); }                    \
    std::size_t M::hash() const { return model::hashModel(*this); }

SELVO_IMPORT_MODEL(YouCanProductVariantOptionValue)
SELVO_IMPORT_MODEL(YouCanProductVariantOption)
SELVO_IMPORT_MODEL(YouCanProductImageVariations)
SELVO_IMPORT_MODEL(YouCanProductImage)
SELVO_IMPORT_MODEL(YouCanProductMeta)
SELVO_IMPORT_MODEL(YouCanProduct)

}  // namespace selvo::ui::import
