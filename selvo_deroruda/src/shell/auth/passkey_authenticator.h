#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace selvo::ui {

// The values a passkey authenticator takes and gives, base64url texts as the
// server and the authenticator exchange them.
struct PasskeyCredentialDescriptor {
    QString id;
    QString type;
    QStringList transports;
};

struct PasskeyKeyParameter {
    qint64 alg = 0;
    QString type;
};

struct PasskeyAuthenticatorSelection {
    std::optional<QString> authenticatorAttachment;
    bool requireResidentKey = false;
    QString residentKey;       // "required" or "preferred"
    QString userVerification;  // "preferred" when the server gave none
};

struct PasskeyRegistrationRequest {
    QString challenge;
    QString rpId;
    QString rpName;
    QString userId;
    QString userName;
    QString userDisplayName;
    QList<PasskeyCredentialDescriptor> excludeCredentials;
    std::optional<QList<PasskeyKeyParameter>> pubKeyCredParams;
    std::optional<PasskeyAuthenticatorSelection> authenticatorSelection;
    std::optional<qint64> timeout;  // milliseconds
    std::optional<QString> attestation;
};

struct PasskeyRegistrationResult {
    QString id;
    QString rawId;
    QString clientDataJSON;
    QString attestationObject;
};

struct PasskeyAuthenticationRequest {
    QString rpId;
    QString challenge;
    std::optional<qint64> timeout;
    std::optional<QString> userVerification;
    std::optional<QList<PasskeyCredentialDescriptor>> allowCredentials;
};

struct PasskeyAuthenticationResult {
    QString id;
    QString rawId;
    QString clientDataJSON;
    QString authenticatorData;
    QString signature;
    QString userHandle;
};

// What the authenticator reports when it cannot complete a ceremony; the
// no-credentials kind says this device holds no passkey for the site.
class PasskeyAuthenticatorError final : public std::runtime_error {
public:
    enum class Kind { noCredentials, cancelled, other };
    PasskeyAuthenticatorError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    [[nodiscard]] Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The platform's passkey authenticator. Registered in the root scope as
// holder<PasskeyAuthenticator>(); where there is none, the desktop layer,
// which supports no passkeys, answers.
class PasskeyAuthenticator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<bool> canAuthenticate() = 0;
    virtual QCoro::Task<PasskeyRegistrationResult> create(PasskeyRegistrationRequest request) = 0;
    virtual QCoro::Task<PasskeyAuthenticationResult> get(PasskeyAuthenticationRequest request) = 0;

    [[nodiscard]] static PasskeyAuthenticator* of(const QObject* object);
};

// This desktop has no passkey service: nothing is supported and every
// ceremony fails.
class DesktopPasskeyAuthenticator final : public PasskeyAuthenticator {
    Q_OBJECT
public:
    using PasskeyAuthenticator::PasskeyAuthenticator;
    QCoro::Task<bool> canAuthenticate() override;
    QCoro::Task<PasskeyRegistrationResult> create(PasskeyRegistrationRequest request) override;
    QCoro::Task<PasskeyAuthenticationResult> get(PasskeyAuthenticationRequest request) override;
};

}  // namespace selvo::ui
