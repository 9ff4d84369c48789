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
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rows.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rules.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_scope_area_picker.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

QLabel* smallBadge(const QString& text, const QColor& fill, const QColor& ink, QWidget* parent)
{
    auto* badge = new QLabel(text, parent);
    badge->setTextFormat(Qt::PlainText);
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 1px 6px; font-size: 11px;")
                             .arg(fill.name(QColor::HexArgb), ink.name()));
    return badge;
}

QProgressBar* modularSpinner(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(24, 4);
    return bar;
}

// The onboarding's team editor over the current store: the member rows, the
// current store's pending invitations and the add row.
class ModularMembersWidget final : public QWidget {
public:
    ModularMembersWidget(StoreSettingsCallsRef calls, QWidget* parent)
        : QWidget(parent), m_calls(calls), m_invites(std::move(calls))
    {
        setObjectName(QStringLiteral("modularMembersWidget"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_stack = new QStackedWidget(this);
        auto* waiting = new QWidget(m_stack);
        auto* waitingBox = new QVBoxLayout(waiting);
        waitingBox->addWidget(modularSpinner(waiting), 0, Qt::AlignCenter);
        m_stack->addWidget(waiting);
        m_body = new QWidget(m_stack);
        auto* bodyBox = new QVBoxLayout(m_body);
        bodyBox->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(m_body);
        outer->addWidget(m_stack);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_followed)
            return;
        m_followed = true;
        auto* scope = RootScope::of(this);
        m_stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
        m_auth = scope ? scope->holder<AuthBloc>() : nullptr;
        if (m_stores)
            connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        if (m_auth)
            connect(m_auth, &AuthBloc::stateChanged, this, [this] { render(); });
        render();
    }

private:
    [[nodiscard]] std::optional<AuthResponse> auth() const
    {
        if (!m_auth || !m_auth->state())
            return std::nullopt;
        return m_auth->state()->response();
    }

    void render()
    {
        const Store* store = m_stores && m_stores->state().store ? &*m_stores->state().store : nullptr;
        m_stack->setCurrentIndex(store ? 1 : 0);
        if (!store)
            return;
        const auto signedIn = auth();
        const bool manager = canManageMembers(signedIn, *store);
        const QString storeId = QString::fromStdString(store->id);
        if (manager && m_invites.storeId() != storeId) {
            // The new store's invitations, once, after this frame.
            m_invites.switchTo(storeId);
            QTimer::singleShot(0, this, [this, storeId] { load(storeId); });
        }
        rebuild(*store, manager, signedIn ? std::optional(signedIn->user.id) : std::nullopt);
    }

    void openAdd(const QString& storeId)
    {
        QPointer<ModularMembersWidget> guard(this);
        showAddMemberDialog(this, m_calls, storeId, [guard, storeId] {
            if (guard)
                guard->load(storeId);
        });
    }

    void rebuild(const Store& store, bool manager, const std::optional<std::string>& me)
    {
        const auto& texts = RootScope::translationsOf(this);
        const auto& m = texts.settingsView().members();
        const Theme& theme = RootScope::themeOf(this);
        const QString storeId = QString::fromStdString(store.id);
        retireLayoutItems(m_body->layout());
        if (store.members.empty()) {
            auto* empty = new SettingsEmptyState(icons::rounded("group"), texts.settingsView().onboarding().stepMembers().emptyList(),
                                                 manager ? texts.app().general().add() : QString(),
                                                 manager ? std::function<void()>([this, storeId] { openAdd(storeId); })
                                                         : std::function<void()>(),
                                                 m_body);
            m_body->layout()->addWidget(empty);
            static_cast<QVBoxLayout*>(m_body->layout())->addStretch(1);
            return;
        }
        auto* card = new SelvoCard(m_body);
        card->setObjectName(QStringLiteral("modularMembersCard"));
        auto* column = card->contentLayout();
        column->setContentsMargins(0, 4, 0, 4);
        bool first = true;
        for (const auto& [userId, member] : store.members) {
            if (!first)
                column->addWidget(settingsDivider(56, card));
            first = false;
            column->addWidget(memberTile(member, storeId, manager, me, card));
        }
        if (manager && (m_invites.loading() || !m_invites.list().empty())) {
            column->addWidget(settingsDivider(0, card));
            auto* heading = new QHBoxLayout;
            heading->setContentsMargins(16, 8, 16, 4);
            heading->addWidget(settingsLabel(m.pendingInvites(), 14, 600, card));
            if (m_invites.loading())
                heading->addWidget(modularSpinner(card));
            heading->addStretch(1);
            column->addLayout(heading);
            if (m_invites.loading() && m_invites.list().empty())
                column->addWidget(modularSpinner(card), 0, Qt::AlignHCenter);
            for (const StoreInvite& invite : m_invites.list()) {
                const auto [row, line, glyph, lines] =
                    makeMemberRow(QStringLiteral("modularInviteRow-") + QString::fromStdString(invite.id),
                                  MemberRowLook{.margins = QMargins(16, 4, 8, 4),
                                                .spacing = 12,
                                                .glyph = "mail",
                                                .glyphColor = theme.colors.onSurfaceVariant,
                                                .glyphSize = 20,
                                                .lineSpacing = 0},
                                  card);
                setFocusKey(row, QString::fromStdString(invite.id));
                lines->addWidget(settingsLabel(QString::fromStdString(invite.email), 14, 500, row));
                lines->addWidget(settingsLabel(memberRoleText(invite.role), 11, 400, row));
                line->addWidget(revokeInviteButton(QStringLiteral("modularInviteRevoke"), invite, this, &m_invites,
                                                   QString::fromStdString(invite.storeId), [this] { render(); }, row));
                column->addWidget(row);
            }
            column->addWidget(settingsDivider(0, card));
        }
        if (manager) {
            auto* add = new SettingsAddButton(m.addMember(), [this, storeId] { openAdd(storeId); }, card);
            add->setObjectName(QStringLiteral("modularMembersAdd"));
            column->addWidget(add);
        }
        m_body->layout()->addWidget(card);
        static_cast<QVBoxLayout*>(m_body->layout())->addStretch(1);
    }

    QWidget* memberTile(const StoreMember& member, const QString& storeId, bool manager,
                        const std::optional<std::string>& me, QWidget* parent)
    {
        const auto& texts = RootScope::translationsOf(this);
        const auto& m = texts.settingsView().members();
        const Theme& theme = RootScope::themeOf(this);
        const auto [row, line, badge, lines] =
            makeMemberRow(QStringLiteral("modularMemberRow-") + QString::fromStdString(member.userId),
                          MemberRowLook{.margins = QMargins(16, 8, 8, 8),
                                        .spacing = 12,
                                        .glyphColor = theme.colors.primary,
                                        .glyphAlignment = Qt::AlignTop,
                                        .lineSpacing = 4},
                          parent);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                 .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb)));
        lines->addWidget(settingsLabel(QString::fromStdString(member.name), 15, 500, row));
        auto* meta = new QHBoxLayout;
        meta->setSpacing(6);
        auto* id = settingsLabel(QString::fromStdString(member.userId), 11, 400, row);
        id->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        meta->addWidget(id);
        auto* role = smallBadge(memberRoleText(member.role), withOpacity(theme.colors.primary, 0.12), theme.colors.primary, row);
        role->setObjectName(QStringLiteral("modularMemberRole"));
        meta->addWidget(role);
        meta->addStretch(1);
        lines->addLayout(meta);
        if (member.role == StoreMemberRole::editor && !member.scopes.empty()) {
            auto* chips = new QWidget(row);
            chips->setObjectName(QStringLiteral("modularMemberScopes"));
            auto* flow = new FlowLayout(chips, 4, 4);
            for (const std::string& scope : member.scopes) {
                auto* chip = smallBadge(memberScopeLabel(texts, QString::fromStdString(scope)), theme.colors.surfaceContainerHigh,
                                        theme.colors.onSurface, chips);
                chip->setObjectName(QStringLiteral("modularScopeChip"));
                flow->addWidget(chip);
            }
            lines->addWidget(chips);
        }
        const StoreMember shown = member;
        if (manager) {
            auto* more = presenceIconButton(QStringLiteral("modularMemberMore"), icons::rounded("more_vert"),
                                            theme.colors.onSurfaceVariant, row);
            more->setToolTip(texts.app().general().more());
            auto* menu = new QMenu(more);
            menu->setObjectName(QStringLiteral("modularMemberMenu"));
            auto* edit = menu->addAction(glyphIcon(icons::rounded("edit"), theme.colors.onSurface, 18), m.editMember());
            edit->setData(QStringLiteral("edit"));
            connect(edit, &QAction::triggered, this, [this, storeId, shown] { showEditMemberDialog(this, m_calls, storeId, shown); });
            auto* remove = menu->addAction(glyphIcon(icons::rounded("delete"), theme.colors.error, 18), m.deleteMember());
            remove->setData(QStringLiteral("delete"));
            connect(remove, &QAction::triggered, this, [this, storeId, shown] { showDeleteMemberDialog(this, shown, storeId); });
            opensMenuUnder(more, menu);
            line->addWidget(more, 0, Qt::AlignTop);
        } else if (me && *me == member.userId) {
            line->addWidget(leaveStoreButton(QStringLiteral("modularMemberLeave"), shown, storeId, this, row), 0, Qt::AlignTop);
        }
        return row;
    }

    // The pending invitations of `storeId`; an answer for a store other than
    // the one last asked for is dropped.
    void load(const QString& storeId) { PendingInvites::load(this, &m_invites, storeId, [this] { render(); }); }

    QPointer<ReraviriStoresBloc> m_stores;
    QPointer<AuthBloc> m_auth;
    bool m_followed = false;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_body = nullptr;
    StoreSettingsCallsRef m_calls;
    PendingInvites m_invites;
};

}  // namespace

QWidget* createModularMembersWidget(StoreSettingsCallsRef calls, QWidget* parent)
{
    return new ModularMembersWidget(std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
