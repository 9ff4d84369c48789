#pragma once

// The webhooks screen's decisions apart from its views: the fixed labels, the
// list changes every save makes on the freshest record, the test request and
// what its answer or failure reads as.

#include "selvo/core/json.h"
#include "selvo/integrations/store_integrations.h"
#include "selvo/integrations/webhooks_integration.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::webhooks {

// The boxes of the dialogs, always in this order.
inline constexpr std::array<WebhookEvent, 3> kEventOrder{WebhookEvent::orderCreated, WebhookEvent::orderUpdated,
                                                         WebhookEvent::orderDeleted};
[[nodiscard]] QString eventLabel(WebhookEvent event, const i18n::Translations& texts);

// "Webhooks (<active>/<total> on)": the webhooks' own switches, whatever the integration's.
[[nodiscard]] QString listTitle(const WebhooksIntegration& integration, const i18n::Translations& texts);
// The integration counts as active only when present and on.
[[nodiscard]] bool integrationActive(const std::optional<WebhooksIntegration>& integration);

// A random version-4 UUID in its 36-character form.
[[nodiscard]] std::string newWebhookId();
// An empty secret field is no secret.
[[nodiscard]] std::optional<std::string> secretFromText(const QString& text);

// What a dialog hands to a save: the texts as typed and the ticked events in tick order.
struct WebhookEntry final {
    QString name;
    QString url;
    QString secret;
    std::vector<WebhookEvent> events;

    friend bool operator==(const WebhookEntry&, const WebhookEntry&) = default;
};

// An add whose answer was lost: the id it gave the webhook and what it held.
struct WebhookAdd final {
    std::string id;
    WebhookEntry entry;
};
// Whether the record holds the webhook `add` made (found by its id).
[[nodiscard]] bool holdsAdded(const StoreIntegrations& record, const WebhookAdd& add);

// The entry the edit dialog of `webhook` opens with.
[[nodiscard]] WebhookEntry entryOf(const WebhookConfig& webhook);

// The list changes; each keeps `active` and `metadata` and the other entries.
[[nodiscard]] WebhooksIntegration withAdded(WebhooksIntegration integration, const std::string& id, const WebhookEntry& entry);
// The edit dialog's save of `webhook`: the name, address, secret and events
// it changed from `opened` (what its fields were filled with) to `entry`, laid
// over the webhooks as the store holds them when the write leaves, field by
// field (integrations::changedMember): the entry's place, its switch and
// headers, the other webhooks and a teammate's change of a field left alone
// stay. A field a teammate set to another value meanwhile refuses the save
// once, naming it (webhookFieldNames); one removed meanwhile refuses too.
[[nodiscard]] integrations::IntegrationsEdit editedWebhook(const WebhookConfig& webhook, const WebhookEntry& opened,
                                                           const WebhookEntry& entry);
// The dialog's fields as such a refusal names them, the webhook by its name.
[[nodiscard]] integrations::FieldNames webhookFieldNames();
[[nodiscard]] WebhooksIntegration withRemoved(WebhooksIntegration integration, const std::string& id);
[[nodiscard]] WebhooksIntegration withSwitched(WebhooksIntegration integration, const std::string& id, bool active);

// The member as a change of the record present when the write is sent: an
// edit of existing entries leaves an absent member absent; an add creates it.
using WebhooksChange = std::function<WebhooksIntegration(WebhooksIntegration)>;
void applyWebhooksChange(StoreIntegrations& record, const WebhooksChange& change, bool createWhenAbsent);

struct WebhookTestResult final {
    bool success = false;
    std::optional<int> status;
    Wording message;  // the answer's words, else the system's in the language it is read in
    int responseTime = 0;  // milliseconds
};

// {webhookId, url, secret (null when none), events as wire strings}.
[[nodiscard]] Json testRequestBody(const WebhookConfig& webhook);
// The answer with its defaults; throws JsonReadError when a field has the wrong type.
[[nodiscard]] WebhookTestResult readTestAnswer(const Json& answer);
// A failed request or an unreadable answer: never the body or the address.
[[nodiscard]] WebhookTestResult testFailureResult(const std::exception_ptr& error);

}  // namespace selvo::ui::webhooks
