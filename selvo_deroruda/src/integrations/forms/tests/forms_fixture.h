#pragma once

// The application against the stand-in server for the store-service forms:
// s1's integrations (and members) set per test, on the shared integrations
// application base.

#include "selvo_deroruda/src/integrations/tests/integration_app_base.h"

#include <optional>

namespace selvo::ui::testing {

// Every visible label's text in the window (snack bars included).
inline bool windowShows(const QString& text)
{
    for (auto* label : win()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(text))
            return true;
    return false;
}

// The integrations member of the last PUT.
inline ordered_json lastPut(const char* member)
{
    const auto list = puts();
    if (list.empty())
        return nullptr;
    return list.back().json()["integrations"][member];
}

class FormsApp : public IntegrationAppBase {
protected:
    void restoreStore() override { setIntegrations(original()["integrations"]); }

    // s1 on the server holding these integrations (and members), the holder following it.
    static void setIntegrations(const ordered_json& integrations, std::optional<ordered_json> members = std::nullopt)
    {
        ordered_json store = *server->find("stores", "s1");
        store["integrations"] = integrations;
        store["members"] = members.value_or(original()["members"]);
        putStoreAndFollow(store, [](const Store& current, const Store& expected) {
            return current.integrations == expected.integrations && current.members == expected.members;
        });
    }

    static const Store& current() { return *stores().state().store; }
};

}  // namespace selvo::ui::testing
