#include "selvo/config/ai_model.h"

#include "selvo/config/config_reader.h"

namespace selvo {

using namespace config_detail;

AIModelPricing AIModelPricing::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.real("input"), r.real("output"), r.text("unit"), r.optText("contextThreshold")};
}

Json AIModelPricing::toJson() const
{
    OrderedJson out{{"input", input}, {"output", output}, {"unit", text(unit)}};
    putIfPresent(out, "contextThreshold", contextThreshold);
    return out;
}

AIModelTools AIModelTools::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.optBool("googleSearch"), r.optBool("googleImageSearch")};
}

Json AIModelTools::toJson() const
{
    OrderedJson out = OrderedJson::object();
    putIfPresent(out, "googleSearch", googleSearch);
    putIfPresent(out, "googleImageSearch", googleImageSearch);
    return out;
}

AIModel AIModel::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    AIModel model;
    model.id = r.text("id");
    model.name = r.text("name");
    model.description = r.text("description");
    model.capabilities = r.list("capabilities", readText);
    model.pricing = r.list("pricing", [](element e, const std::string& p) { return AIModelPricing::fromJson(e, p); });
    model.localCost = r.optReal("localCost");
    model.isNew = r.optBool("isNew");
    model.knowledgeCutoff = r.optText("knowledgeCutoff");
    model.active = r.boolean("active");
    if (auto tools = r.get("tools"); tools && tools->type() == element_type::OBJECT)
        model.tools = AIModelTools::fromJson(*tools, r.path("tools"));
    return model;
}

Json AIModel::toJson() const
{
    OrderedJson out{{"id", text(id)}, {"name", text(name)}, {"description", text(description)}};
    OrderedJson caps = OrderedJson::array();
    for (const auto& c : capabilities)
        caps.push_back(text(c));
    out["capabilities"] = std::move(caps);
    OrderedJson prices = OrderedJson::array();
    for (const auto& p : pricing)
        prices.push_back(*p.toJson());
    out["pricing"] = std::move(prices);
    putIfPresent(out, "localCost", localCost);
    putIfPresent(out, "isNew", isNew);
    putIfPresent(out, "knowledgeCutoff", knowledgeCutoff);
    out["active"] = active;
    if (tools)
        out["tools"] = *tools->toJson();
    return out;
}

}  // namespace selvo
