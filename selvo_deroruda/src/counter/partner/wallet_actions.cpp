#include "selvo_deroruda/src/counter/partner/wallet_actions.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/counter/partner/partner_rules.h"
#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"
#include "selvo_deroruda/src/counter/partner/send_money_dialog.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"
#include "selvo_deroruda/src/counter/partner/wallet_sheet.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"

#include <QLoggingCategory>
#include <QPointer>

namespace selvo::ui::partner {

QCoro::Task<> openSendMoneyDialog(QWidget* context, PartnerCallsRef calls)
{
    SendMoneyOptions options{.calls = std::move(calls)};
    co_await showSendMoneyDialog(context, std::move(options));
}

QCoro::Task<> scanAndSendMoney(QWidget* context, PartnerCallsRef calls)
{
    QPointer<QWidget> guard(context);
    const std::optional<QRCodePayload> payload = co_await showQRScanner(context);
    if (!guard || !payload || payload->data.empty())
        co_return;
    SendMoneyOptions options{.calls = std::move(calls), .initialPayload = *payload};  // a named value: no temporary inside co_await
    co_await showSendMoneyDialog(context, std::move(options));
}

QCoro::Task<> showQRCodeDisplayDialog(QWidget* context, QString userId)
{
    using Wallet = i18n::TranslationsAppWalletAr;
    const auto wallet = [](const QString& (Wallet::*text)() const) -> Wording {
        return [text](const i18n::Translations& t) { return (t.app().wallet().*text)(); };
    };
    QrCodeDialogOptions options{.valueIcon = icons::rounded("badge"),
                                .valueText = userId,
                                .data = QString::fromStdString(uidPayload(userId.toStdString()).toJsonText()),
                                .subtitle = wallet(&Wallet::showCodeToReceiveMoney),
                                .title = wallet(&Wallet::receivingCode),
                                .copiedMessage = wallet(&Wallet::dataCopied),
                                .copyButtonLabel = wallet(&Wallet::copyData)};
    co_await showQRCodeDialog(context, std::move(options));
}

QCoro::Task<> showWalletReceiveQRCode(QWidget* context, QString userId)
{
    co_await showQRCodeDisplayDialog(context, std::move(userId));
}

namespace {

Q_LOGGING_CATEGORY(lcWalletActions, "selvo.ui.partner.wallet")

QCoro::Task<> logFailure(QCoro::Task<> action)
{
    try {
        co_await std::move(action);
    } catch (...) {
        qCWarning(lcWalletActions).noquote() << "[ERROR]" << errorTextForm(std::current_exception());
    }
}

}  // namespace

void runUnawaited(QCoro::Task<> action)
{
    logFailure(std::move(action));
}

PartnerWalletEntry::PartnerWalletEntry(PartnerCallsRef calls, QObject* parent) : WalletEntry(parent), m_calls(std::move(calls))
{
}

void PartnerWalletEntry::openSheet(QWidget* context)
{
    openWalletSheet(context, {.calls = m_calls,
                              .deposit = {},
                              .send = [calls = m_calls](QWidget* sheet) { return openSendMoneyDialog(sheet, calls); },
                              .card = [calls = m_calls](QWidget* parent) -> QWidget* {
                                  return new WalletCard(calls, {}, parent);
                              }});
}

QWidget* PartnerWalletEntry::createCard(std::function<void()> onTap, QWidget* parent)
{
    return new WalletCard(m_calls, std::move(onTap), parent);
}

}  // namespace selvo::ui::partner
