// The wallet sheet against the stand-in: its first pages, "Load More" (one
// request for a double press), the has-more rule from the answer's meta, a
// failed load, and the rows' direction, sign and local time.
#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/wallet_sheet.h"
#include "selvo_deroruda/src/counter/partner/wallet_actions.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"
#include "selvo_deroruda/src/counter/wallet/tests/wallet_fixture.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"
#include "testing/stand_in/answer_gate.h"

#include <QDateTime>
#include <QLocale>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using partner::WalletSheet;

class WalletSheetTest : public WalletFixture {
public:
    void SetUp() override
    {
        WalletFixture::SetUp();
        scope->addHolder(new AuthBloc(nullptr));
        selvo::testing::runTask(sv.configs.fetch());
        settle();
    }

    WalletSheet* openSheet()
    {
        partner::openWalletSheet(window.get(), {.calls = partner::sdkPartnerCalls()});
        advance(400);
        return find<WalletSheet>(QStringLiteral("walletSheet"));
    }

    static std::vector<selvo::testing::LoggedRequest> sent(const char* path) { return server().requests("GET", path); }

    static std::string page(const ordered_json& meta, int count)
    {
        ordered_json data = ordered_json::array();
        for (int i = 0; i < count; ++i)
            data.push_back({{"id", "t" + std::to_string(i)}, {"createdAt", "2024-06-01T10:00:00.000Z"},
                            {"debitAccountId", "u1"}, {"creditAccountId", "u4"}, {"amount", 10}, {"type", "user_transfer"}});
        if (meta.is_null())
            return data.dump();  // a bare list: no page information
        return ordered_json{{"data", data}, {"meta", meta}}.dump();
    }
};

TEST_F(WalletSheetTest, LoadsBothFirstPagesThenTheNextTransfersPageOnceForADoublePress)
{
    WalletSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    ASSERT_EQ(sent("/transfers").size(), 1u);
    EXPECT_EQ(sent("/transfers")[0].query,
              (selvo::testing::Pairs{{"page", "1"}, {"limit", "15"}, {"accountId", "u1"}}));
    ASSERT_EQ(sent("/deposits").size(), 1u);
    EXPECT_EQ(sent("/deposits")[0].query, (selvo::testing::Pairs{{"page", "1"}, {"limit", "15"}, {"userId", "u1"}}));
    EXPECT_EQ(sheet->transfers().size(), 15u);  // the seed holds 18 of u1
    EXPECT_EQ(sheet->deposits().size(), 5u);
    EXPECT_FALSE(sheet->hasMoreDeposits());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("depositsLoadMore"))->isVisibleTo(sheet));

    auto* more = find<QPushButton>(QStringLiteral("transfersLoadMore"));
    ASSERT_TRUE(sheet->hasMoreTransfers());
    ASSERT_TRUE(more->isVisibleTo(sheet));
    more->click();
    more->click();
    sheet->loadTransfers(true);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers(); }));
    ASSERT_EQ(sent("/transfers").size(), 2u);
    EXPECT_EQ(sent("/transfers")[1].queryValues("page"), std::vector<std::string>{"2"});
    EXPECT_EQ(sheet->transfers().size(), 18u);
    EXPECT_FALSE(sheet->hasMoreTransfers());
    EXPECT_EQ(find<QListView>(QStringLiteral("transfersList"))->model()->rowCount(), 18);
}

// A reload asked for while a page is on its way (a deposit or a send ended)
// runs once that page is in, from the first page; the late page is dropped.
TEST_F(WalletSheetTest, AReloadWhileAPageLoadsRunsAfterIt)
{
    WalletSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    selvo::testing::AnswerGate gate;
    server().route("GET", "/transfers", [held = gate.held()](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
        held.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    sheet->loadTransfers(true);
    ASSERT_TRUE(waitFor([&] { return sent("/transfers").size() == 2u; }));
    sheet->reload();
    EXPECT_EQ(sent("/transfers").size(), 2u);
    gate.open();
    ASSERT_TRUE(waitFor([&] { return sent("/transfers").size() == 3u && !sheet->loadingTransfers(); }));
    EXPECT_EQ(sent("/transfers")[1].queryValues("page"), std::vector<std::string>{"2"});
    EXPECT_EQ(sent("/transfers")[2].queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(sheet->transfers().size(), 15u);
    EXPECT_TRUE(sheet->hasMoreTransfers());
    // The deposits' own reload was not held and ran at once.
    EXPECT_EQ(sent("/deposits").size(), 2u);
}

// Deposit on the sheet opens the top-up wizard over it; Escape closes the
// wizard alone, the focus goes back to Deposit and both lists load again.
TEST_F(WalletSheetTest, DepositOpensTheWizardAndTheSheetReloadsWhenItCloses)
{
    WalletSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    server().clearLog();
    auto* deposit = find<QPushButton>(QStringLiteral("walletDeposit"));
    deposit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(deposit, Qt::Key_Return);
    advance(400);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("paymentMethodDialog")) != nullptr; }));
    EXPECT_TRUE(sent("/transfers").empty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("paymentMethodDialog")) == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return sent("/transfers").size() == 1u && sent("/deposits").size() == 1u; }));
    EXPECT_EQ(find<WalletSheet>(QStringLiteral("walletSheet")), sheet);
    EXPECT_EQ(QApplication::focusWidget(), deposit);
}

// Send, then the flow fails after the transfer went through (the session's
// read afterwards refused): both lists are read again all the same.
TEST_F(WalletSheetTest, ASendFlowThatFailsAfterTheTransferStillReloadsTheLists)
{
    partner::openWalletSheet(window.get(), {.calls = partner::sdkPartnerCalls(), .send = [](QWidget*) -> QCoro::Task<> {
                                                throw std::runtime_error("the session could not be read");
                                                co_return;
                                            }});
    advance(400);
    auto* sheet = find<WalletSheet>(QStringLiteral("walletSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("walletSend")));
    EXPECT_TRUE(waitFor([&] { return sent("/transfers").size() == 1u && sent("/deposits").size() == 1u; }));
}

// A balance changed elsewhere (a transfer received, a top-up on another
// device) reaches the open sheet with the session's user: both lists load again.
TEST_F(WalletSheetTest, ABalanceChangedElsewhereLoadsBothListsAgain)
{
    WalletSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    const ordered_json original = server().item("users", "u1");
    ordered_json received = original;
    if (!received["wallet"].is_object())
        received["wallet"] = ordered_json::object();
    received["wallet"]["balance"] = received["wallet"].value("balance", 0.0) + 2500.0;
    server().put("users", received);
    selvo::testing::runTask(sv.users->me());
    EXPECT_TRUE(waitFor([&] {
        return sent("/transfers").size() == 2u && sent("/deposits").size() == 2u && !sheet->loadingTransfers();
    }));
    server().put("users", original);
    selvo::testing::runTask(sv.users->me());
}

// A deposit credited while the realtime hub was away sends its user event to
// no stream: once the hub is back the session's user is read again, so the
// sheet's card shows the new balance and both lists load again.
TEST_F(WalletSheetTest, TheWalletIsReadAgainWhenTheHubIsBack)
{
    ASSERT_TRUE(waitFor([] { return sv.users->userSubscription() != nullptr; }, 8000));
    partner::openWalletSheet(window.get(), {.calls = partner::sdkPartnerCalls(),
                                            .card = [](QWidget* parent) -> QWidget* {
                                                return new partner::WalletCard(partner::sdkPartnerCalls(), {}, parent);
                                            }});
    advance(400);
    WalletSheet* sheet = find<WalletSheet>(QStringLiteral("walletSheet"));
    auto* card = find<partner::WalletCard>(QStringLiteral("walletCard"));
    ASSERT_TRUE(sheet && card);
    ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
    const ordered_json original = server().item("users", "u1");
    ordered_json credited = original;
    credited["wallet"]["balance"] = credited["wallet"].value("balance", 0.0) + 2500.0;
    const QString shown = QLocale(QLocale::English).toString(qint64(std::llround(credited["wallet"]["balance"].get<double>())));
    ASSERT_NE(card->balanceText(), shown);

    const int streamsBefore = server().streamRequests();
    server().setRefuseStreams(true);
    server().dropStreams();
    server().put("users", credited);  // its event reaches no stream
    ASSERT_TRUE(waitFor([&] { return server().streamRequests() > streamsBefore; }, 8000));
    server().setRefuseStreams(false);
    EXPECT_TRUE(waitFor([&] { return card->balanceText() == shown; }, 15000));
    EXPECT_TRUE(waitFor([&] {
        return sent("/transfers").size() == 2u && sent("/deposits").size() == 2u && !sheet->loadingTransfers();
    }));
    server().put("users", original);
    selvo::testing::runTask(sv.users->me());
}

TEST_F(WalletSheetTest, TheAnswersMetaDecidesWhetherLoadMoreShows)
{
    struct Case {
        ordered_json meta;
        int count;
        bool hasMore;
    } cases[] = {
        {{{"currentPage", 1}, {"perPage", 15}, {"total", 15}}, 15, false},
        {{{"currentPage", 1}, {"perPage", 15}, {"total", 40}}, 15, true},
        {{{"currentPage", 2}, {"perPage", 15}, {"total", 30}}, 15, false},
        {nullptr, 3, true},
        // counts whose product leaves 64 bits: the page is far past the total
        {{{"currentPage", 4294967296}, {"perPage", 4294967296}, {"total", 30}}, 15, false},
    };
    for (const Case& c : cases) {
        server().script("GET", "/transfers", {200, page(c.meta, c.count)}, 1);
        WalletSheet sheet(sv.users->auth()->user, {.calls = partner::sdkPartnerCalls()});
        sheet.setParent(window.get());
        ASSERT_TRUE(waitFor([&] { return !sheet.loadingTransfers(); }));
        EXPECT_EQ(sheet.hasMoreTransfers(), c.hasMore) << c.meta.dump();
        EXPECT_EQ(sheet.transfers().size(), std::size_t(c.count));
    }
}

// The notice tells the server's words, else the system's wording in the
// merchant's language; never the answer's status line.
TEST_F(WalletSheetTest, AFailedLoadShowsTheEmptyStateAndTheErrorNotice)
{
    const struct {
        Language language;
        const char* answer;
        const char* said;  // none: the system's wording
    } cases[] = {{Language::en, R"({"message":"down"})", "down"}, {Language::fr, "{}", nullptr}, {Language::ar, "{}", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        const i18n::Translations& t = selvo::testing::textsIn(c.language);
        const QString shown = t.g().labelled(t.app().wallet().errorLoadingDeposits(),
                                             c.said ? QString::fromUtf8(c.said) : t.g().somethingWentWrongPleaseTryAgain());
        server().script("GET", "/deposits", {500, c.answer}, 1);
        WalletSheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return !sheet->loadingDeposits(); }));
        EXPECT_TRUE(sheet->deposits().empty());
        sheet->tabs()->setCurrentIndex(1);
        settle();
        EXPECT_TRUE(find<QWidget>(QStringLiteral("depositsEmpty"))->isVisible());
        EXPECT_TRUE(waitFor([&] { return snackText() == shown; })) << snackText().toStdString();
        topRoute()->dismiss();
        advance(12000);
    }
}

TEST_F(WalletSheetTest, RowsTakeTheirSignFromMeAndShowLocalTime)
{
    const Theme& theme = RootScope::themeOf(window.get());
    const auto& texts = RootScope::translationsOf(window.get());
    auto transfer = [](const char* debit, const char* credit, double amount, const char* type) {
        return parseModel<Transfer>(ordered_json{{"id", "t"}, {"createdAt", "2024-06-30T22:15:00Z"},
                                                 {"debitAccountId", debit}, {"creditAccountId", credit},
                                                 {"amount", amount}, {"type", type}}.dump());
    };
    struct Case {
        Transfer transfer;
        const char* title;
        const char* amount;
    } cases[] = {
        {transfer("u1", "u4", 2100, "user_transfer"), "Send", "-2100"},
        {transfer("u4", "u1", 1500.4, "user_transfer"), "Receive", "+1500"},
        {transfer("u1", "u1", 10, "user_transfer"), "Send", "-10"},
        {transfer("u4", "u9", 10, "user_transfer"), "Transaction", "+10"},
        {transfer("system", "u1", 500, "deposit"), "Deposit", "+500"},
        {transfer("u1", "system", 40, "ai_generation"), "AI Generation", "-40"},
        {transfer("u1", "system", 40, "cashback"), "Transaction", "-40"},
    };
    for (const Case& c : cases) {
        const partner::WalletRow row = partner::transferRow(c.transfer, "u1", texts, theme);
        EXPECT_EQ(row.title, QString::fromUtf8(c.title));
        EXPECT_EQ(row.amount, QString::fromUtf8(c.amount));
        EXPECT_EQ(row.currency, QStringLiteral("DA"));
    }

    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "UTC-2");
    tzset();
    EXPECT_EQ(partner::transferRow(cases[0].transfer, "u1", texts, theme).subtitle, QStringLiteral("2024-07-01 00:15"));
    if (before.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();

    const auto deposit = [](const char* status, std::optional<const char*> method) {
        ordered_json json = {{"id", "d"}, {"createdAt", "2024-06-01T10:00:00Z"}, {"updatedAt", "2024-06-01T10:00:00Z"},
                             {"userId", "u1"}, {"amount", 2999.6}, {"currency", "DZD"}, {"status", status}};
        if (method)
            json["paymentMethod"] = *method;
        return parseModel<Deposit>(json.dump());
    };
    const QDateTime later = QDateTime::fromString(QStringLiteral("2024-06-01T10:05:00Z"), Qt::ISODate);
    const partner::WalletRow failed = partner::depositRow(deposit("failed", "stripe"), later, texts, theme);
    EXPECT_EQ(failed.chip, QStringLiteral("Failed"));
    EXPECT_EQ(failed.subtitle, QStringLiteral("stripe"));
    EXPECT_EQ(failed.amount, QStringLiteral("+3000"));
    EXPECT_EQ(failed.amountColor, theme.colors.error);
    const partner::WalletRow pending = partner::depositRow(deposit("pending", std::nullopt), later, texts, theme);
    EXPECT_EQ(pending.chip, QStringLiteral("Pending"));
    EXPECT_TRUE(pending.subtitle.isEmpty());

    // A deposit's title tells its age in the language shown, whatever its status.
    const struct {
        Language locale;
        const char* at;
        const char* title;
    } ages[] = {
        {Language::en, "2024-06-01T10:05:00Z", "Deposit · 5 minutes ago"},
        {Language::fr, "2024-06-01T10:05:00Z", "Dépôt · il y a 5 minutes"},
        {Language::ar, "2024-06-01T10:05:00Z", "شحن المحفظة · قبل 5 دقائق"},
        {Language::en, "2024-06-03T11:00:00Z", "Deposit · 2 days ago"},
        {Language::ar, "2024-06-01T10:00:00Z", "شحن المحفظة · الآن"},
    };
    for (const auto& age : ages) {
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(age.at), Qt::ISODate);
        for (const char* status : {"completed", "pending", "failed", "cancelled"}) {
            SCOPED_TRACE(std::string(age.title) + " " + status);
            EXPECT_EQ(partner::depositRow(deposit(status, "stripe"), now, selvo::testing::textsIn(age.locale), theme).title,
                      QString::fromUtf8(age.title));
        }
    }
}

TEST_F(WalletSheetTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openRoot(1100, 760, language);
        scope->addHolder(new AuthBloc(nullptr));
        settle();
        scope->addHolder<WalletEntry>(new partner::PartnerWalletEntry(partner::sdkPartnerCalls()));
        showWalletSheet(window.get());  // as the stores home opens it, with the balance card
        advance(400);
        auto* sheet = find<WalletSheet>(QStringLiteral("walletSheet"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return !sheet->loadingTransfers() && !sheet->loadingDeposits(); }));
        snap(QStringLiteral("wallet_sheet_transfers_%1").arg(QLatin1String(name)));
        sheet->tabs()->setCurrentIndex(1);
        snap(QStringLiteral("wallet_sheet_deposits_%1").arg(QLatin1String(name)));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
