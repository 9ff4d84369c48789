#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/update/self_updater.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::testing {
namespace {

// A start whose storage host lists a build of this system newer than this one.
class UpdateOffer : public AppFixture {
public:
    static void SetUpTestSuite()
    {
        beforeStart = [] {
            const nlohmann::ordered_json next = {{"version", "99.0.0"},
                                                 {"shortVersion", 99999},
                                                 {"changes", nlohmann::ordered_json::array()},
                                                 {"date", "2026-12-01"},
                                                 {"mandatory", false},
                                                 {"url", server->origin() + "/storage/deroruda/builds/next"},
                                                 {"platform", runningUpdatePlatform().toStdString()}};
            const nlohmann::ordered_json manifest = {{"items", {next}}};
            server->put("__storage", {{"id", "deroruda/app-archive.json"},
                                      {"contentType", "application/json"},
                                      {"text", manifest.dump()}});
            // One file of that build, which this program does not have.
            const nlohmann::ordered_json file = {
                {"path", "next.txt"},
                {"calculatedHash",
                 "UiW3uArhMjkPktjX15BP+iYyEPMFq1Jd1Ng71bHB8edG8ai5ziwToqRTEusYEZx5qwzT8iws/i3Ez8jY5CN40Q=="},
                {"length", 26}};
            server->put("__storage", {{"id", "deroruda/builds/next/hashes.json"},
                                      {"contentType", "application/json"},
                                      {"text", nlohmann::ordered_json::array({file}).dump()}});
        };
        AppFixture::SetUpTestSuite();
    }
};

// The offer comes from the storage host the application is given: a program
// pointed at one server took its builds from another (the build's own host).
TEST_F(UpdateOffer, TheOfferComesFromTheStorageHostTheApplicationIsGiven)
{
    const auto offered = [] {
        for (QWidget* dialog : window->findChildren<QWidget*>(QStringLiteral("merchantDesktopUpdateDialog")))
            if (dialog->isVisible())
                return true;
        return false;
    };
    ASSERT_TRUE(selvo::testing::waitUntil(offered, 10000)) << console().join('\n').toStdString();
    std::size_t manifestReads = 0;
    for (const auto& request : server->requests())
        manifestReads += request.method == "GET" && request.path == "/storage/deroruda/app-archive.json";
    EXPECT_EQ(manifestReads, 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
