#pragma once

// The card of one webhook on the webhooks screen: a head (status dot, name,
// badges, address, event chips) that expands to the switch, the masked
// secret, the notice and the test, edit and delete buttons.

#include "selvo_deroruda/src/integrations/webhooks/webhook_rules.h"

#include <functional>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::webhooks {

struct WebhookCardState final {
    WebhookConfig webhook;
    bool integrationActive = false;
    bool busy = false;
    bool underTest = false;  // this webhook's test runs
    bool expanded = false;
    const i18n::Translations* texts = nullptr;  // the window's; the card may be built outside it
};

struct WebhookCardActions final {
    std::function<void()> toggleExpanded;
    std::function<void(bool active)> setActive;
    std::function<void()> test;
    std::function<void()> edit;
    std::function<void()> remove;
};

// Object names end in "-<webhook id>" (webhookCard-, webhookSwitch-, webhookTest-, ...).
[[nodiscard]] QWidget* buildWebhookCard(QWidget* parent, const WebhookCardState& state, WebhookCardActions actions);

}  // namespace selvo::ui::webhooks
