#pragma once

// The decisions of the members screens apart from their widgets.

#include "selvo/auth/auth_response.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_invite.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::store_settings {

// A manager is signed in and owns the store or holds "store.members" (a
// member without scopes holds every scope).
[[nodiscard]] bool canManageMembers(const std::optional<AuthResponse>& auth, const Store& store);

enum class InviteStatusLabel { pending, accepted, revoked, expired };
// A pending invitation past its expiry reads as expired; otherwise its status.
[[nodiscard]] InviteStatusLabel inviteStatusLabel(const StoreInvite& invite, const DateTime& now);
// Only a pending invitation not past its expiry can be revoked.
[[nodiscard]] bool canRevokeInvite(const StoreInvite& invite, const DateTime& now);

// Whether a pending invitation already stands for this one (the e-mail, any
// case, the role and the scopes, none and an empty list alike): an invite whose
// answer was lost is looked for so before it is sent again.
[[nodiscard]] bool invitePending(const std::vector<StoreInvite>& listed, const std::string& email, StoreMemberRole role,
                                 const std::vector<std::string>& scopes);

}  // namespace selvo::ui::store_settings
