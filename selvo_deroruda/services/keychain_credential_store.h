#pragma once

#include "selvo_deroruda/services/credential_store.h"

#include <QString>

#include <chrono>
#include <functional>

namespace selvo::ui {

// Credentials in the platform's keychain (the secret service on Linux desktops,
// the Credential Manager on Windows), one entry per key under the service name
// (on Windows named "<service>/<key>").
class KeychainCredentialStore final : public CredentialStore {
public:
    struct Options {
        // Empty: the program's organisation name, "selvo" when it has none (a
        // test program names an organisation of its own, so its entries are
        // apart from the program's and from other test programs').
        QString service;
        // How long the start-up probe waits for the keychain to answer.
        std::chrono::milliseconds probeTimeout{5000};
        // Whether a keychain service can be reached at all; the default asks
        // the session bus for a secret service. Without one the keychain
        // library only reports an unspecific error.
        std::function<bool(QString* why)> serviceReachable;
    };

    KeychainCredentialStore();
    explicit KeychainCredentialStore(Options options);

    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    // Reads a probe entry.
    QCoro::Task<> probe() override;

    // The default reachability check.
    [[nodiscard]] static bool secretServiceReachable(QString* why);
    // Whether a session bus can be found at all: D-Bus finds one by the address
    // in the environment, the socket in the user's runtime folder, or by asking
    // the X server. Without all three there is none.
    [[nodiscard]] static bool sessionBusCanBeFound();

private:
    QCoro::Task<std::optional<QString>> read(QString name);
    QCoro::Task<> removeEntry(QString name);

    Options m_options;
};

}  // namespace selvo::ui
