#pragma once

#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"
#include "transmit_client/transmit.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/catalogue/landing_images/tests/landing_catalogue_fixture.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>


#include <memory>
#include <string>
#include <vector>

namespace selvo::ui::landing_images::testing {

using selvo::ui::testing::StoresFixture;
using selvo::ui::testing::StoresTestEnv;

// Image rows of a google provider: a Gemini row with all three sizes, a row
// with sizes 1K and 4K only, a row with ratios and sizes of its own; one text row.
inline constexpr const char* kGeneratorCatalogue = R"({
  "providers": [{"slug": "google", "kind": "google", "baseUrl": "https://g.example"}],
  "data": [
    {"id": "gemini-3-pro-image-preview", "provider_slug": "google", "outputModalities": ["image"],
     "capabilities": {"image_generation": {"output_size_tiers": ["1K", "2K", "4K"]}}},
    {"id": "gemini-2.5-flash-image-1k4k", "provider_slug": "google", "outputModalities": ["image"],
     "capabilities": {"image_generation": {"output_size_tiers": ["1K", "4K"]}}},
    {"id": "tall-pages", "provider_slug": "google", "outputModalities": ["image"],
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["4:3", "9:16", "1:8"],
                                           "output_size_tiers": ["1K", "4K"]}}},
    {"id": "gemini-3-flash-preview", "provider_slug": "google", "outputModalities": ["text"]}
  ]})";

inline const QString kUserChannel = QStringLiteral("users/u1/image_generations");

inline Attachment attachmentOf(AttachmentKind kind, std::string value, std::optional<std::string> label = {})
{
    Attachment a;
    a.kind = kind;
    a.value = std::move(value);
    a.label = std::move(label);
    return a;
}

inline QByteArray pngBytes()
{
    return QByteArray::fromStdString(selvo::testing::standInPng(0xD9, 0x7A, 0x3C, 8, 8));
}

// A signed-in root view with the generator's catalogue.
class LandingGenFixture : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    void SetUp() override
    {
        StoresFixture::SetUp();
        selvo::ui::testing::publishModelsCatalogue(*scope, kGeneratorCatalogue);
        QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [this] {
            const QString text = snackText();
            if (!text.isEmpty() && (snacks.isEmpty() || snacks.back() != text))
                snacks << text;
        });
    }
    // Waits until the hub connection carries the user's image channel, so a
    // broadcast reaches this client.
    static bool hubCarriesUserChannel()
    {
        return waitFor([] {
            if (sv.realtime->hub().status() != transmit::TransmitStatus::connected || server().openStreams() < 1)
                return false;
            const auto channels = server().channelsOf(sv.realtime->hub().uid().toStdString());
            return std::find(channels.begin(), channels.end(), kUserChannel.toStdString()) != channels.end();
        });
    }
    // The last snack bar shown once every queued one has had its turn.
    QString lastSnack()
    {
        for (int i = 0; i < 20 && (scope->snackBars()->size() > 0); ++i)
            advance(11000);
        return snacks.isEmpty() ? QString() : snacks.back();
    }
    void TearDown() override
    {
        state.reset();
        StoresFixture::TearDown();
    }

    LandingGenState* makeState(LandingGenInputs inputs = {}, LandingImageCallsRef calls = sdkLandingImageCalls())
    {
        state = std::make_unique<LandingGenState>(window.get(), std::move(inputs), std::move(calls));
        return state.get();
    }

    static std::vector<selvo::testing::LoggedRequest> starts()
    {
        return server().requests("POST", "/actions/generateImageLandingPage");
    }
    // The history's own pages (10 a page), not a start's look at the newest runs.
    static std::vector<selvo::testing::LoggedRequest> historyPages()
    {
        std::vector<selvo::testing::LoggedRequest> pages;
        for (auto& read : server().requests("GET", "/image_generations"))
            if (read.queryValues("limit") == std::vector<std::string>{"10"})
                pages.push_back(std::move(read));
        return pages;
    }
    static std::vector<std::string> keysOf(const nlohmann::ordered_json& body)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : body.items())
            keys.push_back(key);
        return keys;
    }
    // Starts a run and waits for its request and its reply.
    nlohmann::ordered_json generateAndWait()
    {
        const std::size_t before = starts().size();
        auto running = state->generate();
        EXPECT_TRUE(waitFor([&] { return running.isReady(); }));
        EXPECT_EQ(starts().size(), before + 1);
        return starts().empty() ? nlohmann::ordered_json() : starts().back().json();
    }

    std::unique_ptr<LandingGenState> state;
    QStringList snacks;  // every snack bar shown, in order
};

}  // namespace selvo::ui::landing_images::testing
