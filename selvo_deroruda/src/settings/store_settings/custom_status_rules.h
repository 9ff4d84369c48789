#pragma once

// The decisions of the custom order statuses screen, apart from its widgets:
// workflow references, row subtitles, the list edits and the store writes.

#include "selvo/stores/store.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/settings/store_settings/entry_changes.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::store_settings {

using StatusList = std::vector<CustomStatusMapping>;

[[nodiscard]] StatusList statusesOf(const Store& store);

// A status's trimmed code, or its trimmed name when the code is blank.
[[nodiscard]] std::string workflowRef(const CustomStatusMapping& status);
// The name of the first status whose reference is `ref`, else `ref` itself.
[[nodiscard]] std::string labelForWorkflowRef(const std::string& ref, const StatusList& list);

struct SubtitleTexts {
    QString status, delivery, payment, code, suggestedNext, noMapping;
    // "label: value" as the language writes it.
    std::function<QString(const QString& label, const QString& value)> labelled;
};
// "Status: review • Code: x • Suggested next: A, B", or "No mapping".
[[nodiscard]] QString statusSubtitle(const CustomStatusMapping& status, const StatusList& list, const SubtitleTexts& t);

// The editor's inputs as a status: the name trimmed, a blank code absent.
struct StatusInputs {
    QString name;
    QString code;
    std::optional<ArgbColor> color;
    bool enabled = true;
    std::optional<OrderStatus> status;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<PaymentStatus> paymentStatus;
    std::vector<std::string> next;
};
[[nodiscard]] CustomStatusMapping statusFromInputs(const StatusInputs& inputs);

// The status an editor opened on `seed` at `position` edits: the entry there
// while it keeps the seed's name, else the first entry equal to `seed`, else
// the first of the seed's name.
[[nodiscard]] std::optional<std::size_t> editedStatusAt(const StatusList& list, int position, const CustomStatusMapping& seed);
// Adding (no position) appends. Editing lays what `edited` changed from
// `seed` over the status editedStatusAt finds (its other fields as the store
// has them: a switch or colour set elsewhere while the editor was open
// stays); with none it leaves the list as it is. A field changed there too,
// to another value, refuses (entryChangesOver: FieldsChangedMeanwhile by
// `names`; `seed` takes the store's values of those fields).
[[nodiscard]] StatusList withEditedStatus(StatusList list, std::optional<int> position, CustomStatusMapping& seed,
                                          const CustomStatusMapping& edited,
                                          const EntryFieldNames<CustomStatusMapping>& names = {});
// Every status of that name goes.
[[nodiscard]] StatusList withoutStatusNamed(StatusList list, const std::string& name);
// The statuses the edited one may suggest next: every status whose reference
// differs from the seed's (every status when adding).
[[nodiscard]] StatusList nextCandidates(const StatusList& list, const std::optional<CustomStatusMapping>& seed);
// Tapping a chip: removes the first occurrence of `ref`, or appends it.
[[nodiscard]] std::vector<std::string> toggledNext(std::vector<std::string> next, const std::string& ref);

// The thirteen statuses "Import Template" fills an empty list with.
[[nodiscard]] StatusList customStatusTemplate();

// The store writes of the screen: the update to send, or none to send nothing.
// An edit of a status the list no longer holds, and a delete of a name none
// has, throw EntryGone (renamed or deleted elsewhere meanwhile).
[[nodiscard]] std::optional<StoreUpdate> switchWrite(const Store& store, bool enabled);
// The editor's fields as a refusal over a teammate's change names them, with
// the values `stored` holds (a link by its wire text, else "No link").
[[nodiscard]] std::vector<NamedValue> statusFieldNames(const CustomStatusMapping& stored, const i18n::Translations& t);
[[nodiscard]] std::optional<StoreUpdate> editorWrite(const Store& store, std::optional<int> position,
                                                     CustomStatusMapping& seed, const CustomStatusMapping& edited,
                                                     const EntryFieldNames<CustomStatusMapping>& names = {});
// A row's switch: the status the row at `position` shows (found as editedStatusAt does).
[[nodiscard]] std::optional<StoreUpdate> enabledWrite(const Store& store, int position, const CustomStatusMapping& shown,
                                                      bool enabled);
[[nodiscard]] std::optional<StoreUpdate> deleteWrite(const Store& store, const std::string& name);
// A drag of the rows `shown`: the status moved there (known by its reference,
// workflowRef) goes where it was dropped among the statuses the store holds;
// one added, removed or changed elsewhere meanwhile stays so. Removed or
// given another reference meanwhile, the moved status throws EntryGone.
[[nodiscard]] std::optional<StoreUpdate> reorderWrite(const Store& store, const StatusList& shown, int oldIndex,
                                                      int dropPosition);
[[nodiscard]] std::optional<StoreUpdate> importWrite(const Store& store);

}  // namespace selvo::ui::store_settings
