#pragma once

#include "selvo_deroruda/src/shell/router/route_def.h"

#include <functional>
#include <optional>

namespace selvo {
struct AuthResponse;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// What the guards read, each time, from the app-wide holders.
struct GuardContext final {
    // The signed-in session, or null when nobody is signed in.
    std::function<const AuthResponse*()> session;
    // The store the stores holder has made current, or null.
    std::function<const Store*()> currentStore;

    [[nodiscard]] bool signedIn() const { return session && session() != nullptr; }
};

// Any location carrying a non-empty "auth_code" goes to "/auth/code" with the
// code and the location without it as "redirect".
[[nodiscard]] std::optional<QString> authCodeRedirectForUri(const RouterLocation& uri);

// The sign-in location that comes back to `attempted`.
[[nodiscard]] QString signInLocation(const QString& attempted);
// A "redirect" value the app may follow: an in-app path ("/…", not "//…").
[[nodiscard]] bool isInAppPath(const QString& location);

[[nodiscard]] std::optional<QString> signedInGuard(const GuardContext& context, const RouterState& state);
[[nodiscard]] std::optional<QString> guestGuard(const GuardContext& context, const RouterState& state);
[[nodiscard]] std::optional<QString> rootRedirect(const GuardContext& context, const RouterState& state);
[[nodiscard]] std::optional<QString> joinGuard(const GuardContext& context, const RouterState& state);
[[nodiscard]] std::optional<QString> storeFrameRedirect(const RouterState& state);
// The signed-in guard, then the permission check of the store's pages.
[[nodiscard]] std::optional<QString> storeAccessGuard(const GuardContext& context, const RouterState& state);

// The scope a store location needs, from its path; none when it needs none.
[[nodiscard]] std::optional<QString> requiredStoreScope(const QString& path, const QString& storeId);
[[nodiscard]] std::optional<QString> checkStoreAccess(const GuardContext& context, const RouterState& state);

}  // namespace selvo::ui
