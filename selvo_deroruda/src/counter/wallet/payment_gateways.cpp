#include "selvo_deroruda/src/counter/wallet/payment_gateways.h"

#include "selvo/core/http_client.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <memory>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcWallet, "selvo.wallet")

[[noreturn]] void fail(const char* why)
{
    throw TopUpFailure(why);
}

std::string idText(const Json& value)
{
    if (value->is_string())
        return value->get<std::string>();
    if (value->is_number())
        return value.dump();
    return {};
}

QString depositIdOf(const Json& reply)
{
    const Json deposit = reply["deposit"];
    const std::string id = deposit.isObject() ? idText(deposit["id"]) : std::string();
    if (id.empty())
        fail("reply without deposit id");
    return QString::fromStdString(id);
}

QUrl apiBase(const TopUpEnvironment& environment)
{
    return QUrl(environment.calls->apiBase());
}

// Opens a page the server handed over, refusing anything but https: or the API's own origin.
bool openServerPage(const TopUpEnvironment& environment, const std::string& address)
{
    const QUrl url(QString::fromStdString(address));
    if (address.empty() || !isOpenablePaymentPage(url, apiBase(environment))) {
        qCWarning(lcWallet) << "payment page refused: not https and not the API's origin";
        return false;
    }
    return environment.openUrl && environment.openUrl(url);
}

double amountOf(const TopUpChoice& choice)
{
    const auto amount = parseAmount(choice.amountText);
    if (!amount)
        fail("amount is not a number");
    return *amount;
}

User signedInUser(const TopUpEnvironment& environment)
{
    std::optional<User> user = environment.calls->signedInUser();
    if (!user)
        fail("nobody is signed in");
    return std::move(*user);
}

QCoro::Task<Deposit> createDepositRequest(TopUpChoice choice, TopUpEnvironment environment, QString paymentMethod)
{
    const double amount = amountOf(choice);
    DepositCreate deposit{
        .userId = signedInUser(environment).id,
        .amount = amount,
        .currency = choice.currencyCode.toStdString(),
        .paymentMethod = paymentMethod.toStdString(),
        .attachment = choice.type == PaymentType::manual && choice.proofUrl
                          ? std::optional<std::string>(choice.proofUrl->toStdString())
                          : std::nullopt,
        .status = DepositStatus::pending,
        .metadata = JsonMap{{"paymentType", paymentTypeWire(choice.type).toStdString()},
                            {"paymentMethod", paymentMethod.toStdString()}},
    };
    Deposit created = co_await environment.calls->sendDeposit(std::move(deposit));
    co_return created;
}

// PayPal, Chargily and Stripe: the platform opens the deposit and answers with the page.
struct GatewayCall {
    QString path;
    std::string currency;  // fixed per gateway, whatever the configuration names
    std::vector<std::string> urlPath;
};

GatewayCall gatewayCallOf(PaymentMethod method)
{
    if (method == PaymentMethod::paypal)
        return {QStringLiteral("/deposits/paypal/create-order"), "USD", {"approvalUrl"}};
    if (method == PaymentMethod::chargily)
        return {QStringLiteral("/deposits/chargily/create-checkout"), "DZD", {"checkoutUrl"}};
    return {QStringLiteral("/deposits/stripe/create-session"), "USD", {"stripe", "url"}};
}

QCoro::Task<QString> gatewayCheckout(TopUpChoice choice, TopUpEnvironment environment, GatewayCall call)
{
    const double amount = amountOf(choice);
    Json body = Json::object({{"amount", Json(amount)}, {"currency", Json(call.currency)}});
    const HttpResponse response = co_await environment.calls->post(call.path, std::move(body));
    const std::vector<std::string> urlPath = call.urlPath;
    const Json reply = response.json();
    if (response.statusCode != 200 || !reply["success"]->is_boolean() || !reply["success"]->get<bool>())
        fail("gateway refused");
    Json page = reply;
    for (const auto& key : urlPath)
        page = page[key];
    const QString depositId = depositIdOf(reply);
    if (!page->is_string() || !openServerPage(environment, page->get<std::string>()))
        fail("payment page not opened");
    co_return depositId;
}

QCoro::Task<QString> satimPayment(TopUpChoice choice, TopUpEnvironment environment)
{
    SatimCreateOrderRequest request{.amount = amountOf(choice), .currency = "DZD", .language = "AR"};
    const SatimCreateOrderResponse response = co_await environment.calls->satimCreate(std::move(request));
    if (!response.success || response.satim.formUrl.empty())
        fail("SATIM refused");
    const std::string id = idText(response.deposit["id"]);
    if (id.empty())
        fail("reply without deposit id");
    if (!openServerPage(environment, response.satim.formUrl))
        fail("payment page not opened");
    co_return QString::fromStdString(id);
}

QCoro::Task<QString> cardProviderPayment(TopUpChoice choice, TopUpEnvironment environment)
{
    const QString key = QStringLiteral("slickpay");
    const Deposit deposit = co_await createDepositRequest(choice, environment, key);
    const User user = signedInUser(environment);
    const auto whole = parseWholeAmount(choice.amountText);
    if (!whole)
        fail("invoice amount is not a whole number");

    // Its own client (and network manager): the merchant API's headers and token never go to the provider.
    auto provider = std::make_unique<HttpClient>(environment.settings.providerApiBase);
    provider->setHeader("Accept", "application/json");
    provider->setHeader("Content-Type", "application/json");
    provider->setHeader("Authorization", "Bearer " + environment.settings.providerToken.toUtf8());

    const InvoiceNames names = invoiceNames(user.name);
    const std::string webhook = environment.calls->apiBase().toStdString() + "/actions/slickpayChargeWalletWebhook?user_id=" + user.id;
    const Json body = Json(nlohmann::ordered_json{
        {"amount", *whole},
        {"firstname", names.first.toStdString()},
        {"lastname", names.last.toStdString()},
        {"phone", user.phone.value_or("000000000")},
        {"email", user.email},
        {"address", "Not specified"},
        {"url", webhook},
        {"webhook_url", webhook},
        {"items", nlohmann::ordered_json::array({{{"name", "Selvo Wallet Recharge"}, {"price", *whole}, {"quantity", 1}}})},
        {"metadata",
         {{"user_id", user.id},
          {"deposit_id", deposit.id},
          {"timestamp", environment.now().toString(Qt::ISODateWithMs).toStdString()}}},
    });
    HttpResponse response;
    try {
        const QString invoices = QStringLiteral("/users/invoices");
        response = co_await provider->post(invoices, body);
    } catch (const HttpException& error) {
        // Below 500 the provider answered; only a missing status or a server failure is an error.
        if (!error.response() || error.response()->statusCode >= 500)
            throw;
        response = *error.response();
    }
    qCInfo(lcWallet) << "card provider invoice answered" << response.statusCode;
    if (response.statusCode != 200 && response.statusCode != 201)
        fail("invoice refused");
    const Json reply = response.json();
    if (!reply.isObject())
        fail("invoice reply unreadable");
    const Json url = reply["url"];
    const Json message = reply["message"];
    if ((!url.isNull() && !url->is_string()) || (!message.isNull() && !message->is_string()))
        fail("invoice reply unreadable");
    if (!url->is_string())
        fail("invoice without page");
    const std::string page = url->get<std::string>();
    if (!isOpenablePaymentPage(QUrl(QString::fromStdString(page)), apiBase(environment)))
        fail("invoice page refused");
    if (environment.openUrl)
        environment.openUrl(QUrl(QString::fromStdString(page)));
    co_return QString::fromStdString(deposit.id);
}

// The user's request recorded with that proof, if the newest deposits hold one; throws when they cannot be read.
QCoro::Task<std::optional<Deposit>> recordedWithProof(TopUpChoice choice, TopUpEnvironment environment)
{
    auto listing = environment.calls->newestDeposits(signedInUser(environment).id);
    const ListResponse<Deposit> page = co_await std::move(listing);
    for (const Deposit& deposit : page.data)
        if (choice.proofUrl && deposit.attachment == choice.proofUrl->toStdString()) {
            Deposit found = deposit;
            co_return found;
        }
    co_return std::nullopt;
}

QCoro::Task<QString> manualPayment(TopUpChoice choice, TopUpEnvironment environment)
{
    if (!choice.manualKey)
        fail("no manual method");
    const QString key = *choice.manualKey;
    // One request per proof: one recorded by a try whose answer was lost is the request made.
    std::optional<Deposit> recorded;
    if (choice.lookFirst && choice.proofUrl) {
        auto looking = recordedWithProof(choice, environment);
        recorded = co_await std::move(looking);
    }
    std::exception_ptr failure;
    if (!recorded) {
        try {
            auto sending = createDepositRequest(choice, environment, key);
            recorded = co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure && mayHaveLanded(failure) && choice.proofUrl) {
        try {
            auto looking = recordedWithProof(choice, environment);
            recorded = co_await std::move(looking);
        } catch (...) {
            recorded.reset();  // unknown still: the next try looks first
        }
    }
    if (!recorded)
        std::rethrow_exception(failure);
    if (environment.openUrl)
        environment.openUrl(QUrl(environment.settings.supportChatUrl));
    co_return QString::fromStdString(recorded->id);
}

}  // namespace

QString topUpFailureText(PaymentType type, std::optional<PaymentMethod> method)
{
    if (type == PaymentType::manual)
        return QStringLiteral("حدث خطأ أثناء إنشاء الطلب. الرجاء المحاولة مرة أخرى.");
    const QString pattern = QStringLiteral("حدث خطأ أثناء إعداد الدفع عبر %1. الرجاء المحاولة مرة أخرى.");
    switch (method.value_or(PaymentMethod::ccp)) {
    case PaymentMethod::satim:
        return pattern.arg(QStringLiteral("SATIM"));
    case PaymentMethod::stripe:
        return pattern.arg(QStringLiteral("Stripe"));
    case PaymentMethod::paypal:
        return pattern.arg(QStringLiteral("PayPal"));
    case PaymentMethod::chargily:
        return pattern.arg(QStringLiteral("Chargily Pay"));
    case PaymentMethod::ccp:
        break;
    }
    return QStringLiteral("حدث خطأ أثناء إعداد الدفع. الرجاء المحاولة مرة أخرى.");
}

QCoro::Task<QString> runTopUp(TopUpChoice choice, TopUpEnvironment environment)
{
    if (choice.type == PaymentType::manual) {
        QString id = co_await manualPayment(std::move(choice), std::move(environment));
        co_return id;
    }
    if (!choice.method)
        fail("no automatic method");
    QString id;
    if (*choice.method == PaymentMethod::satim) {
        id = co_await satimPayment(choice, environment);
    } else if (*choice.method == PaymentMethod::ccp) {
        id = co_await cardProviderPayment(choice, environment);
    } else {
        const GatewayCall call = gatewayCallOf(*choice.method);
        id = co_await gatewayCheckout(choice, environment, call);
    }
    co_return id;
}

}  // namespace selvo::ui
