#pragma once

#include <string_view>

namespace selvo {

// The public base address of the file storage host; files are served below it by
// their storage path. Ends with "/". Set at build time with
// -DSELVO_STORAGE_BASE_URL="..."; the default is the stand-in server on loopback.
#ifdef SELVO_STORAGE_BASE_URL
inline constexpr std::string_view kStorageBaseUrl = SELVO_STORAGE_BASE_URL;
#else
inline constexpr std::string_view kStorageBaseUrl = "http://127.0.0.1:3333/storage/";
#endif

static_assert(!kStorageBaseUrl.empty() && kStorageBaseUrl.back() == '/', "the storage base must end with /");

// The host under which every store has its subdomain ("<slug>." + this). Set at
// build time with -DSELVO_STOREFRONT_DOMAIN="..."; no scheme, no slash.
#ifdef SELVO_STOREFRONT_DOMAIN
inline constexpr std::string_view kStorefrontDomain = SELVO_STOREFRONT_DOMAIN;
#else
inline constexpr std::string_view kStorefrontDomain = "selvo.shop";
#endif

static_assert(!kStorefrontDomain.empty() && kStorefrontDomain.find('/') == std::string_view::npos,
              "the storefront domain is a bare host");

// The base address of the Noest courier's public API (no trailing slash). Set at
// build time with -DSELVO_NOEST_API_BASE_URL="https://..."; the default is the
// stand-in server on loopback. Noest is reached only over https elsewhere.
#ifdef SELVO_NOEST_API_BASE_URL
inline constexpr std::string_view kNoestApiBaseUrl = SELVO_NOEST_API_BASE_URL;
#else
inline constexpr std::string_view kNoestApiBaseUrl = "http://127.0.0.1:3333";
#endif

}  // namespace selvo
