#pragma once

#include "selvo/transfers/qr_code_payload.h"
#include "selvo/transfers/transfer.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::partner {

// --- receive codes ---

// The receive code of a user.
[[nodiscard]] QRCodePayload uidPayload(std::string userId);
// The strict reader: "version" a number (a real is cut toward zero), "type" and
// "data" texts; none when a key is missing or of another kind. Other keys are ignored.
[[nodiscard]] std::optional<QRCodePayload> readPayload(const nlohmann::ordered_json& object);
// The lenient reader of a scanned text: trimmed, braced, a JSON object read
// strictly; anything else gives none, never an error.
[[nodiscard]] std::optional<QRCodePayload> payloadFromText(const QString& text);

// What a scanned code gives: a payload, or the reason it was refused. A text
// that is exactly braced must be an object with "version", "type" and "data"
// ("Invalid QR code payload structure" otherwise) read strictly, whose own
// reading errors come through; any other text goes to the lenient reader
// ("Invalid QR code format" when it gives none).
struct ScannedCode final {
    std::optional<QRCodePayload> payload;
    QString error;  // why it was refused, for the log
};
[[nodiscard]] ScannedCode readScannedCode(const QString& text);
// The scanner's notice for a refused code, whatever the refusal's own text (for the log) says.
[[nodiscard]] QString scanErrorNotice(const i18n::Translations& texts);

// --- recipient lookup ---

enum class UserInputType { id, email, phone, unknown };

// An e-mail when it has "@" and "."; an id when the stripped text has a letter;
// a phone for 05/06/07 + 8 digits or 02 + 7 digits; other digits are an id;
// anything else (a leading "+", nothing) unknown.
[[nodiscard]] UserInputType detectUserInputType(const QString& text);
// The one query pair of a search: id (also for unknown), email, or phone
// without blanks, dashes and parentheses; the value trimmed.
[[nodiscard]] std::pair<QString, QString> searchQuery(const QString& text);
// How long typing waits before a search: 300 ms for an e-mail or a phone, else 500 ms.
[[nodiscard]] int searchDelayMs(UserInputType type);

// Masks for other people's details: "**" below 3 characters, the first and last
// one for 3 or 4, the first two and last two from 5, stars between.
[[nodiscard]] QString maskText(const QString& text);
[[nodiscard]] QString maskName(const std::optional<QString>& name);
[[nodiscard]] QString maskEmail(const QString& email);
[[nodiscard]] QString maskPhone(const QString& phone);

// --- amounts ---

inline constexpr std::int64_t kMinimumBalanceCentimes = 500 * 100;

// What the amount field keeps of a typed text: digits, then at most one point
// and two decimals ("7.999" keeps "7.99"; "" for a leading point). A comma is
// the point where the field's hint writes one (French "0,00": "12,5" keeps
// "12.5", never "125"), else it ends the amount ("3,5" keeps "3").
[[nodiscard]] QString filterAmountText(const QString& text, bool commaIsPoint = false);
// A decimal text of at most two decimals in centimes, without floating point; none when unreadable.
[[nodiscard]] std::optional<std::int64_t> amountCentimes(const QString& text);
// A balance in centimes, rounded to the nearest centime.
[[nodiscard]] std::int64_t balanceCentimes(double balance);

struct AmountCheck final {
    enum class Outcome { ok, invalid, keepMinimum, overLimit } outcome = Outcome::invalid;
    std::int64_t centimes = 0;    // the amount, when read
    std::int64_t sendableWhole = 0;  // the sendable amount rounded down, for the limit message
};
// The checks before a transfer, compared in centimes: a readable amount above 0,
// something left above the 500 DZD that stays, and no more than that.
[[nodiscard]] AmountCheck checkAmount(const QString& text, double balance);
// The amount as sent: whole when it is, else with its two decimals.
[[nodiscard]] double sentAmount(std::int64_t centimes);

// The rejected transfer's text mapped to what the dialog says.
enum class TransferError { userNotFound, insufficientBalance, keepMinimum, overLimit, toYourself, other };
struct MappedTransferError final {
    TransferError kind = TransferError::other;
    QString text;  // for `other`: the error's text without "Exception: "
};
[[nodiscard]] MappedTransferError mapTransferError(QString text);
// An error's text form: a validation error lists its violations, others give their message.
[[nodiscard]] QString errorTextForm(const std::exception_ptr& error);

// --- a transfer whose answer was lost ---

// A transfer as sent, to know it again in the ledger.
struct SentTransfer final {
    std::string senderId;
    std::optional<std::string> recipientId;  // none: sent to an e-mail or a phone
    std::int64_t centimes = 0;
    std::optional<QString> note;
    bool operator==(const SentTransfer&) const = default;
};
// A transfer as sent, with the ids of the sender's newest transfers read just before.
struct LedgerWrite final {
    SentTransfer transfer;
    std::set<std::string> before;
};
// Whether the sender's newest transfers hold that one among those not in
// `before` (the ids the same page held before it was sent): a user transfer
// from the sender, of that amount, to that recipient when known.
[[nodiscard]] bool ledgerHolds(const std::vector<Transfer>& newest, const std::set<std::string>& before,
                               const SentTransfer& sent);

// --- the portal ---

// The body's layout at a width: side margins 16/24/32 (from 640 and 1024),
// content capped at 1100 from 1200, two columns of action cards from 960.
struct PortalLayout final {
    int margin = 16;
    int contentWidth = 0;
    int columns = 1;
    int cardWidth = 0;
};
[[nodiscard]] PortalLayout portalLayout(int width);

// The click-to-chat link of a number, put in the path exactly as configured
// (percent-encoded, so nothing in it leaves the path); the built-in support
// number when none is configured.
[[nodiscard]] QUrl whatsappUrl(const std::optional<std::string>& configuredNumber);
// Only https links of the chat host are opened.
[[nodiscard]] bool isOpenableContactLink(const QUrl& url);

}  // namespace selvo::ui::partner
