#include "selvo_deroruda/src/stores/wallet_card.h"

#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/partner/wallet_sheet.h"
#include "selvo_deroruda/src/stores/app_bar_actions.h"
#include "selvo_deroruda/src/stores/stores_texts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace selvo::ui {

void showWalletSheet(QWidget* context)
{
    partner::openWalletSheet(context, {.card = [](QWidget* parent) { return new WalletCard({}, parent); }});
}

WalletCard::WalletCard(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("walletCard"));
    setCursor(Qt::PointingHandCursor);
}

QSize WalletCard::sizeHint() const
{
    return {360, 84};
}

void WalletCard::refresh()
{
    const AuthBloc* auth = AuthBloc::of(this);
    if (!m_connected && auth) {
        connect(auth, &AuthBloc::currentUserChanged, this, [this] { refresh(); });
        m_connected = true;
    }
    setVisible(sv.configs.isFeatureActive("wallet") && auth && auth->currentUser());
    update();
}

void WalletCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const AuthBloc* auth = AuthBloc::of(this);
    const double balance = auth && auth->currentUser() ? auth->currentUser()->wallet.balance : 0;
    const QString currency = auth && auth->currentUser() ? QString::fromStdString(auth->currentUser()->wallet.currency)
                                                         : QStringLiteral("DZD");
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), kCardBorderRadius), theme.colors.primary);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF icon = mirrored(QRectF(16, (height() - 44) / 2.0, 44, 44), QRectF(rect()), direction);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(theme.colors.onPrimary, 0.15));
    p.drawEllipse(icon);
    paintGlyph(p, icon, icons::rounded("account_balance_wallet"), theme.colors.onPrimary, 24);
    const QRectF text = mirrored(QRectF(72, 14, width() - 88, height() - 28), QRectF(rect()), direction);
    const int align = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p.setPen(withOpacity(theme.colors.onPrimary, 0.8));
    p.setFont(theme.text.labelMedium.font());
    p.drawText(text, align | Qt::AlignTop, storesTexts(this).app().auth().user().wallet().wallet());
    p.setPen(theme.colors.onPrimary);
    p.setFont(theme.text.titleLarge.withWeight(700).font());
    p.drawText(text, align | Qt::AlignBottom, walletAmountText(balance) + QLatin1Char(' ') + currency);
}

void WalletCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void WalletCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void WalletCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        update();
}

}  // namespace selvo::ui
