// The products list of the stand-in server: GET /products honours store_id,
// status (repeated; "!<status>" leaves one out), categoryId, createdAfter /
// createdBefore (ISO-8601 bounds), q (a part of the name, SKU or slug,
// ignoring case) and page / limit (20 by default); each product carries its
// 8-day orders report "lor" only when with=lor is asked (the seeded one, or one
// made up from its id). GET /stores/<id>/products/<id>/analytics/lor answers
// that report alone.
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::string productsLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string productsText(const ordered_json& item, const char* key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The product's own report, or eight days made up from its id (stable across runs).
ordered_json productsReportOf(const ordered_json& product)
{
    if (const auto it = product.find("lor"); it != product.end() && it->is_object())
        return *it;
    unsigned seed = 7;
    for (char c : productsText(product, "id"))
        seed = seed * 31 + static_cast<unsigned char>(c);
    ordered_json rows = ordered_json::array();
    long long total = 0;
    for (int day = 0; day < 8; ++day) {
        seed = seed * 1103515245u + 12345u;
        const int completed = int((seed >> 16) % 6);
        const int cancelled = int((seed >> 20) % 2);
        const int rest = int((seed >> 24) % 3);
        total += completed + cancelled + rest;
        rows.push_back({{"completed", completed}, {"cancelled", cancelled}, {"rest", rest}});
    }
    return {{"lastSync", "2024-06-01T09:00:00.000Z"},
            {"lastItemDate", "2024-06-01T08:40:00.000Z"},
            {"totalOrders", total},
            {"data", rows}};
}

}  // namespace

void installProductsRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("GET", "/products", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::map<std::string, std::vector<std::string>> q;
        for (const auto& [key, value] : request.query)
            q[key].push_back(value);
        const auto one = [&](const char* key) -> std::optional<std::string> {
            const auto it = q.find(key);
            return it == q.end() || it->second.empty() ? std::nullopt : std::optional<std::string>(it->second.front());
        };
        const auto many = [&](const char* key) {
            const auto it = q.find(key);
            return it == q.end() ? std::vector<std::string>{} : it->second;
        };
        const int page = std::max(1, std::atoi(one("page").value_or("1").c_str()));
        const int limit = std::max(0, std::atoi(one("limit").value_or("0").c_str()));
        std::vector<std::string> wanted, unwanted;
        for (const auto& status : many("status"))
            (status.rfind('!', 0) == 0 ? unwanted : wanted).push_back(status.rfind('!', 0) == 0 ? status.substr(1) : status);
        const auto after = one("createdAfter") ? standInInstant(*one("createdAfter")) : std::nullopt;
        const auto before = one("createdBefore") ? standInInstant(*one("createdBefore")) : std::nullopt;
        const std::string needle = productsLower(one("q").value_or(""));
        const std::vector<std::string> with = many("with");
        const bool withLor = std::find(with.begin(), with.end(), "lor") != with.end();
        const auto storeIds = many("store_id");
        const auto category = one("categoryId");

        std::vector<ordered_json> matched;
        for (const auto& product : s->items("products")) {
            if (!product.is_object())
                continue;
            const std::string status = productsText(product, "status").empty() ? "draft" : productsText(product, "status");
            if (!storeIds.empty() && std::find(storeIds.begin(), storeIds.end(), productsText(product, "storeId")) == storeIds.end())
                continue;
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), status) == wanted.end())
                continue;
            if (std::find(unwanted.begin(), unwanted.end(), status) != unwanted.end())
                continue;
            if (category && !category->empty() && productsText(product, "categoryId") != *category)
                continue;
            const auto created = standInInstant(productsText(product, "createdAt"));
            if ((after && (!created || *created < *after)) || (before && (!created || *created > *before)))
                continue;
            if (!needle.empty()) {
                bool found = false;
                for (const char* key : {"name", "sku", "slug"})
                    found = found || productsLower(productsText(product, key)).find(needle) != std::string::npos;
                if (!found)
                    continue;
            }
            matched.push_back(product);
        }
        const int perPage = limit > 0 ? limit : 20;
        ordered_json data = ordered_json::array();
        const std::size_t from = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage);
        for (std::size_t i = from; i < matched.size() && i < from + static_cast<std::size_t>(perPage); ++i) {
            ordered_json product = matched[i];
            if (withLor)
                product["lor"] = productsReportOf(product);
            else
                product.erase("lor");
            data.push_back(std::move(product));
        }
        const std::size_t lastPage = std::max<std::size_t>(1, (matched.size() + perPage - 1) / perPage);
        return Answer::json(200, {{"data", data},
                                  {"meta",
                                   {{"total", matched.size()},
                                    {"perPage", perPage},
                                    {"currentPage", page},
                                    {"lastPage", lastPage}}}});
    });
    server.builtinRoute("GET", "/stores/[^/]+/products/[^/]+/analytics/lor",
                        [s](const LoggedRequest& request) -> std::optional<Answer> {
                            static const std::regex pattern("/api/v1/stores/([^/]+)/products/([^/]+)/analytics/lor");
                            std::smatch match;
                            if (!std::regex_match(request.path, match, pattern))
                                return std::nullopt;
                            const auto product = s->find("products", match[2].str());
                            if (!product || productsText(*product, "storeId") != match[1].str())
                                return Answer::json(404, {{"message", "Resource not found"}});
                            return Answer::json(200, {{"lor", productsReportOf(*product)}});
                        });
}

}  // namespace selvo::testing
