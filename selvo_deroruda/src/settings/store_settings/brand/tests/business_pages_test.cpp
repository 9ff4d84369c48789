#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using ui::testing::StoresTestEnv;

TEST(BusinessRules, BranchLinesCommunesAndListPositions)
{
    const QString none = QStringLiteral("City and state not specified");
    const QString algiers = getStateByCode(QStringLiteral("16"))->name + QStringLiteral(", ") +
                            getCitiesByStateCode(QStringLiteral("16")).front().name;
    struct Case {
        std::optional<std::string> state, city;
        QString line;
    };
    const Case cases[] = {
        {"16", "01", algiers}, {"16", std::nullopt, none}, {std::nullopt, "01", none},
        {"99", "01", none},    {"16", "999", none},        {"x", "01", none}, {"16", "ab", none},
    };
    for (const Case& c : cases)
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QString line = branchSubtitle(EmbaddedAddress{.city = c.city, .state = c.state}, none, direction);
            line.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202C}]")));
            // Right to left the parts are joined by the Arabic comma.
            QString expected = c.line;
            if (direction == Qt::RightToLeft && expected != none)
                expected.replace(QStringLiteral(", "), QStringLiteral("\u060C "));
            EXPECT_EQ(line, expected) << c.state.value_or("-") << "/" << c.city.value_or("-");
        }

    EXPECT_EQ(communeAfterWilayaChange(QStringLiteral("16"), QStringLiteral("05")), QStringLiteral("05"));
    const QString beyond = QStringLiteral("%1").arg(getCitiesByStateCode(QStringLiteral("33")).size() + 1);
    EXPECT_EQ(communeAfterWilayaChange(QStringLiteral("33"), beyond), std::nullopt);
    EXPECT_EQ(communeAfterWilayaChange(QStringLiteral("16"), QString()), std::nullopt);

    const EmbaddedContact a{.value = "a"}, b{.value = "b"};
    const List<EmbaddedContact> list{a, b, a};
    EXPECT_EQ(entryToChange(list, 2, a), 2u);     // still there: that one
    EXPECT_EQ(entryToChange(list, 1, a), 0u);     // moved: the first equal
    EXPECT_EQ(entryToChange(list, 0, EmbaddedContact{.value = "c"}), std::nullopt);
    EXPECT_EQ(withEntryRemoved(list, 2, a)->size(), 2u);
    EXPECT_EQ((*withEntryRemoved(list, 2, a))[0], a);  // only the one acted on goes
    EXPECT_EQ(contactTypeText(EmbaddedContactType::whatsapp), QStringLiteral("whatsapp"));
}

class BusinessPagesTest : public ui::testing::StoreSettingsFixture {
protected:
    void lay(const char* key, ordered_json value)
    {
        ordered_json s1 = seedStore("s1");
        s1[key] = std::move(value);
        StoresTestEnv::server().put("stores", s1);
        StoresTestEnv::server().clearLog();
    }
    void openPage(QWidget* (*create)(const QString&, QWidget*))
    {
        openStore(QStringLiteral("s1"));
        view = show(create(QStringLiteral("s1"), nullptr));
        advance(400);
    }
    void type(const char* name, const QString& text)
    {
        auto* input = find<QLineEdit>(QLatin1String(name));
        ASSERT_NE(input, nullptr) << name;
        input->setFocus();
        input->selectAll();
        if (text.isEmpty())
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClicks(input, text);
    }
    void pick(const char* combo, int index)
    {
        auto* box = find<QComboBox>(QLatin1String(combo));
        box->setCurrentIndex(index);
        emit box->activated(index);
        settle();
    }
    void save() { window->findChild<FormDialog*>()->submit(); }
    [[nodiscard]] QString message(const char* field) const
    {
        auto* label = find<QLabel>(QLatin1String(field) + QStringLiteral("Message"));
        return label && label->isVisible() ? label->text() : QString();
    }
    void waitClosed()
    {
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return window->findChildren<FormDialog*>().empty();
        }));
    }
    [[nodiscard]] std::vector<QWidget*> rowsOf(const char* prefix) const
    {
        return rows(QLatin1String(prefix) + QStringLiteral("\\d+$"));
    }
    QWidget* view = nullptr;
};

TEST_F(BusinessPagesTest, ANewBranchIsAppendedWithItsCodesAndAFreshId)
{
    lay("addresses", ordered_json::parse(R"([{"city":"01","state":"16","country":"DZ","street":"Siège",)"
                                         R"("zip":"16000","location":{"geohash":"g","lat":1.5,"long":2.5},"metadata":{"id":"b1"}},)"
                                         R"({"city":null,"state":"31","country":"DZ","street":"","zip":null,"location":null,"metadata":{}}])"));
    openPage(&createBranchesSettingsView);
    shot(QStringLiteral("business_branches_en"));
    const auto list = rowsOf("branchRow-");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->findChild<QLabel*>(QStringLiteral("branchRow-0Subtitle"))->text().remove(
                  QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202C}]"))),
              getStateByCode(QStringLiteral("16"))->name + QStringLiteral(", ") +
                  getCitiesByStateCode(QStringLiteral("16")).front().name);
    EXPECT_EQ(list[1]->findChild<QLabel*>(QStringLiteral("branchRow-1Subtitle"))->text(),
              QStringLiteral("City and state not specified"));

    click(find<QPushButton>(QStringLiteral("entryAdd")));
    shot(QStringLiteral("business_branch_dialog_en"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("branchWilayaField"))->currentData().toString(), QStringLiteral("09"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("branchCommuneField"))->currentData().toString(), QStringLiteral("01"));
    type("branchAddressField", QString(101, u'r'));
    EXPECT_EQ(message("branchAddressField"), QStringLiteral("Value must have a length less than or equal to 100."));
    type("branchAddressField", QStringLiteral(" r "));
    pick("branchWilayaField", 15);  // another wilaya clears the commune in Add
    EXPECT_EQ(find<QComboBox>(QStringLiteral("branchCommuneField"))->currentIndex(), -1);
    save();
    settle();
    EXPECT_EQ(message("branchCommuneField"), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(storeWrites().empty());
    pick("branchWilayaField", 8);
    pick("branchCommuneField", 0);
    StoresTestEnv::server().script(
        "PUT", "/stores/s1", Answer::json(422, {{"errors", {{{"message", "Bad state"}, {"field", "shippingState"}}}}}), 1);
    save();
    ASSERT_TRUE(waitFor([&] { return !message("branchWilayaField").isEmpty(); }));
    EXPECT_EQ(message("branchWilayaField"), QStringLiteral("Bad state"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2; }));
    ordered_json sent = storeWrites()[1]["addresses"];
    ASSERT_EQ(sent.size(), 3u);
    const std::string id = sent[2]["metadata"]["id"];
    EXPECT_EQ(id.size(), 8u);
    sent[2]["metadata"]["id"] = "<id>";
    EXPECT_EQ(sent[2].dump(), R"({"city":"01","state":"09","country":"DZ","street":" r ","zip":null,"location":null,"metadata":{"id":"<id>"}})");
}

TEST_F(BusinessPagesTest, EditingABranchKeepsWhatItDoesNotShowAndTheCommuneWhileItExists)
{
    lay("addresses", ordered_json::parse(R"([{"city":"05","state":"16","country":"DZ","street":"Siège",)"
                                         R"("zip":"16000","location":{"geohash":"g","lat":1.5,"long":2.5},"metadata":{"id":"b1"}}])"));
    openPage(&createBranchesSettingsView);
    click(find<QToolButton>(QStringLiteral("branchEdit")));
    pick("branchWilayaField", 30);  // wilaya 31 has a fifth commune: kept
    EXPECT_EQ(find<QComboBox>(QStringLiteral("branchCommuneField"))->currentData().toString(), QStringLiteral("05"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["addresses"][0].dump(),
              R"({"city":"05","state":"31","country":"DZ","street":"Siège","zip":"16000",)"
              R"("location":{"geohash":"g","lat":1.5,"long":2.5},"metadata":{"id":"b1"}})");
}

// Another screen changes the branch's street and zip while its dialog is
// open here: the dialog shows their street, and a wilaya chosen here goes
// over their branch, found by its id.
TEST_F(BusinessPagesTest, AnEditShowsAndGoesOverTheBranchChangedElsewhere)
{
    lay("addresses", ordered_json::parse(R"([{"city":"05","state":"16","country":"DZ","street":"Siege",)"
                                         R"("zip":"16000","location":null,"metadata":{"id":"b1"}}])"));
    openPage(&createBranchesSettingsView);
    click(find<QToolButton>(QStringLiteral("branchEdit")));
    EmbaddedAddress moved = stores->state().store->addresses[0];
    moved.street = "Annex";
    moved.zip = "16001";
    StoreUpdate update;
    update.addresses = List<EmbaddedAddress>({moved});
    writeElsewhere(update);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("branchAddressField"))->text(), QStringLiteral("Annex"));
    pick("branchWilayaField", 30);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const char* expected = R"({"city":"05","state":"31","country":"DZ","street":"Annex","zip":"16001",)"
                           R"("location":null,"metadata":{"id":"b1"}})";
    EXPECT_EQ(storeWrites()[0]["addresses"][0].dump(), expected);
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["addresses"][0].dump(), expected);
    waitClosed();
}

// Another screen renames the contact while its dialog is open here, where
// the value was typed: the dialog shows their name and keeps the value, and
// the save sends both over their contact.
TEST_F(BusinessPagesTest, AnEditShowsAndGoesOverTheContactChangedElsewhere)
{
    lay("contacts", ordered_json::parse(R"([{"name":"Shop","type":"whatsapp","value":"0550","metadata":{"id":"c1"}}])"));
    openPage(&createContactsSettingsView);
    click(view->findChildren<QToolButton*>(QStringLiteral("contactEdit"))[0]);
    type("contactValueField", QStringLiteral("0551"));
    EmbaddedContact renamed = stores->state().store->contacts[0];
    renamed.name = "Main shop";
    StoreUpdate update;
    update.contacts = List<EmbaddedContact>({renamed});
    writeElsewhere(update);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("contactNameField"))->text(), QStringLiteral("Main shop"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("contactValueField"))->text(), QStringLiteral("0551"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const char* expected = R"({"name":"Main shop","type":"whatsapp","value":"0551","metadata":{"id":"c1"}})";
    EXPECT_EQ(storeWrites()[0]["contacts"][0].dump(), expected);
    EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["contacts"][0].dump(), expected);
    waitClosed();
}

// A teammate deletes the branch or contact while its edit or delete dialog is
// open here: nothing is sent, the merchant is told why, and an edit's dialog
// stays with what was typed.
TEST_F(BusinessPagesTest, AnEntryDeletedElsewhereMeanwhileIsToldAndNothingIsSent)
{
    const struct {
        const char* name;
        const char* key;
        QWidget* (*create)(const QString&, QWidget*);
        const char* edit;
        const char* remove;
        const char* field;
        bool editing;
    } cases[] = {
        {"branch edit", "addresses", &createBranchesSettingsView, "branchEdit", "branchDelete", "branchAddressField", true},
        {"branch delete", "addresses", &createBranchesSettingsView, "branchEdit", "branchDelete", "branchAddressField", false},
        {"contact edit", "contacts", &createContactsSettingsView, "contactEdit", "contactDelete", "contactValueField", true},
        {"contact delete", "contacts", &createContactsSettingsView, "contactEdit", "contactDelete", "contactValueField", false},
    };
    const ordered_json entries = {
        {"addresses", ordered_json::parse(R"([{"city":"05","state":"16","country":"DZ","street":"Siege",)"
                                          R"("zip":null,"location":null,"metadata":{"id":"b1"}}])")},
        {"contacts", ordered_json::parse(R"([{"name":"Shop","type":"whatsapp","value":"0550","metadata":{"id":"c1"}}])")}};
    const QString told = QStringLiteral("This entry was renamed or deleted meanwhile. The list now shows it as it is saved.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lay(c.key, entries[c.key]);
        openPage(c.create);
        auto snacks = recordSnacks();
        click(view->findChildren<QToolButton*>(QLatin1String(c.editing ? c.edit : c.remove))[0]);
        ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
        s1[c.key] = ordered_json::array();
        StoresTestEnv::server().put("stores", s1);
        StoresTestEnv::server().clearLog();
        if (c.editing) {
            type(c.field, QStringLiteral("typed here"));
            save();
            ASSERT_TRUE(waitFor([&] {
                auto* card = find<AlertCard>(QStringLiteral("formErrorCard"));
                return card && card->isVisible() && card->title() == told;
            }));
            EXPECT_EQ(find<QLineEdit>(QLatin1String(c.field))->text(), QStringLiteral("typed here"));
        } else {
            click(find<QPushButton>(QStringLiteral("entryDeleteConfirm")));
            ASSERT_TRUE(waitFor([&] {
                return std::any_of(snacks->begin(), snacks->end(), [&](const QString& shown) { return shown.contains(told); });
            }));
        }
        EXPECT_TRUE(storeWrites().empty());
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        delete view;
        view = nullptr;
        advance(10000);  // the snack bar told goes, so the next case's shows
    }
}

TEST_F(BusinessPagesTest, AContactWithOnlyAValueIsAPhoneWithAFreshId)
{
    lay("contacts", ordered_json::array());
    openPage(&createContactsSettingsView);
    EXPECT_EQ(find<QLabel>(QStringLiteral("entryEmptyText"))->text(), QStringLiteral("No contact methods added yet"));
    click(find<QPushButton>(QStringLiteral("entryAdd")));
    shot(QStringLiteral("business_contact_dialog_en"));
    type("contactValueField", QStringLiteral("v"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    ordered_json sent = storeWrites()[0]["contacts"];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["metadata"]["id"].get<std::string>().size(), 8u);
    sent[0]["metadata"]["id"] = "<id>";
    EXPECT_EQ(sent[0].dump(), R"({"name":null,"type":"phone","value":"v","metadata":{"id":"<id>"}})");
}

TEST_F(BusinessPagesTest, OfTwoEqualContactsOnlyTheOneActedOnChanges)
{
    lay("contacts", ordered_json::parse(R"([{"name":"Shop","type":"whatsapp","value":"0550","metadata":{"id":"c1"}},)"
                                        R"({"name":null,"type":"email","value":"a@b.dz","metadata":{}},)"
                                        R"({"name":null,"type":"email","value":"a@b.dz","metadata":{}}])"));
    openPage(&createContactsSettingsView);
    auto snacks = recordSnacks();
    shot(QStringLiteral("business_contacts_en"));
    EXPECT_EQ(rowsOf("contactRow-")[0]->findChild<QLabel*>(QStringLiteral("contactRow-0Subtitle"))->text(),
              QStringLiteral("whatsapp"));

    // Edit keeps the id.
    click(view->findChildren<QToolButton*>(QStringLiteral("contactEdit"))[0]);
    type("contactValueField", QStringLiteral("0551"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["contacts"][0].dump(), R"({"name":"Shop","type":"whatsapp","value":"0551","metadata":{"id":"c1"}})");
    waitClosed();
    ASSERT_TRUE(waitFor([&] { return rowsOf("contactRow-").size() == 3; }));

    // A refused delete shows the error and keeps the confirmation.
    StoresTestEnv::server().script("PUT", "/stores/s1", Answer::json(500, {{"message", "down"}}), 1);
    click(rowsOf("contactRow-")[2]->findChild<QToolButton*>(QStringLiteral("contactDelete")));
    advance(400);
    click(find<QPushButton>(QStringLiteral("entryDeleteConfirm")));
    ASSERT_TRUE(waitFor([&] {
        advance(3000);
        return std::count(snacks->begin(), snacks->end(), QStringLiteral("down")) == 1;
    }));
    ASSERT_NE(find<QPushButton>(QStringLiteral("entryDeleteConfirm")), nullptr);

    // The second press while the save runs sends nothing; only the third row goes.
    StoresTestEnv::server().route("PUT", "/stores/s1", [](const LoggedRequest&) -> std::optional<Answer> {
        QThread::msleep(150);
        return std::nullopt;
    });
    auto* confirm = find<QPushButton>(QStringLiteral("entryDeleteConfirm"));
    ASSERT_TRUE(waitFor([&] { return confirm->isEnabled(); }));
    click(confirm);
    click(confirm);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return rowsOf("contactRow-").size() == 2; }));
    settle();
    EXPECT_EQ(storeWrites().size(), 3u);
    EXPECT_EQ(storeWrites()[2]["contacts"].size(), 2u);
    EXPECT_EQ(storeWrites()[2]["contacts"][1]["type"], "email");
}

// An entry deleted from the keys: the row below takes its place, and the
// focus goes to none of its buttons (Enter there would delete that one too),
// but to a control shown.
TEST_F(BusinessPagesTest, AnEntryDeletedFromTheKeysLeavesTheFocusOffTheNextOne)
{
    struct Case {
        const char* key;
        const char* list;
        QWidget* (*create)(const QString&, QWidget*);
        const char* row;
        const char* remove;
        const char* next;
    };
    const Case cases[] = {
        {"contacts",
         R"([{"name":"Shop","type":"whatsapp","value":"0550","metadata":{}},{"name":null,"type":"email","value":"a@b.dz","metadata":{}}])",
         &createContactsSettingsView, "contactRow-", "contactDelete", "a@b.dz"},
        {"addresses",
         R"([{"city":"01","state":"16","country":"DZ","street":"Siège","zip":null,"location":null,"metadata":{}},)"
         R"({"city":"01","state":"31","country":"DZ","street":"Annexe","zip":null,"location":null,"metadata":{}}])",
         &createBranchesSettingsView, "branchRow-", "branchDelete", "Annexe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        lay(c.key, ordered_json::parse(c.list));
        openPage(c.create);
        ASSERT_TRUE(waitFor([&] { return rowsOf(c.row).size() == 2; }));
        ASSERT_TRUE(deleteFromTheKeys(rowsOf(c.row)[0]->findChild<QToolButton*>(QLatin1String(c.remove)),
                                      QStringLiteral("entryDeleteConfirm")));
        ASSERT_TRUE(waitFor([&] { return rowsOf(c.row).size() == 1 && topRoute() == nullptr; }));
        advance(400);
        QWidget* next = rowsOf(c.row)[0];
        bool shown = false;
        for (QLabel* label : next->findChildren<QLabel*>())
            shown = shown || label->text() == QLatin1String(c.next);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(waitFor([&] { return focusShown(); }));
        EXPECT_FALSE(focusIn(next));
        // The view goes with the focus: none of it to the bar telling the delete.
        delete view;
        settle();
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(focus && focus->objectName().startsWith(QLatin1String("snackBar")))
            << focus->objectName().toStdString();
    }
}

TEST_F(BusinessPagesTest, Screenshots)
{
    lay("addresses", ordered_json::parse(R"([{"city":"01","state":"16","country":"DZ","street":"12 rue Didouche",)"
                                         R"("zip":null,"location":null,"metadata":{"id":"b1"}}])"));
    ordered_json s1 = seedStore("s1");
    s1["contacts"] = ordered_json::parse(R"([{"name":"Shop","type":"whatsapp","value":"0550 12 34 56","metadata":{"id":"c1"}}])");
    StoresTestEnv::server().put("stores", s1);
    for (Language language : {Language::ar, Language::fr}) {
        openScreen(1000, 800, language);
        const QString suffix = suffixOf(language);
        openPage(&createBranchesSettingsView);
        shot(QStringLiteral("business_branches_") + suffix);
        click(find<QToolButton>(QStringLiteral("branchEdit")));
        shot(QStringLiteral("business_branch_dialog_") + suffix);
        topRoute()->dismiss();
        advance(400);
        delete view;
        view = show(createContactsSettingsView(QStringLiteral("s1"), nullptr));
        advance(400);
        shot(QStringLiteral("business_contacts_") + suffix);
        EXPECT_EQ(find<QLabel>(QStringLiteral("contactRow-0Subtitle"))->text(), QStringLiteral("whatsapp"));
        click(find<QToolButton>(QStringLiteral("contactEdit")));
        shot(QStringLiteral("business_contact_dialog_") + suffix);
        topRoute()->dismiss();
        advance(400);
        delete view;
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
