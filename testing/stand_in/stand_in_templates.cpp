#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

std::mutex& answersMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::pair<const StandInServer*, std::string>, Answer>& answers()
{
    static std::map<std::pair<const StandInServer*, std::string>, Answer> a;
    return a;
}

ordered_json demoSchema()
{
    auto page = [](const char* name) {
        return ordered_json{{"name", name}, {"layout", {{"sm", ordered_json::array()}, {"lg", ordered_json::array()}}},
                            {"sections", ordered_json::object()}};
    };
    return {{"name", "Selvo Storefront"},
            {"version", 3},
            {"components", ordered_json::object()},
            {"pages", {{"home", page("Home")}, {"all_products", page("All products")}, {"product", page("Product")},
                       {"landing_page", page("Landing page")}}},
            {"propsSchema", {{"primaryColor", {{"type", "color"}}}, {"fontFamily", {{"type", "font"}}}}}};
}

ordered_json demoDefaults()
{
    return {{"pages",
             {{"home", {{"props", ordered_json::object()}, {"sections", {{"hero", {{"type", "hero"}}}}}, {"layout", {{"sm", {{"hero"}}}}}}},
              {"product",
               {{"props", ordered_json::object()},
                {"sections", {{"gallery", {{"type", "product_gallery"}}}, {"buy", {{"type", "buy_form"}}}}},
                {"layout", {{"sm", {{"gallery"}, {"buy"}}}}}}}}},
            {"props", {{"primaryColor", "#1E88E5"}, {"fontFamily", "Alexandria"}}}};
}

}  // namespace

void setTemplateHostAnswer(const StandInServer& server, const std::string& which, std::optional<Answer> answer)
{
    std::lock_guard lock(answersMutex());
    if (answer)
        answers()[{&server, which}] = *answer;
    else
        answers().erase({&server, which});
}

void installTemplateHostRoutes(StandInServer& server)
{
    for (const std::string which : {"schema", "defaults"}) {
        server.outsideRoute("GET", "/api/template/" + which, [&server, which](const LoggedRequest&) {
            {
                std::lock_guard lock(answersMutex());
                auto it = answers().find({&server, which});
                if (it != answers().end())
                    return std::optional(it->second);
            }
            return std::optional(Answer::json(200, which == "schema" ? demoSchema() : demoDefaults()));
        });
    }
}

}  // namespace selvo::testing
