#include "selvo_deroruda/src/shell/auth/passkey_service.h"

#include "selvo_deroruda/src/shell/auth/passkey_authenticator.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/json_number.h"
#include "selvo/core/model/parse.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcPasskey, "selvo.ui.passkeys")

QString passkeysUnsupported(const i18n::Translations& t)
{
    return t.app().auth().passkeysUnsupported();
}

// --- reading the server's options ---

QString text(const Json& object, std::string_view key, const char* where)
{
    const Json value = object[key];
    if (!value.isString())
        throw JsonReadError(std::string(where) + "." + std::string(key) + ": expected text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> optionalText(const Json& object, std::string_view key)
{
    const Json value = object[key];
    return value.isString() ? std::optional<QString>(QString::fromStdString(value->get<std::string>())) : std::nullopt;
}

std::optional<qint64> optionalInteger(const Json& object, std::string_view key, const char* where)
{
    const Json value = object[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        throw JsonReadError(std::string(where) + "." + std::string(key) + ": expected a number");
    return jsonInt64(*value);
}

QList<PasskeyCredentialDescriptor> descriptors(const Json& list, const char* where)
{
    if (!list.isArray())
        throw JsonReadError(std::string(where) + ": expected a list");
    QList<PasskeyCredentialDescriptor> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json item = list.at(i);
        PasskeyCredentialDescriptor descriptor{text(item, "id", where), text(item, "type", where), {}};
        const Json transports = item["transports"];
        if (transports.isArray())
            for (std::size_t t = 0; t < transports.size(); ++t)
                if (transports.at(t).isString())
                    descriptor.transports << QString::fromStdString(transports.at(t)->get<std::string>());
        out << descriptor;
    }
    return out;
}

PasskeyRegistrationRequest registrationRequest(const Json& options)
{
    const char* where = "RegistrationOptions";
    if (!options.isObject())
        throw JsonReadError("RegistrationOptions: expected an object");
    PasskeyRegistrationRequest request;
    request.challenge = text(options, "challenge", where);
    request.rpId = text(options["rp"], "id", "RegistrationOptions.rp");
    request.rpName = text(options["rp"], "name", "RegistrationOptions.rp");
    request.userId = text(options["user"], "id", "RegistrationOptions.user");
    request.userName = text(options["user"], "name", "RegistrationOptions.user");
    request.userDisplayName = text(options["user"], "displayName", "RegistrationOptions.user");
    if (!options["excludeCredentials"].isNull())
        request.excludeCredentials = descriptors(options["excludeCredentials"], "RegistrationOptions.excludeCredentials");
    if (const Json params = options["pubKeyCredParams"]; !params.isNull()) {
        if (!params.isArray())
            throw JsonReadError("RegistrationOptions.pubKeyCredParams: expected a list");
        QList<PasskeyKeyParameter> list;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Json item = params.at(i);
            list << PasskeyKeyParameter{optionalInteger(item, "alg", "RegistrationOptions.pubKeyCredParams").value_or(0),
                                        text(item, "type", "RegistrationOptions.pubKeyCredParams")};
        }
        request.pubKeyCredParams = list;
    }
    if (const Json selection = options["authenticatorSelection"]; selection.isObject()) {
        PasskeyAuthenticatorSelection s;
        s.authenticatorAttachment = optionalText(selection, "authenticatorAttachment");
        s.requireResidentKey = selection["requireResidentKey"].isBool() && selection["requireResidentKey"]->get<bool>();
        s.residentKey = s.requireResidentKey ? QStringLiteral("required") : QStringLiteral("preferred");
        s.userVerification = optionalText(selection, "userVerification").value_or(QStringLiteral("preferred"));
        request.authenticatorSelection = s;
    }
    request.timeout = optionalInteger(options, "timeout", where);
    request.attestation = optionalText(options, "attestation");
    return request;
}

PasskeyAuthenticationRequest authenticationRequest(const Json& options)
{
    const char* where = "AuthenticationOptions";
    if (!options.isObject())
        throw JsonReadError("AuthenticationOptions: expected an object");
    PasskeyAuthenticationRequest request;
    request.challenge = text(options, "challenge", where);
    request.rpId = text(options, "rpId", where);
    request.timeout = optionalInteger(options, "timeout", where);
    if (!options["allowCredentials"].isNull())
        request.allowCredentials = descriptors(options["allowCredentials"], "AuthenticationOptions.allowCredentials");
    request.userVerification = optionalText(options, "userVerification");
    return request;
}

// --- the calls ---


// A 4xx answer's text member named `first`, then `second`, as text.
std::optional<QString> answerText(const HttpException& error, const char* key)
{
    const Json value = error.body()[key];
    if (value.isNull())
        return std::nullopt;
    return QString::fromStdString(value.isString() ? value->get<std::string>() : value.dump());
}

// A refused step: the server's words when it gave some, else `unexplained` for the log.
[[noreturn]] void refused(std::optional<QString> words, const char* unexplained)
{
    const std::string logged = words ? words->toStdString() : std::string(unexplained);
    throw PasskeyServiceError(logged, std::move(words));
}

bool isClientError(const HttpException& error)
{
    const int status = error.statusCode().value_or(0);
    return error.kind() == HttpException::Kind::BadResponse && status >= 400 && status <= 499;
}

AuthResponse readSession(const HttpResponse& response)
{
    const Json answer = response.json();
    return {modelFromJson<User>(answer["user"]), modelFromJson<AuthToken>(answer["token"])};
}

void logChallengeCheck(const QString& challenge, const QString& clientDataJson)
{
    try {
        const QByteArray decoded = QByteArray::fromBase64(clientDataJson.toLatin1(), QByteArray::Base64UrlEncoding);
        const Json clientData = Json::parse(std::string_view(decoded.constData(), static_cast<std::size_t>(decoded.size())));
        const QString echoed = text(clientData, "challenge", "clientDataJSON");
        // Lengths and agreement only: the challenges themselves stay out of the log.
        qCDebug(lcPasskey).noquote() << "[PasskeyService] challenge length" << challenge.size() << "client data challenge length"
                                     << echoed.size() << "equal" << (challenge == echoed);
    } catch (const std::exception& error) {
        qCDebug(lcPasskey).noquote() << "[PasskeyService] Error parsing clientDataJSON for debug: " << error.what();
    }
}

// --- the dialogs ---

class PasskeyProgress final : public QWidget {
public:
    PasskeyProgress()
    {
        setObjectName(QStringLiteral("passkeyProgress"));
        setFixedSize(96, 96);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* progress = new CircularProgress;
        progress->setObjectName(QStringLiteral("passkeyProgressIndicator"));
        layout->addWidget(progress, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 28), RootScope::themeOf(this).colors.surfaceContainerHigh);
    }
};

QPointer<Route> openProgress(QWidget* context)
{
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;  // open until the ceremony ends
    auto* route = new DialogRoute(options, new PasskeyProgress);
    route->setObjectName(QStringLiteral("passkeyProgressRoute"));
    route->open(OverlayHost::rootOf(context));
    return route;
}

void closeProgress(const QPointer<Route>& route)
{
    if (route && !route->isCompleted())
        route->dismiss();
}

}  // namespace

PasskeyService::PasskeyService(HttpClient& client, PasskeyAuthenticator& authenticator)
    : m_client(client)
    , m_authenticator(authenticator)
{
}

QCoro::Task<bool> PasskeyService::isSupported()
{
    try {
        co_return co_await m_authenticator.canAuthenticate();
    } catch (const std::exception& error) {
        qCInfo(lcPasskey).noquote() << "Passkey support check failed:" << error.what();
        co_return false;
    }
}

QCoro::Task<Json> PasskeyService::startRegistration(std::optional<QString> deviceName)
{
    OrderedJson body = OrderedJson::object();
    if (deviceName)
        body["deviceName"] = deviceName->toStdString();
    body["platform"] = nullptr;
    try {
        const Json payload(body);
        const HttpResponse response = co_await m_client.post(QStringLiteral("/passkeys/register/start"), payload);
        co_return response.json();
    } catch (const HttpException& error) {
        if (!isClientError(error))
            throw;
        refused(answerText(error, "error"), "Failed to start passkey registration");
    }
}

QCoro::Task<AuthResponse> PasskeyService::registerPasskey(std::optional<QString> deviceName)
{
    const Json options = co_await startRegistration(deviceName);
    const PasskeyRegistrationRequest request = registrationRequest(options);
    PasskeyRegistrationResult credential;
    try {
        credential = co_await m_authenticator.create(request);
    } catch (const PasskeyAuthenticatorError& error) {
        if (error.kind() == PasskeyAuthenticatorError::Kind::cancelled)
            throw;  // the dialogs tell a closed prompt in their own words
        throw PasskeyServiceError(std::string("Passkey registration failed: ") + error.what());
    }
    logChallengeCheck(request.challenge, credential.clientDataJSON);

    OrderedJson body = OrderedJson::object();
    body["response"] = {{"id", credential.id.toStdString()},
                        {"rawId", credential.rawId.toStdString()},
                        {"type", "public-key"},
                        {"response",
                         {{"clientDataJSON", credential.clientDataJSON.toStdString()},
                          {"attestationObject", credential.attestationObject.toStdString()}}}};
    if (deviceName)
        body["deviceName"] = deviceName->toStdString();
    body["platform"] = nullptr;
    try {
        const Json payload(body);
        const HttpResponse response = co_await m_client.post(QStringLiteral("/passkeys/register/finish"), payload);
        co_return readSession(response);
    } catch (const HttpException& error) {
        if (!isClientError(error))
            throw;
        const std::optional<QString> words = answerText(error, "error");
        refused(words ? words : answerText(error, "message"), "Failed to complete passkey registration");
    }
}

QCoro::Task<Json> PasskeyService::startAuthentication()
{
    try {
        OrderedJson body = OrderedJson::object();
        body["platform"] = nullptr;
        const Json payload(body);
        const HttpResponse response = co_await m_client.post(QStringLiteral("/passkeys/authenticate/start"), payload);
        co_return response.json();
    } catch (const HttpException& error) {
        if (!isClientError(error))
            throw;
        refused(answerText(error, "error"), "Failed to start passkey authentication");
    }
}

QCoro::Task<AuthResponse> PasskeyService::authenticate()
{
    const Json options = co_await startAuthentication();
    const PasskeyAuthenticationRequest request = authenticationRequest(options);
    PasskeyAuthenticationResult assertion;
    try {
        assertion = co_await m_authenticator.get(request);
    } catch (const PasskeyAuthenticatorError& error) {
        const QString message = QString::fromUtf8(error.what());
        if (error.kind() == PasskeyAuthenticatorError::Kind::noCredentials || message.contains(QLatin1String("No credential"))
            || message.contains(QLatin1String("NoCredentialException")))
            throw PasskeyServiceError("No credentials available");
        if (error.kind() == PasskeyAuthenticatorError::Kind::cancelled)
            throw;
        throw PasskeyServiceError(std::string("Passkey authentication failed: ") + error.what());
    }

    OrderedJson body = OrderedJson::object();
    body["response"] = {{"id", assertion.id.toStdString()},
                        {"rawId", assertion.rawId.toStdString()},
                        {"type", "public-key"},
                        {"response",
                         {{"clientDataJSON", assertion.clientDataJSON.toStdString()},
                          {"authenticatorData", assertion.authenticatorData.toStdString()},
                          {"signature", assertion.signature.toStdString()},
                          {"userHandle", assertion.userHandle.toStdString()}}}};
    body["platform"] = nullptr;
    try {
        const Json payload(body);
        const HttpResponse response = co_await m_client.post(QStringLiteral("/passkeys/authenticate/finish"), payload);
        co_return readSession(response);
    } catch (const HttpException& error) {
        if (!isClientError(error))
            throw;
        refused(answerText(error, "error"), "Failed to complete passkey authentication");
    }
}

namespace {

// The reason a failed ceremony gives, in the language of the moment it is read.
Wording passkeyReason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PasskeyServiceError& error) {
        if (error.serverWords())
            return *error.serverWords();
    } catch (const PasskeyAuthenticatorError& error) {
        if (error.kind() == PasskeyAuthenticatorError::Kind::cancelled)
            return [](const i18n::Translations& t) { return t.app().auth().passkeyPromptClosed(); };
    } catch (...) {
    }
    return failureWording(failure);
}

// The device holds no passkey for the site (the authenticator says so by kind or in its text).
bool noPasskeyHere(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PasskeyAuthenticatorError& error) {
        if (error.kind() == PasskeyAuthenticatorError::Kind::noCredentials)
            return true;
        const QString message = QString::fromUtf8(error.what());
        return message.contains(QLatin1String("No credential")) || message.contains(QLatin1String("NoCredentialException"));
    } catch (const PasskeyServiceError& error) {
        return !error.serverWords() && QString::fromUtf8(error.what()).contains(QLatin1String("No credential"));
    } catch (...) {
    }
    return false;
}

}  // namespace

Wording passkeyRegistrationFailureText(const std::exception_ptr& failure)
{
    return [why = passkeyReason(failure)](const i18n::Translations& t) { return t.app().auth().passkeyRegisterFailed(why.in(t)); };
}

Wording passkeyAuthenticationFailureText(const std::exception_ptr& failure)
{
    if (noPasskeyHere(failure))
        return [](const i18n::Translations& t) { return t.app().auth().noPasskeysRegistered(); };
    return [why = passkeyReason(failure)](const i18n::Translations& t) { return t.app().auth().passkeySignInFailed(why.in(t)); };
}

QCoro::Task<std::optional<AuthResponse>> showPasskeyRegistrationDialog(QWidget* context)
{
    QPointer<QWidget> view(context);
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(context));
    PasskeyService service(*calls->client, *PasskeyAuthenticator::of(context));
    if (!co_await service.isSupported()) {
        if (view)
            showErrorSnackBar(view, passkeysUnsupported);
        co_return std::nullopt;
    }
    const QString deviceName = QStringLiteral("Device");
    QPointer<Route> progress = view ? openProgress(view) : nullptr;
    try {
        AuthResponse response = co_await service.registerPasskey(deviceName);
        closeProgress(progress);
        if (view)
            showSuccessSnackBar(view, [](const i18n::Translations& t) { return t.app().auth().passkeyRegistered(); });
        co_return response;
    } catch (const std::exception& error) {
        closeProgress(progress);
        if (view)
            showErrorSnackBar(view, passkeyRegistrationFailureText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<AuthResponse>> showPasskeyAuthenticationDialog(QWidget* context)
{
    QPointer<QWidget> view(context);
    const AuthCallsRef calls = authCallsOf(AuthBloc::of(context));
    PasskeyService service(*calls->client, *PasskeyAuthenticator::of(context));
    if (!co_await service.isSupported()) {
        if (view)
            showErrorSnackBar(view, passkeysUnsupported);
        co_return std::nullopt;
    }
    QPointer<Route> progress = view ? openProgress(view) : nullptr;
    try {
        AuthResponse response = co_await service.authenticate();
        closeProgress(progress);
        co_return response;
    } catch (const std::exception& error) {
        closeProgress(progress);
        qCWarning(lcPasskey).noquote() << "❌ Passkey authentication error: " << error.what();
        qCWarning(lcPasskey).noquote() << "❌ Error type: "
                                       << (dynamic_cast<const PasskeyServiceError*>(&error)          ? "PasskeyServiceError"
                                           : dynamic_cast<const PasskeyAuthenticatorError*>(&error) ? "PasskeyAuthenticatorError"
                                           : dynamic_cast<const HttpException*>(&error)             ? "HttpException"
                                           : dynamic_cast<const JsonReadError*>(&error)             ? "JsonReadError"
                                                                                                     : "std::exception");
        if (view)
            showErrorSnackBar(view, passkeyAuthenticationFailureText(std::current_exception()));
    }
    co_return std::nullopt;
}

}  // namespace selvo::ui
