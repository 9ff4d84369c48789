#pragma once

#include <string_view>

namespace selvo {

struct AuthResponse;
struct Store;

// What the signed-in user may do in a store.
[[nodiscard]] bool isOwner(const AuthResponse& auth, const Store& store);
[[nodiscard]] bool isEditor(const AuthResponse& auth, const Store& store);
// The owner holds every scope; anyone else what their membership grants.
[[nodiscard]] bool hasScope(const AuthResponse& auth, const Store& store, std::string_view scope);

}  // namespace selvo
