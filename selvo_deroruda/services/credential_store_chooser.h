#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace selvo::ui {

class CredentialStore;

enum class CredentialBackendKind { Keychain, File, Memory };

// The backends to choose from, in order of preference.
struct CredentialBackends {
    std::shared_ptr<CredentialStore> keychain;
    std::shared_ptr<CredentialStore> file;

    // The platform keychain and credentials.json in the given folder.
    [[nodiscard]] static CredentialBackends platform(const QString& folder);
};

struct ChosenCredentialStore {
    std::shared_ptr<CredentialStore> store;
    CredentialBackendKind kind = CredentialBackendKind::Memory;
};

// Probes the keychain once. Where there is none, the file; where the keychain
// exists but fails, or the file cannot be written, memory for this run with one
// warning. A missing backend counts as unavailable.
[[nodiscard]] QCoro::Task<ChosenCredentialStore> chooseCredentialStore(CredentialBackends backends);

[[nodiscard]] QString backendName(CredentialBackendKind kind);

}  // namespace selvo::ui
