#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "testing/screenshot.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

class CustomStatusesViewTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        openStore(QStringLiteral("s1"));
    }
    void openView(const QString& storeId = QStringLiteral("s1"))
    {
        view = show(createCustomStatusesSettingsView(storeId, nullptr));
        settle();
    }
    [[nodiscard]] std::vector<std::string> sentNames(std::size_t write) const
    {
        std::vector<std::string> out;
        const auto writes = storeWrites();
        for (const auto& s : writes.at(write)["configs"]["customStatusMappings"])
            out.push_back(s["name"]);
        return out;
    }
    void type(const QString& field, const QString& text)
    {
        auto* input = find<QLineEdit>(field);
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    // Presses row `from`'s grip and drops it low over row `over`.
    void dragRow(int from, int over)
    {
        const auto list = rows(QStringLiteral("statusRow-"));
        auto* grip = list.at(std::size_t(from))->findChild<QWidget*>(QStringLiteral("statusGrip-%1").arg(from));
        ASSERT_NE(grip, nullptr);
        auto send = [&](QEvent::Type type, QWidget* target, Qt::MouseButtons buttons) {
            const QPoint local(target->width() / 2, target->height() - 2);
            const QPoint global = target->mapToGlobal(local);
            QMouseEvent event(type, grip->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(grip, &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, list.at(std::size_t(over)), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, list.at(std::size_t(over)), Qt::NoButton);
    }
    QWidget* view = nullptr;
};

TEST_F(CustomStatusesViewTest, TheSwitchSendsTheWholeConfigsThenShowsTheStoresValue)
{
    openView();
    auto snacks = recordSnacks();
    auto* toggle = find<ToggleSwitch>(QStringLiteral("customStatusSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("customStatusSwitchState"))->text(), QStringLiteral("Disabled"));
    click(toggle);
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("customStatusSwitchState"))->text() == "Enabled"; }));
    const auto writes = storeWrites();
    ASSERT_EQ(writes.size(), 1u);
    ordered_json expected = seedStore("s1")["configs"];
    EXPECT_EQ(writes[0].size(), 1u);
    EXPECT_EQ(writes[0]["configs"]["currencies"], expected["currencies"]);
    EXPECT_EQ(writes[0]["configs"]["customStatusEnabled"], true);
    EXPECT_EQ(writes[0]["configs"]["selectedCountry"], "DZ");
    EXPECT_EQ(writes[0]["configs"]["customStatusMappings"].size(), 4u);
    ASSERT_TRUE(waitFor([&] { return !snacks->empty() && snacks->back().contains("Updated successfully"); }));
    EXPECT_TRUE(snacks->front().contains(QStringLiteral("Update...")));
}

TEST_F(CustomStatusesViewTest, AddingTrimsTheNameAndAppendsEveryKey)
{
    openView();
    click(find<QPushButton>(QStringLiteral("customStatusAdd")));
    ASSERT_NE(find<QWidget>(QStringLiteral("statusEditorPanel")), nullptr);
    // A blank name is refused under the field, nothing sent.
    type(QStringLiteral("statusNameField"), QStringLiteral("   "));
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("statusNameFieldMessage"))->text(), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(storeWrites().empty());

    type(QStringLiteral("statusNameField"), QStringLiteral("  Waiting  "));
    type(QStringLiteral("statusCodeField"), QStringLiteral("   "));
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("statusEditorPanel")) == nullptr; }));
    const auto writes = storeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["configs"]["customStatusMappings"].back().dump(),
              R"({"name":"Waiting","code":null,"color":null,"enabled":true,"status":null,"deliveryStatus":null,"paymentStatus":null,"next":[]})");
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("statusRow-")).size() == 5; }));
}

// A save after another store became current sends nothing and keeps the panel
// with what was typed (it closed as if saved).
TEST_F(CustomStatusesViewTest, ASaveAfterTheStoreChangedKeepsThePanel)
{
    openView();
    click(find<QPushButton>(QStringLiteral("customStatusAdd")));
    ASSERT_NE(find<QWidget>(QStringLiteral("statusEditorPanel")), nullptr);
    type(QStringLiteral("statusNameField"), QStringLiteral("Waiting"));
    selvo::testing::runTask(stores->run(reraviri_stores_event::Find{QStringLiteral("s6")}));
    ASSERT_EQ(stores->state().store->id, "s6");
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    advance(1500);
    ASSERT_NE(find<QWidget>(QStringLiteral("statusEditorPanel")), nullptr);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("statusNameField"))->text(), QStringLiteral("Waiting"));
    EXPECT_TRUE(storeWrites("s1").empty());
    EXPECT_TRUE(storeWrites("s6").empty());
}

TEST_F(CustomStatusesViewTest, DeletingANameRemovesEveryStatusOfThatName)
{
    openView();
    auto list = rows(QStringLiteral("statusRow-"));
    ASSERT_EQ(list.size(), 4u);
    click(list[1]->findChild<QToolButton*>(QStringLiteral("statusDelete")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("deleteStatusMessage"))->text(),
              QStringLiteral("Are you sure you want to delete status \"Pas de réponse\"?"));
    click(find<QPushButton>(QStringLiteral("deleteStatusConfirm")));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("statusRow-")).size() == 2; }));
    EXPECT_EQ(sentNames(0), (std::vector<std::string>{"Confirmée", "Livrée"}));
}

// A teammate renames the status (its edit) or deletes it (its delete) on the
// server while the panel is open here: nothing is sent, the merchant is told,
// an edit keeps what was typed, and the list shows the statuses as saved.
class CustomStatusGoneTest : public CustomStatusesViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CustomStatusGoneTest, AStatusRenamedOrDeletedElsewhereMeanwhileIsToldAndNothingIsSent)
{
    const bool editing = GetParam();
    ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
    openView();
    auto snacks = recordSnacks();
    click(rows(QStringLiteral("statusRow-"))[editing ? 0 : 1]->findChild<QToolButton*>(
        editing ? QStringLiteral("statusEdit") : QStringLiteral("statusDelete")));
    ordered_json& list = s1["configs"]["customStatusMappings"];
    if (editing)
        list[0]["name"] = "Validée";
    else
        list = ordered_json::array({list[0], list[3]});
    StoresTestEnv::server().put("stores", s1);
    const QString told = QStringLiteral("This entry was renamed or deleted meanwhile. The list now shows it as it is saved.");
    if (editing) {
        type(QStringLiteral("statusCodeField"), QStringLiteral("ok"));
        click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
        ASSERT_TRUE(waitFor([&] {
            auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
            return card && card->isVisible() && card->title() == told;
        }));
        ASSERT_NE(find<QWidget>(QStringLiteral("statusEditorPanel")), nullptr);
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("statusCodeField"))->text(), QStringLiteral("ok"));
    } else {
        click(find<QPushButton>(QStringLiteral("deleteStatusConfirm")));
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(snacks->begin(), snacks->end(), [&](const QString& shown) { return shown.contains(told); });
        }));
    }
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["configs"]["customStatusMappings"], list);
    QStringList saved;
    for (const auto& status : list)
        saved.push_back(QString::fromStdString(status["name"]));
    EXPECT_TRUE(waitFor([&] {
        QStringList shown;
        for (QWidget* row : rows(QStringLiteral("statusRow-")))
            shown.push_back(row->findChild<QLabel*>(QStringLiteral("statusName"))->text());
        return shown == saved;
    }));
}

INSTANTIATE_TEST_SUITE_P(, CustomStatusGoneTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Edit" : "Delete"); });

// A row's mapping line, however long and in whatever language, shows whole
// lines at a narrow window: none is cut through at the row's edge.
TEST_F(CustomStatusesViewTest, TheMappingLinesShowWholeLinesAtANarrowWindow)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        SCOPED_TRACE(int(language));
        openScreen(460, 800, language);
        openStore(QStringLiteral("s1"));
        openView();
        const auto rowsShown = rows(QStringLiteral("statusRow-"));
        ASSERT_EQ(rowsShown.size(), 4u);
        for (QWidget* row : rowsShown) {
            auto* subtitle = row->findChild<QLabel*>(QStringLiteral("statusSubtitle"));
            ASSERT_NE(subtitle, nullptr);
            EXPECT_LE(subtitle->heightForWidth(subtitle->width()), subtitle->height()) << subtitle->text().toStdString();
        }
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("custom_statuses_narrow_%1").arg(int(language)));
    }
}

// Each "label: value" of a mapping line is written as the language writes it:
// French with a narrow no-break space before the colon.
TEST_F(CustomStatusesViewTest, TheMappingLinePunctuatesAsTheLanguageDoes)
{
    const struct {
        Language language;
        const char* line;
    } cases[] = {
        {Language::en, "Status: accepted • Delivery: pending • Payment: unpaid • Code: confirmed • Suggested next: Pas de réponse"},
        {Language::fr, "Statut\u202f: accepted • Livraison\u202f: pending • Paiement\u202f: unpaid • Code\u202f: confirmed • "
                       "Suivants suggérés\u202f: Pas de réponse"},
        {Language::ar, "حالة: accepted • توصيل: pending • دفع: unpaid • كود: confirmed • التالية المقترحة: Pas de réponse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        openScreen(800, 800, c.language);
        openStore(QStringLiteral("s1"));
        openView();
        const auto list = rows(QStringLiteral("statusRow-"));
        ASSERT_EQ(list.size(), 4u);
        auto* subtitle = list[0]->findChild<QLabel*>(QStringLiteral("statusSubtitle"));
        ASSERT_NE(subtitle, nullptr);
        EXPECT_EQ(subtitle->text(), QString::fromUtf8(c.line));
    }
}

TEST_F(CustomStatusesViewTest, EditingOffersEveryOtherStatusAsNextAndKeepsUnknownReferences)
{
    openView();
    auto list = rows(QStringLiteral("statusRow-"));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->findChild<QLabel*>(QStringLiteral("statusSubtitle"))->text(),
              QStringLiteral("Status: accepted • Delivery: pending • Payment: unpaid • Code: confirmed • Suggested next: Pas de réponse"));
    EXPECT_EQ(list[3]->findChild<QLabel*>(QStringLiteral("statusSubtitle"))->text(), QStringLiteral("No mapping"));
    click(list[0]->findChild<QToolButton*>(QStringLiteral("statusEdit")));
    EXPECT_EQ(find<QWidget>(QStringLiteral("nextChip-confirmed")), nullptr);
    auto* chosen = find<OptionChip>(QStringLiteral("nextChip-no_answer"));
    auto* other = find<OptionChip>(QStringLiteral("nextChip-no_answer_2"));
    ASSERT_TRUE(chosen && other);
    EXPECT_TRUE(chosen->isChecked());
    EXPECT_FALSE(other->isChecked());
    click(chosen);
    click(other);
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const auto sent = storeWrites()[0]["configs"]["customStatusMappings"];
    EXPECT_EQ(sent[0]["next"], ordered_json({"no_answer_2"}));
    EXPECT_EQ(sent[0]["name"], "Confirmée");
    EXPECT_EQ(sent.size(), 4u);
}

// A teammate switches the status off, recolours it and links another order
// status while its editor is open here, where the code was typed: the editor
// shows their switch and link and keeps the typed code; renaming then keeps
// their values, and the edit is not dropped because the status no longer
// equals the one the editor opened with.
TEST_F(CustomStatusesViewTest, AnEditShowsAndGoesOverTheStatusAsTheStoreHasIt)
{
    openView();
    click(rows(QStringLiteral("statusRow-"))[0]->findChild<QToolButton*>(QStringLiteral("statusEdit")));
    ASSERT_NE(find<QWidget>(QStringLiteral("statusEditorPanel")), nullptr);
    type(QStringLiteral("statusCodeField"), QStringLiteral("ok"));
    writeConfigsElsewhere([](StoreConfigs& configs) {
        std::vector<CustomStatusMapping> list = configs.customStatusMappings.vector();
        list[0].enabled = false;
        list[0].color = ArgbColor(0xFF00FF00);
        list[0].status = OrderStatus::review;
        list[0].code = "theirs";
        configs.customStatusMappings = List<CustomStatusMapping>(list);
    });
    EXPECT_FALSE(find<ToggleSwitch>(QStringLiteral("statusEnabledField"))->isChecked());
    EXPECT_EQ(find<QComboBox>(QStringLiteral("statusOrderLink"))->currentText(), QStringLiteral("review"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("statusCodeField"))->text(), QStringLiteral("ok"));
    type(QStringLiteral("statusNameField"), QStringLiteral("Confirmed"));
    // The code typed here over the teammate's: told once, naming it, nothing sent.
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    const QString told = QStringLiteral("Changed elsewhere while you were editing: Code (theirs). Nothing was saved; "
                                        "the form keeps your values, and saving again puts them in place of those.");
    ASSERT_TRUE(waitFor([&] {
        auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
        return card && card->isVisible() && card->title() == told;
    }));
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("statusCodeField"))->text(), QStringLiteral("ok"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("statusNameField"))->text(), QStringLiteral("Confirmed"));
    click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    ordered_json expected = seedStore("s1")["configs"]["customStatusMappings"][0];
    expected["name"] = "Confirmed";
    expected["code"] = "ok";
    expected["status"] = "review";
    expected["enabled"] = false;
    expected["color"] = 0xFF00FF00;
    EXPECT_EQ(storeWrites()[0]["configs"]["customStatusMappings"][0], expected);
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["configs"]["customStatusMappings"][0], expected);
}

TEST_F(CustomStatusesViewTest, DraggingByTheGripMovesTheStatusWhereItIsDropped)
{
    openView();
    auto list = rows(QStringLiteral("statusRow-"));
    ASSERT_EQ(list.size(), 4u);
    dragRow(0, 3);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(sentNames(0), (std::vector<std::string>{"Pas de réponse", "Pas de réponse", "Livrée", "Confirmée"}));
}

// A teammate adds a status at the top, or deletes the one dragged here, before
// its hub event comes: the drag moves the status its row showed, or sends
// nothing and tells the merchant.
class CustomStatusDragTest : public CustomStatusesViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CustomStatusDragTest, ADragMovesTheStatusItsRowShowedOverATeammatesChange)
{
    const bool deleted = GetParam();
    ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
    const ordered_json statuses = s1["configs"]["customStatusMappings"];
    openView();
    ASSERT_EQ(rows(QStringLiteral("statusRow-")).size(), 4u);
    auto snacks = recordSnacks();
    ordered_json& held = s1["configs"]["customStatusMappings"];
    if (deleted)
        held.erase(held.begin());
    else
        held.insert(held.begin(), ordered_json{{"name", "Nouvelle"}, {"code", "new"}, {"next", ordered_json::array()}});
    StoresTestEnv::server().put("stores", s1);
    dragRow(0, 3);
    if (deleted) {
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(snacks->begin(), snacks->end(),
                               [](const QString& shown) { return shown.contains(QStringLiteral("renamed or deleted meanwhile")); });
        }));
        EXPECT_TRUE(storeWrites().empty());
        return;
    }
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(sentNames(0), (std::vector<std::string>{"Nouvelle", "Pas de réponse", "Pas de réponse", "Livrée", "Confirmée"}));
    EXPECT_EQ(storeWrites()[0]["configs"]["customStatusMappings"].back(), statuses[0]);
}

INSTANTIATE_TEST_SUITE_P(, CustomStatusDragTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "DraggedOneDeleted" : "OneAddedAtTheTop"); });

TEST_F(CustomStatusesViewTest, AnotherStoresRouteShowsTheLogoAndSendsNothing)
{
    openView(QStringLiteral("s6"));
    auto* page = dynamic_cast<SettingsPage*>(view);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(rows(QStringLiteral("statusRow-")).empty());
    settle();
    EXPECT_TRUE(StoresTestEnv::server().requests("PUT", "/stores/s6").empty());
}

TEST_F(CustomStatusesViewTest, GalleryPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1100, 760, language);
        openStore(QStringLiteral("s1"));
        openView();
        shot(QStringLiteral("custom_statuses_") + suffixOf(language));
        click(rows(QStringLiteral("statusRow-"))[0]->findChild<QToolButton*>(QStringLiteral("statusEdit")));
        shot(QStringLiteral("custom_status_panel_") + suffixOf(language));
        // A code typed here that a teammate set otherwise: the refusal in the panel.
        type(QStringLiteral("statusCodeField"), QStringLiteral("ok"));
        writeConfigsElsewhere([theirs = "theirs-" + suffixOf(language).toStdString()](StoreConfigs& configs) {
            std::vector<CustomStatusMapping> list = configs.customStatusMappings.vector();
            list[0].code = theirs;
            configs.customStatusMappings = List<CustomStatusMapping>(list);
        });
        click(find<QPushButton>(QStringLiteral("formPanelSubmit")));
        ASSERT_TRUE(waitFor([&] {
            auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
            return card && card->isVisible();
        }));
        shot(QStringLiteral("custom_status_refusal_") + suffixOf(language));
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
