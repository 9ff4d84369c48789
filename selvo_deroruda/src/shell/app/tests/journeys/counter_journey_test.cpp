// The counter and the account: a sale at the point of sale that lands in the
// orders, money sent from the partner portal, and feedback sent from the
// profile menu.

#include "selvo_deroruda/src/shell/app/tests/journeys/order_rows.h"
#include "selvo_deroruda/src/counter/partner/portal_parts.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <QPlainTextEdit>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

// The digits of a text's first number read as one whole amount, its marks
// taken for grouping (Arabic groups whole dinars with a dot: "12.400 دج").
std::optional<double> wholeAmountIn(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (!digits.isEmpty() && c != u'.' && c != u',' && c != QChar(0x066C) && c != QChar(0x00A0)
                 && c != QChar(0x202F) && c != u' ')
            break;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Whether a shown label reads `amount` (in any digits and grouping).
bool showsAmount(double amount)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* label : top->findChildren<QLabel*>())
            if (label->isVisible()
                && (amountIn(label->text()) == amount
                    || (amount == std::floor(amount) && wholeAmountIn(label->text()) == amount)))
                return true;
    return false;
}

class CounterJourney : public Journey {};

TEST_P(CounterJourney, SaleAtTheCounterLandsInOrders)
{
    step("sign in and open the point of sale");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/pos"));
    pos::POSView* pos = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pos = shown<pos::POSView>()) && !pos->isLoading() && !pos->products().empty(); }, 10000));

    step("add two products by their code");
    ASSERT_GE(pos->products().size(), 2u);
    const std::vector<Product> catalogue(pos->products().begin(), pos->products().begin() + 2);
    for (const Product& product : catalogue) {
        QLineEdit* entry = pos->entryField();
        entry->setFocus();
        entry->clear();
        QTest::keyClicks(entry, QString::fromStdString(product.sku.value_or(product.id)));
        QTest::keyClick(entry, Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntil([&] { return pos->cart().size() == 2; })) << "cart lines: " << pos->cart().size();

    step("check out");
    clickNamed(QStringLiteral("posCheckout"));
    ASSERT_TRUE(waitSent("POST", "/orders"));
    const ordered_json sale = sent("POST", "/orders")[0].json();
    const std::string id = sale.value("id", "");
    EXPECT_EQ(sale["items"].size(), 2u);
    EXPECT_EQ(sale["storeId"], "s1");
    ASSERT_TRUE(waitUntil([&] { return server->find("orders", id).has_value(); })) << "the sale was not stored";
    if (QWidget* close = waitShown(QStringLiteral("ticketPreviewClose"), 5000))
        click(close);
    EXPECT_TRUE(waitUntil([&] { return pos->cart().size() == 0; }));

    step("the sale is listed in the orders");
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* orders = loadedOrders();
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(waitUntil([&] { return orderIn(orders, id) != nullptr; }, 10000)) << "order " << id << " is not listed";
}

TEST_P(CounterJourney, SendMoneyFromThePartnerPortal)
{
    step("sign in and open the partner portal");
    signInDemo();
    const double before = server->find("users", "u1")->at("wallet").value("balance", 0.0);
    open(QStringLiteral("/partner"));

    step("send 100 to Leila");
    auto* card = waitShown<partner::ActionCard>(QStringLiteral("sendMoneyCard"));
    ASSERT_NE(card, nullptr);
    click(card->button());
    ASSERT_NE(waitShown(QStringLiteral("sendMoneyDialog")), nullptr);
    typeInto(QStringLiteral("recipientField"), QStringLiteral("leila@selvo.dz"));
    auto* confirm = waitShown<QAbstractButton>(QStringLiteral("confirmRecipientButton"));
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled() && shown(QStringLiteral("recipientFoundCard")); }))
        << "the recipient was not found";
    click(confirm);
    typeInto(QStringLiteral("amountField"), QStringLiteral("100"));
    clickNamed(QStringLiteral("sendMoneyButton"));
    ASSERT_TRUE(waitSent("POST", "/users/auth/transfer"));
    const ordered_json transfer = sent("POST", "/users/auth/transfer")[0].json();
    EXPECT_EQ(transfer.value("recipientId", ""), "u31") << transfer.dump();
    EXPECT_DOUBLE_EQ(transfer.value("amount", 0.0), 100);
    ASSERT_TRUE(waitUntil([&] { return server->find("users", "u1")->at("wallet").value("balance", 0.0) == before - 100; }));
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("sendMoneyDialog")) == nullptr; }, 10000))
        << "the dialog stayed open";

    step("leave and come back: the portal shows the new balance");
    openStorePage(QStringLiteral("/stores/s1/orders"));
    open(QStringLiteral("/partner"));
    EXPECT_TRUE(waitUntil([&] { return showsAmount(before - 100); }, 10000)) << "balance " << before - 100 << " not shown";
}

TEST_P(CounterJourney, SendFeedbackFromTheProfileMenu)
{
    step("sign in and open the profile menu");
    signInDemo();
    clickNamed(QStringLiteral("profileIconButton"));
    ASSERT_NE(waitShown(QStringLiteral("profileMenu")), nullptr);

    step("write the feedback and send it");
    clickNamed(QStringLiteral("profileMenuFeedback"));
    auto* description = waitShown<QPlainTextEdit>(QStringLiteral("feedbackDescription"));
    ASSERT_NE(description, nullptr);
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("The export button is hard to find"));
    clickNamed(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitSent("POST", "/feedbacks"));
    EXPECT_NE(sent("POST", "/feedbacks")[0].body.find("The export button is hard to find"), std::string::npos);

    step("the sending ends");
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("feedbackDialog")) == nullptr; }, 10000))
        << "the feedback dialog stayed open";
    EXPECT_TRUE(waitUntil([] { return !showsText(QStringLiteral("Sending feedback")) && !showsText(QStringLiteral("جارٍ إرسال الملاحظات")); },
                          15000))
        << "the sending notice never ends";
    settle();
    EXPECT_EQ(sent("POST", "/feedbacks").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Journeys, CounterJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
