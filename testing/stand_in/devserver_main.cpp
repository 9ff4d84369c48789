// The stand-in platform server as a program, for the local run.
#include "testing/courier_book.h"
#include "testing/stand_in/stand_in_code_ai.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_landing_images.h"
#include "testing/stand_in/stand_in_server.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv)
{
    int port = 3333;
    std::string seed;
    std::string host = "127.0.0.1";
    struct Scripted {
        std::string method, path;
        int status;
        std::string body;
        int times;
    };
    std::vector<Scripted> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = argv[++i];
        else if (arg == "--host" && i + 1 < argc)
            host = argv[++i];
        else if (arg == "--script" && i + 5 < argc) {
            // A refusal or failure to try a screen with: the next TIMES requests of METHOD PATH
            // (below /api/v1) answer STATUS with the JSON BODY.
            scripts.push_back({argv[i + 1], argv[i + 2], std::atoi(argv[i + 3]), argv[i + 4], std::atoi(argv[i + 5])});
            i += 5;
        } else {
            std::cerr << "usage: devserver [--port N] [--host H] [--seed FOLDER] [--script METHOD PATH STATUS BODY TIMES]...\n";
            return 2;
        }
    }
    selvo::testing::StandInServer server;
    if (!seed.empty())
        server.loadSeedFolder(seed);
    // Ecotrack's parcel history for the demo customers of store s1 (return risk).
    auto& book = selvo::testing::courierBook();
    book.setScore("0698765432", 4, 4);
    book.setScore("0770 11 22 31", 6, 2);
    book.setScore("0673325334", 9, 1);
    // The AI code actions take a moment, as the real ones do.
    selvo::testing::setCodeAiReplyDelay(server, std::chrono::milliseconds(1500));
    selvo::testing::setCodeAiDemoSlot(server, true);
    for (const Scripted& scripted : scripts)
        server.script(scripted.method, scripted.path,
                      selvo::testing::Answer{.status = scripted.status, .body = scripted.body}, scripted.times);
    server.start(port, host);
    // The demo stores' Ecotrack company is this server: Copy Rates reads its
    // fee list (GET <address>/api/v1/get/fees).
    for (auto store : server.items("stores"))
        if (store.contains("integrations") && store["integrations"].is_object() &&
            store["integrations"].contains("ecotrack") && store["integrations"]["ecotrack"].is_object()) {
            store["integrations"]["ecotrack"]["baseUrl"] = server.origin();
            server.put("stores", store);
        }
    std::cout << "Stand-in platform server on " << server.apiBase() << std::endl;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        selvo::testing::advanceLandingImageRuns(server, std::chrono::milliseconds(200));
        selvo::testing::advanceAiImageRuns(server, std::chrono::milliseconds(200));
    }
    server.stop();
    return 0;
}
