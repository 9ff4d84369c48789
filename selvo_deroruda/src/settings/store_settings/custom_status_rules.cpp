#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"

#include "selvo/core/model/merge.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"

#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"

#include <QStringList>

#include <algorithm>

namespace selvo::ui::store_settings {

namespace {

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

QString wire(auto value)
{
    return QString::fromUtf8(wireString(value).data(), qsizetype(wireString(value).size()));
}

StoreUpdate withList(StoreConfigs configs, StatusList list)
{
    configs.customStatusMappings = List<CustomStatusMapping>(std::move(list));
    return configsUpdate(std::move(configs));
}

}  // namespace

StatusList statusesOf(const Store& store)
{
    if (!store.configs)
        return {};
    return {store.configs->customStatusMappings.begin(), store.configs->customStatusMappings.end()};
}

std::string workflowRef(const CustomStatusMapping& status)
{
    const std::string code = status.code ? trimmed(*status.code) : std::string();
    return code.empty() ? trimmed(status.name) : code;
}

std::string labelForWorkflowRef(const std::string& ref, const StatusList& list)
{
    for (const CustomStatusMapping& status : list)
        if (workflowRef(status) == ref)
            return status.name;
    return ref;
}

QString statusSubtitle(const CustomStatusMapping& status, const StatusList& list, const SubtitleTexts& t)
{
    QStringList parts;
    if (status.status)
        parts << t.labelled(t.status, wire(*status.status));
    if (status.deliveryStatus)
        parts << t.labelled(t.delivery, wire(*status.deliveryStatus));
    if (status.paymentStatus)
        parts << t.labelled(t.payment, wire(*status.paymentStatus));
    if (status.code)
        parts << t.labelled(t.code, QString::fromStdString(*status.code));
    if (!status.next.empty()) {
        QStringList names;
        for (const std::string& ref : status.next)
            names << QString::fromStdString(labelForWorkflowRef(ref, list));
        parts << t.labelled(t.suggestedNext, names.join(QStringLiteral(", ")));
    }
    return parts.isEmpty() ? t.noMapping : parts.join(QStringLiteral(" • "));
}

CustomStatusMapping statusFromInputs(const StatusInputs& inputs)
{
    const QString code = inputs.code.trimmed();
    return CustomStatusMapping{
        .name = inputs.name.trimmed().toStdString(),
        .code = code.isEmpty() ? std::nullopt : std::optional<std::string>(code.toStdString()),
        .color = inputs.color,
        .enabled = inputs.enabled,
        .status = inputs.status,
        .deliveryStatus = inputs.deliveryStatus,
        .paymentStatus = inputs.paymentStatus,
        .next = List<std::string>(inputs.next),
    };
}

std::optional<std::size_t> editedStatusAt(const StatusList& list, int position, const CustomStatusMapping& seed)
{
    if (position >= 0 && position < static_cast<int>(list.size()) && list[std::size_t(position)].name == seed.name)
        return std::size_t(position);
    auto it = std::find(list.begin(), list.end(), seed);
    if (it == list.end())
        it = std::find_if(list.begin(), list.end(), [&seed](const CustomStatusMapping& s) { return s.name == seed.name; });
    if (it == list.end())
        return std::nullopt;
    return std::size_t(it - list.begin());
}

StatusList withEditedStatus(StatusList list, std::optional<int> position, CustomStatusMapping& seed,
                            const CustomStatusMapping& edited, const EntryFieldNames<CustomStatusMapping>& names)
{
    if (!position) {
        list.push_back(edited);
        return list;
    }
    if (const auto at = editedStatusAt(list, *position, seed))
        list[*at] = entryChangesOver(seed, edited, std::move(list[*at]), names);
    return list;
}

StatusList withoutStatusNamed(StatusList list, const std::string& name)
{
    std::erase_if(list, [&name](const CustomStatusMapping& s) { return s.name == name; });
    return list;
}

StatusList nextCandidates(const StatusList& list, const std::optional<CustomStatusMapping>& seed)
{
    if (!seed)
        return list;
    const std::string own = workflowRef(*seed);
    StatusList out;
    for (const CustomStatusMapping& status : list)
        if (workflowRef(status) != own)
            out.push_back(status);
    return out;
}

std::vector<std::string> toggledNext(std::vector<std::string> next, const std::string& ref)
{
    if (auto it = std::find(next.begin(), next.end(), ref); it != next.end())
        next.erase(it);
    else
        next.push_back(ref);
    return next;
}

StatusList customStatusTemplate()
{
    struct Row {
        const char* code;
        const char* name;
        ArgbColor color;
        std::optional<OrderStatus> status;
        std::optional<PaymentStatus> payment;
        std::optional<DeliveryStatus> delivery;
    };
    using O = OrderStatus;
    const Row rows[] = {
        {"suspended", "معلقة", 0xFF607D8B, {}, {}, {}},
        {"not_respond_1", "لم يرد 1", 0xFF3F51B5, O::review, {}, {}},
        {"not_respond_2", "لم يرد 2", 0xFF673AB7, O::review, {}, {}},
        {"not_respond_3", "لم يرد 3", 0xFFE91E63, O::review, {}, {}},
        {"confirmed", "مؤكدة", 0xFF00BCD4, O::accepted, PaymentStatus::unpaid, DeliveryStatus::pending},
        {"message_sent", "تم ارسال رسالة", 0xFFC0CA33, O::review, {}, {}},
        {"done", "مكتملة", 0xFF2E7D32, O::completed, PaymentStatus::received, DeliveryStatus::delivered},
        {"wrong_number", "رقم خاطئ", 0xFF3E2723, O::cancelled, {}, {}},
        {"out_of_stock", "مخزون منتهي", 0xFFAD1457, O::cancelled, {}, {}},
        {"duplicated", "مكررة", 0xFFD32F2F, O::cancelled, {}, {}},
        {"customer_canceled", "ألغاها الزبون", 0xFFB71C1C, O::cancelled, {}, {}},
        {"canceled", "ملغية", 0xFFB71C1C, O::cancelled, {}, {}},
        {"wrong_order", "طلب خاطئ", 0xFFB71C1C, O::cancelled, {}, {}},
    };
    StatusList list;
    for (const Row& row : rows)
        list.push_back({.name = row.name,
                        .code = std::string(row.code),
                        .color = row.color,
                        .enabled = true,
                        .status = row.status,
                        .deliveryStatus = row.delivery,
                        .paymentStatus = row.payment});
    return list;
}

std::optional<StoreUpdate> switchWrite(const Store& store, bool enabled)
{
    StoreConfigs configs = configsOf(store, ConfigsBase::withDzd);
    configs.customStatusEnabled = enabled;
    return configsUpdate(std::move(configs));
}

std::vector<NamedValue> statusFieldNames(const CustomStatusMapping& stored, const i18n::Translations& t)
{
    const auto& s = t.settingsView().customOrderStatuses();
    const auto link = [&s](const auto& value) {
        if (!value)
            return s.noLink();
        const std::string_view wire = wireString(*value);
        return QString::fromUtf8(wire.data(), qsizetype(wire.size()));
    };
    return {
        {"name", s.customStatusName(), QString::fromStdString(stored.name)},
        {"code", s.code(), QString::fromStdString(stored.code.value_or(""))},
        {"color", t.settingsView().customStatus().statusColorOptional(), {}},
        {"enabled", s.enabled(), {}},
        {"status", s.orderStatus(), link(stored.status)},
        {"deliveryStatus", s.deliveryStatus(), link(stored.deliveryStatus)},
        {"paymentStatus", s.paymentStatus(), link(stored.paymentStatus)},
        {"next", s.suggestedNextStatuses(), {}},
    };
}

std::optional<StoreUpdate> editorWrite(const Store& store, std::optional<int> position, CustomStatusMapping& seed,
                                       const CustomStatusMapping& edited, const EntryFieldNames<CustomStatusMapping>& names)
{
    if (position && !editedStatusAt(statusesOf(store), *position, seed))
        throw EntryGone();
    return withList(configsOf(store, ConfigsBase::withDzd), withEditedStatus(statusesOf(store), position, seed, edited, names));
}

std::optional<StoreUpdate> enabledWrite(const Store& store, int position, const CustomStatusMapping& shown, bool enabled)
{
    if (!store.configs)
        return std::nullopt;
    StatusList list = statusesOf(store);
    const std::optional<std::size_t> at = editedStatusAt(list, position, shown);
    if (!at)
        throw EntryGone();
    list[*at].enabled = enabled;
    return withList(*store.configs, std::move(list));
}

std::optional<StoreUpdate> deleteWrite(const Store& store, const std::string& name)
{
    if (!store.configs)
        return std::nullopt;
    const StatusList list = statusesOf(store);
    if (std::none_of(list.begin(), list.end(), [&name](const CustomStatusMapping& s) { return s.name == name; }))
        throw EntryGone();
    return withList(*store.configs, withoutStatusNamed(list, name));
}

std::optional<StoreUpdate> reorderWrite(const Store& store, const StatusList& shown, int oldIndex, int dropPosition)
{
    if (!store.configs || oldIndex < 0 || oldIndex >= static_cast<int>(shown.size()))
        return std::nullopt;
    const StatusList held = statusesOf(store);
    // Statuses sharing a reference are told apart by their order among them.
    const std::string moved = workflowRef(shown[std::size_t(oldIndex)]);
    const auto sameRef = [&moved](const CustomStatusMapping& s) { return workflowRef(s) == moved; };
    if (std::count_if(held.begin(), held.end(), sameRef) <= std::count_if(shown.begin(), shown.begin() + oldIndex, sameRef))
        throw EntryGone();
    StatusList order = shown;
    moveItem(order, oldIndex, dropPosition);
    return withList(*store.configs,
                    model::mergedInOrderBy(List<CustomStatusMapping>(shown), List<CustomStatusMapping>(std::move(order)),
                                           List<CustomStatusMapping>(held), workflowRef)
                        .vector());
}

std::optional<StoreUpdate> importWrite(const Store& store)
{
    if (!statusesOf(store).empty())
        return std::nullopt;
    StoreConfigs configs = configsOf(store, ConfigsBase::withDzd);
    if (!store.configs)
        configs.customStatusEnabled = true;
    return withList(std::move(configs), customStatusTemplate());
}

}  // namespace selvo::ui::store_settings
