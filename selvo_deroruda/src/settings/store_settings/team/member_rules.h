#pragma once

// The decisions of the members screens apart from their widgets.

#include "selvo/auth/auth_response.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_invite.h"

#include <QString>

#include <optional>

namespace selvo::ui::store_settings {

// A manager is signed in and owns the store or holds "store.members" (a
// member without scopes holds every scope).
[[nodiscard]] bool canManageMembers(const std::optional<AuthResponse>& auth, const Store& store);

enum class InviteStatusLabel { pending, accepted, revoked, expired };
// A pending invitation past its expiry reads as expired; otherwise its status.
[[nodiscard]] InviteStatusLabel inviteStatusLabel(const StoreInvite& invite, const DateTime& now);
// Only a pending invitation not past its expiry can be revoked.
[[nodiscard]] bool canRevokeInvite(const StoreInvite& invite, const DateTime& now);

}  // namespace selvo::ui::store_settings
