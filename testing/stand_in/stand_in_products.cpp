// The products list of the stand-in server: GET /products honours store_id,
// status (repeated; "!<status>" leaves one out), categoryId, createdAfter /
// createdBefore (ISO-8601 bounds) or, in their place, braxo (a query tree over
// the product fields, read through the query-tree model, with its "ordering"),
// q (a part of the name, SKU or slug, ignoring case) and page / limit (20 by
// default), newest first unless the query tree's ordering or sort ("-updatedAt")
// asks another order; each product carries its
// 8-day orders report "lor" only when with=lor is asked (the seeded one, or one
// made up from its id). GET /stores/<id>/products/<id>/analytics/lor answers
// that report alone.
#include "braxo/api_query.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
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

// The value a query condition reads from a product: stored fields by their
// snake-case names, and has_media, has_photo, in_stock and variant computed.
ordered_json productsFieldValue(const ordered_json& product, const std::string& field)
{
    const auto media = product.value("media", ordered_json::array());
    const bool hasMedia = media.is_array() && !media.empty();
    if (field == "has_media")
        return hasMedia;
    if (field == "has_photo") {
        if (!productsText(product, "photoUrl").empty())
            return true;
        if (hasMedia)
            for (const auto& item : media) {
                const std::string url = productsLower(item.is_string() ? item.get<std::string>() : std::string());
                for (const char* ext : {".png", ".jpg", ".jpeg", ".webp", ".gif"})
                    if (url.size() > std::strlen(ext) && url.compare(url.size() - std::strlen(ext), std::strlen(ext), ext) == 0)
                        return true;
            }
        return false;
    }
    if (field == "in_stock") {
        const auto stock = product.find("stock");
        return stock == product.end() || stock->is_null() || (stock->is_number() && stock->get<double>() > 0);
    }
    if (field == "variant") {
        const auto variant = product.find("variant");
        return variant != product.end() && variant->is_object() && !variant->empty();
    }
    if (field == "status")
        return productsText(product, "status").empty() ? "draft" : productsText(product, "status");
    static const std::map<std::string, std::string> stored{{"category_id", "categoryId"}, {"created_at", "createdAt"},
                                                           {"updated_at", "updatedAt"}};
    const auto renamed = stored.find(field);
    const std::string key = renamed == stored.end() ? field : renamed->second;
    const auto it = product.find(key);
    return it == product.end() ? ordered_json() : *it;
}

// -1, 0 or 1, or none when the two do not compare (numbers as numbers,
// ISO instants as instants, other texts as texts).
std::optional<int> productsCompare(const ordered_json& left, const ordered_json& right)
{
    const auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (left.is_number() && right.is_number())
        return sign(left.get<double>(), right.get<double>());
    if (left.is_boolean() && right.is_boolean())
        return sign(left.get<bool>(), right.get<bool>());
    if (left.is_string() && right.is_string()) {
        const auto a = standInInstant(left.get<std::string>());
        const auto b = standInInstant(right.get<std::string>());
        if (a && b)
            return sign(*a, *b);
        return sign(left.get<std::string>(), right.get<std::string>());
    }
    if (left.is_number() && right.is_string()) {
        char* end = nullptr;
        const std::string text = right.get<std::string>();
        const double number = std::strtod(text.c_str(), &end);
        if (end && *end == '\0' && !text.empty())
            return sign(left.get<double>(), number);
    }
    return std::nullopt;
}

bool productsCondition(const ordered_json& product, const braxo::ApiQueryFilter& filter)
{
    using braxo::QueryOperation;
    const ordered_json actual = productsFieldValue(product, filter.field);
    const ordered_json expected = filter.value ? filter.value->value() : ordered_json();
    std::vector<ordered_json> values;
    if (filter.values)
        for (const auto& v : *filter.values)
            values.push_back(v.value());
    else if (expected.is_array())
        values.assign(expected.begin(), expected.end());
    const auto compared = productsCompare(actual, expected);
    const std::string text = productsLower(actual.is_string() ? actual.get<std::string>() : actual.dump());
    const std::string needle = productsLower(expected.is_string() ? expected.get<std::string>() : expected.dump());
    const auto inList = [&] {
        return std::any_of(values.begin(), values.end(), [&](const ordered_json& v) { return productsCompare(actual, v) == 0; });
    };
    switch (filter.operation) {
    case QueryOperation::Equals: return compared == 0;
    case QueryOperation::NotEquals: return compared != 0;
    case QueryOperation::GreaterThan: return compared == 1;
    case QueryOperation::LessThan: return compared == -1;
    case QueryOperation::GreaterOrEqual: return compared && *compared >= 0;
    case QueryOperation::LessOrEqual: return compared && *compared <= 0;
    case QueryOperation::InList:
    case QueryOperation::Any: return inList();
    case QueryOperation::NotIn: return !inList();
    case QueryOperation::Contains:
    case QueryOperation::Like:
    case QueryOperation::Search: return !actual.is_null() && text.find(needle) != std::string::npos;
    case QueryOperation::NotContains: return actual.is_null() || text.find(needle) == std::string::npos;
    case QueryOperation::StartsWith: return !actual.is_null() && text.rfind(needle, 0) == 0;
    case QueryOperation::EndsWith:
        return !actual.is_null() && text.size() >= needle.size() && text.compare(text.size() - needle.size(), needle.size(), needle) == 0;
    case QueryOperation::IsNull: return actual.is_null();
    case QueryOperation::IsNotNull: return !actual.is_null();
    default: return true;  // operations the builder does not offer on products
    }
}

bool productsGroup(const ordered_json& product, const braxo::ApiQueryFilteringGroup& group)
{
    const bool all = group.condition == braxo::FilterConditionType::And;
    bool any = false;
    for (const auto& filter : group.filters) {
        const bool hit = productsCondition(product, filter);
        if (all && !hit)
            return false;
        any = any || hit;
    }
    for (const auto& nested : group.groups) {
        const bool hit = productsGroup(product, nested);
        if (all && !hit)
            return false;
        any = any || hit;
    }
    return all || any || (group.filters.empty() && group.groups.empty());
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
        std::optional<braxo::ApiQuery> tree;
        ordered_json ordering = ordered_json::array();
        if (const auto text = one("braxo")) {
            const ordered_json parsed = ordered_json::parse(*text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                return Answer::json(400, {{"message", "braxo must be a JSON object"}});
            try {
                tree = braxo::ApiQuery::fromJson(Json(parsed));
            } catch (const std::exception& e) {
                return Answer::json(400, {{"message", std::string("braxo: ") + e.what()}});
            }
            if (parsed.contains("ordering") && parsed["ordering"].is_array())
                ordering = parsed["ordering"];
        }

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
            if (tree && !productsGroup(product, tree->filtering))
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
        // "sort" names the fields to order by, a leading "-" for descending
        // ("-updatedAt"); it reads as the query tree's ordering.
        if (const auto sort = one("sort"); sort && ordering.empty()) {
            std::size_t from = 0;
            while (from < sort->size()) {
                const std::size_t comma = std::min(sort->find(',', from), sort->size());
                std::string field = sort->substr(from, comma - from);
                const bool descending = !field.empty() && field[0] == '-';
                if (descending || (!field.empty() && field[0] == '+'))
                    field.erase(0, 1);
                if (!field.empty())
                    ordering.push_back({{"field", field}, {"dir", descending ? "desc" : "asc"}});
                from = comma + 1;
            }
        }
        // The platform's own order unless the request asks another: newest
        // first (later additions first among equal times, undated ones last).
        if (ordering.empty()) {
            std::reverse(matched.begin(), matched.end());
            std::stable_sort(matched.begin(), matched.end(), [](const ordered_json& a, const ordered_json& b) {
                const auto ta = standInInstant(productsText(a, "createdAt"));
                const auto tb = standInInstant(productsText(b, "createdAt"));
                return ta && (!tb || *ta > *tb);
            });
        }
        for (auto order = ordering.rbegin(); order != ordering.rend(); ++order) {
            if (!order->is_object() || !(*order)["field"].is_string())
                continue;
            const std::string field = (*order)["field"].get<std::string>();
            const bool descending = order->value("dir", "asc") == "desc";
            std::stable_sort(matched.begin(), matched.end(), [&](const ordered_json& a, const ordered_json& b) {
                const auto c = productsCompare(productsFieldValue(a, field), productsFieldValue(b, field));
                return c && (descending ? *c > 0 : *c < 0);
            });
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
