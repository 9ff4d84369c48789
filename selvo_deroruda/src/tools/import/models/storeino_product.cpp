#include "selvo_deroruda/src/tools/import/models/storeino_product.h"

#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/import_model_methods.h"

#include <QString>

#include <cmath>

namespace selvo::ui::import {

std::string freshSourceId() { return newId(24); }

std::string sourceIdFromJson(simdjson::dom::element element)
{
    std::string_view text;
    if (!element.get_string().get(text))
        return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed().isEmpty() ? freshSourceId()
                                                                                          : std::string(text);
    if (element.is_null())
        return freshSourceId();
    std::int64_t whole = 0;
    if (!element.get_int64().get(whole))
        return std::to_string(whole);
    std::uint64_t big = 0;
    if (!element.get_uint64().get(big))
        return std::to_string(big);
    double real = 0;
    if (!element.get_double().get(real))
        return Number(real).toString();
    return simdjson::minify(element);
}

namespace {

}  // namespace

std::int64_t sourceNumberFromJson(simdjson::dom::element element)
{
    std::int64_t whole = 0;
    if (!element.get_int64().get(whole))
        return whole;
    double real = 0;
    if (!element.get_double().get(real))
        return wholePart(real);
    std::string_view text;
    if (!element.get_string().get(text))
        return wholeNumberInText(text).value_or(0);
    return 0;
}

double sourceDoubleFromJson(simdjson::dom::element element)
{
    double real = 0;
    if (!element.get_double().get(real))
        return real;
    std::int64_t whole = 0;
    if (!element.get_int64().get(whole))
        return double(whole);
    std::string_view text;
    if (!element.get_string().get(text))
        return writtenNumber(QString::fromUtf8(text.data(), qsizetype(text.size()))).value_or(Number(0)).toDouble();
    return 0;
}

bool sourceBoolFromJson(simdjson::dom::element element)
{
    bool flag = false;
    if (!element.get_bool().get(flag))
        return flag;
    double real = 0;
    if (!element.get_double().get(real))
        return real != 0;
    std::int64_t whole = 0;
    if (!element.get_int64().get(whole))
        return whole != 0;
    std::string_view text;
    if (!element.get_string().get(text))
        return !(QString::fromUtf8(text.data(), qsizetype(text.size())).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                 text == "0");
    return true;
}

SELVO_IMPORT_MODEL(StoreinoPrice)
SELVO_IMPORT_MODEL(StoreinoQuantity)
SELVO_IMPORT_MODEL(StoreinoImage)
SELVO_IMPORT_MODEL(StoreinoOptionValue)
SELVO_IMPORT_MODEL(StoreinoOption)
SELVO_IMPORT_MODEL(StoreinoVariantOption)
SELVO_IMPORT_MODEL(StoreinoVariantQuantity)
SELVO_IMPORT_MODEL(StoreinoVariant)
SELVO_IMPORT_MODEL(StoreinoSeo)
SELVO_IMPORT_MODEL(StoreinoCollection)
SELVO_IMPORT_MODEL(StoreinoProduct)

}  // namespace selvo::ui::import
