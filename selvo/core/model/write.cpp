#include "selvo/core/model/write.h"

namespace selvo::model {

OrderedJson jsonOf(const std::string& text) { return OrderedJson(text); }
OrderedJson jsonOf(bool value) { return OrderedJson(value); }
OrderedJson jsonOf(std::int64_t value) { return OrderedJson(value); }
OrderedJson jsonOf(double value) { return OrderedJson(value); }

OrderedJson jsonOf(const Number& number)
{
    switch (number.kind()) {
    case Number::Kind::Signed:
        return OrderedJson(number.signedValue());
    case Number::Kind::Unsigned:
        return OrderedJson(number.unsignedValue());
    case Number::Kind::Real:
        break;
    }
    return OrderedJson(number.realValue());
}

OrderedJson jsonOf(const DateTime& value) { return OrderedJson(value.toIso8601()); }
OrderedJson jsonOf(const Json& value) { return value.value(); }
OrderedJson jsonOf(const JsonMap& value) { return value.json().value(); }
OrderedJson jsonOfWire(std::string_view wire) { return OrderedJson(std::string(wire)); }
OrderedJson jsonNull() { return OrderedJson(nullptr); }

OrderedJson jsonArray(std::size_t capacity)
{
    OrderedJson out = OrderedJson::array();
    out.get_ref<OrderedJson::array_t&>().reserve(capacity);
    return out;
}

void appendItem(OrderedJson& array, OrderedJson item)
{
    array.get_ref<OrderedJson::array_t&>().push_back(std::move(item));
}

OrderedJson jsonObject(std::size_t capacity)
{
    OrderedJson out = OrderedJson::object();
    out.get_ref<OrderedJson::object_t&>().reserve(capacity);
    return out;
}

void appendMember(OrderedJson& object, std::string_view key, OrderedJson value)
{
    auto& members = object.get_ref<OrderedJson::object_t&>();
    static_cast<OrderedJson::object_t::Container&>(members).emplace_back(std::string(key), std::move(value));
}

}  // namespace selvo::model
