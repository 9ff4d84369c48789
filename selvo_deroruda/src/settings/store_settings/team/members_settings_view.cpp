#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_page.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rows.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rules.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

void clearBox(QWidget* box)
{
    retireLayoutItems(box->layout());
}

QString inviteStatusText(const i18n::Translations& texts, InviteStatusLabel label)
{
    switch (label) {
    case InviteStatusLabel::pending:
        return texts.settingsView().members().invitePending();
    case InviteStatusLabel::accepted:
        return texts.settingsView().members().inviteAccepted();
    case InviteStatusLabel::revoked:
        return texts.settingsView().members().inviteRevoked();
    case InviteStatusLabel::expired:
        break;
    }
    return texts.app().general().expired();
}

class MembersSettingsView final : public PresencePage {
public:
    MembersSettingsView(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : PresencePage(std::move(storeId), parent), m_calls(calls), m_pendingInvites(std::move(calls))
    {
        setObjectName(QStringLiteral("membersSettingsView"));
    }

private:
    void build() override
    {
        auto* scope = RootScope::of(this);
        m_auth = scope ? scope->holder<AuthBloc>() : nullptr;
        m_add = addAction(QStringLiteral("membersAdd"), icons::rounded("add"));
        connect(m_add, &QPushButton::clicked, this, [this] {
            QPointer<MembersSettingsView> guard(this);
            showAddMemberDialog(this, m_calls, m_storeId, [guard] {
                if (guard)
                    guard->loadInvites();
            });
        });
        const Theme& theme = RootScope::themeOf(this);

        m_invitesCard = new SelvoCard(this);
        m_invitesCard->setObjectName(QStringLiteral("invitesCard"));
        auto* heading = new QHBoxLayout;
        heading->setContentsMargins(16, 12, 16, 4);
        m_invitesTitle = settingsLabel(QString(), 15, 600, m_invitesCard);
        heading->addWidget(m_invitesTitle);
        m_invitesSpinner = new SelvoAnimatedLogo(m_invitesCard);
        m_invitesSpinner->setObjectName(QStringLiteral("invitesLoading"));
        m_invitesSpinner->setFixedSize(16, 16);
        heading->addWidget(m_invitesSpinner);
        heading->addStretch(1);
        m_invitesCard->contentLayout()->addLayout(heading);
        m_invites = new QWidget(m_invitesCard);
        m_invites->setObjectName(QStringLiteral("invitesList"));
        auto* invitesBox = new QVBoxLayout(m_invites);
        invitesBox->setContentsMargins(0, 0, 0, 8);
        m_invitesCard->contentLayout()->addWidget(m_invites);
        content()->addWidget(m_invitesCard);

        m_membersCard = new SelvoCard(this);
        m_membersCard->setObjectName(QStringLiteral("membersCard"));
        m_members = new QWidget(m_membersCard);
        auto* membersBox = new QVBoxLayout(m_members);
        membersBox->setContentsMargins(0, 4, 0, 4);
        membersBox->setSpacing(0);
        m_membersCard->contentLayout()->addWidget(m_members);
        content()->addWidget(m_membersCard);
        content()->addStretch(1);
        Q_UNUSED(theme);
        if (m_auth)
            connect(m_auth, &AuthBloc::stateChanged, this, [this] { redraw(); });
        followStores();
    }

    [[nodiscard]] std::optional<AuthResponse> auth() const
    {
        if (!m_auth || !m_auth->state())
            return std::nullopt;
        return m_auth->state()->response();
    }

    void render(const Store& store) override
    {
        const auto& texts = RootScope::translationsOf(this);
        const auto& m = texts.settingsView().members();
        const auto signedIn = auth();
        const bool manager = canManageMembers(signedIn, store);
        setTitle(m.membersRoles());
        m_add->setText(texts.app().general().add());
        m_add->setVisible(manager);
        m_invitesCard->setVisible(manager);
        m_invitesTitle->setText(m.pendingInvites());
        if (manager && !m_invitesRequested && !m_pendingInvites.loading()) {
            m_invitesRequested = true;
            loadInvites();
        }
        renderInvites();
        const std::optional<std::string> me = signedIn ? std::optional(signedIn->user.id) : std::nullopt;
        const auto key = std::make_tuple(store.members, manager, me, m.leaveStore());
        if (m_shownMembers && *m_shownMembers == key)
            return;
        m_shownMembers = key;
        renderMembers(store, manager, me);
    }

    void renderMembers(const Store& store, bool manager, const std::optional<std::string>& me)
    {
        const Theme& theme = RootScope::themeOf(this);
        clearBox(m_members);
        if (store.members.empty()) {
            auto* empty = new QWidget(m_members);
            empty->setObjectName(QStringLiteral("membersEmpty"));
            auto* column = new QVBoxLayout(empty);
            column->setContentsMargins(16, 24, 16, 24);
            column->addWidget(new GlyphView(icons::rounded("group"), theme.colors.onSurfaceVariant, 40, empty), 0,
                              Qt::AlignHCenter);
            auto* text = settingsLabel(RootScope::translationsOf(this).settingsView().members().noMembersYet(), 14, 500, empty);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
            m_members->layout()->addWidget(empty);
            return;
        }
        const QString storeId = QString::fromStdString(store.id);
        int index = 0;
        for (const auto& [userId, member] : store.members) {
            const auto [row, line, glyph, lines] = makeMemberRow(
                QStringLiteral("memberRow-") + QString::fromStdString(userId),
                MemberRowLook{.margins = QMargins(16, 8, 8, 8), .glyphColor = theme.colors.onSurfaceVariant},
                m_members);
            setFocusKey(row, QString::fromStdString(userId));
            auto* name = settingsLabel(QString::fromStdString(member.name), 15, 500, row);
            name->setObjectName(QStringLiteral("memberName"));
            lines->addWidget(name);
            auto* subtitle = settingsLabel(
                memberRoleText(member.role) + QStringLiteral(" #") + QString::fromStdString(member.userId), 12, 400, row);
            subtitle->setObjectName(QStringLiteral("memberSubtitle"));
            subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
            lines->addWidget(subtitle);
            const StoreMember shown = member;
            if (manager) {
                auto* edit = presenceIconButton(QStringLiteral("memberEdit"), icons::rounded("edit"), theme.colors.primary, row);
                connect(edit, &QToolButton::clicked, this,
                        [this, storeId, shown] { showEditMemberDialog(this, m_calls, storeId, shown); });
                line->addWidget(edit);
                auto* remove =
                    presenceIconButton(QStringLiteral("memberDelete"), icons::rounded("delete"), theme.colors.error, row);
                connect(remove, &QToolButton::clicked, this,
                        [this, storeId, shown] { showDeleteMemberDialog(this, shown, storeId); });
                line->addWidget(remove);
            } else if (me && *me == member.userId) {
                line->addWidget(leaveStoreButton(QStringLiteral("memberLeave"), shown, storeId, this, row));
            }
            m_members->layout()->addWidget(row);
            m_members->layout()->addWidget(settingsDivider(56, m_members));
            ++index;
        }
    }

    void renderInvites()
    {
        const auto& texts = RootScope::translationsOf(this);
        const Theme& theme = RootScope::themeOf(this);
        m_invitesSpinner->setVisible(m_pendingInvites.loading());
        clearBox(m_invites);
        if (m_pendingInvites.loading() && m_pendingInvites.list().empty()) {
            auto* spinner = new SelvoAnimatedLogo(m_invites);
            spinner->setFixedSize(24, 24);
            m_invites->layout()->addWidget(spinner);
            m_invites->layout()->setAlignment(spinner, Qt::AlignHCenter);
            return;
        }
        if (m_pendingInvites.list().empty()) {
            auto* none = settingsLabel(texts.settingsView().members().noInvites(), 13, 400, m_invites);
            none->setObjectName(QStringLiteral("invitesEmpty"));
            none->setContentsMargins(16, 4, 16, 8);
            m_invites->layout()->addWidget(none);
            return;
        }
        const DateTime now = DateTime::nowLocal();
        for (const StoreInvite& invite : m_pendingInvites.list()) {
            const auto [row, line, glyph, lines] = makeMemberRow(
                QStringLiteral("inviteRow-") + QString::fromStdString(invite.id),
                MemberRowLook{
                    .margins = QMargins(16, 6, 8, 6), .glyph = "mail", .glyphColor = theme.colors.onSurfaceVariant},
                m_invites);
            setFocusKey(row, QString::fromStdString(invite.id));  // a revoked invite's focus never goes to the next one
            lines->addWidget(settingsLabel(QString::fromStdString(invite.email), 14, 500, row));
            auto* sub = new QHBoxLayout;
            sub->setSpacing(8);
            auto* role = settingsLabel(memberRoleText(invite.role), 12, 400, row);
            role->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
            sub->addWidget(role);
            auto* status = settingsLabel(inviteStatusText(texts, inviteStatusLabel(invite, now)), 11, 500, row);
            status->setObjectName(QStringLiteral("inviteStatus"));
            status->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 8px;")
                                      .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb),
                                           theme.colors.primary.name()));
            sub->addWidget(status);
            sub->addStretch(1);
            lines->addLayout(sub);
            if (canRevokeInvite(invite, now))
                line->addWidget(revokeInviteButton(QStringLiteral("inviteRevoke"), invite, this, &m_pendingInvites,
                                                   m_storeId, [this] { renderInvites(); }, row));
            m_invites->layout()->addWidget(row);
        }
    }

    void loadInvites() { PendingInvites::load(this, &m_pendingInvites, m_storeId, [this] { renderInvites(); }); }

    QPointer<AuthBloc> m_auth;
    QPushButton* m_add = nullptr;
    SelvoCard* m_invitesCard = nullptr;
    QLabel* m_invitesTitle = nullptr;
    SelvoAnimatedLogo* m_invitesSpinner = nullptr;
    QWidget* m_invites = nullptr;
    SelvoCard* m_membersCard = nullptr;
    QWidget* m_members = nullptr;
    StoreSettingsCallsRef m_calls;
    PendingInvites m_pendingInvites;
    bool m_invitesRequested = false;
    std::optional<std::tuple<OrderedMap<StoreMember>, bool, std::optional<std::string>, QString>> m_shownMembers;
};

}  // namespace

QWidget* createMembersSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new MembersSettingsView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
