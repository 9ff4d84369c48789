#pragma once

// An entry of a stored list that a settings form edits, laid over the entry
// as the store holds it when the write leaves: a teammate's change to another
// field stays, one to a field changed here refuses the save once, naming it.

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace selvo::ui::store_settings {

// A refusal over fields of an entry changed here and elsewhere to other
// values, worded as the form names them (settingsView.messages
// .fieldsChangedMeanwhile, else .changedMeanwhile).
class FieldsChangedMeanwhile final : public selvo::model::ChangedOnBoth {
public:
    FieldsChangedMeanwhile(std::set<std::string> fields, Wording wording)
        : ChangedOnBoth(std::move(fields)), m_wording(std::move(wording))
    {
    }
    [[nodiscard]] const Wording& wording() const { return m_wording; }

private:
    Wording m_wording;
};
// How a form names an entry's fields: each field's key, its label and its
// value as `stored` holds it (empty for a secret or a long text).
template <typename T>
using EntryFieldNames = std::function<std::vector<NamedValue>(const T& stored, const i18n::Translations& t)>;
[[nodiscard]] Wording fieldsChangedWording(std::set<std::string> fields,
                                           std::function<std::vector<NamedValue>(const i18n::Translations& t)> named);

// The entry of a list a form changed from `shown` to `edited`, laid over the
// entry as the store holds it (`stored`) field by field, so a teammate's
// change to another field stays. A field changed there too, to another value,
// refuses the save (FieldsChangedMeanwhile naming it) and `shown` takes those
// fields of `stored`: the next save sends the typed values over them.
template <typename T>
[[nodiscard]] T entryChangesOver(T& shown, const T& edited, T stored, const std::type_identity_t<EntryFieldNames<T>>& names)
{
    std::set<std::string> both = selvo::model::changedOnBothFields(shown, edited, stored);
    if (both.empty())
        return selvo::model::changesOver(shown, edited, std::move(stored));
    shown = selvo::model::withFieldsOf(std::move(shown), stored, both);
    Wording wording = fieldsChangedWording(both, [names, stored = std::move(stored)](const i18n::Translations& t) {
        return names ? names(stored, t) : std::vector<NamedValue>();
    });
    throw FieldsChangedMeanwhile(std::move(both), std::move(wording));
}

}  // namespace selvo::ui::store_settings
