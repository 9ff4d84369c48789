#include "selvo_deroruda/src/shell/profile/profile_view.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/http_client.h"
#include "selvo/files/file_object.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_users.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/shell/auth/passkey_service.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/shell/profile/profile_edit_dialogs.h"
#include "selvo_deroruda/src/shell/profile/profile_parts.h"
#include "selvo_deroruda/src/shell/profile/profile_texts.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace selvo::ui {

ProfileView::ProfileView(ProfileViewOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("profileView"));
    if (!m_options.featureActive)
        m_options.featureActive = [](std::string_view) { return false; };
    if (!m_options.wallet.pickMedia)
        m_options.wallet.pickMedia = m_options.pickMedia;
    if (m_options.supportEmail.isEmpty())
        m_options.supportEmail = QStringLiteral(SELVO_SUPPORT_EMAIL);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("profileAppBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("profileBack"));
    back->setAutoRaise(true);
    back->setProperty("glyph", QStringLiteral("arrow_back"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/stores"));
    });
    barRow->addWidget(back);
    auto* title = new QLabel(bar);
    title->setObjectName(QStringLiteral("profileTitle"));
    barRow->addWidget(title, 1);
    page->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("profileScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    page->addWidget(m_scroll, 1);
}

ProfileView::~ProfileView() = default;

std::optional<User> ProfileView::user() const
{
    return sessionUserOf(m_state);
}

void ProfileView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attach();
}

void ProfileView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_attached)
        render();
}

void ProfileView::attach()
{
    if (m_attached)
        return;
    AuthBloc* auth = AuthBloc::of(this);
    if (!auth)
        return;
    m_attached = true;
    connect(auth, &AuthBloc::stateChanged, this, [this](const AuthStatePtr& state) {
        m_state = state;
        render();
    });
    m_state = auth->state();
    render();
}

void ProfileView::render()
{
    const Theme& theme = RootScope::themeOf(this);
    if (auto* back = findChild<QToolButton*>(QStringLiteral("profileBack")))
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22,
                                layoutDirection() == Qt::RightToLeft));
    if (auto* title = findChild<QLabel*>(QStringLiteral("profileTitle"))) {
        title->setText(profileTexts(this).app().auth().user().profile().myProfile());
        title->setFont(theme.text.titleLarge.withWeight(600).font());
    }
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QWidget* content = buildContent();
    m_scroll->setWidget(content);  // deletes the previous content
    m_content = content;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* ProfileView::buildContent()
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& t = profileTexts(this).app();
    const auto& u = t.auth().user();
    const std::optional<User> shown = user();

    auto* outer = new QWidget(this);  // inside the scope while it is built
    outer->setObjectName(QStringLiteral("profileContent"));
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(16, 16, 16, 16);
    auto* columnWidget = new QWidget(outer);
    columnWidget->setMaximumWidth(600);
    centre->addStretch(1);
    centre->addWidget(columnWidget, 100);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Photo, edit button, name and badge.
    auto* avatar = new ProfileAvatar(shown && shown->photoUrl ? std::optional<QString>(QString::fromStdString(*shown->photoUrl))
                                                              : std::nullopt,
                                     columnWidget);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* edit = new QPushButton(glyphIcon(icons::rounded("edit"), theme.colors.onSecondaryContainer, 16),
                                 t.general().edit(), columnWidget);
    edit->setObjectName(QStringLiteral("profilePhotoEdit"));
    edit->setProperty("variant", QStringLiteral("tonal"));
    edit->setStyleSheet(QStringLiteral("padding: 8px 9px;"));
    connect(edit, &QPushButton::clicked, this, [this] { updatePhoto(); });
    column->addWidget(edit, 0, Qt::AlignHCenter);
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch(1);
    auto* name = new QLabel(shown && shown->name ? QString::fromStdString(*shown->name) : t.auth().user().profile().guest(), columnWidget);
    name->setObjectName(QStringLiteral("profileName"));
    name->setFont(theme.text.titleLarge.withWeight(700).withSize(20).font());
    nameRow->addWidget(name);
    if (shown && shown->verifiedAt) {
        auto* badge = new QLabel(columnWidget);
        badge->setObjectName(QStringLiteral("profileVerified"));
        badge->setPixmap(glyphIcon(icons::rounded("verified"), QColor(0x1e, 0x88, 0xe5), 22).pixmap(22, 22));
        badge->setToolTip(t.auth().user().profile().verifiedAccount());
        nameRow->addSpacing(8);
        nameRow->addWidget(badge);
    }
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    if (m_options.featureActive("wallet"))
        column->addWidget(buildWallet(columnWidget));

    // The security note on the primary colour.
    auto* note = new QFrame(columnWidget);
    note->setObjectName(QStringLiteral("profileSecurityNote"));
    note->setStyleSheet(QStringLiteral("QFrame#profileSecurityNote { background: %1; border-radius: 16px; } QLabel { color: %2; }")
                            .arg(theme.colors.primary.name(), theme.colors.onPrimary.name()));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(16, 12, 16, 12);
    noteRow->setSpacing(12);
    auto* noteIcon = new QLabel(note);
    noteIcon->setPixmap(glyphIcon(icons::rounded("security"), theme.colors.onPrimary, 24).pixmap(24, 24));
    noteRow->addWidget(noteIcon, 0, Qt::AlignTop);
    auto* noteTexts = new QVBoxLayout;
    auto* noteTitle = new QLabel(u.alert().securityAndData(), note);
    noteTitle->setFont(theme.text.titleSmall.withWeight(700).font());
    auto* noteText = new QLabel(u.alert().weAreCommittedToYourData(), note);
    noteText->setWordWrap(true);
    noteTexts->addWidget(noteTitle);
    noteTexts->addWidget(noteText);
    noteRow->addLayout(noteTexts, 1);
    column->addWidget(note);

    column->addWidget(profile_parts::sectionHeading("person", u.personalInfo(), columnWidget));
    column->addWidget(buildPersonalInfo(columnWidget));

    column->addWidget(profile_parts::sectionHeading("security", u.securityAndSignIn(), columnWidget));
    auto* passwordCard = new SelvoCard(columnWidget);
    auto* passwordEdit = profile_parts::iconButton("edit", QStringLiteral("profileEditPassword"), passwordCard);
    connect(passwordEdit, &QToolButton::clicked, this, [this] {
        QPointer<ProfileView> guard(this);
        showChangePasswordDialog(this, [guard](QString oldPassword, QString newPassword) -> QCoro::Task<> {
            if (!guard)
                throw std::runtime_error("profile closed");
            co_await guard->updatePassword(std::move(oldPassword), std::move(newPassword));
        });
    });
    auto* passwordTitle = new QLabel(u.changePassword());
    passwordTitle->setFont(theme.text.bodyLarge.font());
    passwordCard->contentLayout()->addWidget(
        profile_parts::listRow("lock", passwordTitle, u.changeYourPasswordToKeepYour(), passwordEdit, passwordCard));
    column->addWidget(passwordCard);

    column->addWidget(buildSocial(columnWidget));
    column->addWidget(buildPasskeys(columnWidget));

    column->addWidget(profile_parts::sectionHeading("more_horiz", t.general().more(), columnWidget));
    auto* referralCard = new SelvoCard(columnWidget);
    auto* copy = profile_parts::iconButton("content_copy", QStringLiteral("profileCopyReferral"), referralCard);
    const QString referral = shown ? QString::fromStdString(shown->id) : QString();
    connect(copy, &QToolButton::clicked, this, [this, referral] {
        if (auto* launcher = UrlLauncher::of(this))
            launcher->copyText(referral);
        showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.app().general().copiedSuccessfully(); });
    });
    auto* referralTitle = new QLabel(u.myReferralCode());
    referralTitle->setFont(theme.text.bodyLarge.font());
    auto* referralRow = profile_parts::listRow("share", referralTitle, referral, copy, referralCard);
    referralRow->setObjectName(QStringLiteral("profileReferral"));
    referralCard->contentLayout()->addWidget(referralRow);
    column->addWidget(referralCard);

    const QColor red(0xd3, 0x2f, 0x2f);
    auto* signOut = new QPushButton(glyphIcon(icons::rounded("logout", true), red, 18), u.signOut(), columnWidget);
    signOut->setObjectName(QStringLiteral("profileSignOut"));
    signOut->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 20px; min-height: 40px; }"
                                          "QPushButton:pressed { background: %2; }")
                               .arg(red.name(), withOpacity(red, 0.1).name(QColor::HexArgb)));
    connect(signOut, &QPushButton::clicked, this, [this] { showConfirmLogoutDialog(this); });
    column->addWidget(signOut);
    auto* deleteAccount = new QPushButton(glyphIcon(icons::rounded("delete"), red, 18), u.deleteMyAccount(), columnWidget);
    deleteAccount->setObjectName(QStringLiteral("profileDeleteAccount"));
    deleteAccount->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: #FFCDD2; border: none; border-radius: 20px; min-height: 40px; }")
            .arg(red.name()));
    connect(deleteAccount, &QPushButton::clicked, this, [this] {
        QUrl mail(QStringLiteral("mailto:") + m_options.supportEmail);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), QStringLiteral("حذف حسابي"));
        query.addQueryItem(QStringLiteral("body"), QStringLiteral("الرجاء حذف حسابي"));
        mail.setQuery(query);
        openLinkOrTell(this, mail);
    });
    column->addWidget(deleteAccount);
    auto* contact = new QLabel(u.forAnyInquiryOrProblemYou(), columnWidget);
    contact->setWordWrap(true);
    contact->setAlignment(Qt::AlignCenter);
    contact->setFont(theme.text.bodySmall.font());
    contact->setContentsMargins(8, 8, 8, 8);
    setRoleColour(contact, QPalette::WindowText, &ColorScheme::onSurface, 0.6);
    column->addWidget(contact);
    column->addStretch(1);
    return outer;
}

QWidget* createProfileView(QWidget* parent)
{
    ProfileViewOptions options;
    options.featureActive = sdkFeatureActive();
    options.wallet.calls = sdkWalletCalls();
    return new ProfileView(std::move(options), parent);
}

}  // namespace selvo::ui
