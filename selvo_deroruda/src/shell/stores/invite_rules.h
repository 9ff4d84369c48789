#pragma once

#include "selvo/stores/store_invite.h"

#include <QString>

#include <optional>

namespace selvo::ui {

// What a loaded invitation allows, decided on every build.
struct InviteDecision {
    enum class Message { none, alreadyAccepted, revoked, expired, otherAccount };

    bool expiredByDate = false;
    bool otherAccount = false;
    bool canAccept = false;
    Message message = Message::none;
    // Without a message and without Accept: the link hint is shown unless
    // the link carries a token that is not the empty text.
    bool showLinkHint = false;
};

// `signedInEmail` is the session's address (empty without one); `token` the
// link's; `now` the present instant.
[[nodiscard]] InviteDecision decideInvite(const StoreInvite& invite, const QString& signedInEmail,
                                          const std::optional<QString>& token, const DateTime& now);

}  // namespace selvo::ui
