#pragma once

// The write path of every store-level setting: a StoreUpdate carrying one key,
// built from the route's store as read when its turn comes and sent on the
// store's write queue (stores/store_write_queue.h, shared with every other
// store write), with the "Update..." and "Updated successfully" snack bars.

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/settings/store_settings/entry_changes.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

namespace selvo::ui {

namespace store_settings {

// The store a settings screen works on: the holder's current store while its
// id is the route's, else none (the screen shows its loading logo and writes
// nothing, so a write never lands on another store).
[[nodiscard]] const Store* routeStore(const ReraviriStoresState& state, const QString& storeId);

// What a store without configs starts from: the empty record, or the one with
// the currency "DZD" (custom statuses).
enum class ConfigsBase { empty, withDzd };
[[nodiscard]] StoreConfigs configsOf(const Store& store, ConfigsBase base = ConfigsBase::empty);

// The update of the whole configs record (all eight keys written).
[[nodiscard]] StoreUpdate configsUpdate(StoreConfigs configs);
// The update of the whole metadata object with `key` set to `value`; the other
// keys as the store has them.
[[nodiscard]] StoreUpdate metadataUpdate(const Store& store, std::string_view key, Json value);

// The store's icon and logo as an images form holds them (none: no image).
struct StoreImages {
    std::optional<QString> icon;
    std::optional<QString> logo;
    bool operator==(const StoreImages&) const = default;
};
[[nodiscard]] StoreImages storeImagesOf(const Store& store);
// Both keys always (an empty slot as null): a slot the form changed since
// `opened` as `working` holds it, the other as `store` has it when the write
// leaves, so an image written elsewhere meanwhile stays.
[[nodiscard]] StoreUpdate storeImagesUpdate(const Store& store, const StoreImages& opened, const StoreImages& working);

// The snack bars around a write, read in the language shown when each shows
// and again on a switch while it shows; an empty text shows nothing.
struct WriteFeedback {
    Wording loading;
    Wording success;
};
// "Update..." then "Updated successfully" (settingsView.messages).
[[nodiscard]] WriteFeedback standardFeedback();

// The error snack bar of a failed save: the server's words, else "Something
// went wrong, please try again." (the kit's failureWording).
void showWriteFailure(QWidget* context, const std::exception_ptr& failure);

// Whether the store already holds every key of the update as sent.
[[nodiscard]] bool holdsUpdate(const Store& store, const StoreUpdate& update);

// Thrown by a build when the entry the screen changes (matched by its name or
// key in a stored list) is no longer there: renamed or deleted elsewhere while
// the screen was open. The write sends nothing and fails with a validation
// error saying so (settingsView.messages.entryGone).
using selvo::model::EntryGone;

// A build's check of the one value its form sends whole: when the store holds
// another value than both the one the form opened with (`opened`) and the
// one typed, a teammate changed it meanwhile. The write sends nothing and
// fails with a refusal saying so (settingsView.messages.changedMeanwhile);
// `opened` takes the store's value, so the next save sends the typed one.
template <typename T>
void refuseChangedOnBoth(T& opened, const T& typed, const T& stored)
{
    if (!selvo::model::changedOnBoth(opened, typed, stored))
        return;
    opened = stored;
    throw selvo::model::ChangedOnBoth({});
}
// The same for a record the form changes field by field: refused when a field
// it changed holds another value there; `opened` takes those fields of the
// store's, so the next save sends them and still keeps the store's others.
template <typename R>
void refuseFieldsChangedOnBoth(std::optional<R>& opened, const R& typed, const std::optional<R>& stored)
{
    if (!opened || !stored)
        return;
    std::set<std::string> both = selvo::model::changedOnBothFields(*opened, typed, *stored);
    if (both.empty())
        return;
    opened = selvo::model::withFieldsOf(*opened, *stored, both);
    throw selvo::model::ChangedOnBoth(std::move(both));
}

// One screen's writer on the store's write queue. Writes wait for the ones
// before them (of this screen or any other); each builds its update from the
// route's store read again from the server on its turn (readForWrite: as the
// previous write left it, with what a teammate changed meanwhile; the copy
// read reaches the holder), so quick changes never undo each other and a
// teammate's change to the object a build sends whole stays.
class StoreSettingsWriter final : public QObject {
    Q_OBJECT
public:
    // Answers the update to send, or none to send nothing.
    using Build = std::function<std::optional<StoreUpdate>(const Store& store)>;

    StoreSettingsWriter(QWidget* screen, ReraviriStoresBloc* stores, QString storeId);
    ~StoreSettingsWriter() override;

    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    [[nodiscard]] ReraviriStoresBloc* stores() const { return m_stores; }
    // routeStore of the holder's state.
    [[nodiscard]] const Store* store() const;
    // Writes running or waiting.
    [[nodiscard]] int pending() const { return m_pending; }

    // True when an update was sent and accepted; false when nothing was sent
    // (another store is current, or the build answered none). A failed read or
    // a refused update is thrown (SelvoValidationException for a 422). A write
    // waiting its turn still goes when the screen goes meanwhile (the build
    // must not reach into the screen): the loading bar ends and the success
    // shows over the screen, else over its window.
    // A form's save (submitWrite) shows the refusal in its alert card, or over
    // its window once it closed meanwhile (FormSubmit).
    // A build that throws EntryGone fails the write with that refusal.
    QCoro::Task<bool> write(Build build, WriteFeedback feedback = {});
    // The same for a change nobody awaits: a refusal shows the error snack bar
    // (as writeReporting); `settled` lets the screen show the store again.
    void writeDetached(Build build, WriteFeedback feedback = {});
    // The same for a save outside any form: a refusal shows the error snack
    // bar (the server's messages, else "Something went wrong, please try
    // again.") over the screen, else over its window, and answers false.
    QCoro::Task<bool> writeReporting(Build build, WriteFeedback feedback = {});

signals:
    // The last running write ended, accepted or not.
    void settled();

private:
    struct Settle;
    QCoro::Task<> waitUntilHeld(StoreUpdate update);

    QPointer<QWidget> m_screen;
    QPointer<ReraviriStoresBloc> m_stores;
    QString m_storeId;
    int m_pending = 0;
};

// The submit of a settings form (a dialog or panel): one write. `prepare`
// reads the form when Save is pressed and answers how the update is built
// from the store when the write's turn comes, or no build when the form holds
// what it opened with: the form then closes and sends nothing (a value sent
// as it opened would undo a teammate's newer one). A write that
// could not be sent (the screen left, another store current) fails the form
// with the generic message.
[[nodiscard]] SubmitAction submitWrite(StoreSettingsWriter* writer, std::function<StoreSettingsWriter::Build()> prepare,
                                       WriteFeedback feedback);

}  // namespace store_settings
}  // namespace selvo::ui
