#pragma once

#include "selvo/auth/selvo_storage.h"
#include "selvo_deroruda/services/credential_store_chooser.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

namespace selvo::ui {

class CredentialStore;
class MigrationGate;
class PreferencesStore;

// The SDK's storage of the signed-in state: values live in a credential store;
// the plain preferences file only ever loses keys (earlier versions kept the
// session there).
//
// The three session keys move as one: when any of them is found in the
// preferences, all of them are moved before the first operation on a session
// key (and by migrate()), so a session is never split between the two stores.
// Other keys move one at a time on their first get.
class SharedPreferencesSelvoStorage final : public selvo::SelvoStorage {
public:
    static inline const std::array<QString, 3> sessionKeys = {QStringLiteral("services.auth.user"),
                                                              QStringLiteral("services.auth.tokenData"),
                                                              QStringLiteral("services.auth.token")};

    // The preferences store must be open; it may die before the storage, which
    // then only uses the credential store.
    SharedPreferencesSelvoStorage(PreferencesStore* preferences, std::shared_ptr<CredentialStore> credentials,
                                  CredentialBackendKind kind = CredentialBackendKind::Keychain);
    ~SharedPreferencesSelvoStorage() override;

    // Chooses the credential store (keychain, else credentials.json in
    // `folder`, by default the preferences file's folder; memory when neither
    // works) and moves an older session out of the preferences. Never throws:
    // a session that cannot be moved into the chosen store is kept in memory
    // for this run, with a warning.
    [[nodiscard]] static QCoro::Task<std::shared_ptr<SharedPreferencesSelvoStorage>> open(PreferencesStore* preferences,
                                                                                        QString folder = {});
    [[nodiscard]] static QCoro::Task<std::shared_ptr<SharedPreferencesSelvoStorage>> open(PreferencesStore* preferences,
                                                                                        CredentialBackends backends);

    // Moves the session keys found in the preferences into the credential
    // store, all at once. Throws what either store throws; the preferences keep
    // the keys until the credential store holds them.
    QCoro::Task<> migrate();

    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    [[nodiscard]] CredentialBackendKind backendKind() const { return m_kind; }
    [[nodiscard]] CredentialStore& credentials() const { return *m_credentials; }

    [[nodiscard]] static bool isSessionKey(const QString& key);

private:
    [[nodiscard]] bool preferencesHoldSession() const;
    QCoro::Task<> ensureMigrated();
    QCoro::Task<> moveSession();
    void removeFromPreferences(const QString& key);
    void useMemory();

    QPointer<PreferencesStore> m_preferences;
    std::shared_ptr<CredentialStore> m_credentials;
    CredentialBackendKind m_kind;
    std::unique_ptr<MigrationGate> m_gate;
    bool m_migrating = false;
};

}  // namespace selvo::ui
