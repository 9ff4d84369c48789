#pragma once

// The member dialogs other screens share; each returns at once. The leave
// dialog is `showLeaveStoreDialog` (src/stores/leave_store_dialog.h).

#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"

#include <QCoroTask>

#include <QString>

#include <functional>

class QWidget;

namespace selvo::ui::store_settings {

// Invites by e-mail with a role (and, for an editor, the chosen areas);
// `onInvited` runs after the invitation was sent, while the dialog is open.
void showAddMemberDialog(QWidget* context, const QString& storeId, std::function<void()> onInvited);
// Saves the member's name, role and (for an editor) areas, then puts the saved
// member in the current store while its id is `storeId`.
void showEditMemberDialog(QWidget* context, const QString& storeId, const StoreMember& member);
// Removes the member, then drops them from the current store while its id is `storeId`.
void showDeleteMemberDialog(QWidget* context, const StoreMember& member, const QString& storeId);

// Asks "Revoke invitation sent to <e-mail>?"; then DELETE of the invitation
// in its own store. True when it was revoked; a failure shows "Error";
// answering no (or dismissing) sends nothing and gives false.
QCoro::Task<bool> revokeInviteAsked(QWidget* context, StoreInvite invite);

}  // namespace selvo::ui::store_settings
