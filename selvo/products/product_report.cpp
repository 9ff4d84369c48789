#include "selvo/products/product_report.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

namespace {

simdjson::dom::object objectOf(simdjson::dom::element value, const model::Where* where)
{
    simdjson::dom::object members;
    if (value.get_object().get(members)) {
        const std::string at = where ? model::pathOf(*where) + ": " : std::string();
        throw JsonReadError(at + "expected an object, got " + std::string(model::kindOf(value)));
    }
    return members;
}

std::int64_t wholeNumber(simdjson::dom::element value, const model::Where& where)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::INT64:
        return value.get_int64().value_unsafe();
    case element_type::UINT64:
        throw JsonReadError(
            model::pathOf(where) + ": whole number out of range: " + std::to_string(value.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        throw JsonReadError(
            model::pathOf(where) + ": expected a whole number, got " + formatDouble(value.get_double().value_unsafe()));
    default:
        model::failType(where, "a whole number", value);
    }
}

// Failures name the entry's key below `parent` ("16.sales"), or the key alone.
WholeNumberMap readWholeNumberMap(simdjson::dom::element value, const model::Where* parent)
{
    const simdjson::dom::object members = objectOf(value, parent);
    std::vector<WholeNumberMap::Entry> entries;
    entries.reserve(members.size());
    for (simdjson::dom::key_value_pair member : members) {
        const model::Where at{parent, member.key};
        entries.emplace_back(std::string(member.key), wholeNumber(member.value, at));
    }
    return WholeNumberMap(std::move(entries));
}

}  // namespace

WholeNumberMap wholeNumberMapFromJson(simdjson::dom::element value) { return readWholeNumberMap(value, nullptr); }

OrderedMap<WholeNumberMap> stateMapsFromJson(simdjson::dom::element value)
{
    const simdjson::dom::object members = objectOf(value, nullptr);
    std::vector<OrderedMap<WholeNumberMap>::Entry> entries;
    entries.reserve(members.size());
    for (simdjson::dom::key_value_pair member : members) {
        const model::Where state{nullptr, member.key};
        entries.emplace_back(std::string(member.key), readWholeNumberMap(member.value, &state));
    }
    return OrderedMap<WholeNumberMap>(std::move(entries));
}

template <class Frame>
FrameMetrics<Frame> FrameMetrics<Frame>::fromJson(simdjson::dom::element element)
{
    return model::readModel<FrameMetrics>(element);
}
template <class Frame>
Json FrameMetrics<Frame>::toJson() const
{
    return Json(model::writeModel(*this));
}
template <class Frame>
std::string FrameMetrics<Frame>::toString() const
{
    return model::textForm(*this);
}
template <class Frame>
std::size_t FrameMetrics<Frame>::hash() const
{
    return model::hashModel(*this);
}

template struct FrameMetrics<DayFrame>;
template struct FrameMetrics<WeekFrame>;
template struct FrameMetrics<MonthFrame>;

TimeFrameTotals TimeFrameTotals::fromJson(simdjson::dom::element element)
{
    return model::readModel<TimeFrameTotals>(element);
}
Json TimeFrameTotals::toJson() const { return Json(model::writeModel(*this)); }
std::string TimeFrameTotals::toString() const { return model::textForm(*this); }
std::size_t TimeFrameTotals::hash() const { return model::hashModel(*this); }

StateFrameTotals StateFrameTotals::fromJson(simdjson::dom::element element)
{
    return model::readModel<StateFrameTotals>(element);
}
Json StateFrameTotals::toJson() const { return Json(model::writeModel(*this)); }
std::string StateFrameTotals::toString() const { return model::textForm(*this); }
std::size_t StateFrameTotals::hash() const { return model::hashModel(*this); }

Totals Totals::fromJson(simdjson::dom::element element) { return model::readModel<Totals>(element); }
Json Totals::toJson() const { return Json(model::writeModel(*this)); }
std::string Totals::toString() const { return model::textForm(*this); }
std::size_t Totals::hash() const { return model::hashModel(*this); }

ProductReport ProductReport::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProductReport>(element);
}
Json ProductReport::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductReport::toString() const { return model::textForm(*this); }
std::size_t ProductReport::hash() const { return model::hashModel(*this); }

}  // namespace selvo
