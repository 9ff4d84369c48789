#include "selvo_deroruda/src/shell/profile/email_verification_banner.h"

#include "selvo/core/http_client.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_email_verification_banner.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/profile/profile_texts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const auto& bannerTexts(const QObject* object)
{
    return profileTexts(object).app().emailVerificationBanner();
}

// A text of the banner's section, read again when the language changes.
Wording bannerText(const QString& (i18n::TranslationsAppEmailVerificationBannerAr::*read)() const)
{
    return [read](const i18n::Translations& texts) { return (texts.app().emailVerificationBanner().*read)(); };
}

QPushButton* bannerButton(const char* variant, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setMinimumHeight(40);
    QFont font = b->font();
    font.setPixelSize(12);  // 12.5 in the design, rounded for pixel fonts
    b->setFont(font);
    b->setStyleSheet(QStringLiteral("padding: 6px 12px;"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString errorMessageOf(const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

// The body of the code panel: title, text and the code field.
class VerificationPanelBody final : public QWidget {
public:
    explicit VerificationPanelBody(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("verifyEmailPanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        title = new QLabel(this);
        showWording(title, bannerText(&i18n::TranslationsAppEmailVerificationBannerAr::verifyYourEmail), parent);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        column->addSpacing(8);
        text = new QLabel(this);
        showWording(text, bannerText(&i18n::TranslationsAppEmailVerificationBannerAr::enterVerificationCodeFromYourEmail),
                    parent);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addSpacing(14);
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("verifyEmailCode"));
        code->setAlignment(Qt::AlignCenter);
        code->setFixedWidth(180);
        code->setMinimumHeight(44);
        showInLanguage(code, parent, [this](const i18n::Translations& texts) {
            code->setPlaceholderText(texts.app().emailVerificationBanner().verificationCode());
        });
        column->addWidget(code, 0, Qt::AlignHCenter);
        column->addStretch(1);
        connect(code, &QLineEdit::textChanged, this, [this](const QString& typed) {
            const QString kept = EmailVerificationGlobalBanner::filterCode(typed);
            if (kept != typed)
                code->setText(kept);
        });
    }
    void styleWith(const Theme& theme)
    {
        title->setFont(theme.text.titleMedium.withWeight(700).font());
        text->setFont(theme.text.bodySmall.font());
    }

    QLabel* title;
    QLabel* text;
    QLineEdit* code;
};

// Confirm of the code panel: the panel's own submitting flag, then closes on success.
QCoro::Task<> confirmVerificationCode(QPointer<EmailVerificationGlobalBanner> banner, QPointer<Route> route,
                                      QPointer<QLineEdit> code, std::shared_ptr<bool> submitting,
                                      std::function<void()> refresh, QPointer<QPushButton> confirm)
{
    if (!banner || !code || *submitting)
        co_return;
    *submitting = true;
    if (confirm)
        confirm->setText(QStringLiteral("…"));
    refresh();
    const QString typed = code->text().trimmed();
    const bool ok = co_await banner->verify(typed);
    if (!route || route->isCompleted())
        co_return;
    if (ok) {
        route->dismiss();
        co_return;
    }
    *submitting = false;
    if (confirm && banner)
        confirm->setText(bannerTexts(banner).confirmVerification());
    refresh();
}

}  // namespace

QString EmailVerificationGlobalBanner::cooldownKey(const QString& userId)
{
    return QStringLiteral("email_verify_resend_after_") + userId;
}

QString EmailVerificationGlobalBanner::remainingLabel(qint64 remainingMs)
{
    const qint64 seconds = std::max<qint64>(0, remainingMs) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString EmailVerificationGlobalBanner::filterCode(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (kept.size() == 6)
            break;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    }
    return kept;
}

EmailVerificationGlobalBanner::EmailVerificationGlobalBanner(QWidget* parent) : EmailVerificationGlobalBanner({}, parent)
{
}

EmailVerificationGlobalBanner::EmailVerificationGlobalBanner(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("emailVerificationBanner"));
    if (!m_options.epochNow)
        m_options.epochNow = [] { return QDateTime::currentMSecsSinceEpoch(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Made the first time the banner shows: most merchants' email is verified,
// and the card cost every open of the stores home its layout.
void EmailVerificationGlobalBanner::buildCard()
{
    auto* card = new SelvoCard(SelvoCard::Options{.clip = false}, this);
    m_card = card;
    layout()->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const Theme& theme = RootScope::themeOf(this);
    row->addWidget(new GlyphView(icons::rounded("mark_email_unread"), theme.colors.secondary, 18, card), 0, Qt::AlignTop);
    m_text = new QLabel(card);
    m_text->setObjectName(QStringLiteral("emailVerificationText"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    column->addLayout(row);
    auto* buttons = new QWidget(card);
    auto* flow = new FlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_verify = bannerButton("tonal", QStringLiteral("emailVerificationVerify"), buttons);
    m_resend = bannerButton("text", QStringLiteral("emailVerificationResend"), buttons);
    flow->addWidget(m_verify);
    flow->addWidget(m_resend);
    column->addWidget(buttons);
    connect(m_verify, &QPushButton::clicked, this, [this] { openVerificationPanel(); });
    connect(m_resend, &QPushButton::clicked, this, [this] { resend(); });
}

EmailVerificationGlobalBanner::~EmailVerificationGlobalBanner() = default;

qint64 EmailVerificationGlobalBanner::now() const
{
    return m_options.epochNow();
}

bool EmailVerificationGlobalBanner::isCardShown() const
{
    return m_card && !m_card->isHidden();
}

bool EmailVerificationGlobalBanner::isCoolingDown() const
{
    return m_cooldownEnd && now() < *m_cooldownEnd;
}

qint64 EmailVerificationGlobalBanner::remainingMs() const
{
    return m_cooldownEnd ? std::max<qint64>(0, *m_cooldownEnd - now()) : 0;
}

std::optional<User> EmailVerificationGlobalBanner::shownUser() const
{
    return sessionUserOf(m_lastState);
}

void EmailVerificationGlobalBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attach();
}

void EmailVerificationGlobalBanner::attach()
{
    if (m_attached)
        return;
    AuthBloc* auth = AuthBloc::of(this);
    if (!auth)
        return;
    m_attached = true;
    connect(auth, &AuthBloc::stateChanged, this, &EmailVerificationGlobalBanner::onAuthState);
    onAuthState(auth->state());
}

void EmailVerificationGlobalBanner::onAuthState(const AuthStatePtr& state)
{
    const auto idOf = [](const AuthStatePtr& s) -> std::optional<std::string> {
        return s && s->response() ? std::optional<std::string>(s->response()->user.id) : std::nullopt;
    };
    const auto verifiedOf = [](const AuthStatePtr& s) -> std::optional<DateTime> {
        return s && s->response() ? s->response()->user.emailVerifiedAt : std::nullopt;
    };
    const bool first = !m_lastState;
    const bool changed = first || idOf(m_lastState) != idOf(state) || verifiedOf(m_lastState) != verifiedOf(state)
                      || bool(m_lastState->response()) != bool(state && state->response());
    m_lastState = state;
    if (!changed)
        return;
    loadCooldown();
    render();
}

void EmailVerificationGlobalBanner::loadCooldown()
{
    const auto user = shownUser();
    const std::optional<QString> id = user ? std::optional<QString>(QString::fromStdString(user->id)) : std::nullopt;
    if (m_lastUserId && *m_lastUserId == id)
        return;
    m_lastUserId = id;
    m_ticker.reset();
    if (!id) {
        m_cooldownEnd.reset();
        return;
    }
    const PreferencesStore* store = RootScope::of(this) ? RootScope::of(this)->holder<PreferencesStore>() : nullptr;
    const auto stored = store ? store->getInt(cooldownKey(*id)) : std::nullopt;
    m_cooldownEnd = stored ? std::optional<qint64>(*stored + kCooldownMs) : std::nullopt;
    startTicker();
}

void EmailVerificationGlobalBanner::saveCooldown(const QString& userId)
{
    const qint64 moment = now();
    if (PreferencesStore* store = RootScope::of(this) ? RootScope::of(this)->holder<PreferencesStore>() : nullptr) {
        try {
            store->setInt(cooldownKey(userId), moment);
        } catch (const std::exception&) {
            // the lock stays in memory for this run
        }
    }
    m_cooldownEnd = moment + kCooldownMs;
    render();
    startTicker();
}

void EmailVerificationGlobalBanner::startTicker()
{
    m_ticker.reset();
    if (!isCoolingDown())
        return;
    m_ticker = RootScope::clockOf(this)->start(milliseconds(1000), true, this, [this] {
        if (!isCoolingDown())
            m_ticker.reset();
        render();
    });
}

void EmailVerificationGlobalBanner::render()
{
    const auto user = shownUser();
    const bool shown = user && !user->emailVerifiedAt;
    // Hidden, the banner stays an empty box of zero size (so it still hears the auth states).
    if (shown && !m_card)
        buildCard();
    if (m_card)
        m_card->setVisible(shown);
    layout()->setContentsMargins(0, 0, 0, shown ? 10 : 0);
    if (!shown)
        return;
    const auto& t = bannerTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    const int inset = window() && window()->width() >= 700 ? 12 : 10;
    m_card->layout()->setContentsMargins(inset, inset, inset, inset);
    m_text->setText(t.verifyYourEmailNowAndGet());
    QFont font = theme.text.bodySmall.withWeight(600).font();
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(withOpacity(theme.colors.onSurface, 0.78).name(QColor::HexArgb)));
    m_verify->setText(t.verify());
    m_verify->setEnabled(!m_verifying);
    const bool cooling = isCoolingDown();
    m_resend->setText(cooling ? t.resendIn(remainingLabel(remainingMs())) : t.resendVerificationEmail());
    m_resend->setEnabled(!m_resending && !cooling);
}

void EmailVerificationGlobalBanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void EmailVerificationGlobalBanner::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

QCoro::Task<> EmailVerificationGlobalBanner::resend()
{
    const auto user = shownUser();
    if (!user || m_resending || isCoolingDown())
        co_return;
    const QString userId = QString::fromStdString(user->id);
    QPointer<EmailVerificationGlobalBanner> guard(this);
    m_resending = true;
    render();
    std::optional<QString> message;
    try {
        auto sending = authCallsOf(AuthBloc::of(this))->resendVerificationEmail();
        co_await std::move(sending);
        if (guard) {
            saveCooldown(userId);
            message = bannerTexts(this).verificationEmailSentPleaseCheckYour();
        }
    } catch (const HttpException& error) {
        if (guard) {
            if (error.statusCode() == 429) {
                saveCooldown(userId);
                message = bannerTexts(this).youCanRequestNewEmailAfter();
            } else {
                message = bannerTexts(this).failedToSendVerificationEmail(errorMessageOf(error));
            }
        }
    } catch (const std::exception& error) {
        if (guard)
            message = bannerTexts(this).failedToSendVerificationEmail(QString::fromUtf8(error.what()));
    }
    if (!guard)
        co_return;
    if (message)
        showSnackBar(this, *message);
    m_resending = false;
    render();
}

QCoro::Task<bool> EmailVerificationGlobalBanner::verify(QString code)
{
    if (m_verifying)
        co_return false;
    QPointer<EmailVerificationGlobalBanner> guard(this);
    m_verifying = true;
    render();
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(this));
    bool ok = false;
    std::optional<QString> failure;
    try {
        auto confirming = calls->confirmEmail(code);
        co_await std::move(confirming);
        ok = true;
    } catch (const std::exception& error) {
        failure = errorMessageOf(error);
    }
    if (ok) {
        try {
            auto refreshing = calls->refreshMe();
            co_await std::move(refreshing);
            if (guard)
                if (AuthBloc* auth = AuthBloc::of(this))
                    auth->add(AuthCheck{});
        } catch (const std::exception&) {
            // the success stands; the banner follows the next auth state
        }
    }
    if (!guard)
        co_return false;
    m_verifying = false;
    render();
    if (ok)
        showSnackBar(this, [](const i18n::Translations& t) {
            return t.app().emailVerificationBanner().yourEmailHasBeenVerifiedSuccessfully();
        });
    else
        showSnackBar(this, [failure = *failure](const i18n::Translations& t) {
            return t.app().emailVerificationBanner().emailVerificationFailed(failure);
        });
    co_return ok;
}

QCoro::Task<> EmailVerificationGlobalBanner::openVerificationPanel()
{
    QPointer<EmailVerificationGlobalBanner> guard(this);
    auto* body = new VerificationPanelBody(this);
    body->setParent(nullptr);
    body->styleWith(RootScope::themeOf(this));
    auto* cancel = new QPushButton;
    showWording(cancel, [](const i18n::Translations& texts) { return texts.app().general().cancel(); }, this);
    cancel->setObjectName(QStringLiteral("verifyEmailCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton;
    showWording(confirm, bannerText(&i18n::TranslationsAppEmailVerificationBannerAr::confirmVerification), this);
    confirm->setObjectName(QStringLiteral("verifyEmailConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    confirm->setEnabled(false);
    auto submitting = std::make_shared<bool>(false);
    QPointer<QLineEdit> code(body->code);
    const std::function<void()> refresh = [confirm = QPointer<QPushButton>(confirm), cancel = QPointer<QPushButton>(cancel),
                                           code, submitting] {
        if (confirm)
            confirm->setEnabled(code && code->text().trimmed().size() == 6 && !*submitting);
        if (cancel)
            cancel->setEnabled(!*submitting);
    };
    connect(body->code, &QLineEdit::textChanged, confirm, refresh);
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 420, .actions = {cancel, confirm}});
    Route* route = openPanel(this, content, PanelOptions{.mode = PanelMode::automatic});
    QPointer<Route> routeGuard(route);
    connect(cancel, &QPushButton::clicked, content, [routeGuard] {
        if (routeGuard)
            routeGuard->dismiss();
    });
    connect(confirm, &QPushButton::clicked, content, [guard, routeGuard, code, submitting, refresh, confirm] {
        confirmVerificationCode(guard, routeGuard, code, submitting, refresh, confirm);
    });
    auto result = route->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
