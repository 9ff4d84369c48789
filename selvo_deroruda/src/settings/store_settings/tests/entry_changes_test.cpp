// An entry of a stored list edited in a settings form while a teammate
// changed the same entry: a field changed on both sides refuses once, naming
// it with the store's value; the next save sends what was typed, and the
// teammate's change to another field stays.

#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"
#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"
#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace selvo::ui::store_settings {
namespace {

// `save` runs the form's write over the store's list with the base the form
// holds; it answers the entry it would send.
template <typename T>
void refusedOnceThenSent(const T& opened, const std::function<T(T& shown)>& save, const T& sent, const char* named)
{
    T shown = opened;
    try {
        (void)save(shown);
        ADD_FAILURE() << "sent over the teammate's value without a word";
    } catch (const FieldsChangedMeanwhile& refused) {
        const QString told = refused.wording().in(selvo::testing::textsIn(i18n::AppLocale::en));
        EXPECT_TRUE(told.startsWith(QStringLiteral("Changed elsewhere while you were editing: %1. Nothing was saved")
                                        .arg(QString::fromUtf8(named))))
            << told.toStdString();
    }
    EXPECT_EQ(save(shown), sent);
}

TEST(EntryChanges, AFieldATeammateChangedToo)
{
    // The statuses: "B" as the editor opened on it; the teammate's copy.
    const CustomStatusMapping b{.name = "B", .code = "b", .status = OrderStatus::pending};
    const auto statusSaved = [](CustomStatusMapping theirs, CustomStatusMapping mine) {
        return [theirs, mine](CustomStatusMapping& shown) {
            Store store;
            store.configs = StoreConfigs{.customStatusMappings = List<CustomStatusMapping>({theirs})};
            const std::optional<StoreUpdate> update = editorWrite(store, 0, shown, mine, statusFieldNames);
            return update->configs->customStatusMappings[0];
        };
    };
    // The branches and contacts, edited at position 0 of the store's list.
    // Known by their metadata ids once changed there.
    const JsonMap id(Json::parse(R"({"id":"e1"})"));
    const EmbaddedAddress branch{.city = "01", .state = "16", .country = "DZ", .street = "Rue 1", .metadata = id};
    const auto entrySaved = []<typename T>(T theirs, T mine,
                                           std::vector<NamedValue> (*names)(const T&, const i18n::Translations&)) {
        return [theirs, mine, names](T& shown) {
            const std::optional<List<T>> list = withEntryReplaced(List<T>({theirs}), 0, shown, mine, names);
            return list ? list->at(0) : T{};
        };
    };
    const EmbaddedContact phone{.name = "Shop", .type = EmbaddedContactType::phone, .value = "0550", .metadata = id};

    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"status × colour", [&] {
             refusedOnceThenSent<CustomStatusMapping>(
                 b, statusSaved({.name = "B", .code = "b", .color = ArgbColor(1), .enabled = false, .status = OrderStatus::pending},
                                {.name = "B", .code = "b", .color = ArgbColor(2), .status = OrderStatus::pending}),
                 {.name = "B", .code = "b", .color = ArgbColor(2), .enabled = false, .status = OrderStatus::pending},
                 "Status Color (optional)");
         }},
        {"status × optional text", [&] {
             refusedOnceThenSent<CustomStatusMapping>(
                 b, statusSaved({.name = "B", .code = std::nullopt, .status = OrderStatus::accepted},
                                {.name = "B", .code = "b2", .status = OrderStatus::pending}),
                 {.name = "B", .code = "b2", .status = OrderStatus::accepted}, "Code");
         }},
        {"status × choice", [&] {
             refusedOnceThenSent<CustomStatusMapping>(
                 b, statusSaved({.name = "B", .code = "bb", .status = OrderStatus::accepted},
                                {.name = "B", .code = "b", .status = std::nullopt}),
                 {.name = "B", .code = "bb", .status = std::nullopt}, "Order status (accepted)");
         }},
        {"branch × text", [&] {
             EmbaddedAddress theirs = branch, mine = branch, sent = branch;
             theirs.street = sent.street = "Rue 9";
             theirs.city = sent.city = "02";
             mine.street = sent.street = "Rue 2";
             refusedOnceThenSent<EmbaddedAddress>(branch, entrySaved(theirs, mine, &branchFieldNames), sent,
                                                  "Address (Rue 9)");
         }},
        {"branch × choice", [&] {
             EmbaddedAddress theirs = branch, mine = branch, sent = branch;
             theirs.state = "31";
             mine.state = sent.state = "09";
             refusedOnceThenSent<EmbaddedAddress>(branch, entrySaved(theirs, mine, &branchFieldNames), sent,
                                                  "Wilaya (وهران)");
         }},
        {"contact × optional text and choice", [&] {
             EmbaddedContact theirs = phone, mine = phone, sent = phone;
             theirs.name.reset();
             theirs.type = EmbaddedContactType::whatsapp;
             theirs.value = sent.value = "0660";
             mine.name = sent.name = "Store";
             mine.type = sent.type = EmbaddedContactType::email;
             refusedOnceThenSent<EmbaddedContact>(phone, entrySaved(theirs, mine, &contactFieldNames), sent,
                                                  "Name, Type (whatsapp)");
         }},
        {"label × colour", [] {
             const CustomOrderTag opened{.userId = "u1", .name = "VIP", .note = "n", .color = 1};
             const auto saved = [](CustomOrderTag& shown) {
                 Store store;
                 store.metadata = JsonMap(Json::parse(
                     R"({"customOrderTags":[{"userId":"u1","name":"VIP","note":"theirs","color":9}]})"));
                 const std::optional<StoreUpdate> update = editLabelWrite(store, shown, "VIP", 2);
                 return update ? (*labelsOf(Store{.metadata = *update->metadata}))[0] : CustomOrderTag{};
             };
             refusedOnceThenSent<CustomOrderTag>(opened, saved, {.userId = "u1", .name = "VIP", .note = "theirs", .color = 2},
                                                 "Color (9)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
