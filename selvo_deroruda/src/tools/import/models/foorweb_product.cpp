#include "selvo_deroruda/src/tools/import/models/foorweb_product.h"

#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/import_model_methods.h"

#include <QString>

#include <cmath>

namespace selvo::ui::import {

std::int64_t foorwebReviewFromJson(simdjson::dom::element element)
{
    std::int64_t whole = 0;
    if (!element.get_int64().get(whole))
        return whole;
    double real = 0;
    if (!element.get_double().get(real))
        return std::isfinite(real) ? wholePart(real) : 5;
    std::string_view text;
    if (!element.get_string().get(text))
        return wholeNumberInText(text).value_or(5);
    return 5;
}

DateTime foorwebTimestampFromJson(simdjson::dom::element element)
{
    if (!element.is_object())
        throw JsonReadError("expected an object");
    auto part = [&](const char* key) -> std::int64_t {
        simdjson::dom::element value;
        if (element[key].get(value) || value.is_null())
            return 0;
        std::int64_t whole = 0;
        if (value.get_int64().get(whole))
            throw JsonReadError(std::string(key) + " is not an integer");
        return whole;
    };
    const std::int64_t seconds = part("_seconds");
    const std::int64_t nanos = part("_nanoseconds");
    constexpr double kLimit = 8.64e15;
    const double millis = double(seconds) * 1000.0 + std::round(double(nanos) / 1e6);
    if (std::abs(millis) > kLimit)
        throw JsonReadError("the time stamp is out of range");
    return DateTime::fromMicrosecondsSinceEpoch(std::int64_t(millis) * 1000, false);
}

std::optional<DateTime> foorwebUnusedTimestamp(simdjson::dom::element element)
{
    try {
        return foorwebTimestampFromJson(element);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

SELVO_IMPORT_MODEL(FoorwebProductColorOption)
SELVO_IMPORT_MODEL(FoorwebProductOption)
SELVO_IMPORT_MODEL(FoorwebProductOffer)
SELVO_IMPORT_MODEL(FoorwebProduct)

}  // namespace selvo::ui::import
