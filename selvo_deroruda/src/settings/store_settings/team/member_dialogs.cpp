#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo/core/model/both_changed.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_scope_area_picker.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPushButton>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::store_settings {

namespace {

std::optional<QString> memberServerMessage(const std::optional<SelvoValidationException>& error, const char* field)
{
    if (!error)
        return std::nullopt;
    const auto message = error->getFieldMessage(field);
    return message ? std::optional(QString::fromStdString(*message)) : std::nullopt;
}

// A role as the drop-down lists it.
QString roleText(StoreMemberRole role)
{
    const std::string_view wire = EnumTable<StoreMemberRole>::entries[std::size_t(role)].wire;
    return QString::fromUtf8(wire.data(), qsizetype(wire.size()));
}

// What the add and edit dialogs share: the role drop-down with its server
// message, and the area picker shown while the role is editor (its selection
// kept across role changes).
struct MemberForm {
    QWidget* fields = nullptr;
    QVBoxLayout* column = nullptr;
    QComboBox* role = nullptr;
    QLabel* roleMessage = nullptr;
    MemberScopeAreaPicker* picker = nullptr;

    [[nodiscard]] StoreMemberRole chosenRole() const { return StoreMemberRole(role->currentIndex()); }
    void showRoleMessage(const std::optional<QString>& message) const
    {
        roleMessage->setText(message.value_or(QString()));
        roleMessage->setVisible(message.has_value());
    }
};

// `leading` goes above the role (the e-mail or name field).
MemberForm memberForm(QWidget* context, QWidget* leading, StoreMemberRole initialRole, MemberAreaScopeState areas)
{
    MemberForm form;
    form.fields = new QWidget;
    form.column = new QVBoxLayout(form.fields);
    form.column->setContentsMargins(0, 0, 0, 0);
    form.column->setSpacing(12);
    leading->setParent(form.fields);
    form.column->addWidget(leading);
    auto* roleLabel = settingsLabel(QString(), 13, 500, form.fields);
    roleLabel->setObjectName(QStringLiteral("memberRoleLabel"));
    showWording(roleLabel, [](const i18n::Translations& in) { return in.settingsView().members().role(); }, context);
    form.column->addWidget(roleLabel);
    form.role = new QComboBox(form.fields);
    form.role->setObjectName(QStringLiteral("memberRoleField"));
    for (std::size_t i = 0; i < EnumTable<StoreMemberRole>::entries.size(); ++i)
        form.role->addItem(roleText(StoreMemberRole(i)));
    form.role->setCurrentIndex(int(initialRole));
    form.column->addWidget(form.role);
    form.roleMessage = new QLabel(form.fields);
    form.roleMessage->setObjectName(QStringLiteral("memberRoleFieldMessage"));
    form.roleMessage->setTextFormat(Qt::PlainText);
    form.roleMessage->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(context).colors.error.name()));
    form.roleMessage->hide();
    form.column->addWidget(form.roleMessage);

    auto* picker = new MemberScopeAreaPicker(std::move(areas), {}, form.fields);
    QPointer<MemberScopeAreaPicker> guard(picker);
    picker->setCallbacks({.onSelectedAreasChanged =
                              [guard](std::vector<std::string> selected) {
                                  if (!guard)
                                      return;
                                  MemberAreaScopeState next = guard->state();
                                  next.selectedAreas = std::move(selected);
                                  guard->setState(std::move(next));
                              },
                          .onReadOnlyChanged =
                              [guard](std::map<std::string, bool> flags) {
                                  if (!guard)
                                      return;
                                  MemberAreaScopeState next = guard->state();
                                  next.readOnlyByArea = std::move(flags);
                                  guard->setState(std::move(next));
                              }});
    picker->setVisible(initialRole == StoreMemberRole::editor);
    form.column->addWidget(picker);
    form.picker = picker;
    QObject::connect(form.role, &QComboBox::currentIndexChanged, picker,
                     [picker](int index) { picker->setVisible(StoreMemberRole(index) == StoreMemberRole::editor); });
    return form;
}

ReraviriStoresBloc* memberStores(QWidget* context)
{
    auto* scope = RootScope::of(context);
    return scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
}

}  // namespace

void showAddMemberDialog(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                         std::function<void()> onInvited)
{
    const FieldRules rules = fieldRules();
    auto* email = new SettingsTextField(
        {.name = QStringLiteral("memberEmailField"),
         .label = [](const i18n::Translations& in) { return in.settingsView().members().email(); },
         .icon = icons::rounded("mail"),
         .rules = {rules.required(), rules.email()}});
    email->input()->setLayoutDirection(Qt::LeftToRight);
    const MemberForm form = memberForm(context, email, StoreMemberRole::confermer, {});

    FormDialog::Options options;
    options.title = [](const i18n::Translations& in) { return in.settingsView().members().addMember(); };
    options.fields = form.fields;
    options.showCancelButton = true;
    options.fullscreenOnMobile = true;
    options.validate = [email] { return email->validate(); };
    options.onErrors = [email, form](const std::optional<SelvoValidationException>& error) {
        email->setServerMessage(memberServerMessage(error, "email"));
        form.showRoleMessage(memberServerMessage(error, "role"));
    };
    // An invite that failed and may have been sent all the same is looked for before the next one.
    auto mayHaveSent = std::make_shared<bool>(false);
    options.onSubmit = [calls, email, form, storeId, onInvited, mayHaveSent]() -> QCoro::Task<std::any> {
        const StoreMemberRole role = form.chosenRole();
        const MemberAreaScopeState areas = form.picker->state();
        const QString address = email->text().trimmed();
        std::vector<std::string> chosen;
        std::optional<std::vector<QString>> scopes;
        if (role == StoreMemberRole::editor && !areas.selectedAreas.empty()) {
            chosen = memberScopesFromAreaSelection(areas.selectedAreas, areas.readOnlyByArea);
            scopes.emplace();
            for (const auto& scope : chosen)
                scopes->push_back(QString::fromStdString(scope));
        }
        bool sent = false;
        if (*mayHaveSent) {
            auto listing = calls->listInvites(storeId);
            const std::vector<StoreInvite> listed = co_await std::move(listing);
            *mayHaveSent = false;
            sent = invitePending(listed, address.toStdString(), role, chosen);
        }
        if (!sent) {
            std::exception_ptr failure;
            try {
                auto task = calls->inviteMember(storeId, address, role, scopes);
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                *mayHaveSent = mayHaveLanded(failure);
                std::rethrow_exception(failure);
            }
        }
        // Also when the dialog was closed meanwhile: the invite was sent.
        if (onInvited)
            onInvited();
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("addMemberDialog"));
    QObject::connect(email, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

void showEditMemberDialog(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                          const StoreMember& member)
{
    const FieldRules rules = fieldRules();
    // The edit call keeps the name when given none, so an emptied name would
    // save nothing: a named member keeps one. A member who never had a name
    // may still be saved without one.
    std::vector<FieldRule> nameRules{rules.maxLength(100)};
    if (!QString::fromStdString(member.name).trimmed().isEmpty())
        nameRules.insert(nameRules.begin(), rules.required());
    auto* name = new SettingsTextField(
        {.name = QStringLiteral("memberNameField"),
         .label = [](const i18n::Translations& in) { return in.settingsView().members().name(); },
         .icon = icons::rounded("person"),
         .rules = std::move(nameRules)});
    name->setText(QString::fromStdString(member.name));
    const std::set<std::string> held(member.scopes.begin(), member.scopes.end());
    const MemberForm form = memberForm(context, name, member.role, memberAreaStateFromScopes(held));

    FormDialog::Options options;
    options.title = [](const i18n::Translations& in) { return in.settingsView().members().editMember(); };
    options.fields = form.fields;
    options.showCancelButton = true;
    options.fullscreenOnMobile = true;
    options.validate = [name] { return name->validate(); };
    options.onErrors = [name, form](const std::optional<SelvoValidationException>& error) {
        name->setServerMessage(memberServerMessage(error, "name"));
        form.showRoleMessage(memberServerMessage(error, "role"));
    };
    QPointer<ReraviriStoresBloc> stores = memberStores(context);
    const std::string userId = member.userId;
    const MemberAreaScopeState openedAreas = form.picker->state();
    // What the dialog opened with; a field a teammate changed meanwhile takes theirs once told.
    struct Opened {
        StoreMember member;
        std::vector<std::string> scopes;
    };
    auto base = std::make_shared<Opened>(
        Opened{member, memberScopesFromAreaSelection(openedAreas.selectedAreas, openedAreas.readOnlyByArea)});
    QPointer<QWidget> told(form.fields);
    options.onSubmit = [calls, stores, name, form, storeId, userId, base, told]() -> QCoro::Task<std::any> {
        // The dialog is read before the store is: Escape may close it meanwhile.
        const StoreMemberRole chosen = form.chosenRole();
        const MemberAreaScopeState areas = form.picker->state();
        const std::vector<std::string> mine = memberScopesFromAreaSelection(areas.selectedAreas, areas.readOnlyByArea);
        const QString trimmed = name->text().trimmed();
        const StoreMember opened = base->member;
        const std::vector<std::string> openedScopes = base->scopes;
        // What the dialog changed since it opened goes; the rest is the member as the
        // server holds it now (the holder may not have heard of a teammate's change
        // yet), so a role, scopes or name a teammate set meanwhile stay. After a
        // switch to another store the dialog's store is read no more.
        StoreMember fresh = opened;
        DateTime heard;
        if (stores && routeStore(stores->state(), storeId)) {
            auto reading = readForWrite(stores->calls(), storeId);
            const Store read = co_await std::move(reading);
            if (const StoreMember* held = read.members.find(userId))
                fresh = *held;
            heard = read.updatedAt;
        }
        // A field changed here and by a teammate to another value is told, not written over.
        const MemberAreaScopeState freshAreas = memberAreaStateFromScopes({fresh.scopes.begin(), fresh.scopes.end()});
        const std::vector<std::string> freshScopes =
            memberScopesFromAreaSelection(freshAreas.selectedAreas, freshAreas.readOnlyByArea);
        std::set<std::string> both;
        if (selvo::model::changedOnBoth(opened.role, chosen, fresh.role))
            both.insert("role");
        if (!trimmed.isEmpty() && selvo::model::changedOnBoth(opened.name, trimmed.toStdString(), fresh.name))
            both.insert("name");
        if (chosen == StoreMemberRole::editor && selvo::model::changedOnBoth(openedScopes, mine, freshScopes))
            both.insert("scopes");
        if (!both.empty()) {
            if (both.contains("role"))
                base->member.role = fresh.role;
            if (both.contains("name"))
                base->member.name = fresh.name;
            if (both.contains("scopes"))
                base->scopes = freshScopes;
            const i18n::Translations& t = RootScope::translationsOf(told.data());
            const auto& m = t.settingsView().members();
            const std::vector<NamedValue> entries{
                {"name", m.name(), QString::fromStdString(fresh.name)},
                {"role", m.role(), roleText(fresh.role)},
                {"scopes", m.accessPermissions(), {}},
            };
            const QString message = t.settingsView().messages().fieldsChangedMeanwhile(namedValues(both, entries, t));
            throw SelvoValidationException({SelvoViolation{.message = message.toStdString()}});
        }
        const StoreMemberRole role = chosen != opened.role ? chosen : fresh.role;
        std::optional<std::vector<QString>> scopes;
        if (role == StoreMemberRole::editor) {
            const bool changed = chosen != opened.role || mine != openedScopes;
            scopes.emplace();  // none selected: full access
            for (const auto& scope : changed ? mine : fresh.scopes.vector())
                scopes->push_back(QString::fromStdString(scope));
        }
        const std::optional<QString> newName = trimmed.isEmpty() || trimmed.toStdString() == opened.name
                                                   ? std::nullopt
                                                   : std::optional(trimmed);
        auto task = calls->editMember(QString::fromStdString(userId), newName, role, scopes, storeId);
        const StoreMember saved = co_await std::move(task);
        // The dialog may have been closed meanwhile: the save was made all the same.
        takeTeamChange(stores, storeId, heard, [&saved](Store& store) { store.members = store.members.with(saved.userId, saved); });
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("editMemberDialog"));
    QObject::connect(name, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

void showDeleteMemberDialog(QWidget* context, const StoreMember& member, const QString& storeId)
{
    showRemoveMemberDialog(
        context, member, storeId,
        {.objectName = QStringLiteral("deleteMemberDialog"),
         .title = [](const i18n::Translations& t) { return t.settingsView().members().deleteMember(); },
         .text = [name = QString::fromStdString(member.name)](const i18n::Translations& t) {
             return t.settingsView().members().confirmRemoveFromMembers(name);
         },
         .reloadStores = false});
}

QCoro::Task<bool> revokeInviteAsked(QWidget* context, StoreSettingsCallsRef calls, StoreInvite invite)
{
    QPointer<QWidget> guard(context);
    const QString email = QString::fromStdString(invite.email);
    auto* message = settingsCaption(
        [email](const i18n::Translations& t) { return t.settingsView().members().revokeInvitationSentTo(email); }, 14, 400,
        nullptr, context);
    message->setObjectName(QStringLiteral("revokeInviteMessage"));
    message->setWordWrap(true);
    const Wording revoke = [](const i18n::Translations& t) { return t.settingsView().members().revokeInvite(); };
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("revokeInviteCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("revokeInviteConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    showWording(confirm, revoke, context);
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("cancel_schedule_send"), revoke,
                                               RootScope::themeOf(context).colors.error, QStringLiteral("dialogTitle")),
                                  message, {cancel, confirm});
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route] { route->close(true); });
    auto result = route->result<bool>();
    const std::optional<bool> yes = co_await std::move(result);
    if (!yes.value_or(false) || !guard)
        co_return false;
    try {
        auto task = calls->revokeInvite(QString::fromStdString(invite.storeId), QString::fromStdString(invite.id));
        co_await std::move(task);
    } catch (...) {
        if (guard)
            showWriteFailure(guard, std::current_exception());
        co_return false;
    }
    co_return bool(guard);
}

QCoro::Task<> PendingInvites::load(QPointer<QWidget>, PendingInvites* invites, QString storeId,
                                   std::function<void()> changed)
{
    const ScopedRequest request = invites->m_loads.start();
    invites->m_storeId = storeId;
    invites->m_loading = true;
    changed();
    std::vector<StoreInvite> pending;
    try {
        auto task = invites->m_calls->listInvites(storeId);
        pending = co_await std::move(task);
    } catch (...) {
        pending.clear();
    }
    if (!request)
        co_return;
    for (StoreInvite& invite : pending)
        if (invite.storeId.empty())
            invite.storeId = storeId.toStdString();
    invites->m_list = std::move(pending);
    invites->m_loading = false;
    changed();
}

// outlives the call: `invites` is a member of `view`, checked
QCoro::Task<> PendingInvites::revokeThenLoad(QPointer<QWidget> view, PendingInvites* invites, StoreInvite invite,
                                             QString reloadStoreId, std::function<void()> changed)
{
    auto task = revokeInviteAsked(view, invites->m_calls, std::move(invite));
    const bool revoked = co_await std::move(task);
    if (!revoked || !view)
        co_return;
    auto loading = load(view, invites, std::move(reloadStoreId), std::move(changed));
    co_await std::move(loading);
}

}  // namespace selvo::ui::store_settings
