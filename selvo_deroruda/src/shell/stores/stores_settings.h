#pragma once

#include <QString>

#include <array>
#include <functional>

namespace selvo::ui {

// One background photograph of the stores home with its credit.
struct HomePhoto {
    QString url;
    QString photographer;
    QString location;
    QString publishedOn;  // display text, such as "June 18, 2020"
};

// The build settings of the stores screens (CMake cache variables of the
// stores target; the defaults point at the stand-in server's demo pictures).
namespace stores_settings {

// Six entries naming three photographs; the third one fills entries 3 to 6.
[[nodiscard]] const std::array<HomePhoto, 6>& homePhotos();
// The entry at a uniformly drawn index 0 to 5; `random` gives [0, 1).
[[nodiscard]] const HomePhoto& randomHomePhoto(const std::function<double()>& random = {});

enum class AiTile { generateImages, voiceOver, landingPage };
[[nodiscard]] QString aiTilePicture(AiTile tile);

[[nodiscard]] QString supportChatUrl();
[[nodiscard]] QString communityChatUrl();
[[nodiscard]] QString tutorialVideoUrl();

// The platform's storefront domain (no scheme).
[[nodiscard]] QString storefrontDomain();
// "https://<slug>." + the storefront domain: the store's own subdomain, also
// for a store with a custom domain.
[[nodiscard]] QString storefrontAddress(const QString& slug);

}  // namespace stores_settings

}  // namespace selvo::ui
