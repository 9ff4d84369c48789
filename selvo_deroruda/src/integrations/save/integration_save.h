#pragma once

// The one way every integration card, panel and screen writes a store's
// integrations record: the record of the store read from the server when the
// write's turn comes, with one member replaced (or made none), sent alone in a
// StoreUpdate on the store's write queue (stores/store_write_queue.h, through
// the stores holder's calls), so a change made meanwhile (a teammate, another
// integration, a settings screen) is kept.

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/integrations/store_integrations.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class QWidget;

namespace selvo::ui {

class ReraviriStoresBloc;

namespace integrations {

// Changes the members of the record it is given; run on the copy built at send time.
using IntegrationsEdit = std::function<void(StoreIntegrations&)>;

// The edit that puts `value` (none: disconnected) in one member.
template <typename T>
[[nodiscard]] IntegrationsEdit replaceMember(std::optional<T> StoreIntegrations::*member, std::optional<T> value)
{
    return [member, value = std::move(value)](StoreIntegrations& record) { record.*member = value; };
}

// The member a settings form changes, as the store holds it when the write
// leaves. None (a teammate disconnected it since the form opened) refuses the
// save (model::EntryGone): the connection is theirs, and settings do not connect.
template <typename T>
[[nodiscard]] T& connectedMember(std::optional<T>& member)
{
    if (!member)
        throw selvo::model::EntryGone();
    return *member;
}

// What changedMember does when the store holds none of the member: a form that
// connects sends `mine` whole; a settings form refuses (connectedMember).
// `asOpened`: a form opened on the member edits its settings and refuses, one
// opened on none connects.
enum class WhenDisconnected { connect, refuse, asOpened };

// Whether a save refuses when the store holds none of the member, for a form
// that opened on one (`openedConnected`) or on none.
[[nodiscard]] constexpr bool refusesDisconnected(WhenDisconnected whenDisconnected, bool openedConnected)
{
    return whenDisconnected == WhenDisconnected::refuse ||
           (whenDisconnected == WhenDisconnected::asOpened && openedConnected);
}

// The key of a member of the record ("clarity").
template <typename T>
[[nodiscard]] std::string_view memberKey(std::optional<T> StoreIntegrations::*member)
{
    std::string_view key;
    auto visit = [&key, member](std::string_view name, auto field, auto...) {
        if constexpr (std::is_same_v<decltype(field), std::optional<T> StoreIntegrations::*>)
            if (field == member)
                key = name;
    };
    StoreIntegrations::fields(visit);
    return key;
}

// The fields of a member a save from one form was told were changed elsewhere
// meanwhile, and the record as the store held it then: the form's next save
// takes those as the values it opened with, so it sends what was typed.
struct ToldChanges {
    StoreIntegrations record;
    std::map<std::string, std::set<std::string>, std::less<>> fields;
};
// The told changes of the form whose edit runs now (saveIntegration sets them).
[[nodiscard]] const ToldChanges* toldChangesNow();
// Whether the store holds the record as it was when the form was told: what
// the form changed goes over it.
[[nodiscard]] bool storeAsTold();

// A field the form changed that the store holds with another value than both
// the form's opened and typed ones: nothing is sent.
class MemberChangedMeanwhile final : public selvo::model::ChangedOnBoth {
public:
    // `member` and `fields` where they are known (changedMember).
    MemberChangedMeanwhile(std::string_view member, std::set<std::string> fields)
        : ChangedOnBoth(std::move(fields)), m_member(member)
    {
    }
    [[nodiscard]] const std::string& member() const { return m_member; }

private:
    std::string m_member;
};

// The edit that lays over the member, as the store holds it when the write
// leaves, what a form changed from `opened` to `mine`, field by field (a list
// of entries with ids entry by entry), so what was written elsewhere while the
// form was open stays. `mine` goes whole where either side has none, unless
// `whenDisconnected` refuses a member gone (by default when the form opened on
// one: a teammate's disconnect meanwhile stays). An entry the form changed that was
// removed meanwhile fails the save (model::EntryGone) rather than losing the
// change without a word; so does a field changed here and elsewhere to another
// value (MemberChangedMeanwhile), until the form was told of it.
template <typename T>
[[nodiscard]] IntegrationsEdit changedMember(std::optional<T> StoreIntegrations::*member, std::optional<T> opened, T mine,
                                             WhenDisconnected whenDisconnected = WhenDisconnected::asOpened)
{
    const bool refuse = refusesDisconnected(whenDisconnected, opened.has_value());
    return [member, opened = std::move(opened), mine = std::move(mine), refuse](StoreIntegrations& record) {
        std::optional<T>& theirs = record.*member;
        if (!theirs && refuse)
            throw selvo::model::EntryGone();
        if (!opened || !theirs) {
            theirs = mine;
            return;
        }
        const std::string_view key = memberKey(member);
        T base = *opened;
        if (const ToldChanges* told = toldChangesNow())
            if (const auto it = told->fields.find(key); it != told->fields.end() && told->record.*member)
                base = selvo::model::withFieldsOf(std::move(base), *(told->record.*member), it->second);
        if (std::set<std::string> both = selvo::model::changedOnBothFields(base, mine, *theirs); !both.empty())
            throw MemberChangedMeanwhile(key, std::move(both));
        theirs = selvo::model::changesOver(base, mine, std::move(*theirs), selvo::model::GoneEdit::refuse);
    };
}

// Notes a field (its key in the member) that a form changed here and that was
// changed elsewhere to another value: the save running now refuses once its
// edit ran, naming every such field (MemberChangedMeanwhile); outside a save it
// refuses at once.
void noteChangedOnBoth(std::string key);

// The key of a member's field ("token").
template <typename M, typename T>
[[nodiscard]] std::string_view fieldKey(T M::*field)
{
    std::string_view key;
    auto visit = [&key, field](std::string_view name, auto visited, auto...) {
        if constexpr (std::is_same_v<decltype(visited), T M::*>)
            if (visited == field)
                key = name;
    };
    M::fields(visit);
    return key;
}

// `field` of `member` takes `mine` only where the form changed it from
// `opened`: a value written elsewhere while the form was open (a teammate,
// another screen) stays. One written elsewhere to another value than `mine`
// refuses the save (noteChangedOnBoth) unless the form was told of the store as
// it stands.
template <typename M, typename T>
void takeChanged(M& member, const M& opened, T M::*field, const std::type_identity_t<T>& mine)
{
    if (opened.*field == mine)
        return;
    if (selvo::model::changedOnBoth(opened.*field, mine, member.*field) && !storeAsTold()) {
        noteChangedOnBoth(std::string(fieldKey(field)));
        return;
    }
    member.*field = mine;
}

// A field of a form as a refusal over a teammate's change names it: its key in
// the member ("token"), its label on the form, whether it holds a secret, whose
// value is never shown, and how the form shows its value, read from the member
// as the store holds it (a method by its name, a choice by its title; none:
// the field's own text or number).
struct NamedField {
    using Shown = std::function<QString(const nlohmann::ordered_json& member, const i18n::Translations& t)>;
    std::string key;
    Wording label;
    bool secret = false;
    Shown shown;
};
// The entries of a list of the member that a form names field by field (a
// payment method's key, its switch): the list's key ("methods"), how the form
// names an entry as the store holds it (its title), and the entry's fields,
// their values read from that entry.
struct NamedEntries {
    using Name = std::function<QString(const nlohmann::ordered_json& entry, const i18n::Translations& t)>;
    std::string list;
    Name entryName;
    std::vector<NamedField> fields;
};
// The fields a form names, of one member (its key in the record: "noest").
struct FieldNames {
    std::string member;
    std::vector<NamedField> fields;
    std::vector<NamedEntries> entries;
};

// A save refused before anything was sent, worded in the language it is read
// in: an entry it changes was removed meanwhile (model::EntryGone), or fields
// it changes were changed there too (MemberChangedMeanwhile; `fields` their keys).
class RefusedUnsent final : public WordedFailure {
public:
    enum class Why { entryGone, changedMeanwhile };
    RefusedUnsent(Why why, Wording wording, std::set<std::string> fields = {})
        : WordedFailure(std::move(wording)), m_why(why), m_fields(std::move(fields))
    {
    }
    [[nodiscard]] Why why() const { return m_why; }
    [[nodiscard]] const std::set<std::string>& fields() const { return m_fields; }

private:
    Why m_why;
    std::set<std::string> m_fields;
};

// What a refusal over fields changed here and by a teammate says: each of them
// that `names` holds by its label, with its value as `stored` holds it (none
// for a secret), else that a setting was changed.
[[nodiscard]] Wording changedMeanwhileWording(const FieldNames& names, const std::set<std::string>& fields,
                                              const StoreIntegrations& stored);

// The holder's copy of the store (stores/store_write_queue.h).
using selvo::ui::latestStore;

// The update one write sends: integrations only, nothing to clear.
[[nodiscard]] StoreUpdate integrationsUpdate(const Store& base, const IntegrationsEdit& edit);

// How a save reached its end.
struct SaveOptions {
    // Close the context's route (panel or dialog) when the context still
    // stands. Screens that close by themselves turn it off. The stores holder
    // takes the answered store in any case, also once the context went.
    bool publishAndClose = true;
    // A failure shows the error snack bar (a 422's messages, else the generic
    // text) and a log line of status and message. Callers with messages of
    // their own turn it off.
    bool reportFailure = true;
    // The form's fields a refusal over a teammate's change names.
    FieldNames names;
};

// Saves one edit of the opener's store on the context's store write queue; rethrows a
// failure after reporting it, so a form ends its busy state and stays open.
QCoro::Task<Store> saveIntegration(QWidget* context, Store opener, IntegrationsEdit edit, SaveOptions options = {});

// The three disconnects (each after the caller's confirmation):
// - card: sends without waiting; the holder follows the answer;
// - panel: sends without waiting and closes the context's route at once;
// - waited: like saveIntegration (publishes and closes when still shown).
enum class DisconnectMode { card, panel, waited };
QCoro::Task<> disconnectIntegration(QWidget* context, Store opener, IntegrationsEdit edit, DisconnectMode mode);

// Starts a task nobody waits for; a failure ends in the log (reported already).
void startDetached(QCoro::Task<> task);

// What the log keeps of a failure: the status and the server's message, never a body or an address.
[[nodiscard]] QString describeSaveFailure(const std::exception_ptr& error);
// Whether saveIntegration refused the edit before sending anything (an entry
// it changes was removed meanwhile, model::EntryGone, or a field it changes was
// changed there too, MemberChangedMeanwhile); the failure it rethrows
// is then a RefusedUnsent holding the reason.
[[nodiscard]] bool refusedUnsent(const std::exception_ptr& error);
// What a screen tells the merchant of a failed save: `prefix`, then that refusal's
// reason, else the server's own words, the transport's text or the generic failure
// text (serverFailureText), in the language of the moment it is read.
[[nodiscard]] Wording merchantFailureWording(Wording prefix, const std::exception_ptr& error);
// "Error " and then what merchantFailureWording tells of `error`.
[[nodiscard]] Wording errorFailureWording(const std::exception_ptr& error);
// The server's own words alone when its answer gives them ("message", else
// "detail"), else errorFailureWording.
[[nodiscard]] Wording serverWordsOrErrorWording(const std::exception_ptr& error);
// The error snack bar and the log line of a failed write.
void reportSaveFailure(QWidget* context, const std::exception_ptr& error);

}  // namespace integrations
}  // namespace selvo::ui
