#pragma once

#include "selvo/stores/store_member.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

class QWidget;

namespace selvo::ui {

// "Leave store": the signed-in user removes their own member entry. The store
// loses the member in the holder only while it is the current store; the
// stores and invitations are then loaded again. Returns at once.
void showLeaveStoreDialog(QWidget* context, const StoreMember& member, const QString& storeId);

// The confirmation form of a member's removal (title, text, Cancel, Save):
// DELETE /stores/<storeId>/members/<userId>, then the current store, when its
// id is `storeId`, without that member; `reloadStores` then reloads the stores.
// Its title and text follow a language change when given as functions of the texts.
struct RemoveMemberDialog {
    QString objectName;
    Wording title;
    Wording text;
    bool reloadStores = false;
};
void showRemoveMemberDialog(QWidget* context, const StoreMember& member, const QString& storeId, RemoveMemberDialog dialog);

}  // namespace selvo::ui
