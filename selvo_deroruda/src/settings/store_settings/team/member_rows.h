#pragma once

// The rows of the team lists that the members page and the onboarding's team
// editor share: the row with its glyph and text column, and the text buttons
// at its end (leave the store, revoke an invitation).

#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"

#include <QColor>
#include <QMargins>
#include <QString>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace selvo::ui {
class GlyphView;
}

namespace selvo::ui::store_settings {

class PendingInvites;

// A role as its wire text ("owner", "editor", ...), as the lists show it.
[[nodiscard]] QString memberRoleText(StoreMemberRole role);

struct MemberRowLook final {
    QMargins margins;
    int spacing = 16;
    const char* glyph = "person";
    QColor glyphColor;
    int glyphSize = 24;
    Qt::Alignment glyphAlignment = {};
    int lineSpacing = 2;
};

// A row named `objectName`: the glyph at the start, then `lines`, the column
// of its texts (filled by the caller) taking the free width; the caller adds
// the row's actions to `line` after them.
struct MemberRow final {
    QWidget* widget;
    QHBoxLayout* line;
    GlyphView* glyph;
    QVBoxLayout* lines;
};
[[nodiscard]] MemberRow makeMemberRow(const QString& objectName, const MemberRowLook& look, QWidget* parent);

// "Leave store" for the signed-in member: asks, then leaves `storeId`.
[[nodiscard]] QPushButton* leaveStoreButton(const QString& objectName, const StoreMember& member, const QString& storeId,
                                            QWidget* host, QWidget* parent);
// "Revoke" of a pending invitation: asks, revokes, then loads the invitations
// of `reloadStoreId` into `invites` (a member of `host`), running `changed`.
[[nodiscard]] QPushButton* revokeInviteButton(const QString& objectName, const StoreInvite& invite, QWidget* host,
                                              PendingInvites* invites, const QString& reloadStoreId,
                                              std::function<void()> changed, QWidget* parent);

}  // namespace selvo::ui::store_settings
