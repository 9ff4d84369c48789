#pragma once

// A library component forked into a store once (the kit's writeOnceListed): a
// fork whose answer was lost is looked for among the store's newest components,
// a copy of that source, before another goes, so a retry makes no second copy.

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/lost_listed.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace selvo::ui {

struct ForkAsk final {
    std::string sourceId;
    std::string storeId;
    [[nodiscard]] Json toJson() const { return Json::object().with("id", Json(sourceId)).with("storeId", Json(storeId)); }
};

using LostFork = LostWrite<ListedWrite<ForkAsk>>;

inline QCoro::Task<selvo::TemplateComponent> forkOnce(template_doc::TemplateEditorCallsRef calls,
                                                      std::shared_ptr<LostFork> lost, QString id, QString storeId)
{
    auto newest = [calls](const ForkAsk& ask) {
        return calls->listComponents(1, QString::fromStdString(ask.storeId), std::nullopt);
    };
    auto holds = [](const selvo::TemplateComponent& entry, const ForkAsk& ask) {
        return entry.storeId == ask.storeId && entry.parentId == ask.sourceId;
    };
    auto write = [calls](ForkAsk ask) {
        return calls->forkComponent(QString::fromStdString(ask.sourceId), QString::fromStdString(ask.storeId));
    };
    ForkAsk ask{.sourceId = id.toStdString(), .storeId = storeId.toStdString()};
    auto forking =
        writeOnceListed<selvo::TemplateComponent>(std::move(lost), std::move(ask), newest, holds, std::identity(), write);
    co_return co_await std::move(forking);
}

}  // namespace selvo::ui
