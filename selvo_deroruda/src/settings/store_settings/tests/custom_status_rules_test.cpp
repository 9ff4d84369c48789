#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"

#include "selvo/core/model/update_body.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

CustomStatusMapping status(std::string name, std::optional<std::string> code = std::nullopt)
{
    return {.name = std::move(name), .code = std::move(code)};
}

Store storeWithStatuses(std::optional<StatusList> list, bool enabled = false)
{
    Store store;
    store.id = "s1";
    if (list)
        store.configs = StoreConfigs{.selectedCurrency = "EUR",
                                     .customStatusMappings = List<CustomStatusMapping>(*list),
                                     .customStatusEnabled = enabled};
    return store;
}

std::vector<std::string> names(const StatusList& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s.name);
    return out;
}

std::vector<std::string> namesSent(const std::optional<StoreUpdate>& update)
{
    return names(statusesOf(Store{.configs = update->configs}));
}

TEST(CustomStatusRules, WorkflowReferencesAndSubtitles)
{
    EXPECT_EQ(workflowRef(status(" Rappel ", std::string("  CB "))), "CB");
    EXPECT_EQ(workflowRef(status(" Rappel ", std::string("   "))), "Rappel");
    const StatusList list{status("A"), status("Second A", std::string("A")), status("B", std::string("b"))};
    EXPECT_EQ(labelForWorkflowRef("A", list), "A");  // the first whose reference matches
    EXPECT_EQ(labelForWorkflowRef("b", list), "B");
    EXPECT_EQ(labelForWorkflowRef("gone", list), "gone");

    const SubtitleTexts t{"Status", "Delivery", "Payment", "Code", "Suggested next", "No mapping",
                          [](const QString& label, const QString& value) { return label + QStringLiteral(": ") + value; }};
    EXPECT_EQ(statusSubtitle(status("X"), list, t), QStringLiteral("No mapping"));
    CustomStatusMapping full{.name = "X",
                             .code = " x ",
                             .status = OrderStatus::accepted,
                             .deliveryStatus = DeliveryStatus::pending,
                             .paymentStatus = PaymentStatus::unpaid,
                             .next = List<std::string>({"b", "gone"})};
    EXPECT_EQ(statusSubtitle(full, list, t),
              QStringLiteral("Status: accepted • Delivery: pending • Payment: unpaid • Code:  x  • Suggested next: B, gone"));
}

TEST(CustomStatusRules, TheEditorsStatusIsTrimmedAndWrittenWithEveryKey)
{
    const CustomStatusMapping made = statusFromInputs({.name = QStringLiteral("  Waiting  "), .code = QStringLiteral("   ")});
    EXPECT_EQ(made.toJson(), Json(ordered_json::parse(R"({"name":"Waiting","code":null,"color":null,"enabled":true,)"
                                                      R"("status":null,"deliveryStatus":null,"paymentStatus":null,"next":[]})")));
}

TEST(CustomStatusRules, AnEditReplacesTheSeedWhereverItStillIs)
{
    const CustomStatusMapping a = status("A"), b = status("B"), c = status("C"), edited = status("B2");
    struct Case {
        StatusList list;
        std::optional<int> position;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{a, b, c}, std::nullopt, {"A", "B", "C", "B2"}},  // adding appends
        {{a, b, c}, 1, {"A", "B2", "C"}},
        {{b, a, c}, 1, {"B2", "A", "C"}},  // moved meanwhile: the first entry equal to the seed
        {{a, c}, 1, {"A", "C"}},           // gone: sent unchanged
        {{a, b}, 7, {"A", "B2"}},
    };
    for (const Case& c : cases) {
        CustomStatusMapping seed = b;
        EXPECT_EQ(names(withEditedStatus(c.list, c.position, seed, edited)), c.expected);
    }

    // Changed elsewhere meanwhile: found by its name, and only what the editor
    // changed goes over it.
    CustomStatusMapping off = b;
    off.enabled = false;
    off.color = ArgbColor(7);
    CustomStatusMapping seed = b;
    const StatusList edited2 = withEditedStatus({a, off, c}, 1, seed, edited);
    EXPECT_EQ(edited2[1].name, "B2");
    EXPECT_FALSE(edited2[1].enabled);
    EXPECT_EQ(edited2[1].color, ArgbColor(7));
    EXPECT_EQ(names(withEditedStatus({off, a}, 1, seed, edited)), (std::vector<std::string>{"B2", "A"}));
}

TEST(CustomStatusRules, WritesStartFromTheStoreAsItIs)
{
    const StatusList abc{status("A"), status("B"), status("A", std::string("a2"))};

    // Without configs: the editor's first status comes with "DZD" and the switch off;
    // the template with the switch on; a row switch sends nothing.
    const Store bare = storeWithStatuses(std::nullopt);
    CustomStatusMapping none;
    const auto first = editorWrite(bare, std::nullopt, none, status("Waiting"));
    EXPECT_EQ(first->configs->selectedCurrency, "DZD");
    EXPECT_FALSE(first->configs->customStatusEnabled);
    const auto imported = importWrite(bare);
    EXPECT_EQ(imported->configs->customStatusMappings.size(), 13u);
    EXPECT_EQ(imported->configs->customStatusMappings.front().name, "معلقة");
    EXPECT_TRUE(imported->configs->customStatusEnabled);
    EXPECT_EQ(enabledWrite(bare, 0, status("A"), false), std::nullopt);
    EXPECT_EQ(switchWrite(bare, true)->configs->selectedCurrency, "DZD");

    // With configs the other keys go back as read.
    const Store store = storeWithStatuses(abc);
    EXPECT_EQ(importWrite(store), std::nullopt);  // the list is not empty
    EXPECT_FALSE(importWrite(storeWithStatuses(StatusList{}))->configs->customStatusEnabled);
    EXPECT_EQ(switchWrite(store, true)->configs->selectedCurrency, "EUR");
    EXPECT_EQ(namesSent(deleteWrite(store, "A")), std::vector<std::string>{"B"});  // both "A" go
    EXPECT_FALSE(enabledWrite(store, 1, status("B"), false)->configs->customStatusMappings[1].enabled);
    // A row's switch goes to the status it shows: moved elsewhere meanwhile, it
    // is found where it went; renamed or deleted, nothing is sent.
    const auto moved = enabledWrite(storeWithStatuses(StatusList{status("B"), status("A")}), 1, status("B"), false);
    EXPECT_FALSE(moved->configs->customStatusMappings[0].enabled);
    EXPECT_TRUE(moved->configs->customStatusMappings[1].enabled);
    EXPECT_THROW((void)enabledWrite(store, 3, status("C"), false), EntryGone);
    EXPECT_THROW((void)enabledWrite(store, 1, status("Gone"), false), EntryGone);
    EXPECT_THROW((void)deleteWrite(store, "Gone"), EntryGone);
    CustomStatusMapping gone = status("Gone");
    EXPECT_THROW((void)editorWrite(store, 1, gone, status("New")), EntryGone);
    const StatusList three{status("1"), status("2"), status("3")};
    EXPECT_EQ(namesSent(reorderWrite(storeWithStatuses(three), three, 0, 3)), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(namesSent(reorderWrite(storeWithStatuses(three), three, 2, 0)), (std::vector<std::string>{"3", "1", "2"}));
}

// The rows show 1 2 3 4 (names; "3" has code "c"); the store as read at write
// time may differ. The dragged status moves, wherever it went meanwhile.
TEST(CustomStatusRules, AMoveGoesByTheStatusOverTheListAsStored)
{
    const StatusList shown{status("1"), status("2"), status("3", std::string("c")), status("4")};
    CustomStatusMapping switchedOff = status("2");
    switchedOff.enabled = false;
    struct Case {
        const char* what;
        StatusList held;
        int from, drop;
        std::vector<std::string> sent;  // empty: EntryGone
    } cases[] = {
        {"unchanged", shown, 0, 4, {"2", "3", "4", "1"}},
        {"one added before it", {status("0"), status("1"), status("2"), status("3", std::string("c")), status("4")}, 3, 0,
         {"0", "4", "1", "2", "3"}},
        {"one removed before it", {status("2"), status("3", std::string("c")), status("4")}, 2, 0, {"3", "2", "4"}},
        {"renamed, its code kept", {status("1"), status("2"), status("Trois", std::string("c")), status("4")}, 2, 0,
         {"Trois", "1", "2", "4"}},
        {"it moved elsewhere", {status("2"), status("3", std::string("c")), status("1"), status("4")}, 0, 2,
         {"2", "1", "3", "4"}},
        {"the moved one removed", {status("2"), status("3", std::string("c")), status("4")}, 0, 4, {}},
        {"the moved one renamed", {status("Un"), status("2"), status("3", std::string("c")), status("4")}, 0, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sent.empty())
            EXPECT_THROW((void)reorderWrite(storeWithStatuses(c.held), shown, c.from, c.drop), EntryGone);
        else
            EXPECT_EQ(namesSent(reorderWrite(storeWithStatuses(c.held), shown, c.from, c.drop)), c.sent);
    }
    // A status changed elsewhere and only moved here keeps that change.
    const auto kept = reorderWrite(storeWithStatuses(StatusList{status("1"), switchedOff, status("3", std::string("c")),
                                                                status("4")}),
                                   shown, 1, 0);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->configs->customStatusMappings.front().enabled);
}

TEST(CustomStatusRules, SuggestionsLeaveOutTheEditedStatus)
{
    const StatusList list{status("A"), status("A", std::string("a2")), status("B")};
    EXPECT_EQ(names(nextCandidates(list, status("B"))), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(names(nextCandidates(list, std::nullopt)), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(toggledNext({"x", "y", "x"}, "x"), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(toggledNext({"y"}, "x"), (std::vector<std::string>{"y", "x"}));
}

}  // namespace
}  // namespace selvo::ui::store_settings
