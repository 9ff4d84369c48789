#include "selvo_deroruda/src/counter/partner/wallet_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_partners_program.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/counter/partner/wallet_actions.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui::partner {

// One line, cut with an ellipsis at the end of its reading direction.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = elidedInOwnDirection(QFontMetricsF(fontMetrics()), text(), width());
        p.drawText(rect(), int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading)) | Qt::AlignVCenter, shown);
    }
};

WalletCard::WalletCard(PartnerCallsRef calls, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), m_calls(std::move(calls)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("walletCard"));
    const Theme& theme = RootScope::themeOf(parent);
    const QColor on = theme.colors.onPrimary;
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, [this] { m_onTap(); });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 16, 16);
    column->setSpacing(6);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("walletCardCaption"));
    m_caption->setFont(theme.text.bodyMedium.font());
    column->addWidget(m_caption);

    auto* balanceRow = new QHBoxLayout;
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("walletCardBalance"));
    m_balance->setFont(theme.text.headlineLarge.withWeight(800).font());
    // The balance's currency after its digits, as every amount of dinars names it.
    m_currency = new QLabel(this);
    m_currency->setObjectName(QStringLiteral("walletCardCurrency"));
    m_currency->setFont(theme.text.titleMedium.withWeight(700).font());
    m_deposit = new GlyphButton(QStringLiteral("walletCardDeposit"), "text", icons::rounded("add_circle"), on, this);
    connect(m_deposit, &QPushButton::clicked, this, [this] { runUnawaited(showPaymentMethodDialog(this, {.calls = m_calls->wallet})); });
    balanceRow->setSpacing(6);
    balanceRow->addWidget(m_balance, 0, Qt::AlignBaseline);
    balanceRow->addWidget(m_currency, 1, Qt::AlignBaseline);
    balanceRow->addWidget(m_deposit);
    column->addLayout(balanceRow);

    auto* userRow = new QHBoxLayout;
    userRow->setSpacing(10);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("walletCardAvatar"));
    m_avatar->setFixedSize(36, 36);
    m_avatar->setAlignment(Qt::AlignCenter);
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("walletCardName"));
    m_name->setFont(theme.text.titleSmall.withWeight(700).font());
    m_email = new ElidedLabel(this);
    m_email->setObjectName(QStringLiteral("walletCardEmail"));
    m_email->setFont(theme.text.bodySmall.font());
    who->addWidget(m_name);
    who->addWidget(m_email);
    m_receive = glyphButton(QStringLiteral("walletCardReceive"), icons::qrCode(), on, 22, this);
    connect(m_receive, &QToolButton::clicked, this, [this] {
        const AuthBloc* auth = AuthBloc::of(this);
        if (auth && auth->currentUser())
            runUnawaited(showWalletReceiveQRCode(this, QString::fromStdString(auth->currentUser()->id)));
    });
    m_scan = glyphButton(QStringLiteral("walletCardScan"), icons::rounded("qr_code_scanner"), on, 22, this);
    connect(m_scan, &QToolButton::clicked, this, [this] { runUnawaited(scanAndSendMoney(this, m_calls)); });
    userRow->addWidget(m_avatar);
    userRow->addLayout(who, 1);
    userRow->addWidget(m_receive);
    userRow->addWidget(m_scan);
    column->addLayout(userRow);
    restyle();
    renderTexts();
}

// In the theme in force: the text and icons are on the primary colour, dark
// on it in the dark theme and white in the light one.
void WalletCard::restyle()
{
    const ColorScheme& colors = RootScope::themeOf(this).colors;
    const QColor on = colors.onPrimary;
    setStyleSheet(QStringLiteral("QFrame#walletCard { background: %1; border-radius: 16px; }"
                                 "QFrame#walletCard QLabel { color: %2; background: transparent; }"
                                 "QFrame#walletCard QPushButton { color: %2; background: transparent; border: none;"
                                 " padding: 4px 8px; font-weight: 600; }"
                                 "QFrame#walletCard QPushButton:hover { background: %3; border-radius: 8px; }")
                      .arg(colors.primary.name(), on.name(), withAlpha(on, 0x22).name(QColor::HexArgb)));
    setProperty("focusRingColor", on);  // a primary mark would not show on the card
    m_deposit->setColour(on);
    m_receive->setIcon(glyphIcon(icons::qrCode(), on, 22));
    m_scan->setIcon(glyphIcon(icons::rounded("qr_code_scanner"), on, 22));
    m_avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(withAlpha(on, 46).name(QColor::HexArgb)));
    if (!m_photoShown)
        showPersonIcon();
}

void WalletCard::showPersonIcon()
{
    const QColor on = RootScope::themeOf(this).colors.onPrimary;
    m_avatar->setPixmap(glyphIcon(icons::rounded("person"), on, 22).pixmap(22, 22));
}

QString WalletCard::balanceText() const
{
    return m_balance->text();
}

QString WalletCard::nameText() const
{
    return m_name->text();
}

void WalletCard::renderTexts()
{
    const auto& t = RootScope::translationsOf(this).app().wallet();
    m_caption->setText(t.yourBalance());
    m_currency->setText(dinarSymbol(RootScope::translationsOf(this)));
    if (const AuthBloc* auth = AuthBloc::of(this); auth && auth->currentUser())
        m_balance->setText(dinarsDigits(auth->currentUser()->wallet.balance, RootScope::translationsOf(this)));
    m_deposit->setLabel(t.deposit());
    m_receive->setToolTip(t.showReceiveQrCode());
    m_scan->setToolTip(RootScope::translationsOf(this).partnersProgram().actions().sendMoney().dialog().scanSendCode());
}

void WalletCard::setWanted(bool wanted)
{
    m_wanted = wanted;
    refresh();
}

void WalletCard::refresh()
{
    const AuthBloc* auth = AuthBloc::of(this);
    const ConfigProvider* provider = ConfigProvider::of(this);
    if (!m_connected && auth) {
        connect(auth, &AuthBloc::currentUserChanged, this, [this] { refresh(); });
        if (provider)
            connect(provider, &ConfigProvider::configChanged, this, [this] { refresh(); });
        m_connected = true;
    }
    // The scope's configuration when there is one (it is the SDK's, published), else the SDK's cache.
    const bool active = provider ? provider->isFeatureActive("wallet") : m_calls->featureActive("wallet");
    const bool shown = m_wanted && active && auth && auth->currentUser();
    setVisible(shown);
    if (!shown) {
        showPhotoAt({});  // the next user starts from the icon
        return;
    }
    const User& user = *auth->currentUser();
    m_balance->setText(dinarsDigits(user.wallet.balance, RootScope::translationsOf(this)));
    m_name->setText(user.name && !user.name->empty() ? QString::fromStdString(*user.name)
                                                     : RootScope::translationsOf(this).app().wallet().noName());
    m_email->setText(QString::fromStdString(user.email));
    showPhotoAt(user.photoUrl ? QString::fromStdString(*user.photoUrl) : QString());
    m_name->setToolTip(m_name->text());
    m_email->setToolTip(m_email->text());
}

// The photo at `url`, else (none, or until it is in) the person icon; a photo removed or changed leaves
// nothing of the one shown before.
void WalletCard::showPhotoAt(const QString& url)
{
    if (url == m_photoUrl)
        return;
    m_photoUrl = url;
    m_photoShown = false;
    showPersonIcon();  // until the photo is in
    showPhoto(m_avatar, url, 18, [this] { m_photoShown = true; });
}

void WalletCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (RootScope* scope = RootScope::of(this); scope && !m_followsTheme) {
        connect(scope, &RootScope::themeChanged, this, &WalletCard::restyle);
        m_followsTheme = true;
        restyle();  // built before it was placed under the scope's theme
    }
    renderTexts();  // built before it was placed under the scope's language
    if (!m_connected)
        refresh();
}

void WalletCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderTexts();
        refresh();  // the name shown when there is none
    }
}

void WalletCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

}  // namespace selvo::ui::partner
