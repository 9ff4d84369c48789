#include "selvo_deroruda/src/shell/stores/invite_rules.h"

namespace selvo::ui {

InviteDecision decideInvite(const StoreInvite& invite, const QString& signedInEmail,
                            const std::optional<QString>& token, const DateTime& now)
{
    InviteDecision decision;
    decision.expiredByDate = now > invite.expiresAt;
    const QString mine = signedInEmail.trimmed().toLower();
    const QString theirs = QString::fromStdString(invite.email).trimmed().toLower();
    decision.otherAccount = !mine.isEmpty() && !theirs.isEmpty() && mine != theirs;
    const bool hasToken = token && !token->trimmed().isEmpty();
    decision.canAccept = invite.status == StoreInviteStatus::pending && !decision.expiredByDate
                         && !decision.otherAccount && hasToken;
    using M = InviteDecision::Message;
    if (invite.status == StoreInviteStatus::accepted)
        decision.message = M::alreadyAccepted;
    else if (invite.status == StoreInviteStatus::revoked)
        decision.message = M::revoked;
    else if (invite.status == StoreInviteStatus::expired || decision.expiredByDate)
        decision.message = M::expired;
    else if (decision.otherAccount)
        decision.message = M::otherAccount;
    decision.showLinkHint = decision.message == M::none && !decision.canAccept && !(token && !token->isEmpty());
    return decision;
}

}  // namespace selvo::ui
