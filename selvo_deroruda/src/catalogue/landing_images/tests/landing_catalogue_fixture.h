#pragma once

#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include <memory>
#include <string>

namespace selvo::ui::testing {

// A models catalogue with a google provider and an ordinary one: Gemini image
// rows with and without their own ratios, an ordinary row, rows with lists of
// their own (one without any landing ratio), a row with two output sizes and
// a row whose add-on price is unreadable.
inline constexpr const char* kLandingCatalogue = R"({
  "providers": [{"slug": "google", "kind": "google", "baseUrl": "https://g.example"},
                {"slug": "acme", "kind": "openai", "baseUrl": "https://acme.example"}],
  "data": [
    {"id": "google/gemini-2.5-flash-image", "provider_slug": "google", "outputModalities": ["image"]},
    {"id": "google/gemini-odd-image", "provider_slug": "google", "outputModalities": ["image"],
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["2:3", "3:2"]}}},
    {"id": "acme/pixel", "provider_slug": "acme", "outputModalities": ["image"]},
    {"id": "acme/wide", "provider_slug": "acme",
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["16:9", "1:1"]}}},
    {"id": "acme/tall", "provider_slug": "acme",
     "capabilities": {"image_generation": {"allowed_aspect_ratios":
        ["3:4", "9:16", "9:32", "1:4", "1:5", "1:6", "1:8"]}}},
    {"id": "acme/tall-no-1x8", "provider_slug": "acme",
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["3:4", "9:16", "9:32", "1:4"]}}},
    {"id": "acme/square-only", "provider_slug": "acme",
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["1:1", "16:9"]}}},
    {"id": "acme/two-sizes", "provider_slug": "acme",
     "capabilities": {"image_generation": {"output_size_tiers": ["4K", "1K"]}}},
    {"id": "acme/bad-price", "provider_slug": "acme",
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["9:16"],
                                           "pricing_addons_dzd": {"transparent_background": "x"}}}}
  ]})";

// Publishes a configuration holding `models` to a provider of `scope`.
inline void publishModelsCatalogue(RootScope& scope, const std::string& models = kLandingCatalogue)
{
    auto* provider = scope.holder<ConfigProvider>();
    if (!provider)
        provider = scope.addHolder<ConfigProvider>(new ConfigProvider);
    const std::string document = R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {},
        "currencies": [], "languages": [], "models": )" + models + "}";
    provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(document)));
}

}  // namespace selvo::ui::testing
