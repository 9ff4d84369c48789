// The couriers that the platform reaches for a store with the order ids or
// packages alone: Zimou Express (wilayas, communes, send, sendMany), Ecomanager
// (send with per-order results) and OrderDZ (send); and the store's order update
// `PATCH /stores/<id>/orders/<id>`, which writes the order record. Parcels go into
// the courier book, which takes the behaviours scripted by tests. A hand-over to
// Ecomanager or OrderDZ is recorded on the order as the platform does (metadata
// "ecomanager", "orderdz" with status "sent"); Zimou's mark is the app's to write.
#include "testing/courier_book.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_demo_fees.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <map>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

const char* const kZimouWilayas[] = {
    "Adrar", "Chlef", "Laghouat", "Oum El Bouaghi", "Batna", "Béjaïa", "Biskra", "Béchar", "Blida", "Bouira",
    "Tamanrasset", "Tébessa", "Tlemcen", "Tiaret", "Tizi Ouzou", "Alger", "Djelfa", "Jijel", "Sétif", "Saïda",
    "Skikda", "Sidi Bel Abbès", "Annaba", "Guelma", "Constantine", "Médéa", "Mostaganem", "M'Sila", "Mascara",
    "Ouargla", "Oran", "El Bayadh", "Illizi", "Bordj Bou Arreridj", "Boumerdès", "El Tarf", "Tindouf",
    "Tissemsilt", "El Oued", "Khenchela", "Souk Ahras", "Tipaza", "Mila", "Aïn Defla", "Naâma", "Aïn Témouchent",
    "Ghardaïa", "Relizane", "Timimoun", "Bordj Badji Mokhtar", "Ouled Djellal", "Béni Abbès", "In Salah",
    "In Guezzam", "Touggourt", "Djanet", "El M'Ghair", "El Meniaa"};

std::string platformText(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The scripted behaviour, else the book's own answer built by `make`.
Answer platformCourierAnswer(const std::string& courier, const std::string& operation,
                             const std::function<ordered_json(const CourierScript&)>& make)
{
    const CourierScript script = courierBook().nextScript(courier, operation).value_or(CourierScript{});
    ordered_json body = ordered_json::object();
    if (script.status >= 200 && script.status <= 299 && script.create)
        body = make(script);
    if (script.body)
        body = *script.body;
    Answer answer = Answer::json(script.status, body);
    answer.delay = script.delay;
    answer.dropConnection = script.dropConnection;
    return answer;
}

ordered_json zimouCities(int wilaya)
{
    ordered_json cities = ordered_json::array();
    if (wilaya < 1 || wilaya > 58)
        return cities;
    const std::string name = kZimouWilayas[wilaya - 1];
    const std::vector<std::string> names = wilaya == 16
        ? std::vector<std::string>{"Alger Centre", "Bab El Oued", "Hydra", "Kouba", "Bir Mourad Raïs"}
        : std::vector<std::string>{name, name + " Est", name + " Ouest"};
    int next = 1;
    for (const auto& commune : names)
        cities.push_back({{"id", wilaya * 100 + next++}, {"name", commune}, {"wilaya_id", wilaya}, {"zip_code", nullptr}});
    return cities;
}

Answer zimouAnswer(const std::string& storeId, const std::string& tail, const LoggedRequest& request)
{
    if (request.method == "GET" && tail == "states")
        return platformCourierAnswer("zimou", "states", [](const CourierScript&) {
            ordered_json data = ordered_json::array();
            for (int id = 1; id <= 58; ++id)
                data.push_back({{"id", id}, {"name", kZimouWilayas[id - 1]}});
            return ordered_json{{"data", data}};
        });
    if (request.method == "GET" && tail == "cities") {
        const auto ids = request.queryValues("wilayaId");
        const int wilaya = ids.empty() ? 0 : std::atoi(ids.front().c_str());
        return platformCourierAnswer("zimou", "cities",
                                     [wilaya](const CourierScript&) { return ordered_json{{"data", zimouCities(wilaya)}}; });
    }
    if (request.method == "GET" && tail == "fees") {
        const auto keys = request.queryValues("apiKey");
        if (keys.empty() || keys.front().empty())
            return Answer::json(401, {{"message", "Clé API invalide"}});
        return platformCourierAnswer("zimou", "fees", [](const CourierScript&) { return demoFeeRows(); });
    }
    const ordered_json body = request.json();
    // The key test: any key that is not blank passes.
    if (request.method == "POST" && tail == "test") {
        const std::string key = platformText(body, "apiKey");
        if (key.find_first_not_of(" \t") == std::string::npos)
            return Answer::json(401, {{"message", "Clé API invalide"}});
        return platformCourierAnswer("zimou", "test", [](const CourierScript&) {
            return ordered_json{{"success", true}, {"message", "Clé API valide"}};
        });
    }
    if (request.method == "POST" && tail == "send")
        return platformCourierAnswer("zimou", "send", [&](const CourierScript&) {
            const std::string tracking = courierBook().create("zimou", storeId, platformText(body, "order_id"));
            return ordered_json{{"message", "Colis créé"}, {"data", {{"id", tracking}, {"tracking_code", "ZM-" + tracking}}}};
        });
    if (request.method == "POST" && tail == "sendMany")
        return platformCourierAnswer("zimou", "sendMany", [&](const CourierScript& script) {
            ordered_json created = ordered_json::array();
            if (body.is_object() && body.contains("packages") && body["packages"].is_array())
                for (const auto& package : body["packages"]) {
                    const std::string reference = platformText(package, "order_id");
                    const std::string tracking = courierBook().create("zimou", storeId, reference);
                    if (!script.omit.count(reference))
                        created.push_back({{"order_id", reference}, {"tracking_id", tracking}, {"tracking_code", "ZM-" + tracking}});
                }
            return ordered_json{{"data", {{"created", created}, {"failed", ordered_json::array()}}}};
        });
    return Answer::json(404, {{"message", "Not found"}});
}

// Sets one metadata member of a stored order of the store (broadcast as an update).
void recordOnOrder(StandInServer& server, const std::string& storeId, const std::string& orderId, const char* key,
                   const ordered_json& value)
{
    (void)server.writeStamped("orders", orderId, [&](ordered_json& order) {
        if (platformText(order, "storeId") != storeId)
            return false;
        ordered_json& metadata = order["metadata"];
        if (!metadata.is_object())
            metadata = ordered_json::object();
        metadata[key] = value;
        return true;
    });
}

Answer ecomanagerAnswer(StandInServer& server, const std::string& storeId, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    std::map<std::string, std::string> created;  // order id -> parcel
    Answer answer = platformCourierAnswer("ecomanager", "send", [&](const CourierScript& script) {
        ordered_json successes = ordered_json::array();
        if (body.is_object() && body.contains("orders") && body["orders"].is_array())
            for (const auto& entry : body["orders"]) {
                const std::string reference = platformText(entry, "orderId");
                created[reference] = courierBook().create("ecomanager", storeId, reference);
                if (!script.omit.count(reference))
                    successes.push_back({{"orderId", reference}});
            }
        return ordered_json{{"results", {{"successes", successes}, {"failures", ordered_json::array()}}}};
    });
    // The orders the answer names as taken.
    const ordered_json answered = ordered_json::parse(answer.body, nullptr, false);
    const ordered_json* successes = nullptr;
    if (answered.is_object() && answered.contains("results") && answered["results"].is_object()
        && answered["results"].contains("successes") && answered["results"]["successes"].is_array())
        successes = &answered["results"]["successes"];
    if (successes)
        for (const auto& entry : *successes) {
            const auto parcel = created.find(platformText(entry, "orderId"));
            if (parcel != created.end())
                recordOnOrder(server, storeId, parcel->first, "ecomanager",
                              {{"status", "sent"}, {"id", parcel->second}, {"orderId", parcel->first}, {"sentAt", standInNowIso()}});
        }
    return answer;
}

Answer orderdzAnswer(StandInServer& server, const std::string& storeId, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    const std::string orderId = platformText(body, "orderId");
    bool created = false;
    Answer answer = platformCourierAnswer("orderdz", "send", [&](const CourierScript&) {
        courierBook().create("orderdz", storeId, orderId);
        created = true;
        return ordered_json{{"success", true}};
    });
    if (created)
        recordOnOrder(server, storeId, orderId, "orderdz", {{"status", "sent"}, {"sentAt", standInNowIso()}});
    return answer;
}

}  // namespace

void installPlatformCouriersRoutes(StandInServer& server)
{
    static const std::regex pathPattern("/stores/([^/]+)/integrations/(zimou|ecomanager|orderdz)/(.+)");
    StandInServer* s = &server;
    for (const char* method : {"GET", "POST"})
        server.builtinRoute(method, "/stores/([^/]+)/integrations/(zimou|ecomanager|orderdz)/(.+)",
                            [s](const LoggedRequest& request) -> std::optional<Answer> {
                                std::smatch match;
                                const std::string path = request.path.substr(std::string("/api/v1").size());
                                if (!std::regex_match(path, match, pathPattern))
                                    return std::nullopt;
                                const std::string storeId = match[1].str();
                                const std::string courier = match[2].str();
                                const std::string tail = match[3].str();
                                if (courier == "zimou")
                                    return zimouAnswer(storeId, tail, request);
                                if (request.method == "POST" && tail == "send")
                                    return courier == "ecomanager" ? ecomanagerAnswer(*s, storeId, request)
                                                                   : orderdzAnswer(*s, storeId, request);
                                return Answer::json(404, {{"message", "Not found"}});
                            });
    // The carrier sign-ins: any e-mail or username with a password gets made-up
    // credentials; a missing one is refused as the carriers do.
    server.builtinRoute("POST", "/actions/createTokenForEcotrackByEmailAndPassword",
                        [](const LoggedRequest& request) -> std::optional<Answer> {
                            const ordered_json body = request.json();
                            const std::string email = platformText(body, "email");
                            if (email.empty() || platformText(body, "password").empty())
                                return Answer::json(200, {{"success", false}, {"message", "Identifiants invalides"}});
                            return Answer::json(200, {{"success", true},
                                                      {"apiToken", std::string(44, 'e') + "demo0ecotrack000"},
                                                      {"profile", {{"name", "Demo Merchant"}, {"email", email},
                                                                   {"shop_name", "Demo Shop"},
                                                                   {"company_name", "Demo Livraison"}}}});
                        });
    server.builtinRoute("POST", "/actions/createMdmExpressApiKeyFromUserLogin",
                        [](const LoggedRequest& request) -> std::optional<Answer> {
                            const ordered_json body = request.json();
                            if (platformText(body, "username").empty() || platformText(body, "password").empty())
                                return Answer::json(200, {{"success", false}, {"message", "Invalid credentials"}});
                            return Answer::json(200, {{"success", true},
                                                      {"apiKey", "mdm_demo_selvo_key_01"},
                                                      {"mdmStoreId", "STR-DEMO-01"},
                                                      {"mdmSellerId", "SLR-DEMO-01"}});
                        });
    server.builtinRoute("PATCH", "/stores/([^/]+)/orders/([^/]+)", [s](const LoggedRequest& request) -> std::optional<Answer> {
        static const std::regex orderPattern("/stores/([^/]+)/orders/([^/]+)");
        std::smatch match;
        const std::string path = request.path.substr(std::string("/api/v1").size());
        if (!std::regex_match(path, match, orderPattern))
            return std::nullopt;
        const CourierScript script = courierBook().nextScript("orders", "patch").value_or(CourierScript{});
        if (script.status < 200 || script.status > 299 || script.body) {
            Answer answer = Answer::json(script.status, script.body.value_or(ordered_json::object()));
            answer.delay = script.delay;
            return answer;
        }
        const std::string raw = match[2].str();
        std::string id;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                id += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                id += raw[i];
            }
        }
        const std::string storeId = match[1].str();
        const auto inStore = [&](const ordered_json& order) { return platformText(order, "storeId") == storeId; };
        const auto order = s->find("orders", id);
        if (!order || !inStore(*order))
            return Answer::json(404, {{"message", "Resource not found"}});
        const ordered_json body = request.json();
        if (!body.is_object())
            return Answer::json(400, {{"message", "Body must be a JSON object"}});
        const auto patched = s->writeStamped("orders", id, [&](ordered_json& stored) {
            if (!inStore(stored))
                return false;
            for (auto it = body.begin(); it != body.end(); ++it)
                stored[it.key()] = it.value();
            return true;
        });
        if (!patched)
            return Answer::json(404, {{"message", "Resource not found"}});
        Answer answer = Answer::json(200, *patched);
        answer.delay = script.delay;
        return answer;
    });
}

}  // namespace selvo::testing
