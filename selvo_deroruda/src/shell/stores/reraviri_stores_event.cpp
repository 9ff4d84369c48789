#include "selvo_deroruda/src/shell/stores/reraviri_stores_event.h"

namespace selvo::ui {

namespace {


struct Describe {
    using Str = QString;
    Str operator()(const reraviri_stores_event::Load&) const { return QStringLiteral("load()"); }
    Str operator()(const reraviri_stores_event::Reload&) const { return QStringLiteral("reload()"); }
    Str operator()(const reraviri_stores_event::Reset&) const { return QStringLiteral("reset()"); }
    Str operator()(const reraviri_stores_event::Find& e) const { return QStringLiteral("find(storeId: %1)").arg(e.storeId); }
    Str operator()(const reraviri_stores_event::Set& e) const
    {
        return QStringLiteral("set(store: %1)").arg(QString::fromStdString(e.store.toString()));
    }
    Str operator()(const reraviri_stores_event::Refresh& e) const
    {
        return QStringLiteral("refresh(storeId: %1)").arg(e.storeId);
    }
    Str operator()(const reraviri_stores_event::RefreshCurrentStore&) const
    {
        return QStringLiteral("refreshCurrentStore()");
    }
    Str operator()(const reraviri_stores_event::SetSummary& e) const
    {
        return QStringLiteral("setSummary(summary: %1)").arg(QString::fromStdString(e.summary.toString()));
    }
    Str operator()(const reraviri_stores_event::AddShippingMethod& e) const
    {
        return QStringLiteral("addShippingMethod(shippingMethod: %1)").arg(QString::fromStdString(e.shippingMethod.toString()));
    }
    Str operator()(const reraviri_stores_event::EditShippingMethod& e) const
    {
        return QStringLiteral("editShippingMethod(shippingMethod: %1)").arg(QString::fromStdString(e.shippingMethod.toString()));
    }
    Str operator()(const reraviri_stores_event::RemoveShippingMethod& e) const
    {
        return QStringLiteral("removeShippingMethod(id: %1)").arg(e.id);
    }
    Str operator()(const reraviri_stores_event::HandleRealtimeEvent& e) const
    {
        // The kind only: a store's data can carry integration credentials.
        return QStringLiteral("handleRealtimeEvent(storeId: %1, event: %2)")
            .arg(e.storeId, QString::fromUtf8(toWire(e.event.event).data(), qsizetype(toWire(e.event.event).size())));
    }
    Str operator()(const reraviri_stores_event::Create& e) const
    {
        return QStringLiteral("create(store: %1)").arg(QString::fromStdString(e.store.toString()));
    }
    Str operator()(const reraviri_stores_event::Update& e) const
    {
        return QStringLiteral("update(storeId: %1, update: %2)").arg(e.storeId, QString::fromStdString(e.update.toString()));
    }
    Str operator()(const reraviri_stores_event::AttachMember&) const { return QStringLiteral("attachMember()"); }
};

}  // namespace

QString toString(const ReraviriStoresEvent& event)
{
    return QStringLiteral("ReraviriStoresEvent.") + std::visit(Describe{}, event);
}

}  // namespace selvo::ui
