#pragma once

// The decisions behind the orders list's row and bulk actions, free of widgets.

#include "selvo/core/json.h"
#include "selvo/core/model/json_map.h"
#include "selvo/integrations/pixel_events.h"
#include "selvo/orders/custom_order_tag_history.h"
#include "selvo/orders/order.h"
#include "selvo/orders/orders_dispatch_strategy.h"
#include "selvo/stores/store.h"

#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::list_actions {

inline constexpr int kSmsMaxLength = 160;

// The phone reduced to its digits, with a leading "+" kept; none without digits.
[[nodiscard]] std::optional<QString> dialablePhone(const std::optional<std::string>& phone);

// The public tracking base: the API base without its trailing "/v1".
[[nodiscard]] QString trackingBaseFrom(const QString& apiBaseUrl);
// The build's tracking base.
[[nodiscard]] QString buildTrackingBaseUrl();
// The prefilled SMS: the fixed greeting, the status line and the tracking link.
[[nodiscard]] QString smsPrefill(const Order& order, const QString& trackingBase);
// "sms:<phones joined by ,>?body=<percent-encoded message>".
[[nodiscard]] QUrl smsLink(const QString& message, const std::vector<QString>& phones);
enum class SmsCheck { ok, empty, tooLong };
[[nodiscard]] SmsCheck checkSmsText(const QString& text);

// The entries of the row menu between the first two dividers.
struct RowMenuIntegrations final {
    bool paymentLink = false;
    bool metaPixel = false;
    bool tiktokPixel = false;
    bool securityBlock = false;
};
[[nodiscard]] RowMenuIntegrations rowMenuIntegrations(const Order& order, const std::optional<Store>& store);
// Only web addresses reach the URL launcher.
[[nodiscard]] bool isOpenableWebUrl(const QString& url);
// The "checkoutUrl" text of the answer, none when absent or not text.
[[nodiscard]] std::optional<QString> checkoutUrlOf(const Json& answer);

// Members whose role is "confermer", the owner excepted.
[[nodiscard]] std::vector<StoreMember> confirmersOf(const Store& store);
// Random, weighted random, round robin and by priority, seeded from the saved one of the same kind.
[[nodiscard]] std::array<OrdersDispatchStrategy, 4> dispatchChoices(const std::optional<OrdersDispatchStrategy>& saved);
// "dispatchedCount" truncated; 0 when absent, null or not a number.
[[nodiscard]] std::int64_t dispatchedCountOf(const Json& answer);

// Usable: present, active and with at least one pixel.
[[nodiscard]] bool metaPixelUsable(const std::optional<Store>& store);
[[nodiscard]] bool tiktokPixelUsable(const std::optional<Store>& store);
inline constexpr std::array<MetaPixelEvent, 5> kBulkMetaEvents = {MetaPixelEvent::purchase, MetaPixelEvent::lead,
                                                                  MetaPixelEvent::viewContent, MetaPixelEvent::addToCart,
                                                                  MetaPixelEvent::initiateCheckout};
inline constexpr std::array<TiktokPixelEvent, 9> kBulkTiktokEvents = {
    TiktokPixelEvent::purchase,       TiktokPixelEvent::placeAnOrder, TiktokPixelEvent::viewContent,
    TiktokPixelEvent::addToWishlist,  TiktokPixelEvent::search,       TiktokPixelEvent::addPaymentInfo,
    TiktokPixelEvent::addToCart,      TiktokPixelEvent::initiateCheckout, TiktokPixelEvent::completeRegistration};
// The server's counts of a bulk pixel send; absent keys read as 0.
struct PixelSendCounts final {
    std::int64_t successful = 0, failed = 0, total = 0;
};
[[nodiscard]] PixelSendCounts pixelSendCountsOf(const Json& answer);

// --- tag history ---
// The first entry of the tag, if any.
[[nodiscard]] std::optional<CustomOrderTagHistory> tagEntryOf(const List<CustomOrderTagHistory>& history,
                                                             const std::string& tagName);
// Every entry of the tag rewritten with the user, the note and the date; the others kept.
// A note left as the dialog opened with it (`openedNote`) keeps the note each entry holds
// now, so a teammate's note written meanwhile stays.
[[nodiscard]] std::vector<CustomOrderTagHistory> savedTagHistory(const List<CustomOrderTagHistory>& history,
                                                                const std::string& tagName, const std::string& userId,
                                                                const QString& note, const DateTime& date,
                                                                const std::optional<QString>& openedNote = std::nullopt);
[[nodiscard]] std::vector<CustomOrderTagHistory> historyWithoutTag(const List<CustomOrderTagHistory>& history,
                                                                  const std::string& tagName);
// `metadata` with "customOrderTagHistories" set to the entries; every other key kept.
[[nodiscard]] JsonMap metadataWithTagHistory(const JsonMap& metadata, const std::vector<CustomOrderTagHistory>& entries);
// Save and Delete: the owner, or an entry without author or by the user.
[[nodiscard]] bool canEditTagEntry(const std::optional<CustomOrderTagHistory>& entry, const std::optional<Store>& store,
                                   const std::optional<std::string>& userId);
enum class TagAuthorKind { you, member, userId, unknown };
struct TagAuthor final {
    TagAuthorKind kind = TagAuthorKind::unknown;
    QString name;  // the member's name or the user id
};
[[nodiscard]] TagAuthor tagAuthorOf(const std::optional<CustomOrderTagHistory>& entry, const std::optional<Store>& store,
                                    const std::optional<std::string>& userId);
// `pattern` ("{date} at {time}") with yyyy-MM-dd and HH:mm, without a time-zone change.
[[nodiscard]] QString tagDateText(const DateTime& date, QString pattern);

}  // namespace selvo::ui::list_actions
