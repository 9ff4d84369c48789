#include "selvo_deroruda/src/settings/store_settings/team/member_rows.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

QPushButton* textButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    return button;
}

}  // namespace

QString memberRoleText(StoreMemberRole role)
{
    const auto wire = wireString(role);
    return QString::fromUtf8(wire.data(), qsizetype(wire.size()));
}

MemberRow makeMemberRow(const QString& objectName, const MemberRowLook& look, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(look.margins);
    line->setSpacing(look.spacing);
    auto* glyph = new GlyphView(icons::rounded(look.glyph), look.glyphColor, look.glyphSize, row);
    line->addWidget(glyph, 0, look.glyphAlignment);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(look.lineSpacing);
    line->addLayout(lines, 1);
    return {row, line, glyph, lines};
}

QPushButton* leaveStoreButton(const QString& objectName, const StoreMember& member, const QString& storeId,
                              QWidget* host, QWidget* parent)
{
    auto* leave = textButton(RootScope::translationsOf(host).settingsView().members().leaveStore(), objectName, parent);
    QObject::connect(leave, &QPushButton::clicked, host, [host, member, storeId] {
        showLeaveStoreDialog(host, member, storeId);
    });
    return leave;
}

QPushButton* revokeInviteButton(const QString& objectName, const StoreInvite& invite, QWidget* host,
                                PendingInvites* invites, const QString& reloadStoreId, std::function<void()> changed,
                                QWidget* parent)
{
    const auto& texts = RootScope::translationsOf(host).settingsView().members();
    auto* revoke = textButton(texts.revokeInvite(), objectName, parent);
    QObject::connect(revoke, &QPushButton::clicked, host, [host, invites, invite, reloadStoreId, changed] {
        PendingInvites::revokeThenLoad(host, invites, invite, reloadStoreId, changed);
    });
    return revoke;
}

}  // namespace selvo::ui::store_settings
