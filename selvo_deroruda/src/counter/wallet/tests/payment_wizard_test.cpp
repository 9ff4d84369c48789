#include "selvo/core/endpoints.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/counter/wallet/payment_gateways.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"
#include "selvo_deroruda/src/counter/wallet/tests/wallet_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

class PaymentWizardTest : public WalletFixture {
public:
    // Opens the wizard over the root view with the seed's configuration.
    PaymentMethodDialog* openWizard(PaymentWizardOptions options = {})
    {
        if (!options.config)
            options.config = [] { return seedConfig(); };
        if (!options.calls)
            options.calls = sdkWalletCalls();
        m_done = false;
        m_task = std::make_unique<QCoro::Task<>>(runWizard(window.get(), std::move(options), &m_done));
        settle();
        return find<PaymentMethodDialog>(QStringLiteral("paymentMethodDialog"));
    }
    static QCoro::Task<> runWizard(QWidget* context, PaymentWizardOptions options, bool* done)
    {
        co_await showPaymentMethodDialog(context, std::move(options));
        *done = true;
    }
    static std::shared_ptr<const AppConfig> seedConfig()
    {
        static const auto config = [] {
            selvo::testing::runTask(sv.configs.fetch());
            return sv.configs.cached();
        }();
        return config;
    }
    // Goes to the amount step of `type` and types `amount`.
    void toAmount(PaymentMethodDialog* wizard, PaymentType type, const QString& amount)
    {
        wizard->chooseType(type);
        wizard->proceed();
        ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::method);
        wizard->amountField()->setText(amount);
    }
    QString errorBoxText() const
    {
        auto* label = find<QLabel>(QStringLiteral("wizardErrorText"));
        return label ? label->text() : QString();
    }

    bool m_done = false;
    std::unique_ptr<QCoro::Task<>> m_task;
};

TEST_F(PaymentWizardTest, PreselectsTheFirstActiveMethodAndChecksTheAmountBeforeAnyRequest)
{
    openRoot(900, 800, Language::ar);
    PaymentMethodDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->automaticMethod(), PaymentMethod::chargily);  // stripe is inactive, paypal second
    toAmount(wizard, PaymentType::automatic, QString());
    settle();
    EXPECT_NE(find<QWidget>(QStringLiteral("wizardMethod_chargily")), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("wizardMethod_paypal")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("wizardMethod_stripe")), nullptr);
    EXPECT_EQ(wizard->amountField()->placeholderText(), QStringLiteral("المبلغ بين 200 و 10000 دج"));

    const auto messageAfter = [&](const QString& amount) {
        wizard->amountField()->setText(amount);
        wizard->proceed();
        settle();
        auto* message = find<QLabel>(QStringLiteral("wizardAmountMessage"));
        return message && message->isVisible() ? message->text() : QString();
    };
    EXPECT_EQ(messageAfter(QStringLiteral("199.5")), QStringLiteral("المبلغ يجب أن يكون 200 دينار جزائري على الأقل"));
    EXPECT_EQ(messageAfter(QStringLiteral("1e400")), QStringLiteral("الرجاء إدخال رقم صحيح"));
    EXPECT_EQ(messageAfter(QString()), QStringLiteral("الرجاء إدخال المبلغ"));
    EXPECT_EQ(wizard->step(), PaymentMethodDialog::Step::method);
    snap(QStringLiteral("wallet_wizard_amount_error_ar"));

    // Another method empties the amount; the manual step keeps it.
    wizard->amountField()->setText(QStringLiteral("300"));
    wizard->chooseAutomatic(PaymentMethod::paypal);
    EXPECT_TRUE(wizard->amountField()->text().isEmpty());
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path.find("/deposits"), std::string::npos) << request.path;
}

TEST_F(PaymentWizardTest, ChargilyOpensASecurePageAndRefusesAForeignOne)
{
    const auto checkout = [](const std::string& url) {
        return selvo::testing::Answer::json(200, {{"success", true},
                                                  {"checkoutUrl", url},
                                                  {"deposit", {{"id", "dep-7"}, {"amount", 300.0}}}});
    };
    server().script("POST", "/deposits/chargily/create-checkout", checkout("http://elsewhere.example/p"), 1);
    PaymentMethodDialog* wizard = openWizard();
    toAmount(wizard, PaymentType::automatic, QStringLiteral("300"));
    wizard->proceed();
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::confirm);
    snap(QStringLiteral("wallet_wizard_confirm_en"));
    wizard->proceed();
    ASSERT_TRUE(waitFor([&] { return wizard->errorText().has_value(); }));
    settle();
    EXPECT_TRUE(launcher->launched.empty());
    EXPECT_EQ(errorBoxText(), QStringLiteral("حدث خطأ أثناء إعداد الدفع عبر Chargily Pay. الرجاء المحاولة مرة أخرى."));
    const auto sent = server().requests("POST", "/deposits/chargily/create-checkout");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"amount":300.0,"currency":"DZD"})");
    snap(QStringLiteral("wallet_wizard_failure_en"));

    server().script("POST", "/deposits/chargily/create-checkout", checkout("https://pay.chargily.example/c/1"), 1);
    wizard->proceed();
    ASSERT_TRUE(waitFor([&] { return m_done; }));
    settle();
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0], QUrl(QStringLiteral("https://pay.chargily.example/c/1")));
    auto* title = find<QLabel>(QStringLiteral("depositSuccessTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("تم إنشاء طلب الإيداع بنجاح. رقم الطلب: dep-7"));
}

TEST_F(PaymentWizardTest, CardProviderRecordsTheDepositThenSendsAWholeNumberInvoice)
{
    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (sink)
            sink->push_back(message);
    });
    PaymentMethodDialog* wizard = openWizard();
    wizard->chooseType(PaymentType::automatic);
    wizard->proceed();
    wizard->chooseAutomatic(PaymentMethod::ccp);
    wizard->amountField()->setText(QStringLiteral("300"));
    wizard->proceed();
    wizard->proceed();
    const bool done = waitFor([&] { return m_done; });
    qInstallMessageHandler(previous);
    sink = nullptr;
    ASSERT_TRUE(done) << (wizard ? wizard->errorText().value_or(QString()).toStdString() : std::string());

    // The hub's subscribe calls of the signed-in session may come in between.
    std::vector<std::string> order;
    for (const auto& request : server().requests())
        if (request.method == "POST" && request.path.rfind("/__transmit/", 0) != 0)
            order.push_back(request.path);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "/api/v1/deposits/send");
    EXPECT_EQ(order[1], "/card-provider/api/v2/users/invoices");
    const auto deposit = server().requests("POST", "/deposits/send").at(0).json();
    EXPECT_TRUE(deposit["amount"].is_number_float());
    EXPECT_EQ(deposit["paymentMethod"], "slickpay");
    EXPECT_TRUE(deposit["attachment"].is_null());
    for (const auto& request : server().requests())
        if (request.path == "/card-provider/api/v2/users/invoices") {
            const ordered_json invoice = request.json();
            EXPECT_TRUE(invoice["amount"].is_number_integer());
            EXPECT_EQ(invoice["amount"], 300);
            EXPECT_TRUE(invoice["items"][0]["price"].is_number_integer());
            EXPECT_EQ(invoice["items"][0]["price"], 300);
            EXPECT_EQ(invoice["url"], invoice["webhook_url"]);
            EXPECT_EQ(invoice["firstname"], "Amina");
            EXPECT_EQ(invoice["lastname"], "Demo");
            EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + selvo::testing::kStandInCardProviderToken);
            EXPECT_EQ(request.header("Authorization").find("|demo"), std::string::npos);  // not the session token
        }
    for (const auto& line : logged)
        EXPECT_FALSE(line.contains(QLatin1String("standinCardProviderToken"))) << line.toStdString();
    EXPECT_EQ(launcher->launched.size(), 1u);
}

TEST_F(PaymentWizardTest, CardProviderRefusesAFractionAfterRecordingTheDeposit)
{
    PaymentMethodDialog* wizard = openWizard();
    wizard->proceed();
    wizard->chooseAutomatic(PaymentMethod::ccp);
    wizard->amountField()->setText(QStringLiteral("300.5"));
    wizard->proceed();
    wizard->proceed();
    ASSERT_TRUE(waitFor([&] { return wizard->errorText().has_value(); }));
    EXPECT_EQ(*wizard->errorText(), QStringLiteral("حدث خطأ أثناء إعداد الدفع. الرجاء المحاولة مرة أخرى."));
    EXPECT_EQ(server().requests("POST", "/deposits/send").size(), 1u);
    for (const auto& request : server().requests())
        EXPECT_NE(request.path, "/card-provider/api/v2/users/invoices");
}

TEST_F(PaymentWizardTest, ManualTransferSendsTheProofThenOpensTheSupportChat)
{
    int picks = 0;
    PaymentWizardOptions options;
    options.pickMedia = [&picks](QWidget*, MediaPickRequest request)
        -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        ++picks;
        EXPECT_EQ(request.folder, QStringLiteral("deposit-proofs"));
        EXPECT_TRUE(request.allowedFileTypes.contains(QStringLiteral("pdf")));
        std::vector<PickedStoredFile> files{{QStringLiteral("proof.pdf"), QStringLiteral("deposit-proofs/proof.pdf")}};
        co_return files;
    };
    PaymentMethodDialog* wizard = openWizard(std::move(options));
    toAmount(wizard, PaymentType::manual, QStringLiteral("50"));
    EXPECT_EQ(wizard->manualKey(), QStringLiteral("binance"));
    wizard->proceed();
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
    settle();
    auto* send = find<QPushButton>(QStringLiteral("wizardSend"));
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(send->isEnabled());
    snap(QStringLiteral("wallet_wizard_proof_en"));
    click(find<QPushButton>(QStringLiteral("wizardUpload")));
    ASSERT_TRUE(waitFor([&] { return wizard->proofUrl().has_value(); }));
    settle();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(*wizard->proofUrl(), QString::fromLatin1(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size()))
                                       + QStringLiteral("deposit-proofs/proof.pdf"));
    click(find<QPushButton>(QStringLiteral("wizardSend")));
    ASSERT_TRUE(waitFor([&] { return m_done; }));
    const auto deposits = server().requests("POST", "/deposits/send");
    ASSERT_EQ(deposits.size(), 1u);
    const ordered_json body = deposits[0].json();
    EXPECT_EQ(QString::fromStdString(body["attachment"].get<std::string>()).endsWith(QStringLiteral("deposit-proofs/proof.pdf")),
              true);
    EXPECT_EQ(body["metadata"], ordered_json({{"paymentType", "manual"}, {"paymentMethod", "binance"}}));
    EXPECT_EQ(body["currency"], "USDT");
    EXPECT_EQ(body["status"], "pending");
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0], QUrl(QStringLiteral("https://t.me/selvo_support")));
}

// The manual request's first try: it reaches the server or not, and its answer is lost either way.
QCoro::Task<Deposit> loseTheAnswer(WalletCallsRef inner, DepositCreate deposit, bool lands)
{
    if (lands) {
        auto sending = inner->sendDeposit(std::move(deposit));
        co_await std::move(sending);
    }
    throw HttpException(HttpException::Kind::Transport, "Connection closed");
}

QCoro::Task<ListResponse<Deposit>> unreadableDeposits()
{
    throw HttpException(HttpException::Kind::Transport, "Connection closed");
    co_return ListResponse<Deposit>{};
}

// A manual request whose answer was lost may have been recorded: the user's
// deposits tell, by its proof. One found there is the request made and never
// sent again; one not there is sent on the next try; while the deposits cannot
// be read, the next try looks there first.
TEST_F(PaymentWizardTest, AManualRequestWhoseAnswerWasLostIsLookedForByItsProof)
{
    const struct {
        const char* name;
        bool lands;
        bool lookUnreadable;  // the deposits' read after the first try fails
    } cases[] = {
        {"recorded, its answer lost", true, false},
        {"lost on its way", false, false},
        {"recorded, the deposits unreadable once", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WalletCallsRef inner = sdkWalletCalls();
        auto calls = std::make_shared<WalletCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        auto reads = std::make_shared<int>(0);
        calls->sendDeposit = [=, lands = c.lands](DepositCreate deposit) {
            return ++*tries == 1 ? loseTheAnswer(inner, std::move(deposit), lands) : inner->sendDeposit(std::move(deposit));
        };
        calls->newestDeposits = [=, unreadable = c.lookUnreadable](std::string userId) {
            return ++*reads == 1 && unreadable ? unreadableDeposits() : inner->newestDeposits(std::move(userId));
        };
        PaymentWizardOptions options;
        options.calls = calls;
        const QString proof = QStringLiteral("deposit-proofs/lost-%1.png").arg(&c - cases);  // one upload per case
        options.pickMedia = [proof](QWidget*, MediaPickRequest) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
            std::vector<PickedStoredFile> files{{QStringLiteral("proof.png"), proof}};
            co_return files;
        };
        server().clearLog();
        PaymentMethodDialog* wizard = openWizard(std::move(options));
        toAmount(wizard, PaymentType::manual, QStringLiteral("50"));
        wizard->proceed();
        ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
        settle();
        click(find<QPushButton>(QStringLiteral("wizardUpload")));
        ASSERT_TRUE(waitFor([&] { return wizard->proofUrl().has_value(); }));
        settle();
        click(find<QPushButton>(QStringLiteral("wizardSend")));
        ASSERT_TRUE(waitFor([&] { return m_done || (!wizard->isProcessing() && wizard->errorText()); }));
        if (c.lands && !c.lookUnreadable) {
            EXPECT_TRUE(m_done);
        } else {
            ASSERT_FALSE(m_done);
            settle();
            click(find<QPushButton>(QStringLiteral("wizardSend")));
            ASSERT_TRUE(waitFor([&] { return m_done; }));
        }
        EXPECT_EQ(server().requests("POST", "/deposits/send").size(), 1u) << "one request recorded";
        EXPECT_EQ(*tries, c.lands ? 1 : 2);
        // The request told is the one recorded.
        const auto recorded = server().items("deposits");
        ASSERT_FALSE(recorded.empty());
        const QString id = QString::fromStdString(recorded.back()["id"].get<std::string>());
        EXPECT_TRUE(waitFor([&] {
            for (auto* title : window->findChildren<QLabel*>(QStringLiteral("depositSuccessTitle")))
                if (title->text().endsWith(id))
                    return true;
            return false;
        })) << id.toStdString();
        advance(7000);  // the bar goes: the next case's shows
    }
}

// A manual deposit with its proof sent, its answer held by `gate` (then
// answered by `answer`, the stand-in's own when none), and the wizard closed by
// Escape meanwhile.
void closeWhileTheDepositIsOnItsWay(PaymentWizardTest& test, selvo::testing::AnswerGate& gate,
                                    std::optional<selvo::testing::Answer> answer)
{
    PaymentWizardOptions options;
    options.pickMedia = [](QWidget*, MediaPickRequest) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        std::vector<PickedStoredFile> files{{QStringLiteral("proof.png"), QStringLiteral("deposit-proofs/proof.png")}};
        co_return files;
    };
    PaymentMethodDialog* wizard = test.openWizard(std::move(options));
    test.toAmount(wizard, PaymentType::manual, QStringLiteral("50"));
    wizard->proceed();
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
    test.settle();
    test.click(test.find<QPushButton>(QStringLiteral("wizardUpload")));
    ASSERT_TRUE(test.waitFor([&] { return wizard->proofUrl().has_value(); }));
    test.settle();
    test.server().route("POST", "/deposits/send", gate.holdThenAnswer(std::move(answer)));
    test.click(test.find<QPushButton>(QStringLiteral("wizardSend")));
    ASSERT_TRUE(test.waitFor([&] { return !test.server().requests("POST", "/deposits/send").empty(); }));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : test.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(test.waitFor([&] { return test.m_done; }));
    EXPECT_EQ(test.find<QLabel>(QStringLiteral("depositSuccessTitle")), nullptr);
}

// Closed by Escape while the deposit request is on its way, the wizard still
// tells the deposit made once the answer comes.
TEST_F(PaymentWizardTest, AWizardClosedWhileTheDepositIsOnItsWayStillTellsTheDeposit)
{
    selvo::testing::AnswerGate gate;
    closeWhileTheDepositIsOnItsWay(*this, gate, std::nullopt);
    if (HasFatalFailure())
        return;
    gate.open();
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("depositSuccessTitle")) != nullptr; }));
    const auto deposits = server().items("deposits");
    ASSERT_FALSE(deposits.empty());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("depositSuccessTitle"))
                    ->text()
                    .endsWith(QString::fromStdString(deposits.back()["id"].get<std::string>())));
}

// Closed so, a refused deposit is told over the window: the merchant knows no
// request was made.
TEST_F(PaymentWizardTest, AWizardClosedWhileTheDepositIsOnItsWayTellsItsRefusal)
{
    selvo::testing::AnswerGate gate;
    closeWhileTheDepositIsOnItsWay(
        *this, gate, selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "Proof unreadable"}}})}}));
    if (HasFatalFailure())
        return;
    gate.open();
    const QString failure = topUpFailureText(PaymentType::manual, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return snackText().contains(failure); })) << snackText().toStdString();
    EXPECT_EQ(find<QLabel>(QStringLiteral("depositSuccessTitle")), nullptr);
}

TEST_F(PaymentWizardTest, TheProofStepsButtonsCopyRemoveAndGoBackAndAnotherMethodDropsTheProof)
{
    int picks = 0;
    PaymentWizardOptions options;
    options.pickMedia = [&picks](QWidget*, MediaPickRequest) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        ++picks;
        std::vector<PickedStoredFile> files{{QStringLiteral("proof.png"), QStringLiteral("deposit-proofs/proof.png")}};
        co_return files;
    };
    PaymentMethodDialog* wizard = openWizard(std::move(options));
    ASSERT_NE(wizard, nullptr);
    click(find<QWidget>(QStringLiteral("wizardTypeManual")));
    click(find<QPushButton>(QStringLiteral("wizardNext")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::method);
    auto* amount = find<QLineEdit>(QStringLiteral("wizardAmount"));
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("50"));
    QTest::keyClick(amount, Qt::Key_Return);  // Enter in the amount goes on
    settle();
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);

    // Each account detail copies its own value.
    click(find<QWidget>(QStringLiteral("wizardCopy_Binance Pay ID")));
    ASSERT_EQ(launcher->copied.size(), 1u);
    EXPECT_EQ(launcher->copied[0], QStringLiteral("558812345"));
    ASSERT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("Binance Pay ID")); }));
    EXPECT_EQ(snackText(), QStringLiteral("تم نسخ Binance Pay ID"));
    // An icon alone: its tip names what it copies, in the language shown.
    for (const auto& [language, tip] : {std::pair{Language::fr, "Copier Binance Pay ID"},
                                        std::pair{Language::ar, "نسخ Binance Pay ID"},
                                        std::pair{Language::en, "Copy Binance Pay ID"}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        EXPECT_EQ(find<QWidget>(QStringLiteral("wizardCopy_Binance Pay ID"))->toolTip(), QString::fromUtf8(tip));
    }

    // Removing the proof asks for one again before anything can be sent.
    click(find<QPushButton>(QStringLiteral("wizardUpload")));
    ASSERT_TRUE(waitFor([&] { return wizard->proofUrl().has_value(); }));
    settle();
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("wizardSend"))->isEnabled());
    auto* remove = find<QWidget>(QStringLiteral("wizardProofRemove"));
    ASSERT_NE(remove, nullptr);
    remove->setFocus(Qt::TabFocusReason);  // from the keys
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    EXPECT_FALSE(wizard->proofUrl().has_value());
    // The control now standing where it stood takes the focus.
    EXPECT_TRUE(waitFor([] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && focus->isVisible() && focus->objectName() == QStringLiteral("wizardUpload");
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("wizardProofDone")), nullptr);
    ASSERT_NE(find<QPushButton>(QStringLiteral("wizardUpload")), nullptr);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("wizardUpload"))->isVisible());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("wizardSend"))->isEnabled());

    // The header's arrow goes back with the amount kept; a proof of one method
    // is not sent with another.
    click(find<QPushButton>(QStringLiteral("wizardUpload")));
    ASSERT_TRUE(waitFor([&] { return wizard->proofUrl().has_value(); }));
    settle();
    click(find<QWidget>(QStringLiteral("wizardBack")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::method);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("wizardAmount"))->text(), QStringLiteral("50"));
    click(find<QWidget>(QStringLiteral("wizardMethod_binance")));
    click(find<QPushButton>(QStringLiteral("wizardNext")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
    EXPECT_TRUE(wizard->proofUrl().has_value());  // the same method keeps it
    click(find<QWidget>(QStringLiteral("wizardBack")));
    click(find<QWidget>(QStringLiteral("wizardMethod_baridimob")));
    click(find<QPushButton>(QStringLiteral("wizardNext")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
    EXPECT_FALSE(wizard->proofUrl().has_value());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("wizardSend"))->isEnabled());
    EXPECT_EQ(picks, 2);
    EXPECT_TRUE(server().requests("POST", "/deposits/send").empty());
}

TEST_F(PaymentWizardTest, TheConfirmationsHeaderArrowGoesBackWithTheAmountAndNothingPaid)
{
    PaymentMethodDialog* wizard = openWizard();
    click(find<QPushButton>(QStringLiteral("wizardNext")));
    auto* amount = find<QLineEdit>(QStringLiteral("wizardAmount"));
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("300"));
    click(find<QPushButton>(QStringLiteral("wizardNext")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::confirm);
    click(find<QWidget>(QStringLiteral("wizardBack")));
    ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::method);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("wizardAmount"))->text(), QStringLiteral("300"));
    click(find<QWidget>(QStringLiteral("wizardBack")));
    EXPECT_EQ(wizard->step(), PaymentMethodDialog::Step::type);
    EXPECT_FALSE(m_done);
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path.find("/deposits"), std::string::npos) << request.path;
}

TEST_F(PaymentWizardTest, EscapeClosesOnEveryStepAndTheFocusGoesBackToTheOpener)
{
    openRoot(900, 800, Language::en);
    auto* opener = new QPushButton(QStringLiteral("Top up"), window.get());
    opener->show();
    for (const bool lastStep : {false, true}) {
        SCOPED_TRACE(lastStep ? "proof step" : "first step");
        // The user's own click: the focus goes back only where the user had put it.
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return opener->hasFocus(); }));
        PaymentMethodDialog* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        if (lastStep) {
            // Through the buttons: each step replaces the focused one.
            wizard->chooseType(PaymentType::manual);
            click(find<QPushButton>(QStringLiteral("wizardNext")));
            wizard->amountField()->setText(QStringLiteral("50"));
            click(find<QPushButton>(QStringLiteral("wizardNext")));
            ASSERT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);
            QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(5, 5));  // outside the sheet: ignored
            settle();
            EXPECT_FALSE(m_done);
        }
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == topRoute() || topRoute()->isAncestorOf(focus)) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return m_done; }));
        EXPECT_TRUE(opener->hasFocus());
        advance(400);
    }
}

TEST_F(PaymentWizardTest, StepsAndNavigationScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openRoot(900, 800, language);
        const QString suffix = language == Language::ar ? QStringLiteral("_ar")
                             : language == Language::fr ? QStringLiteral("_fr")
                                                        : QStringLiteral("_en");
        PaymentMethodDialog* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        snap(QStringLiteral("wallet_wizard_type") + suffix);
        wizard->proceed();
        wizard->amountField()->setText(QStringLiteral("300"));
        snap(QStringLiteral("wallet_wizard_method") + suffix);
        wizard->proceed();
        snap(QStringLiteral("wallet_wizard_confirm") + suffix);
        wizard->back();
        EXPECT_EQ(wizard->amountField()->text(), QStringLiteral("300"));
        wizard->back();
        wizard->chooseType(PaymentType::manual);
        wizard->proceed();
        snap(QStringLiteral("wallet_wizard_manual") + suffix);
        wizard->proceed();
        EXPECT_EQ(wizard->step(), PaymentMethodDialog::Step::proof);  // manual skips the confirmation
        snap(QStringLiteral("wallet_wizard_proof") + suffix);
        if (Route* route = topRoute())
            route->dismiss();
        ASSERT_TRUE(waitFor([&] { return m_done; }));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
