#pragma once

// The decisions of the custom domain page and its set-up panel, apart from
// the widgets: the DNS records to show for a connection method, how the
// server's status, add and check answers are read, the texts of a failure,
// and the web addresses opened from store data.

#include "selvo/core/json.h"
#include "selvo/stores/store.h"

#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::store_settings {

struct DnsRecord {
    QString type;
    QString name;
    QString value;
    bool operator==(const DnsRecord&) const = default;
};

// One line of a DNS check: found only when the status is "found".
struct DnsRecordCheck {
    bool found = false;
    QString name;
    QString message;
    bool operator==(const DnsRecordCheck&) const = default;
};

// A flag of an answer: true only when its value is JSON `true`.
[[nodiscard]] bool answerFlag(const Json& answer, std::string_view key);

// The records of `dnsInstructions`: the verification records (always shown),
// then the A records for the method "A", else the CNAME records (both without
// the ones whose value is empty).
[[nodiscard]] std::vector<DnsRecord> verificationRecords(const Json& instructions);
[[nodiscard]] std::vector<DnsRecord> aRecords(const Json& instructions);
[[nodiscard]] std::vector<DnsRecord> cnameRecords(const Json& instructions);
[[nodiscard]] std::vector<DnsRecord> recordsForMethod(const Json& instructions, const QString& method);

// What the panel keeps of the server's answers.
struct DomainSetupState {
    Json instructions = Json::object();
    std::vector<QString> methods{QStringLiteral("A"), QStringLiteral("CNAME")};
    QString method = QStringLiteral("A");
    std::vector<DnsRecordCheck> checks;
    bool allResolved = false;
    bool operator==(const DomainSetupState&) const = default;
};

// A status or add answer read into the panel: its instructions (an empty
// object when absent or not an object), its methods (both when absent or
// empty; items that are not texts are skipped), and the selected method kept
// when offered, else the first offered one.
[[nodiscard]] DomainSetupState withInstructions(DomainSetupState state, const Json& answer);
// The `recordChecks` of a check answer (objects only; a missing status reads
// as missing, a missing message as empty).
[[nodiscard]] std::vector<DnsRecordCheck> recordChecksOf(const Json& answer);
// The name of the `domain` object of a status answer, when it is a text that
// is not blank.
[[nodiscard]] std::optional<QString> statusDomainName(const Json& answer);

// The `store` object of an answer read as a store; none when absent or unreadable.
[[nodiscard]] std::optional<Store> answerStore(const Json& answer);

// The step a panel opened with a name moves to after its status: 2 when
// verified, 1 with a domain typed, else 0.
[[nodiscard]] int stepAfterStatus(const Json& answer, const QString& domainText);

// How the check's outcome is told.
enum class DnsCheckOutcome { verified, allFound, missing };
[[nodiscard]] DnsCheckOutcome dnsCheckOutcome(const Json& answer);

// "https://<name>" built with setHost, only for a name domainValidator
// accepts (an empty one included never gives an address).
[[nodiscard]] std::optional<QUrl> domainAddress(const QString& name);
// "https://<slug>.<storefront domain>", only for a slug slugValidator accepts.
[[nodiscard]] std::optional<QUrl> subdomainAddress(const QString& slug);
// The subdomain address as shown: always the slug's, the custom domain ignored.
[[nodiscard]] QString subdomainText(const QString& slug);

// The mailto: address of a request to the support team, subject and body
// percent-encoded (a blank as %20).
[[nodiscard]] QUrl supportMailto(const QString& address, const QString& subject, const QString& body);

}  // namespace selvo::ui::store_settings
