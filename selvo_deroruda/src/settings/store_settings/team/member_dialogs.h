#pragma once

// The member dialogs other screens share; each returns at once. The leave
// dialog is `showLeaveStoreDialog` (src/shell/stores/leave_store_dialog.h).

#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rules.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace selvo::ui::store_settings {

// Invites by e-mail with a role (and, for an editor, the chosen areas);
// `onInvited` runs after the invitation was sent, while the dialog is open.
void showAddMemberDialog(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                         std::function<void()> onInvited);
// Saves the member's name, role and (for an editor) areas, then puts the saved
// member in the current store while its id is `storeId`.
void showEditMemberDialog(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                          const StoreMember& member);
// Removes the member, then drops them from the current store while its id is `storeId`.
void showDeleteMemberDialog(QWidget* context, const StoreMember& member, const QString& storeId);

// Asks "Revoke invitation sent to <e-mail>?"; then DELETE of the invitation
// in its own store. True when it was revoked; a failure shows the server's
// words (the kit's failureWording);
// answering no (or dismissing) sends nothing and gives false.
QCoro::Task<bool> revokeInviteAsked(QWidget* context, StoreSettingsCallsRef calls, StoreInvite invite);

// The pending invitations a members view shows. Of overlapping loads the one
// started last decides (an answer for another store is dropped); a failed
// load shows none; each invitation names its store.
class PendingInvites final {
public:
    explicit PendingInvites(StoreSettingsCallsRef calls) : m_calls(std::move(calls)) {}

    [[nodiscard]] const std::vector<StoreInvite>& list() const { return m_list; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    // The store to load next; the list shown so far is dropped.
    void switchTo(const QString& storeId)
    {
        m_storeId = storeId;
        m_loads.cancel();
        m_list.clear();
    }

    // Loads the store's invitations into `invites`, a member of `view`;
    // `changed` runs when the load starts and once its answer is taken.
    // Nothing is touched once the view is gone.
    static QCoro::Task<> load(QPointer<QWidget> view, PendingInvites* invites, QString storeId,
                              std::function<void()> changed);
    // revokeInviteAsked, then, when revoked, a load of `reloadStoreId`.
    static QCoro::Task<> revokeThenLoad(QPointer<QWidget> view, PendingInvites* invites, StoreInvite invite,
                                        QString reloadStoreId, std::function<void()> changed);

private:
    StoreSettingsCallsRef m_calls;
    std::vector<StoreInvite> m_list;
    bool m_loading = false;
    QString m_storeId;
    RequestScope m_loads;  // the last load started decides
};

}  // namespace selvo::ui::store_settings
