#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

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
    EXPECT_EQ(empty->text(), QStringLiteral("لم يتم اضافة تسميات بعد"));
    auto snacks = recordSnacks();
    click(find<QPushButton>(QStringLiteral("labelAdd")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("labelColorField"))->text(), QStringLiteral("ff2196f3"));
    type(QStringLiteral("labelNameField"), QString(101, u'v'));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("labelNameFieldMessage"))->text(),
              QStringLiteral("Value must have a length less than or equal to 100."));
    EXPECT_TRUE(storeWrites("s11").empty());

    // Another screen writes a key while the dialog is open.
    Store changed = *stores->state().store;
    changed.metadata = changed.metadata.with("onboardingPassed", Json(true));
    selvo::testing::runTask(stores->run(reraviri_stores_event::Set{changed}));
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
    EXPECT_EQ(find<QLabel>(QStringLiteral("labelColorFieldMessage"))->text(), QStringLiteral("القيمة غير صحيحة"));
    type(QStringLiteral("labelColorField"), QStringLiteral("ff0000"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites("s11").size() == 1; }));
    const ordered_json b = {{"userId", "u1"}, {"name", "B"}, {"note", "n"}, {"color", 16711680}};
    EXPECT_EQ(labelsSent(0, "s11"), ordered_json({b, s11["metadata"]["customOrderTags"][1], b}));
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

// A label deleted from the keys: its row goes, and the focus goes back to no
// button of the label that took its place (Enter there would delete that one).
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
