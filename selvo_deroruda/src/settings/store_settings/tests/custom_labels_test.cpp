#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

TEST(CustomLabelRules, ColourTextReadsOneToEightHexDigits)
{
    EXPECT_EQ(colorText(0xFF2196F3), QStringLiteral("ff2196f3"));
    EXPECT_EQ(colorText(0x00000A0B), QStringLiteral("a0b"));
    struct Case {
        const char* text;
        std::optional<ArgbColor> color;
    };
    const Case cases[] = {
        {"ff2196f3", 0xFF2196F3}, {"2196f3", 0x2196F3},  // six digits: alpha 0
        {"FF0000", 0xFF0000},     {"0", 0},
        {"", std::nullopt},       {"ffg", std::nullopt},
        {"1ff2196f3", std::nullopt}, {" ff ", std::nullopt},
        {"0x12", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorFromText(QString::fromLatin1(c.text)), c.color) << c.text;
}

class CustomLabelsTest : public ui::testing::StoreSettingsFixture {
protected:
    void openView(const QString& storeId)
    {
        openStore(storeId);
        view = show(createCustomLabelsSettingsView(storeId, nullptr));
    }
    void type(const QString& field, const QString& text)
    {
        auto* input = find<QLineEdit>(field);
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    [[nodiscard]] static ordered_json labelsSent(std::size_t write, const std::string& store)
    {
        return storeWrites(store).at(write)["metadata"]["customOrderTags"];
    }
    QWidget* view = nullptr;
};

TEST_F(CustomLabelsTest, AFirstLabelWritesTheWholeMetadataAsItIsAtSubmit)
{
    openView(QStringLiteral("s11"));
    auto* empty = find<QLabel>(QStringLiteral("settingsEmptyMessage"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No labels added yet"));
    auto snacks = recordSnacks();
    click(find<QPushButton>(QStringLiteral("labelAdd")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("labelColorField"))->text(), QStringLiteral("ff2196f3"));
    type(QStringLiteral("labelNameField"), QString(101, u'v'));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("labelNameFieldMessage"))->text(),
              QStringLiteral("Value must have a length less than or equal to 100."));
    EXPECT_TRUE(storeWrites("s11").empty());

    // Another screen writes a key while the dialog is open.
    StoreUpdate elsewhere;
    elsewhere.metadata = stores->state().store->metadata.with("onboardingPassed", Json(true));
    writeElsewhere(elsewhere);
    type(QStringLiteral("labelNameField"), QStringLiteral("VIP"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("addLabelDialog")) == nullptr; }));
    ASSERT_EQ(storeWrites("s11").size(), 1u);
    EXPECT_EQ(storeWrites("s11")[0].dump(),
              R"({"metadata":{"onboardingPassed":true,"customOrderTags":[{"userId":null,"name":"VIP","note":null,"color":4280391411}]}})");
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !snacks->empty() && snacks->back().contains("Updated successfully"); }));
    EXPECT_TRUE(snacks->front().contains(QStringLiteral("Update...")));
}

TEST_F(CustomLabelsTest, EditingANameChangesEveryLabelOfThatNameAndKeepsUserAndNote)
{
    ordered_json s11 = seedStore("s11");
    s11["metadata"] = {{"customOrderTags",
                        {{{"userId", "u1"}, {"name", "A"}, {"note", "n"}, {"color", 1}},
                         {{"userId", nullptr}, {"name", "X"}, {"note", nullptr}, {"color", 2}},
                         {{"userId", "u1"}, {"name", "A"}, {"note", "n"}, {"color", 3}}}}};
    StoresTestEnv::server().put("stores", s11);
    openView(QStringLiteral("s11"));
    auto list = rows(QStringLiteral("labelRow-"));
    ASSERT_EQ(list.size(), 3u);
    click(list[0]->findChild<QToolButton*>(QStringLiteral("labelEdit")));
    type(QStringLiteral("labelNameField"), QStringLiteral("B"));
    type(QStringLiteral("labelColorField"), QStringLiteral("ffz"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("labelColorFieldMessage"))->text(), QStringLiteral("Invalid value"));
    type(QStringLiteral("labelColorField"), QStringLiteral("ff0000"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites("s11").size() == 1; }));
    const ordered_json b = {{"userId", "u1"}, {"name", "B"}, {"note", "n"}, {"color", 16711680}};
    EXPECT_EQ(labelsSent(0, "s11"), ordered_json({b, s11["metadata"]["customOrderTags"][1], b}));
}

// Another screen recolours the label while its edit dialog is open here: the
// dialog shows that colour, and renaming keeps it; a colour typed here stays
// over a later one and is sent.
TEST_F(CustomLabelsTest, AnEditShowsAndSendsWhatTheDialogChangedOverTheLabelsAsTheStoreHasThem)
{
    ordered_json s11 = seedStore("s11");
    s11["metadata"] = {{"customOrderTags", {{{"userId", "u1"}, {"name", "A"}, {"note", "n"}, {"color", 1}}}}};
    StoresTestEnv::server().put("stores", s11);
    openView(QStringLiteral("s11"));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 1; }));
    const auto recolour = [&](std::int64_t color) {
        StoreUpdate update;
        update.metadata = stores->state().store->metadata.with(
            "customOrderTags", Json::array({Json::object({{"userId", "u1"}, {"name", "A"}, {"note", "n"}, {"color", color}})}));
        writeElsewhere(update);
    };
    click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(QStringLiteral("labelEdit")));
    recolour(7);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("labelColorField"))->text(), QStringLiteral("7"));
    type(QStringLiteral("labelNameField"), QStringLiteral("B"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites("s11").size() == 1; }));
    const ordered_json renamed = {{"userId", "u1"}, {"name", "B"}, {"note", "n"}, {"color", 7}};
    EXPECT_EQ(labelsSent(0, "s11"), ordered_json::array({renamed}));
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s11")["metadata"]["customOrderTags"], ordered_json::array({renamed}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editLabelDialog")) == nullptr; }));

    ASSERT_TRUE(waitFor([&] {
        const auto labels = labelsOf(*stores->state().store);
        return labels && labels->size() == 1 && (*labels)[0].name == "B";
    }));
    click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(QStringLiteral("labelEdit")));
    type(QStringLiteral("labelColorField"), QStringLiteral("ff0000"));
    StoreUpdate later;
    later.metadata = stores->state().store->metadata.with(
        "customOrderTags", Json::array({Json::object({{"userId", "u1"}, {"name", "B"}, {"note", "n"}, {"color", 9}})}));
    writeElsewhere(later);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("labelColorField"))->text(), QStringLiteral("ff0000"));
    // The colour typed here over the teammate's: told once, naming it, nothing sent; then sent.
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] {
        auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
        return card && card->isVisible()
               && card->title() == QStringLiteral("Changed elsewhere while you were editing: Color (9). Nothing was saved; the "
                                                  "form keeps your values, and saving again puts them in place of those.");
    }));
    EXPECT_TRUE(storeWrites("s11").empty());
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites("s11").size() == 1; }));
    EXPECT_EQ(labelsSent(0, "s11")[0]["color"], 0xff0000);
}

TEST_F(CustomLabelsTest, DeletingAskAndRemovesEveryLabelOfThatName)
{
    openView(QStringLiteral("s1"));
    auto list = rows(QStringLiteral("labelRow-"));
    ASSERT_EQ(list.size(), 2u);
    click(list[0]->findChild<QToolButton*>(QStringLiteral("labelDelete")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("deleteLabelMessage"))->text(), QStringLiteral("Delete VIP?"));
    click(find<QPushButton>(QStringLiteral("deleteLabelConfirm")));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 1; }));
    const ordered_json sent = labelsSent(0, "s1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "Urgent");
    const auto metadata = storeWrites("s1")[0]["metadata"];
    EXPECT_EQ(metadata.size(), seedStore("s1")["metadata"].size());  // every other key goes back
}

// A refused delete is told while the confirmation is open, which stays for
// another try.
TEST_F(CustomLabelsTest, ARefusedDeleteIsToldAndTheConfirmationStaysForAnotherTry)
{
    openView(QStringLiteral("s1"));
    auto snacks = recordSnacks();
    StoresTestEnv::server().script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "Server Error"}}), 1);
    click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(QStringLiteral("labelDelete")));
    click(find<QPushButton>(QStringLiteral("deleteLabelConfirm")));
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(snacks->begin(), snacks->end(),
                           [](const QString& shown) { return shown.contains("Server Error"); });
    }));
    ASSERT_NE(topRoute(), nullptr);
    auto* confirm = find<QPushButton>(QStringLiteral("deleteLabelConfirm"));
    ASSERT_TRUE(waitFor([&] { return confirm->isEnabled(); }));
    EXPECT_EQ(rows(QStringLiteral("labelRow-")).size(), 2u);
    click(confirm);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 1; }));
    EXPECT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    EXPECT_EQ(storeWrites("s1").size(), 2u);
}

// A teammate renames or deletes the label while its edit or delete dialog is
// open here (on the server alone, or heard by the holder): nothing is sent,
// the merchant is told, the dialog stays with what was typed, and the list
// shows the labels as the server holds them.
struct GoneMeanwhile {
    const char* name;
    bool editing;
    bool renamed;
    bool heard;
};

void PrintTo(const GoneMeanwhile& c, std::ostream* os)
{
    *os << c.name;
}

class CustomLabelsGoneTest : public CustomLabelsTest, public ::testing::WithParamInterface<GoneMeanwhile> {};

TEST_P(CustomLabelsGoneTest, ALabelChangedElsewhereMeanwhileIsToldAndNothingIsSent)
{
    const GoneMeanwhile c = GetParam();
    ordered_json s11 = seedStore("s11");
    const ordered_json a = {{"userId", "u1"}, {"name", "A"}, {"note", "n"}, {"color", 1}};
    const ordered_json x = {{"userId", nullptr}, {"name", "X"}, {"note", nullptr}, {"color", 2}};
    s11["metadata"] = {{"customOrderTags", {a, x}}};
    StoresTestEnv::server().put("stores", s11);
    openView(QStringLiteral("s11"));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 2; }));
    auto snacks = recordSnacks();
    click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(c.editing ? QStringLiteral("labelEdit")
                                                                                  : QStringLiteral("labelDelete")));
    ASSERT_NE(topRoute(), nullptr);

    ordered_json teammates = ordered_json::array({x});
    if (c.renamed) {
        ordered_json renamed = a;
        renamed["name"] = "A2";
        teammates = {renamed, x};
    }
    if (c.heard) {
        StoreUpdate update;
        update.metadata = stores->state().store->metadata.with("customOrderTags", Json(teammates));
        writeElsewhere(update);
    } else {
        s11["metadata"]["customOrderTags"] = teammates;
        StoresTestEnv::server().put("stores", s11);
    }
    const QString told = QStringLiteral("This entry was renamed or deleted meanwhile. The list now shows it as it is saved.");
    if (c.editing) {
        type(QStringLiteral("labelNameField"), QStringLiteral("B"));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] {
            auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
            return card && card->isVisible() && card->title() == told;
        }));
        ASSERT_NE(find<QWidget>(QStringLiteral("editLabelDialog")), nullptr);
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("labelNameField"))->text(), QStringLiteral("B"));
    } else {
        click(find<QPushButton>(QStringLiteral("deleteLabelConfirm")));
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(snacks->begin(), snacks->end(), [&](const QString& shown) { return shown.contains(told); });
        }));
        EXPECT_NE(topRoute(), nullptr);  // as any refused delete, it stays until closed
    }
    EXPECT_TRUE(storeWrites("s11").empty());
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s11")["metadata"]["customOrderTags"], teammates);
    QStringList saved;
    for (const auto& label : teammates)
        saved.push_back(QString::fromStdString(label["name"]));
    EXPECT_TRUE(waitFor([&] {
        QStringList shown;
        for (QWidget* row : rows(QStringLiteral("labelRow-")))
            shown.push_back(row->findChild<QLabel*>(QStringLiteral("labelName"))->text());
        return shown == saved;
    }));
    EXPECT_FALSE(std::any_of(snacks->begin(), snacks->end(),
                             [](const QString& shown) { return shown.contains("Updated successfully"); }));
}

INSTANTIATE_TEST_SUITE_P(, CustomLabelsGoneTest,
                         ::testing::Values(GoneMeanwhile{"RenamedOnTheServerWhileEditing", true, true, false},
                                           GoneMeanwhile{"DeletedAndHeardWhileEditing", true, false, true},
                                           GoneMeanwhile{"RenamedOnTheServerWhileDeleting", false, true, false},
                                           GoneMeanwhile{"DeletedAndHeardWhileDeleting", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A label added, or one deleted, while another write of the store is on its
// way, then Escape: the dialog closes at once, the write still goes once its
// turn comes, and a refusal is told over the window.
struct ClosedWhileWaiting {
    const char* name;
    bool add;
    bool refused;
};

void PrintTo(const ClosedWhileWaiting& c, std::ostream* os)
{
    *os << c.name;
}

class CustomLabelsClosedTest : public CustomLabelsTest, public ::testing::WithParamInterface<ClosedWhileWaiting> {};

TEST_P(CustomLabelsClosedTest, ADialogClosedByEscapeWhileItsWriteWaitsItsTurnStillWrites)
{
    const ClosedWhileWaiting c = GetParam();
    openView(QStringLiteral("s1"));
    ASSERT_EQ(rows(QStringLiteral("labelRow-")).size(), 2u);
    auto snacks = recordSnacks();
    selvo::testing::AnswerGate gate;
    auto seen = std::make_shared<std::atomic<int>>(0);
    StoresTestEnv::server().route(
        "PUT", "/stores/s1",
        [held = gate.held(), seen, refused = c.refused](const selvo::testing::LoggedRequest&)
            -> std::optional<selvo::testing::Answer> {
            held.wait_for(std::chrono::seconds(60));
            if (++*seen == 2 && refused)
                return selvo::testing::Answer::json(500, {{"message", "Server Error"}});
            return std::nullopt;
        });
    const StoreUpdate other = metadataUpdate(*stores->state().store, "onboardingPassed", Json(true));
    auto elsewhere = StoreWriteQueue::of(window.get()).send(stores->state().store->id, other);
    ASSERT_TRUE(waitFor([&] { return storeWrites("s1").size() == 1; }));

    if (c.add) {
        click(find<QPushButton>(QStringLiteral("labelAdd")));
        type(QStringLiteral("labelNameField"), QStringLiteral("Gift"));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    } else {
        click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(QStringLiteral("labelDelete")));
        click(find<QPushButton>(QStringLiteral("deleteLabelConfirm")));
    }
    ASSERT_NE(topRoute(), nullptr);
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    gate.open();
    selvo::testing::runTask(std::move(elsewhere));
    ASSERT_TRUE(waitFor([&] { return storeWrites("s1").size() == 2; }));
    std::vector<std::string> names;
    for (const auto& label : labelsSent(1, "s1"))
        names.push_back(label["name"]);
    EXPECT_EQ(names, c.add ? std::vector<std::string>({"VIP", "Urgent", "Gift"}) : std::vector<std::string>({"Urgent"}));
    EXPECT_EQ(storeWrites("s1")[1]["metadata"]["onboardingPassed"], true);  // built on its turn
    const auto told = [&](const char* text) {
        return std::any_of(snacks->begin(), snacks->end(), [text](const QString& shown) { return shown.contains(text); });
    };
    if (c.refused) {
        ASSERT_TRUE(waitFor([&] { return told("Server Error"); }));
        selvo::testing::spinOnce();  // a second telling would come from the same answer
        EXPECT_EQ(std::count_if(snacks->begin(), snacks->end(),
                                [](const QString& shown) { return shown.contains("Server Error"); }),
                  1);
        EXPECT_EQ(rows(QStringLiteral("labelRow-")).size(), 2u);
    } else {
        EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == (c.add ? 3u : 1u); }));
        if (c.add) {
            EXPECT_TRUE(waitFor([&] { return told("Updated successfully"); }));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CustomLabelsClosedTest,
                         ::testing::Values(ClosedWhileWaiting{"Delete", false, false},
                                           ClosedWhileWaiting{"RefusedDelete", false, true},
                                           ClosedWhileWaiting{"Add", true, false},
                                           ClosedWhileWaiting{"RefusedAdd", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A label deleted from the keys: its row goes, and the focus goes back to no
// button of the label that took its place (Enter there would delete that one),
// but to a control shown (it went nowhere, the next key lost).
TEST_F(CustomLabelsTest, AfterADeleteFromTheKeysTheFocusLeavesTheNextLabelAlone)
{
    openView(QStringLiteral("s1"));
    auto list = rows(QStringLiteral("labelRow-"));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(deleteFromTheKeys(list[0]->findChild<QToolButton*>(QStringLiteral("labelDelete")),
                                  QStringLiteral("deleteLabelConfirm")));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("labelRow-")).size() == 1 && topRoute() == nullptr; }));
    advance(400);
    QWidget* next = rows(QStringLiteral("labelRow-"))[0];
    ASSERT_EQ(next->findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral("Urgent"));
    EXPECT_TRUE(waitFor([&] { return focusShown(); }));
    EXPECT_FALSE(focusIn(next));
}

TEST_F(CustomLabelsTest, GalleryPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1000, 700, language);
        openView(QStringLiteral("s1"));
        shot(QStringLiteral("custom_labels_") + suffixOf(language));
        click(rows(QStringLiteral("labelRow-"))[0]->findChild<QToolButton*>(QStringLiteral("labelEdit")));
        shot(QStringLiteral("custom_label_dialog_") + suffixOf(language));
        if (auto* route = Route::of(find<QWidget>(QStringLiteral("editLabelDialog"))))
            route->dismiss();
        settle();
        click(rows(QStringLiteral("labelRow-"))[1]->findChild<QToolButton*>(QStringLiteral("labelDelete")));
        shot(QStringLiteral("custom_label_delete_") + suffixOf(language));
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
