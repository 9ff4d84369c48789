// The send-money dialog against the stand-in: the debounced lookup on the
// scope's clock (one pending search, stale replies dropped), the store-owner
// lookup from a scanned code, the amount checks before anything is sent, the
// transfer's body, refused transfers and the success path.
#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/counter/partner/tests/partner_fixture.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using partner::SendMoneyDialog;

class SendMoneyTest : public PartnerFixture {
public:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        addUser("u7", "Karima", "nour+2@shop.dz");
        server().clearLog();
    }

    // Finds u7 through the field and confirms it.
    void chooseU7(SendMoneyDialog* dialog)
    {
        type(QStringLiteral("u7"));
        advance(500);
        ASSERT_TRUE(waitFor([&] { return dialog->foundUser().has_value(); }));
        click(find<QPushButton>(QStringLiteral("confirmRecipientButton")));
        ASSERT_TRUE(dialog->isAmountStep());
    }

    void typeAmount(const QString& text)
    {
        auto* amount = find<QLineEdit>(QStringLiteral("amountField"));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, text);
        settle();
    }

    // The next transfer goes through, its answer 300 ms on its way.
    static void answerTransferAfter300Ms()
    {
        server().script("POST", "/users/auth/transfer",
                        {200, R"({"sender":{"id":"u1","name":"Amina Demo","email":"demo@selvo.dz","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z","wallet":{"currency":"DZD","balance":500}}})",
                         "application/json", std::chrono::milliseconds(300)},
                        1);
    }

    // The first try of a transfer: it reaches the server or not, and its answer is lost either way.
    static QCoro::Task<Json> failFirstTry(partner::PartnerCallsRef inner, bool lands, std::string lost, double amount,
                                          std::optional<QString> note, std::optional<QString> id,
                                          std::optional<QString> email, std::optional<QString> phone)
    {
        if (lands) {
            auto sending = inner->transferMoney(amount, note, id, email, phone);
            co_await std::move(sending);
        }
        throw HttpException(HttpException::Kind::Transport, lost);
    }
    static QCoro::Task<ListResponse<Transfer>> unreadableLedger()
    {
        throw HttpException(HttpException::Kind::Transport, "Connection closed");
        co_return ListResponse<Transfer>{};
    }

    QString shownError() const
    {
        auto* banner = find<partner::NoticeBanner>(QStringLiteral("amountError"));
        return banner && banner->isVisible() ? banner->text() : QString();
    }
};

TEST_F(SendMoneyTest, TypingWaitsOnTheScopeClockAndSendsOneSearchForTheNewestText)
{
    SendMoneyDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);

    struct Case {
        const char* text;
        int quiet;  // ms without a search
        const char* key;
        const char* value;
    } cases[] = {
        {"(0771) 22-33-44", 300, "phone", "0771223344"},
        {"029876543", 300, "phone", "029876543"},
        {"0912345678", 500, "id", "0912345678"},
        {"ab.cd", 500, "id", "ab.cd"},
        {"nour+2@shop.dz", 300, "email", "nour+2@shop.dz"},  // the plus reaches the server as typed
    };
    for (const Case& c : cases) {
        clearRecipient();
        server().clearLog();
        type(QString::fromUtf8(c.text));
        advance(c.quiet - 1);
        EXPECT_TRUE(searches().empty()) << c.text;
        advance(1);
        ASSERT_TRUE(waitFor([&] { return searches().size() == 1 && dialog->searchesInFlight() == 0; })) << c.text;
        EXPECT_EQ(searches()[0].query, (selvo::testing::Pairs{{c.key, c.value}})) << c.text;
    }

    // "u" then "u1" inside the delay: one search, for u1.
    clearRecipient();
    server().clearLog();
    type(QStringLiteral("u"));
    advance(300);
    type(QStringLiteral("1"));
    advance(500);
    ASSERT_TRUE(waitFor([&] { return dialog->searchesInFlight() == 0 && dialog->foundUser().has_value(); }));
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(searches()[0].query, (selvo::testing::Pairs{{"id", "u1"}}));

    // A slow reply for "u" lands after the one for "u7" and changes nothing.
    clearRecipient();
    server().clearLog();
    server().script("GET", "/actions/searchUser",
                    {200, R"({"user":{"id":"u4","name":"Sofia","email":"sofia@selvo.dz","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"}})",
                     "application/json", std::chrono::milliseconds(400)},
                    1);
    type(QStringLiteral("u"));
    advance(500);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    type(QStringLiteral("7"));
    EXPECT_FALSE(dialog->foundUser().has_value());  // an edit clears the found user at once
    advance(500);
    ASSERT_TRUE(waitFor([&] { return dialog->searchesInFlight() == 0; }));
    ASSERT_EQ(searches().size(), 2u);
    ASSERT_TRUE(dialog->foundUser().has_value());
    EXPECT_EQ(dialog->foundUser()->id, "u7");
    auto* found = find<partner::RecipientCard>(QStringLiteral("recipientFoundCard"));
    EXPECT_EQ(found->title(), QStringLiteral("Ka**ma"));
    EXPECT_EQ(found->line(), QStringLiteral("no**+2@shop.dz"));

    // Emptying the field searches nothing and leaves nothing pending.
    clearRecipient();
    server().clearLog();
    advance(600);
    EXPECT_TRUE(searches().empty());
    EXPECT_FALSE(dialog->isSearching());
}

TEST_F(SendMoneyTest, ATypedEmailWithoutAUserIsConfirmedMaskedAndSentAsAnEmail)
{
    setBalance(2600);
    SendMoneyDialog* dialog = openDialog();
    type(QStringLiteral("nobody@shop.dz"));
    advance(300);
    ASSERT_TRUE(waitFor([&] { return dialog->searchesInFlight() == 0 && !dialog->isSearching(); }));
    auto* preview = find<partner::RecipientCard>(QStringLiteral("recipientPreviewCard"));
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->title(), QStringLiteral("Will send to this email"));
    EXPECT_EQ(preview->line(), QStringLiteral("no**dy@shop.dz"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("recipientField")), Qt::Key_Return);  // Enter confirms
    settle();
    ASSERT_TRUE(dialog->isAmountStep());
    typeAmount(QStringLiteral("100"));
    click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
    ASSERT_TRUE(waitFor([&] { return !server().requests("POST", "/users/auth/transfer").empty(); }));
    EXPECT_EQ(server().requests("POST", "/users/auth/transfer")[0].body,
              R"({"amount":100.0,"recipientEmail":"nobody@shop.dz"})");
    ASSERT_TRUE(waitFor([&] { return !dialog->isSending(); }));
    EXPECT_EQ(shownError(), QStringLiteral("User not found"));  // the stand-in knows no such user
}

TEST_F(SendMoneyTest, AmountsAreCheckedInCentimesBeforeAnythingIsSent)
{
    struct Case {
        double balance;
        const char* typed;
        const char* error;  // empty: sent
        const char* body;
    } cases[] = {
        {2600, "2100", "", R"({"amount":2100.0,"recipientId":"u7"})"},
        {2600, "2100.5", "Amount exceeds the allowed limit. You can send up to 2,100 DA", ""},
        {601.40, "101.40", "", R"({"amount":101.4,"recipientId":"u7"})"},
        {1300.60, "801", "Amount exceeds the allowed limit. You can send up to 800 DA", ""},
        {450, "10", "You must keep at least 500 DA in your account to send money", ""},
        {500, "0.01", "You must keep at least 500 DA in your account to send money", ""},
        {2600, "0.00", "Enter a valid amount", ""},
    };
    for (const Case& c : cases) {
        setBalance(c.balance);
        server().clearLog();
        SendMoneyDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        chooseU7(dialog);
        typeAmount(QString::fromUtf8(c.typed));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        if (*c.error) {
            EXPECT_EQ(shownError(), QString::fromUtf8(c.error)) << c.balance << " " << c.typed;
            EXPECT_TRUE(server().requests("POST", "/users/auth/transfer").empty()) << c.typed;
            topRoute()->dismiss();
        } else {
            ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); })) << c.typed;
            ASSERT_EQ(server().requests("POST", "/users/auth/transfer").size(), 1u);
            EXPECT_EQ(server().requests("POST", "/users/auth/transfer")[0].body, c.body);
        }
        advance(300);
    }

    SendMoneyDialog* dialog = openDialog();
    chooseU7(dialog);
    auto* amount = find<QLineEdit>(QStringLiteral("amountField"));
    // Keystroke by keystroke, as the filter sees them.
    for (const auto& [typed, kept] : {std::pair{"7.999", "7.99"}, {"12.3.4", "12.34"}, {",.5", "5"}, {"1,5", "15"}, {"", ""}}) {
        typeAmount(QString::fromUtf8(typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(kept)) << typed;
    }
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("sendMoneyButton"))->isEnabled());  // empty amount
}

TEST_F(SendMoneyTest, RefusedTransfersShowTheirMessageAndKeepTheRecipient)
{
    setBalance(2600);
    struct Case {
        std::string answer;  // empty: the stand-in's own refusal of sending to oneself
        const char* shown;
    } cases[] = {
        {R"({"errors":[{"message":"Transfer amount exceeds daily cap","rule":"limit","field":"amount"}]})",
         "Amount exceeds the allowed limit. You can send up to — DA"},
        {R"({"errors":[{"message":"Recipient is blocked"}]})", "User not found"},
        {R"({"errors":[{"message":"Wallet frozen"}]})", "Wallet frozen"},  // the server's words, not the program's form
        {"", "You cannot send money to yourself"},
    };
    for (const Case& c : cases) {
        SendMoneyDialog* dialog = openDialog();
        if (c.answer.empty()) {
            type(QStringLiteral("u1"));
            advance(500);
            ASSERT_TRUE(waitFor([&] { return dialog->foundUser().has_value(); }));
            click(find<QPushButton>(QStringLiteral("confirmRecipientButton")));
        } else {
            server().script("POST", "/users/auth/transfer", {422, c.answer}, 1);
            chooseU7(dialog);
        }
        typeAmount(QStringLiteral("100"));
        find<QPlainTextEdit>(QStringLiteral("noteField"))->setPlainText(QStringLiteral("rent"));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        ASSERT_TRUE(waitFor([&] { return !dialog->isSending() && dialog->errorMessage(); })) << c.shown;
        EXPECT_EQ(shownError(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(dialog->isAmountStep());
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("amountField"))->text(), QStringLiteral("100"));
        EXPECT_TRUE(find<QLineEdit>(QStringLiteral("amountField"))->isEnabled());
        EXPECT_FALSE(dialogTask->isReady());
        topRoute()->dismiss();
        advance(300);
    }
}

// What the dialog says is wrong follows a language switch while it shows: a
// check before sending and a refusal told after the answer.
TEST_F(SendMoneyTest, ItsErrorFollowsALanguageSwitch)
{
    setBalance(2600);
    const struct {
        const char* name;
        const char* amount;
        std::string refusal;  // empty: refused before anything is sent
        QString english, french;
    } cases[] = {
        {"an amount not read", "0", {}, QStringLiteral("Enter a valid amount"), QStringLiteral("Entrez un montant valide")},
        {"refused by the server", "100", R"({"errors":[{"message":"Insufficient balance"}]})",
         QStringLiteral("Insufficient balance"), QStringLiteral("Solde insuffisant")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(Language::en));
        SendMoneyDialog* dialog = openDialog();
        if (!c.refusal.empty())
            server().script("POST", "/users/auth/transfer", {422, c.refusal}, 1);
        chooseU7(dialog);
        typeAmount(QString::fromLatin1(c.amount));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        ASSERT_TRUE(waitFor([&] { return !dialog->isSending() && dialog->errorMessage(); }));
        EXPECT_EQ(shownError(), c.english);
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        EXPECT_TRUE(waitFor([&] { return shownError() == c.french; })) << shownError().toStdString();
        topRoute()->dismiss();
        advance(300);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

// In French the field's hint writes "0,00": a comma typed there is the decimal
// point, so "12,5" sends 12.5 DA, never 125. Elsewhere a comma still ends the amount.
TEST_F(SendMoneyTest, InFrenchACommaTypedIsTheDecimalPoint)
{
    setBalance(2600);
    const struct {
        Language language;
        const char* typed;
        const char* shown;
        const char* body;
    } cases[] = {
        {Language::fr, "12,5", "12.5", R"({"amount":12.5,"recipientId":"u7"})"},
        {Language::en, "12,5", "125", R"({"amount":125.0,"recipientId":"u7"})"},
    };
    for (const auto& c : cases) {
        selvo::testing::runTask(scope->setLanguage(c.language));
        server().clearLog();
        SendMoneyDialog* dialog = openDialog();
        chooseU7(dialog);
        typeAmount(QString::fromLatin1(c.typed));
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("amountField"))->text(), QString::fromLatin1(c.shown)) << c.typed;
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); })) << c.typed;
        const auto sent = server().requests("POST", "/users/auth/transfer");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, c.body);
        advance(300);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

// The dialog is as tall as the step it shows: the recipient's card found
// after it opened, the amount step, and the recipient step again after a
// refused amount (the amount step, grown by its error, no longer sets the
// height) show whole in every language, no scroll bar and no empty room.
TEST_F(SendMoneyTest, TheDialogIsAsTallAsTheStepItShows)
{
    setBalance(2600);
    for (const Language language : {Language::fr, Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        selvo::testing::runTask(scope->setLanguage(language));
        SendMoneyDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        const QScrollArea* scroll = dialog->findChild<QScrollArea*>();
        const auto fits = [&] {
            return scroll->verticalScrollBar()->maximum() == 0 &&
                   scroll->widget()->height() <= scroll->viewport()->height() + 2;
        };
        chooseU7(dialog);
        EXPECT_TRUE(waitFor(fits)) << scroll->widget()->height() << " in " << scroll->viewport()->height();
        typeAmount(QStringLiteral("999999"));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        ASSERT_FALSE(shownError().isEmpty());
        EXPECT_TRUE(waitFor(fits)) << scroll->widget()->height() << " in " << scroll->viewport()->height();
        click(dialog->findChild<partner::RecipientCard*>(QStringLiteral("confirmedRecipientCard"))->changeButton());
        ASSERT_FALSE(dialog->isAmountStep());
        EXPECT_TRUE(waitFor(fits)) << scroll->widget()->height() << " in " << scroll->viewport()->height();
        topRoute()->dismiss();
        advance(300);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

TEST_F(SendMoneyTest, EnterInTheAmountSendsAndAfterARefusalTheAmountKeepsTheFocusForAnotherTry)
{
    setBalance(2600);
    SendMoneyDialog* dialog = openDialog();
    chooseU7(dialog);
    typeAmount(QStringLiteral("100"));
    auto* amount = find<QLineEdit>(QStringLiteral("amountField"));
    ASSERT_TRUE(amount->hasFocus());
    server().script("POST", "/users/auth/transfer", {422, R"({"errors":[{"message":"Insufficient balance"}]})"}, 1);
    QTest::keyClick(amount, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !dialog->isSending() && dialog->errorMessage(); }));
    settle();
    EXPECT_EQ(server().requests("POST", "/users/auth/transfer").size(), 1u);  // one Enter, one transfer
    EXPECT_EQ(shownError(), QStringLiteral("Insufficient balance"));
    // The field the user typed in holds the focus again, not a control Qt moved it to as it was disabled.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, amount) << (focus ? focus->objectName().toStdString() : std::string("none"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); }));
    const auto sent = server().requests("POST", "/users/auth/transfer");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, R"({"amount":100.0,"recipientId":"u7"})");
}

TEST_F(SendMoneyTest, ASuccessClosesTheDialogOnlyAfterTheAnswerThenRefreshesTheCard)
{
    setBalance(2600);
    auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
    window->layout()->addWidget(card);
    settle();
    ASSERT_EQ(card->balanceText(), QStringLiteral("2,600"));

    SendMoneyDialog* dialog = openDialog();
    chooseU7(dialog);
    typeAmount(QStringLiteral("2100"));
    for (auto user : server().items("users"))
        if (user["id"] == "u1") {  // the stand-in's books after the transfer, for the refresh that follows
            user["wallet"]["balance"] = 500;
            server().put("users", user);
        }
    server().clearLog();
    answerTransferAfter300Ms();
    click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
    ASSERT_TRUE(dialog->isSending());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("cancelSendButton"))->isEnabled());
    // A press outside and Escape while sending close nothing.
    Route* route = topRoute();
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(route, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(route->isCompleted());

    ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); }));
    EXPECT_EQ(server().requests("POST", "/users/auth/transfer").size(), 1u);
    EXPECT_EQ(*sessionReads, 1);
    EXPECT_EQ(floatingText(), QStringLiteral("Successfully sent 2,100 DA"));
    // The card follows the session read again on a later turn.
    EXPECT_TRUE(waitFor([&] { return card->balanceText() == QLatin1String("500"); })) << card->balanceText().toStdString();
}

// A transfer whose answer never came may have gone through: the ledger read
// before the first try tells. One found there is told as sent and never sent
// again; one not there is told as failed (in the system's words, not read as a
// refusal) and sent on the next try; while the ledger cannot be read, the next
// try looks there first, also once the amount was typed again. A ledger that
// cannot be read before the first try sends nothing: a lost answer could not be
// told from the older transfers.
TEST_F(SendMoneyTest, ATransferWhoseAnswerWasLostIsLookedForBeforeItIsSentAgain)
{
    const struct {
        const char* name;
        bool lands;            // the first try reached the server
        int unreadableRead;    // the ledger's read that fails once (1: before the first try), 0: none
        const char* lost;      // the first try's failure, none: it is answered
        const char* retyped;   // the amount typed before the next try
        int tries;             // transfers asked for
    } cases[] = {
        {"landed, its answer lost", true, 0, "Connection closed", nullptr, 1},
        {"lost on its way", false, 0, "Host not found", nullptr, 2},
        {"landed, the ledger unreadable once", true, 2, "Connection closed", nullptr, 1},
        {"landed, unreadable, then another amount", true, 2, "Connection closed", "150", 1},
        {"the ledger unreadable before the first try", true, 1, nullptr, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setBalance(2600);
        const partner::PartnerCallsRef inner = countedCalls();
        auto calls = std::make_shared<partner::PartnerCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        auto reads = std::make_shared<int>(0);
        calls->transferMoney = [=, lands = c.lands, lost = std::string(c.lost ? c.lost : "")](
                                   double amount, std::optional<QString> note, std::optional<QString> id,
                                   std::optional<QString> email, std::optional<QString> phone) {
            return ++*tries == 1 && !lost.empty() ? failFirstTry(inner, lands, lost, amount, note, id, email, phone)
                                                  : inner->transferMoney(amount, note, id, email, phone);
        };
        calls->listTransfers = [=, unreadable = c.unreadableRead](int page, QString account) {
            return ++*reads == unreadable ? unreadableLedger() : inner->listTransfers(page, account);
        };
        server().clearLog();
        SendMoneyDialog* dialog = openDialog({.calls = calls});
        chooseU7(dialog);
        typeAmount(QStringLiteral("100"));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        ASSERT_TRUE(waitFor([&] { return dialogTask->isReady() || (!dialog->isSending() && dialog->errorMessage()); }));
        if (c.lands && c.unreadableRead == 0) {
            EXPECT_TRUE(dialogTask->isReady());
            EXPECT_EQ(floatingText(), QStringLiteral("Successfully sent 100 DA"));
        } else {
            ASSERT_FALSE(dialogTask->isReady());
            EXPECT_FALSE(shownError().isEmpty());
            EXPECT_NE(shownError(), QStringLiteral("User not found"));
            if (c.retyped)
                typeAmount(QString::fromUtf8(c.retyped));
            click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
            ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); }));
            EXPECT_EQ(floatingText(), QStringLiteral("Successfully sent 100 DA"));
        }
        EXPECT_EQ(server().requests("POST", "/users/auth/transfer").size(), 1u) << "one transfer reached the books";
        EXPECT_EQ(*tries, c.tries);
        double balance = 0;
        for (const auto& user : server().items("users"))
            if (user["id"] == "u1")
                balance = user["wallet"]["balance"].get<double>();
        EXPECT_EQ(balance, 2500);
        settle();
    }
}

// A like transfer a teammate sent from the same wallet between two tries is
// not taken for this one: each try is looked for in the ledger as it was just
// before that try went.
TEST_F(SendMoneyTest, ATeammatesLikeTransferIsNotTakenForALostOne)
{
    setBalance(2600);
    const partner::PartnerCallsRef inner = countedCalls();
    auto calls = std::make_shared<partner::PartnerCalls>(*inner);
    auto tries = std::make_shared<int>(0);
    calls->transferMoney = [=](double amount, std::optional<QString> note, std::optional<QString> id,
                               std::optional<QString> email, std::optional<QString> phone) {
        // The first two never reach the server.
        return ++*tries <= 2 ? failFirstTry(inner, false, "Host not found", amount, note, id, email, phone)
                             : inner->transferMoney(amount, note, id, email, phone);
    };
    server().clearLog();
    SendMoneyDialog* dialog = openDialog({.calls = calls});
    chooseU7(dialog);
    typeAmount(QStringLiteral("100"));
    const auto send = [&] {
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        return waitFor([&] { return dialogTask->isReady() || (!dialog->isSending() && dialog->errorMessage()); });
    };
    ASSERT_TRUE(send());
    ASSERT_FALSE(dialogTask->isReady());
    selvo::testing::runTask(inner->transferMoney(100, std::nullopt, QStringLiteral("u7"), std::nullopt, std::nullopt));
    ASSERT_TRUE(send());
    ASSERT_FALSE(dialogTask->isReady()) << "the teammate's transfer was told as this one";
    EXPECT_FALSE(shownError().isEmpty());
    ASSERT_TRUE(send());
    ASSERT_TRUE(dialogTask->isReady());
    EXPECT_EQ(floatingText(), QStringLiteral("Successfully sent 100 DA"));
    EXPECT_EQ(server().requests("POST", "/users/auth/transfer").size(), 2u) << "the teammate's and this one";
    EXPECT_EQ(*tries, 3);
}

// The router leaving the page the dialog was opened from while the transfer is
// on its way: the dialog closes once the answer is in, and the money sent is
// told and the session read again as when it stays.
TEST_F(SendMoneyTest, LeavingThePageWhileATransferRunsWaitsForItsAnswer)
{
    setBalance(2600);
    auto* page = new QPushButton(QStringLiteral("Send"), window.get());
    window->layout()->addWidget(page);
    navigation->page = page;
    settle();
    SendMoneyDialog* dialog = openDialog({}, page);
    chooseU7(dialog);
    typeAmount(QStringLiteral("2100"));
    server().clearLog();
    answerTransferAfter300Ms();
    click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
    ASSERT_TRUE(dialog->isSending());
    QPointer<Route> route = topRoute();
    navigation->page = new QWidget(window.get());
    emit navigation->locationChanged(QStringLiteral("/elsewhere"));
    settle();
    EXPECT_TRUE(route && !route->isCompleted()) << "the transfer's answer is waited for";
    ASSERT_TRUE(waitFor([&] { return dialogTask->isReady(); }));
    EXPECT_EQ(server().requests("POST", "/users/auth/transfer").size(), 1u);
    EXPECT_EQ(floatingText(), QStringLiteral("Successfully sent 2,100 DA"));
    EXPECT_EQ(*sessionReads, 1);
}

TEST_F(SendMoneyTest, AScannedStoreCodeConfirmsTheOwnerOrSaysTheStoreIsNotFound)
{
    SendMoneyDialog* dialog = openDialog();
    click(find<QPushButton>(QStringLiteral("scanCodeButton")));
    advance(400);
    auto* scanner = find<partner::QRScannerWidget>(QStringLiteral("qrScannerSheet"));
    ASSERT_NE(scanner, nullptr);
    scanner->handleDetect({QStringLiteral(R"({"version":1,"type":"store","data":"s2"})")});
    ASSERT_TRUE(waitFor([&] { return dialog->isAmountStep(); }));
    EXPECT_EQ(server().requests("GET", "/stores/s2").size(), 1u);
    EXPECT_EQ(server().requests("GET", "/users/u2").size(), 1u);
    auto* confirmed = find<partner::RecipientCard>(QStringLiteral("confirmedRecipientCard"));
    EXPECT_EQ(confirmed->title(), QStringLiteral("Atelier Djurdjura"));
    EXPECT_EQ(confirmed->line(), QStringLiteral("Store • Ka*******er"));
    EXPECT_EQ(dialog->selectedUser()->id, "u2");

    // Change recipient keeps the found owner and empties the amount.
    typeAmount(QStringLiteral("50"));
    click(confirmed->changeButton());
    EXPECT_FALSE(dialog->isAmountStep());
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("amountField"))->text().isEmpty());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("recipientFoundCard"))->isVisible());

    server().script("GET", "/users/u2", {404, R"({"message":"not found"})"}, 1);
    selvo::testing::runTask(dialog->processPayload(QRCodePayload::store("s2")));
    EXPECT_FALSE(dialog->isAmountStep());
    EXPECT_EQ(dialog->errorMessage(), QStringLiteral("Could not find the store"));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("recipientError"))->isVisible());
}

TEST_F(SendMoneyTest, AnInitialUserCodeIsSearchedAtOnce)
{
    SendMoneyDialog* dialog = openDialog({.initialPayload = partner::uidPayload("u7")});
    ASSERT_TRUE(waitFor([&] { return dialog->foundUser().has_value(); }));
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(searches()[0].query, (selvo::testing::Pairs{{"id", "u7"}}));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("recipientField"))->text(), QStringLiteral("u7"));
    EXPECT_FALSE(dialog->isAmountStep());  // a found user still needs confirming
}

// The kind mark at the field's end never covers the typed text, right to left
// (where a Latin address stands at the left, beside the mark) as left to right.
TEST_F(SendMoneyTest, TheRecipientsKindMarkKeepsClearOfTheTypedText)
{
    for (Language language : {Language::ar, Language::en}) {
        openRoot(1000, 760, language);
        addHolders();
        SendMoneyDialog* dialog = openDialog();
        type(QStringLiteral("nobody@shop.dz"));
        advance(300);
        ASSERT_TRUE(waitFor([&] { return dialog->searchesInFlight() == 0 && !dialog->isSearching(); }));
        auto* field = find<QLineEdit>(QStringLiteral("recipientField"));
        GlyphView* mark = nullptr;  // the kind's glyph, in a small box on the field
        for (auto* glyph : field->findChildren<GlyphView*>())
            if (glyph->parentWidget()->parentWidget() == field && glyph->isVisible())
                mark = glyph;
        ASSERT_TRUE(mark);
        const QRect markBox(mark->mapTo(field, QPoint()), mark->size());
        const int textLeft = field->textMargins().left();
        const int textRight = field->width() - field->textMargins().right();
        EXPECT_TRUE(markBox.right() < textLeft || markBox.left() >= textRight)
            << (language == Language::ar ? "ar" : "en") << ": mark " << markBox.left() << ".." << markBox.right() << ", text " << textLeft << ".." << textRight;
        topRoute()->dismiss();
        advance(300);
    }
}

TEST_F(SendMoneyTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openRoot(1000, 760, language);
        addHolders();
        SendMoneyDialog* dialog = openDialog();
        type(QStringLiteral("u7"));
        advance(500);
        ASSERT_TRUE(waitFor([&] { return dialog->foundUser().has_value(); }));
        snap(QStringLiteral("send_money_recipient_%1").arg(QLatin1String(name)));
        click(find<QPushButton>(QStringLiteral("confirmRecipientButton")));
        typeAmount(QStringLiteral("99999"));
        click(find<QPushButton>(QStringLiteral("sendMoneyButton")));
        snap(QStringLiteral("send_money_amount_%1").arg(QLatin1String(name)));
        topRoute()->dismiss();
        advance(300);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
