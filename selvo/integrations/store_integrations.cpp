#include "selvo/integrations/store_integrations.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

namespace {

// Reads the members a store carries; absent, null and empty objects leave a member
// not connected (or an empty map).
struct ConnectedReader {
    StoreIntegrations& out;
    simdjson::dom::object object;

    template <class T, class... Ps>
    void operator()(std::string_view key, T StoreIntegrations::*member, const Ps&...)
    {
        simdjson::dom::element value;
        if (object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
            return;
        simdjson::dom::object inner;
        if (value.get_object().get(inner) == simdjson::SUCCESS && inner.size() == 0)
            return;
        const model::Where root{nullptr, StoreIntegrations::typeName};
        const model::Where where{&root, key};
        model::readValue(value, out.*member, where);
    }
};

}  // namespace

StoreIntegrations StoreIntegrations::fromJson(simdjson::dom::element element)
{
    return model::readModel<StoreIntegrations>(element);
}

StoreIntegrations StoreIntegrations::fromStoreJson(simdjson::dom::element element)
{
    simdjson::dom::object object;
    if (element.get_object().get(object) != simdjson::SUCCESS)
        model::failNotObject(typeName, element);
    StoreIntegrations out;
    ConnectedReader reader{out, object};
    fields(reader);
    return out;
}

Json StoreIntegrations::toJson() const { return Json(model::writeModel(*this)); }

Json StoreIntegrations::toStoreJson() const
{
    OrderedJson all = model::writeModel(*this);
    OrderedJson out = OrderedJson::object();
    for (auto& [key, value] : all.items()) {
        if (!value.is_null())
            model::appendMember(out, key, std::move(value));
    }
    return Json(std::move(out));
}

std::string StoreIntegrations::toString() const { return model::textForm(*this); }
std::size_t StoreIntegrations::hash() const { return model::hashModel(*this); }

}  // namespace selvo
