#include "selvo_deroruda/src/integrations/webhooks/webhook_rules.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <nlohmann/json.hpp>

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace selvo::ui::webhooks {

QString eventLabel(WebhookEvent event, const i18n::Translations& texts)
{
    const auto& t = texts.integrations().webhooks();
    switch (event) {
    case WebhookEvent::orderCreated:
        return t.eventCreated();
    case WebhookEvent::orderUpdated:
        return t.eventUpdated();
    case WebhookEvent::orderDeleted:
        return t.eventDeleted();
    }
    return {};
}

QString listTitle(const WebhooksIntegration& integration, const i18n::Translations& texts)
{
    const auto& list = integration.webhooks.vector();
    const auto active = std::count_if(list.begin(), list.end(), [](const WebhookConfig& w) { return w.active; });
    return texts.integrations().webhooks().listTitle(int(active), int(list.size()));
}

bool integrationActive(const std::optional<WebhooksIntegration>& integration)
{
    return integration && integration->active;
}

std::string newWebhookId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::optional<std::string> secretFromText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

namespace {

List<WebhookEvent> eventList(const std::vector<WebhookEvent>& events)
{
    return List<WebhookEvent>(events);
}

template <typename F>
WebhooksIntegration mapEntries(WebhooksIntegration integration, const std::string& id, F change)
{
    std::vector<WebhookConfig> list;
    for (const WebhookConfig& webhook : integration.webhooks)
        if (auto kept = webhook.id == id ? change(webhook) : std::optional<WebhookConfig>(webhook))
            list.push_back(std::move(*kept));
    integration.webhooks = List<WebhookConfig>(std::move(list));
    return integration;
}

}  // namespace

WebhooksIntegration withAdded(WebhooksIntegration integration, const std::string& id, const WebhookEntry& entry)
{
    WebhookConfig webhook{.id = id,
                          .name = entry.name.toStdString(),
                          .url = entry.url.toStdString(),
                          .events = eventList(entry.events),
                          .secret = secretFromText(entry.secret),
                          .active = true};
    integration.webhooks = integration.webhooks.appended(std::move(webhook));
    return integration;
}

bool holdsAdded(const StoreIntegrations& record, const WebhookAdd& add)
{
    if (!record.webhooks)
        return false;
    const auto& list = record.webhooks->webhooks;
    return std::any_of(list.begin(), list.end(), [&](const WebhookConfig& webhook) { return webhook.id == add.id; });
}

WebhookEntry entryOf(const WebhookConfig& webhook)
{
    WebhookEntry entry{QString::fromStdString(webhook.name), QString::fromStdString(webhook.url),
                       QString::fromStdString(webhook.secret.value_or(std::string())), {}};
    for (WebhookEvent event : webhook.events)
        if (std::find(entry.events.begin(), entry.events.end(), event) == entry.events.end())
            entry.events.push_back(event);
    return entry;
}

namespace {

// `webhook` with the dialog's four fields as `entry` holds them.
WebhookConfig withEntry(WebhookConfig webhook, const WebhookEntry& entry)
{
    webhook.name = entry.name.toStdString();
    webhook.url = entry.url.toStdString();
    webhook.secret = secretFromText(entry.secret);
    webhook.events = eventList(entry.events);
    return webhook;
}

}  // namespace

integrations::IntegrationsEdit editedWebhook(const WebhookConfig& webhook, const WebhookEntry& opened, const WebhookEntry& entry)
{
    // The one entry on both sides: the list's other entries are the store's.
    WebhooksIntegration before{.webhooks = {withEntry(webhook, opened)}};
    WebhooksIntegration after{.webhooks = {withEntry(webhook, entry)}};
    return integrations::changedMember(&StoreIntegrations::webhooks, std::optional(std::move(before)), std::move(after),
                                       integrations::WhenDisconnected::refuse);
}

integrations::FieldNames webhookFieldNames()
{
    using Texts = i18n::TranslationsIntegrationsWebhooksAr;
    const auto label = [](const QString& (Texts::*text)() const) -> Wording {
        return [text](const i18n::Translations& t) { return (t.integrations().webhooks().*text)(); };
    };
    const auto events = [](const nlohmann::ordered_json& webhook, const i18n::Translations& t) {
        QStringList labels;
        const auto list = webhook.find("events");
        if (list != webhook.end() && list->is_array())
            for (const auto& wire : *list)
                if (wire.is_string())
                    if (const auto event = enumFromWire<WebhookEvent>(wire.get<std::string>()))
                        labels << eventLabel(*event, t);
        return labels.join(QStringLiteral(", "));
    };
    integrations::NamedEntries list{
        .list = "webhooks",
        .entryName = [](const nlohmann::ordered_json& webhook,
                        const i18n::Translations&) { return QString::fromStdString(webhook.value("name", std::string())); },
        .fields = {{.key = "name", .label = label(&Texts::nameField)},
                   {.key = "url", .label = label(&Texts::urlField)},
                   {.key = "secret", .label = label(&Texts::secretField), .secret = true},
                   {.key = "events", .label = label(&Texts::eventsField), .shown = events}}};
    return {.member = "webhooks", .entries = {std::move(list)}};
}

WebhooksIntegration withRemoved(WebhooksIntegration integration, const std::string& id)
{
    return mapEntries(std::move(integration), id, [](const WebhookConfig&) { return std::optional<WebhookConfig>(); });
}

WebhooksIntegration withSwitched(WebhooksIntegration integration, const std::string& id, bool active)
{
    return mapEntries(std::move(integration), id, [active](WebhookConfig webhook) -> std::optional<WebhookConfig> {
        webhook.active = active;
        return webhook;
    });
}

void applyWebhooksChange(StoreIntegrations& record, const WebhooksChange& change, bool createWhenAbsent)
{
    if (!record.webhooks && !createWhenAbsent)
        return;
    record.webhooks = change(record.webhooks.value_or(WebhooksIntegration{}));
}

Json testRequestBody(const WebhookConfig& webhook)
{
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (WebhookEvent event : webhook.events)
        events.push_back(std::string(wireString(event)));
    nlohmann::ordered_json body;
    body["webhookId"] = webhook.id;
    body["url"] = webhook.url;
    body["secret"] = webhook.secret ? nlohmann::ordered_json(*webhook.secret) : nlohmann::ordered_json(nullptr);
    body["events"] = std::move(events);
    return Json(std::move(body));
}

namespace {

int wholeNumber(const nlohmann::ordered_json& value, const char* name)
{
    if (!value.is_number_integer())
        throw JsonReadError(std::string("`") + name + "` is not a whole number");
    const auto number = value.get<std::int64_t>();
    return int(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}

}  // namespace

WebhookTestResult readTestAnswer(const Json& answer)
{
    const nlohmann::ordered_json& value = answer.value();
    if (!value.is_object())
        throw JsonReadError("the answer is not an object");
    WebhookTestResult result;
    if (auto it = value.find("success"); it != value.end()) {
        if (!it->is_boolean())
            throw JsonReadError("`success` is not a boolean");
        result.success = it->get<bool>();
    }
    result.message = [](const i18n::Translations& t) { return t.app().integrations().webhooks().testCompleted(); };
    if (auto it = value.find("message"); it != value.end() && !it->is_null()) {
        if (!it->is_string())
            throw JsonReadError("`message` is not a text");
        result.message = QString::fromStdString(it->get<std::string>());
    }
    if (auto it = value.find("result"); it != value.end() && !it->is_null()) {
        if (!it->is_object())
            throw JsonReadError("`result` is not an object");
        if (auto status = it->find("status"); status != it->end() && !status->is_null())
            result.status = wholeNumber(*status, "status");
        if (auto time = it->find("response_time"); time != it->end() && !time->is_null())
            result.responseTime = wholeNumber(*time, "response_time");
    }
    return result;
}

WebhookTestResult testFailureResult(const std::exception_ptr& error)
{
    using Texts = i18n::Translations;
    const auto webhooks = [](const Texts& t) -> decltype(auto) { return t.app().integrations().webhooks(); };
    WebhookTestResult result;
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        switch (e.kind()) {
        case HttpException::Kind::Timeout:
            result.message = [webhooks](const Texts& t) { return webhooks(t).testTimedOut(); };
            break;
        case HttpException::Kind::Transport:
            result.message = [webhooks](const Texts& t) { return webhooks(t).testConnectionFailed(); };
            break;
        case HttpException::Kind::BadResponse:
            result.message = [webhooks, why = failureWording(error)](const Texts& t) {
                return webhooks(t).testNetworkError(why.in(t));
            };
            break;
        }
    } catch (const RequestCancelled&) {
        result.message = [webhooks, why = failureWording(error)](const Texts& t) { return webhooks(t).testNetworkError(why.in(t)); };
    } catch (const std::exception&) {
        // An answer that does not read.
        result.message = [webhooks, why = failureWording(error)](const Texts& t) { return webhooks(t).testFailed(why.in(t)); };
    } catch (...) {
        result.message = [webhooks](const Texts& t) { return webhooks(t).testFailedUnknown(); };
    }
    return result;
}

}  // namespace selvo::ui::webhooks
