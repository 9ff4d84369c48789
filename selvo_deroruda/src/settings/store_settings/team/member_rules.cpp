#include "selvo_deroruda/src/settings/store_settings/team/member_rules.h"

#include "selvo/auth/auth_response_store.h"
#include "selvo/stores/member_scopes.h"

#include <algorithm>

namespace selvo::ui::store_settings {

bool canManageMembers(const std::optional<AuthResponse>& auth, const Store& store)
{
    return auth && (isOwner(*auth, store) || hasScope(*auth, store, scopes::storeMembers));
}

InviteStatusLabel inviteStatusLabel(const StoreInvite& invite, const DateTime& now)
{
    switch (invite.status) {
    case StoreInviteStatus::pending:
        return invite.expiresAt.microsecondsSinceEpoch() < now.microsecondsSinceEpoch() ? InviteStatusLabel::expired
                                                                                         : InviteStatusLabel::pending;
    case StoreInviteStatus::accepted:
        return InviteStatusLabel::accepted;
    case StoreInviteStatus::revoked:
        return InviteStatusLabel::revoked;
    case StoreInviteStatus::expired:
        break;
    }
    return InviteStatusLabel::expired;
}

bool canRevokeInvite(const StoreInvite& invite, const DateTime& now)
{
    return invite.status == StoreInviteStatus::pending &&
           invite.expiresAt.microsecondsSinceEpoch() >= now.microsecondsSinceEpoch();
}

bool invitePending(const std::vector<StoreInvite>& listed, const std::string& email, StoreMemberRole role,
                   const std::vector<std::string>& scopes)
{
    const auto sorted = [](std::vector<std::string> values) {
        std::sort(values.begin(), values.end());
        return values;
    };
    const std::vector<std::string> wanted = sorted(scopes);
    for (const StoreInvite& invite : listed)
        if (invite.status == StoreInviteStatus::pending && invite.role == role &&
            QString::fromStdString(invite.email).compare(QString::fromStdString(email), Qt::CaseInsensitive) == 0 &&
            sorted(invite.scopes ? invite.scopes->vector() : std::vector<std::string>{}) == wanted)
            return true;
    return false;
}

}  // namespace selvo::ui::store_settings
