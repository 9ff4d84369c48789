#pragma once

// The settings panel shared by the Meta and TikTok forms (for their two
// sources only): the form on the freshest copy of the store, its save through
// the integration save path. `extra` goes to the form's constructor before
// its parent.

#include "selvo_deroruda/src/integrations/pixel_status_rules.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QPointer>

namespace selvo::ui::integrations {

template <typename Form, typename Record, typename... Extra>
Form* openPixelSettingsPanel(QWidget* context, const Store& store, std::optional<Record> StoreIntegrations::*member,
                             PixelStatusRulesPlatform platform, FieldNames names, const QString& panelName,
                             Extra... extra)
{
    const Store opener = latestStore(context, store);
    auto* form = new Form(opener.integrations.*member, opener.id, {}, std::move(extra)..., context);
    QPointer<Form> shown(form);
    auto onSave = [shown, opener, member, platform, names = std::move(names)](Record record) -> QCoro::Task<> {
        // What the form changed laid over the record as the store holds it when sent; the
        // rules are those of that record (a rules save meanwhile is kept).
        const std::optional<Record>& opened = opener.integrations.*member;
        if (opened)
            record.statusRules = opened->statusRules;
        IntegrationsEdit edit = [changes = changedMember(member, opened, std::move(record)), member,
                                 platform](StoreIntegrations& integrations) {
            std::optional<List<PixelStatusRule>> rules;
            if (const auto& latest = integrations.*member)
                rules = latest->statusRules;
            changes(integrations);
            if (rules)
                (integrations.*member)->statusRules = rulesForSave(rules->vector(), platform);
        };
        auto saving = saveIntegration(shown, opener, std::move(edit), {.names = names});
        co_await std::move(saving);
    };
    form->setOnSave(std::move(onSave));
    auto* content = new StandardPanelContent(form, {.mode = PanelMode::automatic, .width = 480});
    content->setObjectName(panelName);
    openPanel(context, content);
    return form;
}

}  // namespace selvo::ui::integrations
