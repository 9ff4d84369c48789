// The profile screen's sections that load or change something: wallet,
// personal info, social accounts, passkeys, and their flows.
#include "selvo/core/endpoints.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/number.h"
#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_users.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/passkey_service.h"
#include "selvo_deroruda/src/shell/auth/social_buttons.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/profile/profile_edit_dialogs.h"
#include "selvo_deroruda/src/shell/profile/profile_parts.h"
#include "selvo_deroruda/src/shell/profile/profile_texts.h"
#include "selvo_deroruda/src/shell/profile/profile_view.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcProfileFlows, "selvo.profile")

SocialProvider providerNamed(const QString& name)
{
    SocialProvider provider = name == QLatin1String("github") ? githubProvider()
                            : name == QLatin1String("apple")  ? appleProvider()
                                                              : googleProvider();
    provider.name = name;  // the wire name is what the screen shows and sends
    return provider;
}

}  // namespace

QWidget* ProfileView::buildWallet(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const auto& w = profileTexts(this).app().auth().user().wallet();
    const std::optional<User> shown = user();
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("profileWallet"));
    // The balance cut to whole dinars, its digits as the wallet card writes them.
    const QString balance = dinarsDigits(shown ? std::trunc(shown->wallet.balance) : 0, profileTexts(this));
    const QString currency = currencyShown(shown ? shown->wallet.currency : std::string(), profileTexts(this));
    auto* title = new QLabel(w.wallet());
    title->setFont(theme.text.bodyLarge.withWeight(600).font());
    auto* topUp = new QPushButton(w.topUpMyBalance());
    topUp->setObjectName(QStringLiteral("profileTopUp"));
    topUp->setProperty("variant", QStringLiteral("filled"));
    connect(topUp, &QPushButton::clicked, this, [this] { this->topUp(); });
    auto* row = profile_parts::listRow("account_balance_wallet", title, w.balance(balance, currency).trimmed(), topUp, card);
    row->layout()->setContentsMargins(12, 8, 12, 8);
    card->contentLayout()->addWidget(row);
    if (auto* subtitle = row->findChildren<QLabel*>().value(1))
        subtitle->setObjectName(QStringLiteral("profileBalance"));
    return card;
}

QWidget* ProfileView::buildPersonalInfo(QWidget* parent)
{
    const auto& fields = profileTexts(this).app().users().fields();
    const std::optional<User> shown = user();
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("profilePersonalInfo"));
    struct Row {
        const char* icon;
        std::optional<QString> value;
        QString label;
        ProfileField field;
        const char* name;
    };
    const auto text = [](const std::optional<std::string>& v) {
        return v ? std::optional<QString>(QString::fromStdString(*v)) : std::nullopt;
    };
    const Row rows[] = {
        {"person", shown ? text(shown->name) : std::nullopt, fields.name().name(), ProfileField::name, "profileEditName"},
        {"mail", shown ? std::optional<QString>(QString::fromStdString(shown->email)) : std::nullopt, fields.email().email(),
         ProfileField::email, "profileEditEmail"},
        {"phone", shown ? text(shown->phone) : std::nullopt, fields.phone().phone(), ProfileField::phone, "profileEditPhone"},
    };
    bool first = true;
    for (const Row& row : rows) {
        if (!first)
            card->contentLayout()->addWidget(profile_parts::divider(48, card));
        first = false;
        auto* editButton = profile_parts::iconButton("edit", QString::fromLatin1(row.name), card);
        const ProfileField field = row.field;
        const std::optional<QString> value = row.value;
        connect(editButton, &QToolButton::clicked, this, [this, field, value] {
            QPointer<ProfileView> guard(this);
            showEditFieldDialog(this, field, value, [guard, field](QString typed) -> QCoro::Task<> {
                if (!guard)
                    throw std::runtime_error("profile closed");
                if (field == ProfileField::name)
                    co_await guard->updateName(std::move(typed));
                else if (field == ProfileField::email)
                    co_await guard->updateEmail(std::move(typed));
                else
                    co_await guard->updatePhone(std::move(typed));
            });
        });
        card->contentLayout()->addWidget(
            profile_parts::listRow(row.icon, new TextOrFlag(row.value, profileTexts(card).app().general().empty(), card), row.label, editButton, card));
    }
    return card;
}

QWidget* ProfileView::buildSocial(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const std::optional<User> shown = user();
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("profileSocial"));
    auto* title = new QLabel(profileTexts(this).app().auth().user().profile().socialAccounts(), card);
    title->setObjectName(QStringLiteral("profileSocialTitle"));
    title->setFont(theme.text.titleSmall.withWeight(700).font());
    title->setContentsMargins(16, 12, 16, 8);
    card->contentLayout()->addWidget(title);
    card->contentLayout()->addWidget(profile_parts::divider(0, card));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(16);
    row->addStretch(1);
    for (const QString& provider : {QStringLiteral("google"), QStringLiteral("github"), QStringLiteral("apple")}) {
        const std::string key = provider.toStdString();
        const bool linked = shown && shown->social.contains(key);
        std::optional<QString> email;
        if (linked) {
            const Json entry = shown->social[key];
            if (entry["email"]->is_string())
                email = QString::fromStdString(entry["email"]->get<std::string>());
        }
        auto* button = new SocialAccountIconButton(providerNamed(provider), linked, email, card);
        button->setObjectName(QStringLiteral("profileSocial_") + provider);
        connect(button, &SocialAccountIconButton::linkRequested, this, [this, provider] { linkSocialAccount(provider); });
        connect(button, &SocialAccountIconButton::unlinkRequested, this, [this, provider] { unlinkSocialAccount(provider); });
        row->addWidget(button);
    }
    row->addStretch(1);
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget* ProfileView::buildPasskeys(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("profilePasskeys"));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 8, 8);
    auto* title = new QLabel(profileTexts(this).app().auth().user().profile().passkeys(), card);
    title->setObjectName(QStringLiteral("profilePasskeysTitle"));
    title->setFont(theme.text.titleSmall.withWeight(700).font());
    header->addWidget(title, 1);
    auto* add = profile_parts::iconButton("add", QStringLiteral("profileAddPasskey"), card,
                                           profileTexts(this).app().auth().user().profile().addPasskey());
    connect(add, &QToolButton::clicked, this, [this] { addPasskey(); });
    header->addWidget(add);
    card->contentLayout()->addLayout(header);
    card->contentLayout()->addWidget(profile_parts::divider(0, card));
    auto* list = new QWidget(card);
    list->setObjectName(QStringLiteral("profilePasskeyList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    auto* progress = new QProgressBar(list);
    progress->setObjectName(QStringLiteral("profilePasskeysLoading"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(4);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(progress);
    card->contentLayout()->addWidget(list);
    loadPasskeys(list, m_passkeysLoad.start());
    return card;
}

QCoro::Task<> ProfileView::loadPasskeys(QPointer<QWidget> list, ScopedRequest request)
{
    std::optional<std::vector<Json>> passkeys;
    std::optional<Wording> failure;
    try {
        auto listing = authCallsOf(AuthBloc::of(this))->listPasskeys();
        passkeys = co_await std::move(listing);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!request || !list)
        co_return;
    const Theme& theme = RootScope::themeOf(this);
    const auto& texts = profileTexts(this).app().auth().user().profile();
    auto* column = static_cast<QVBoxLayout*>(list->layout());
    delete list->findChild<QProgressBar*>(QStringLiteral("profilePasskeysLoading"));
    const auto message = [&](const QString& text, const QString& name) {
        auto* label = new QLabel(text, list);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setFont(theme.text.bodyMedium.font());
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        column->addWidget(label);
    };
    if (!passkeys) {
        message(texts.passkeysLoadFailed(failure ? failure->in(profileTexts(this)) : QString()), QStringLiteral("profilePasskeysError"));
        co_return;
    }
    if (passkeys->empty()) {
        message(texts.noPasskeys(), QStringLiteral("profilePasskeysEmpty"));
        co_return;
    }
    column->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < passkeys->size(); ++i) {
        const Json& passkey = (*passkeys)[i];
        const std::string id = passkey["id"]->is_string() ? passkey["id"]->get<std::string>() : passkey["id"].dump();
        const Json created = passkey["createdAt"];
        const std::optional<QString> createdAt =
            created->is_string() ? std::optional<QString>(QString::fromStdString(created->get<std::string>())) : std::nullopt;
        auto* remove = profile_parts::iconButton("delete", QStringLiteral("profileDeletePasskey_") + QString::fromStdString(id), list);
        connect(remove, &QToolButton::clicked, this, [this, id] { deletePasskey(QString::fromStdString(id)); });
        auto* title = new QLabel(profile_parts::passkeyTitle(passkey, i));
        title->setObjectName(QStringLiteral("profilePasskeyTitle"));
        title->setFont(theme.text.bodyLarge.font());
        auto* row = profile_parts::listRow("key", title,
                                           texts.passkeyCreated(profile_parts::formatPasskeyDate(createdAt).value_or(texts.unknownDate())),
                                           remove, list);
        row->setObjectName(QStringLiteral("profilePasskey_") + QString::fromStdString(id));
        column->addWidget(row);
    }
}

QCoro::Task<> ProfileView::updatePhoto()
{
    QPointer<ProfileView> guard(this);
    const MediaPickFunction pick = m_options.pickMedia;
    MediaPickRequest request{.folder = QStringLiteral("avatars")};
    request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
                                QStringLiteral("webp")};
    std::optional<std::vector<PickedStoredFile>> picked;
    try {
        picked = co_await pick(this, std::move(request));
    } catch (const std::exception& error) {
        qCWarning(lcProfileFlows) << "photo pick failed:" << error.what();
    }
    if (!guard || !picked || picked->empty())
        co_return;
    FileObject file;
    file.path = picked->front().path.toStdString();
    UserUpdateMe update;
    update.photoUrl = file.url();
    bool ok = false;
    try {
        auto updating = authCallsOf(AuthBloc::of(this))->updateMe(std::move(update));
        co_await std::move(updating);
        ok = true;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!guard)
        co_return;
    if (ok)
        showSuccessSnackBar(this, [](const i18n::Translations& t) {
            return t.app().auth().user().profile().updatePhoto().photoUpdatedSuccessfully();
        });
    else
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().auth().user().profile().updatePhoto().errorOccurredWhileUpdatingPhoto();
        });
}

QCoro::Task<> ProfileView::updateName(QString name)
{
    UserUpdateMe update;
    update.name = name.toStdString();
    auto updating = authCallsOf(AuthBloc::of(this))->updateMe(std::move(update));
    co_await std::move(updating);
}

QCoro::Task<> ProfileView::updateEmail(QString email)
{
    UserUpdateMe update;
    update.email = email.toStdString();
    auto updating = authCallsOf(AuthBloc::of(this))->updateMe(std::move(update));
    co_await std::move(updating);
}

QCoro::Task<> ProfileView::updatePhone(QString phone)
{
    UserUpdateMe update;
    update.phone = phone.toStdString();
    auto updating = authCallsOf(AuthBloc::of(this))->updateMe(std::move(update));
    co_await std::move(updating);
}

QCoro::Task<> ProfileView::updatePassword(QString oldPassword, QString newPassword)
{
    UserUpdateMe update;
    update.oldPassword = oldPassword.toStdString();
    update.newPassword = newPassword.toStdString();
    auto updating = authCallsOf(AuthBloc::of(this))->updateMe(std::move(update));
    co_await std::move(updating);
}

void ProfileView::linkSocialAccount(const QString& provider)
{
    const QUrl url(authCallsOf(AuthBloc::of(this))->client->baseUrl() + QStringLiteral("/social/") + provider
                   + QStringLiteral("/link"));
    openLinkOrTell(this, url, {.failure = [](const i18n::Translations& t) { return t.app().auth().user().profile().cannotOpenLinkPage(); }});
}

QCoro::Task<> ProfileView::unlinkSocialAccount(QString provider)
{
    QPointer<ProfileView> guard(this);
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(this));
    const Wording title = profileText(&ProfileSection::unlinkAccount);
    const Wording text = [provider](const i18n::Translations& t) { return t.app().auth().user().profile().unlinkQuestion(provider); };
    const Wording yes = profileText(&ProfileSection::unlink);
    const Wording no = profileText(&ProfileSection::cancel);
    auto asking = profile_parts::askConfirmation(this, title, text, yes, no);
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    std::optional<Wording> failure;
    try {
        auto unlinking = calls->unlinkSocialAccount(provider);
        co_await std::move(unlinking);
        auto refreshing = calls->refreshMe();
        co_await std::move(refreshing);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure)
        showErrorSnackBar(this, [why = *failure](const i18n::Translations& t) {
            return t.app().auth().user().profile().unlinkFailed(why.in(t));
        });
    else
        showSuccessSnackBar(this, [provider](const i18n::Translations& t) { return t.app().auth().user().profile().unlinked(provider); });
}

QCoro::Task<> ProfileView::deletePasskey(QString id)
{
    QPointer<ProfileView> guard(this);
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(this));
    const Wording title = profileText(&ProfileSection::deletePasskey);
    const Wording text = profileText(&ProfileSection::deletePasskeyQuestion);
    const Wording yes = profileText(&ProfileSection::deleteLabel);
    const Wording no = profileText(&ProfileSection::cancel);
    auto asking = profile_parts::askConfirmation(this, title, text, yes, no);
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    std::optional<Wording> failure;
    try {
        auto deleting = calls->deletePasskey(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, [why = *failure](const i18n::Translations& t) {
            return t.app().auth().user().profile().passkeyDeleteFailed(why.in(t));
        });
        co_return;
    }
    showSuccessSnackBar(this, profileText(&ProfileSection::passkeyDeleted));
    render();
}

QCoro::Task<> ProfileView::addPasskey()
{
    QPointer<ProfileView> guard(this);
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(this));
    const std::optional<AuthResponse> added = co_await showPasskeyRegistrationDialog(this);
    if (!guard || !added)
        co_return;
    try {
        auto refreshing = calls->refreshMe();
        co_await std::move(refreshing);
    } catch (const std::exception& error) {
        qCWarning(lcProfileFlows) << "refresh after the new passkey failed:" << error.what();
    }
    if (guard)
        render();
}

QCoro::Task<> ProfileView::topUp()
{
    const PaymentWizardOptions options = m_options.wallet;
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(this));
    co_await showPaymentMethodDialog(this, options);
    // The balance follows through the session; the refresh is not awaited.
    [](QCoro::Task<> refresh) -> QCoro::Task<> {
        try {
            co_await std::move(refresh);
        } catch (const std::exception& error) {
            qCWarning(lcProfileFlows) << "refresh after the top-up failed:" << error.what();
        }
    }(calls->refreshMe());
}

}  // namespace selvo::ui
