// AI product images for the stand-in server: POST /image_generations/generate
// keeps a pending record that completes on its third read with a picture this
// server serves; template previews under /__ai/preview/<n>.png; and the
// page-screenshot service's GET /v1/screenshot, answering a picture of our own.
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

constexpr std::array<std::array<int, 3>, 8> kAiPalette = {{{0xC8, 0x7B, 0x4F},
                                                           {0x4F, 0x8A, 0xC8},
                                                           {0x6A, 0xA8, 0x5C},
                                                           {0xB5, 0x5C, 0xA8},
                                                           {0xD9, 0xA4, 0x41},
                                                           {0x5C, 0xA8, 0xA3},
                                                           {0x8C, 0x6B, 0xC8},
                                                           {0xC8, 0x4F, 0x5E}}};

Answer pngAnswer(std::size_t shade, int width, int height)
{
    const auto& c = kAiPalette[shade % kAiPalette.size()];
    Answer answer;
    answer.body = standInPng(c[0], c[1], c[2], width, height);
    answer.contentType = "image/png";
    return answer;
}

std::string originOf(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host);
}

}  // namespace

void installAiImagesRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/image_generations/generate", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const int number = int(s->items("image_generations").size()) + 4600;
        const std::string id = "ig" + std::to_string(number);
        ordered_json record = {{"id", id},
                               {"status", "pending"},
                               {"reads", 0},
                               {"generatedImageUrl", ""},
                               {"createdAt", "2026-12-01T10:00:00.000Z"},
                               {"updatedAt", "2026-12-01T10:00:00.000Z"}};
        (void)request;
        s->put("image_generations", record);
        return Answer::json(200, {{"id", id}, {"status", "pending"}});
    });
    server.builtinRoute("GET", "/image_generations/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = request.path.substr(request.path.rfind('/') + 1);
        auto record = s->find("image_generations", id);
        if (!record)
            return std::nullopt;
        // Landing page runs end on their own clock (stand_in_landing_images.cpp).
        const auto tags = record->find("tags");
        if (tags != record->end() && tags->is_array()
            && std::find(tags->begin(), tags->end(), ordered_json("image_landing_page")) != tags->end())
            return Answer::json(200, *record);
        const int reads = record->value("reads", 0) + 1;
        (*record)["reads"] = reads;
        if (reads >= 3 && record->value("status", "") == "pending") {
            (*record)["status"] = "completed";
            (*record)["generatedImageUrl"] = originOf(request) + "/__ai/generated/" + id + ".png";
        }
        s->put("image_generations", *record);
        return Answer::json(200, *record);
    });
    server.outsideRoute("GET", "/__ai/generated/ig([0-9]+)\\.png", [](const LoggedRequest& request) -> std::optional<Answer> {
        return pngAnswer(std::hash<std::string>{}(request.path), 512, 512);
    });
    server.outsideRoute("GET", "/__ai/preview/([0-9]+)\\.png", [](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string name = request.path.substr(request.path.rfind('/') + 1);
        return pngAnswer(std::size_t(std::stoul(name)), 90, 160);
    });
    server.outsideRoute("GET", "/v1/screenshot", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto urls = request.queryValues("url");
        return pngAnswer(std::hash<std::string>{}(urls.empty() ? std::string() : urls.front()), 512, 256);
    });
}

}  // namespace selvo::testing
