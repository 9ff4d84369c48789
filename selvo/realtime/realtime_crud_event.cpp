#include "selvo/realtime/realtime_crud_event.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

constexpr std::pair<RealtimeCrudEvents, std::string_view> kWire[] = {
    {RealtimeCrudEvents::created, "created"},
    {RealtimeCrudEvents::updated, "updated"},
    {RealtimeCrudEvents::deleted, "deleted"},
};

}  // namespace

std::string_view toWire(RealtimeCrudEvents event)
{
    for (const auto& [value, wire] : kWire)
        if (value == event)
            return wire;
    return {};
}

RealtimeCrudEvent RealtimeCrudEvent::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("RealtimeCrudEvent: expected an object");
    const Json event = json["event"];
    if (!event.isString())
        throw JsonReadError("RealtimeCrudEvent.event: expected one of created, updated, deleted");
    const auto& text = event->get_ref<const std::string&>();
    for (const auto& [value, wire] : kWire)
        if (text == wire)
            return RealtimeCrudEvent{value, json["data"]};
    throw JsonReadError("RealtimeCrudEvent.event: unknown value \"" + text + "\"; expected created, updated or deleted");
}

Json RealtimeCrudEvent::toJson() const
{
    return Json::object({{"event", Json(std::string(toWire(event)))}, {"data", data}});
}

}  // namespace selvo
