// A merchant sets a store up: a shipping method priced for two wilayas, a
// custom order status, a category and a member invited.

#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

// The shown widgets named `name`, in the order of their parent's layout.
QList<QWidget*> shownAll(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : AppFixture::window->findChildren<QWidget*>(name))
        if (widget->isVisible())
            found << widget;
    std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
        return a->mapTo(AppFixture::window.get(), QPoint()).y() < b->mapTo(AppFixture::window.get(), QPoint()).y();
    });
    return found;
}

bool holdsText(const QWidget* widget, const QString& text)
{
    for (auto* label : widget->findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

// Whether a rates row [desk, home] carries `price`.
bool rowHolds(const ordered_json& rates, int wilaya, double price)
{
    if (!rates.is_array() || static_cast<int>(rates.size()) < wilaya || !rates[wilaya - 1].is_array())
        return false;
    for (const auto& value : rates[wilaya - 1])
        if (value.is_number() && value.get<double>() == price)
            return true;
    return false;
}

class StoreSetupJourney : public Journey {};

TEST_P(StoreSetupJourney, ShippingMethodStatusCategoryAndInvite)
{
    step("sign in and open the shipping methods");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/shipping_methods"));

    step("add a method priced for Alger and Oran");
    clickNamed(QStringLiteral("addShippingMethod"));
    ASSERT_NE(waitShown(QStringLiteral("shippingMethodSheet")), nullptr);
    typeInto(QStringLiteral("sheetName"), QStringLiteral("Express Journey"));
    typeInto(QStringLiteral("sheetRate-16"), QStringLiteral("650"));
    typeInto(QStringLiteral("sheetRate-31"), QStringLiteral("800"));
    clickNamed(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitSent("POST", "/shipping_methods"));
    const ordered_json posted = sent("POST", "/shipping_methods")[0].json();
    EXPECT_EQ(posted["name"], "Express Journey");
    EXPECT_TRUE(rowHolds(posted["rates"], 16, 650)) << posted["rates"].dump();
    EXPECT_TRUE(rowHolds(posted["rates"], 31, 800)) << posted["rates"].dump();
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("shippingMethodSheet")) == nullptr; }));

    step("leave and come back: the method keeps its prices");
    openStorePage(QStringLiteral("/stores/s1/orders"));
    openStorePage(QStringLiteral("/stores/s1/shipping_methods"));
    int index = -1;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QWidget*> rows = shownAll(QStringLiteral("methodRow"));
        for (int i = 0; i < rows.size(); ++i)
            if (holdsText(rows[i], QStringLiteral("Express Journey")))
                index = i;
        return index >= 0;
    })) << "the new method is not listed";
    const QList<QWidget*> cards = shownAll(QStringLiteral("methodCard"));
    ASSERT_GT(cards.size(), index);
    click(cards[index]->findChild<QWidget*>(QStringLiteral("methodCardEdit")));
    auto* alger = waitShown<QLineEdit>(QStringLiteral("sheetRate-16"));
    ASSERT_NE(alger, nullptr);
    EXPECT_EQ(alger->text(), QStringLiteral("650"));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("sheetRate-31"))->text(), QStringLiteral("800"));
    QTest::keyClick(alger, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("shippingMethodSheet")) == nullptr; }));

    step("add a custom order status");
    openStorePage(QStringLiteral("/stores/s1/settings/custom-statuses"));
    server->clearLog();
    clickNamed(QStringLiteral("customStatusAdd"));
    ASSERT_NE(waitShown(QStringLiteral("statusEditorPanel")), nullptr);
    typeInto(QStringLiteral("statusNameField"), QStringLiteral("Rappel client"));
    clickNamed(QStringLiteral("formPanelSubmit"));
    ASSERT_TRUE(waitSent("PUT", "/stores/s1"));
    EXPECT_NE(sent("PUT", "/stores/s1").back().body.find("Rappel client"), std::string::npos);

    step("add a category");
    openStorePage(QStringLiteral("/stores/s1/settings/categories"));
    clickNamed(QStringLiteral("categoryAdd"));
    ASSERT_NE(waitShown(QStringLiteral("categoryPanel")), nullptr);
    typeInto(QStringLiteral("categoryNameField"), QStringLiteral("Bijoux"));
    clickNamed(QStringLiteral("categorySave"));
    ASSERT_TRUE(waitSent("POST", "/categories"));
    EXPECT_EQ(sent("POST", "/categories")[0].json()["name"], "Bijoux");

    step("invite a member");
    openStorePage(QStringLiteral("/stores/s1/settings/members"));
    clickNamed(QStringLiteral("membersAdd"));
    ASSERT_NE(waitShown(QStringLiteral("addMemberDialog")), nullptr);
    typeInto(QStringLiteral("memberEmailField"), QStringLiteral("helper@example.dz"));
    clickNamed(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitSent("POST", "/stores/s1/invites"));
    EXPECT_EQ(sent("POST", "/stores/s1/invites")[0].json()["email"], "helper@example.dz");
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("addMemberDialog")) == nullptr; }));

    step("leave and come back: the status, the category and the invite are shown");
    openStorePage(QStringLiteral("/stores/s1/settings/custom-statuses"));
    EXPECT_TRUE(waitUntil([] {
        for (QWidget* row : shownAll(QString()))
            if (row->objectName().startsWith(QLatin1String("statusRow-")) && row->objectName().contains(QLatin1String("Rappel client")))
                return true;
        return false;
    })) << "the new status is not listed";
    openStorePage(QStringLiteral("/stores/s1/settings/categories"));
    EXPECT_TRUE(waitText(QStringLiteral("Bijoux"))) << "the new category is not listed";
    openStorePage(QStringLiteral("/stores/s1/settings/members"));
    EXPECT_TRUE(waitText(QStringLiteral("helper@example.dz"))) << "the invite is not listed";
}

INSTANTIATE_TEST_SUITE_P(Journeys, StoreSetupJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
