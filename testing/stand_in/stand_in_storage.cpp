// The storage host of the stand-in server: GET <origin>/storage/<path> serves,
// after the stored uploads of stand_in_files.cpp,
// the "__storage" resource ({id: path, contentType, text or base64}), then the
// demo pictures of "__pictures" under the same path. In texts, "{storage}"
// reads as this server's storage base (http://<host>/storage), so the update
// manifest and its build folders point back at whichever port the server has.
#include "testing/stand_in/stand_in_base64.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::string storageBaseOf(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host) + "/storage";
}

std::string withStorageBase(std::string text, const std::string& base)
{
    static const std::string placeholder = "{storage}";
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + base.size()))
        text.replace(at, placeholder.size(), base);
    return text;
}

// "u/<owner>/ai/<name>" and "u/<owner>/ai/landing-pages/<name>" pictures.
bool isDesignPreviewPath(const std::string& path)
{
    static const std::regex pattern(R"(^u/[a-z0-9]+/ai/(landing-pages/)?[a-z0-9]+\.(png|jpg)$)");
    return std::regex_match(path, pattern);
}

}  // namespace

void installStorageRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("GET", "/storage/.+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string path = httplib::detail::decode_url(request.path.substr(std::string("/storage/").size()), false);
        auto item = s->find("__storage", path);
        if (!item)
            item = s->find("__pictures", path);
        if (!item && isDesignPreviewPath(path)) {
            // The previews of the built-in landing-page designs: a tall demo picture each.
            const std::size_t tint = std::hash<std::string>{}(path);
            Answer answer;
            answer.contentType = "image/png";
            answer.body = standInPng(int(60 + tint % 160), int(60 + (tint >> 8) % 160), int(60 + (tint >> 16) % 160),
                                     180, 320);
            return answer;
        }
        if (!item)
            return Answer::json(404, {{"message", "No such file"}});
        Answer answer;
        answer.contentType = item->value("contentType", "application/octet-stream");
        if (item->contains("text")) {
            answer.body = withStorageBase(item->value("text", ""), storageBaseOf(request));
        } else {
            const auto bytes = base64Decode(item->value("base64", ""));
            answer.body.assign(bytes.begin(), bytes.end());
        }
        return answer;
    });
}

}  // namespace selvo::testing
