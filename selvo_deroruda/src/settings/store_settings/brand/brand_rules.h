#pragma once

// The decisions of the colours, branches and contacts pages, apart from
// their views.

#include "selvo/core/model/merge.h"
#include "selvo/stores/argb_color.h"
#include "selvo/stores/embadded_address.h"
#include "selvo/stores/embadded_contact.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_decoration.h"
#include "selvo_deroruda/src/settings/store_settings/entry_changes.h"

#include <QString>
#include <Qt>

#include <optional>

namespace selvo::ui::store_settings {

// A colour field's text: a hexadecimal integer (0-9, a-f in either case,
// optionally signed; no "#", no "0x") that fits 64 bits; its lowest 32 bits
// are the colour. None for any other text.
[[nodiscard]] std::optional<ArgbColor> decorationColorFromText(const QString& text);

// The text on a colour: opaque black when its WCAG 2.0 relative luminance
// (alpha ignored) is above 0.5, else opaque white.
[[nodiscard]] ArgbColor partnerColor(ArgbColor color);

// The four colours of the page, each with its partner.
enum class DecorationColor { primary, secondary, primaryDark, secondaryDark };
[[nodiscard]] ArgbColor decorationColorOf(const StoreDecoration& decoration, DecorationColor which);
// The store's decoration (the defaults without one) with the colour and its
// partner replaced; everything else as stored.
[[nodiscard]] StoreDecoration decorationWith(const Store& store, DecorationColor which, ArgbColor color);

// Lists edited by value: the entry at `position` while it still equals
// `shown`, else the first entry equal to it; none when no entry equals it (the
// list changed under the dialog: nothing is sent).
template <class T>
[[nodiscard]] std::optional<std::size_t> entryToChange(const List<T>& list, std::size_t position, const T& shown)
{
    if (position < list.size() && list[position] == shown)
        return position;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == shown)
            return i;
    return std::nullopt;
}
// The entry a dialog opened on `shown` edits: as entryToChange, else the one
// of the same id (metadata "id") when `shown` has one, changed meanwhile.
template <class T>
[[nodiscard]] std::optional<std::size_t> entryToEdit(const List<T>& list, std::size_t position, const T& shown)
{
    if (auto at = entryToChange(list, position, shown))
        return at;
    const Json id = shown.metadata["id"];
    if (!id.isString())
        return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].metadata["id"] == id)
            return i;
    return std::nullopt;
}
// The entry a dialog opened on `shown` edits with the fields it changed from
// `shown` as `entry` holds them; the others as the list has them (written
// elsewhere while the dialog was open). A field changed there too, to another
// value, refuses (entryChangesOver: `shown` takes the list's value).
template <class T>
[[nodiscard]] std::optional<List<T>> withEntryReplaced(const List<T>& list, std::size_t position, T& shown, T entry,
                                                       const std::type_identity_t<EntryFieldNames<T>>& names = {})
{
    const auto at = entryToEdit(list, position, shown);
    if (!at)
        return std::nullopt;
    std::vector<T> items = list.vector();
    items[*at] = entryChangesOver(shown, entry, std::move(items[*at]), names);
    return List<T>(std::move(items));
}
template <class T>
[[nodiscard]] std::optional<List<T>> withEntryRemoved(const List<T>& list, std::size_t position, const T& shown)
{
    const auto at = entryToChange(list, position, shown);
    if (!at)
        return std::nullopt;
    std::vector<T> items = list.vector();
    items.erase(items.begin() + std::ptrdiff_t(*at));
    return List<T>(std::move(items));
}

// A branch row's line: the wilaya's Arabic name, ", ", the commune's Latin
// name, each kept in its own direction inside a row running in `direction`;
// `unspecified` without a wilaya or commune, or for codes the lists do not
// know.
[[nodiscard]] QString branchSubtitle(const EmbaddedAddress& address, const QString& unspecified,
                                     Qt::LayoutDirection direction);
// The commune number a wilaya change keeps: the same number while the new
// wilaya has a commune with it, else none (the field then asks for one).
[[nodiscard]] std::optional<QString> communeAfterWilayaChange(const QString& wilaya, const QString& commune);

// The wire text of a contact type ("whatsapp"), shown as it is.
[[nodiscard]] QString contactTypeText(EmbaddedContactType type);

// A branch's and a contact's fields as a refusal over a teammate's change
// names them, with the values `stored` holds (the wilaya by its name).
[[nodiscard]] std::vector<NamedValue> branchFieldNames(const EmbaddedAddress& stored, const i18n::Translations& t);
[[nodiscard]] std::vector<NamedValue> contactFieldNames(const EmbaddedContact& stored, const i18n::Translations& t);

}  // namespace selvo::ui::store_settings
