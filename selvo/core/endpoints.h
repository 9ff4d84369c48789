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

}  // namespace selvo
