// The image editor's calls of the stand-in server: the AI edit
// (POST /actions/editOrGenerateSimpleImage answers one of the demo pictures
// of "__pictures" at the storage host) and the sticker picker's placeholder
// pictures (GET /__placeholder/id/<n>/<w>/<h>: demo picture n modulo their count);
// and the feedback tickets (POST /feedbacks keeps the ticket in "feedbacks"
// with its id, status and times, as the platform answers it).
#include "testing/stand_in/stand_in_base64.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

// The demo pictures Qt reads without extra plugins (JPEG and PNG).
std::vector<ordered_json> editorPictures(const StandInServer& server)
{
    std::vector<ordered_json> pictures;
    for (const auto& item : server.items("__pictures")) {
        const std::string type = item.value("contentType", "");
        if (type == "image/png" || type == "image/jpeg")
            pictures.push_back(item);
    }
    return pictures;
}

std::string feedbackNowIso()
{
    const std::time_t t = std::time(nullptr);
    const std::tm tm = standInUtcFields(t);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000000Z", &tm);
    return buffer;
}

}  // namespace

void installImageEditorRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/editOrGenerateSimpleImage",
                        [s](const LoggedRequest& request) -> std::optional<Answer> {
                            const auto pictures = editorPictures(*s);
                            if (pictures.empty())
                                return Answer::json(503, {{"success", false}, {"message", "No picture to answer"}});
                            const std::string host = request.header("Host");
                            const std::string path = pictures[request.body.size() % pictures.size()].value("id", "");
                            return Answer::json(200, {{"success", true},
                                                      {"message", "Image edited"},
                                                      {"imageUrl", "http://" + host + "/storage/" + path},
                                                      {"imagePath", path}});
                        });
    server.builtinRoute("POST", "/feedbacks", [s](const LoggedRequest& request) -> std::optional<Answer> {
        ordered_json ticket = ordered_json::parse(request.body, nullptr, false);
        if (!ticket.is_object() || !ticket.contains("title"))
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "title is required"}}})}});
        const auto userId = ticket["metadata"].value("user_id", ordered_json());
        ticket["id"] = "fb" + std::to_string(s->items("feedbacks").size() + 1);
        ticket["userId"] = userId.is_string() ? userId.get<std::string>() : "anonymous";
        ticket["status"] = "pending";
        ticket["history"] = ordered_json::array();
        ticket["createdAt"] = feedbackNowIso();
        ticket["updatedAt"] = ticket["createdAt"];
        s->put("feedbacks", ticket);
        return Answer::json(200, ticket);
    });
    server.builtinRoute("GET", "/__placeholder/id/[0-9]+/[0-9]+/[0-9]+",
                        [s](const LoggedRequest& request) -> std::optional<Answer> {
                            const auto pictures = editorPictures(*s);
                            if (pictures.empty())
                                return Answer::json(404, {{"message", "No picture"}});
                            const std::string tail = request.path.substr(request.path.find("/id/") + 4);
                            const std::size_t n = std::stoul(tail.substr(0, tail.find('/')));
                            const auto& picture = pictures[n % pictures.size()];
                            const auto bytes = base64Decode(picture.value("base64", ""));
                            Answer answer;
                            answer.body.assign(bytes.begin(), bytes.end());
                            answer.contentType = picture.value("contentType", "application/octet-stream");
                            return answer;
                        });
}

}  // namespace selvo::testing
