// The scanner sheet fed with detections, the receive-code dialog and the
// wallet card with its actions.
#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/counter/partner/tests/partner_fixture.h"
#include "selvo_deroruda/src/counter/partner/wallet_actions.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "testing/direction_marks.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_png.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using partner::QRScannerWidget;

class WalletActionsTest : public PartnerFixture {
public:
    QRScannerWidget* openScanner()
    {
        scanTask.emplace(partner::showQRScanner(window.get()));
        advance(400);
        return find<QRScannerWidget>(QStringLiteral("qrScannerSheet"));
    }

    std::optional<QCoro::Task<std::optional<QRCodePayload>>> scanTask;
};

TEST_F(WalletActionsTest, DetectionsAreReadStrictlyWhenBracedAndLenientlyOtherwise)
{
    const QString invalid = QStringLiteral("Error reading code: Invalid format");
    struct Case {
        QStringList codes;
        std::optional<QRCodePayload> accepted;
        QString notice;  // empty with no payload: the detection is ignored
    } cases[] = {
        {{QStringLiteral(R"({"version":1,"type":"uid","data":"u1"})")}, QRCodePayload{1, "uid", "u1"}, {}},
        {{QStringLiteral(" {\"version\":1,\"type\":\"uid\",\"data\":\"u1\"}\n")}, QRCodePayload{1, "uid", "u1"}, {}},
        {{QStringLiteral(R"({"version":2,"type":"coupon","data":"x","more":1})")}, QRCodePayload{2, "coupon", "x"}, {}},
        {{QStringLiteral(R"({"version":1,"type":"uid"})")}, std::nullopt, invalid},
        {{QStringLiteral("hello")}, std::nullopt, invalid},
        {{QStringLiteral(R"({"version":"1","type":"uid","data":"u1"})")}, std::nullopt, invalid},  // not the program's "TypeError"
        {{QStringLiteral(R"({"version":1,"type":)")}, std::nullopt, invalid},
        {{}, std::nullopt, {}},
        {{QString(), QStringLiteral("u1")}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        QRScannerWidget scanner(window.get());
        scanner.handleDetect(c.codes);
        EXPECT_EQ(scanner.accepted(), c.accepted) << c.codes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(scanner.isProcessing(), c.accepted.has_value());  // a refusal lets the next detection in
        EXPECT_EQ(scanner.lastNotice(), c.notice) << c.codes.join(QLatin1Char('|')).toStdString();
    }
    auto* scanner = new QRScannerWidget(window.get());
    scanner->handleDetect({QStringLiteral("hello")});
    advance(400);
    EXPECT_TRUE(snackText().contains(invalid)) << snackText().toStdString();
}

TEST_F(WalletActionsTest, TheSheetGivesTheFirstAcceptedCodeOrNoneWhenClosed)
{
    QRScannerWidget* scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("scannerUnsupportedNotice")), nullptr);
    click(find<QToolButton>(QStringLiteral("scannerCloseButton")));
    advance(400);
    ASSERT_TRUE(scanTask->isReady());
    EXPECT_EQ(selvo::testing::runTask(std::move(*scanTask)), std::nullopt);

    scanner = openScanner();
    scanner->handleDetect({QStringLiteral(R"({"version":1,"type":"store","data":"s2"})")});
    scanner->handleDetect({QStringLiteral(R"({"version":1,"type":"uid","data":"u9"})")});  // ignored: one is taken
    advance(400);
    ASSERT_TRUE(scanTask->isReady());
    EXPECT_EQ(selvo::testing::runTask(std::move(*scanTask)), QRCodePayload::store("s2"));
}

// The refusal's bar stays until the merchant acts on it, but not past its
// sheet: its Retry is the sheet's, and it would stand over the screen after.
TEST_F(WalletActionsTest, TheScannersRefusalBarGoesWithTheSheet)
{
    const QString invalid = QStringLiteral("Error reading code: Invalid format");
    struct Case {
        const char* label;
        std::function<void(QRScannerWidget*)> close;
    } cases[] = {
        {"closed", [this](QRScannerWidget*) { click(find<QToolButton>(QStringLiteral("scannerCloseButton"))); }},
        {"a code accepted", [](QRScannerWidget* scanner) {
             scanner->handleDetect({QStringLiteral(R"({"version":1,"type":"uid","data":"u9"})")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QRScannerWidget* scanner = openScanner();
        ASSERT_NE(scanner, nullptr);
        scanner->handleDetect({QStringLiteral("hello")});
        ASSERT_TRUE(waitFor([&] { return snackText().contains(invalid); })) << snackText().toStdString();
        scanner->handleDetect({QStringLiteral("hello again")});  // a second one waits its turn
        c.close(scanner);
        ASSERT_TRUE(waitFor([&] { return scanTask->isReady(); }));
        EXPECT_TRUE(waitFor([&] { return scope->snackBars()->current() == nullptr && scope->snackBars()->size() == 0; }))
            << snackText().toStdString();
        selvo::testing::runTask(std::move(*scanTask));
    }
}

TEST_F(WalletActionsTest, TheReceiveCodeShowsTheIdAndCopiesTheWholeCode)
{
    auto task = partner::showQRCodeDisplayDialog(window.get(), QStringLiteral("u1"));
    advance(400);
    auto* dialog = window->findChild<QRCodeDialog*>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>())
        texts << selvo::testing::withoutDirectionMarks(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("u1"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Receiving code")));
    click(dialog->findChild<QPushButton*>(QStringLiteral("qrCopyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(R"({"version":1,"type":"uid","data":"u1"})"));
    EXPECT_EQ(floatingText(), QStringLiteral("Data copied"));
    topRoute()->dismiss();
    advance(400);
    EXPECT_TRUE(task.isReady());

    // Enter as it opens closes it, as its filled Close does.
    auto again = partner::showQRCodeDisplayDialog(window.get(), QStringLiteral("u1"));
    advance(400);
    ASSERT_NE(topRoute(), nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(again.isReady());
}

TEST_F(WalletActionsTest, TheCardFollowsTheSignedInUserAndTheWalletFeature)
{
    setBalance(2499.4);
    int taps = 0;
    auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), [&] { ++taps; }, window.get());
    window->layout()->addWidget(card);
    settle();
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->balanceText(), QStringLiteral("2,499"));
    // The balance names its currency as every amount of dinars does, in the language shown.
    const auto* currency = card->findChild<QLabel*>(QStringLiteral("walletCardCurrency"));
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->text(), QStringLiteral("DA"));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    EXPECT_EQ(currency->text(), QStringLiteral("دج"));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    EXPECT_EQ(card->nameText(), QStringLiteral("Amina Demo"));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    // The keys reach the card's tap too: a Tab stop that Space and Enter tap.
    EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(taps, 3);
    // A balance beyond 64-bit whole numbers is written as its digits, not as a wrapped number.
    setBalance(1e20);
    settle();
    EXPECT_EQ(card->balanceText(), QStringLiteral("100,000,000,000,000,000,000"));

    for (auto user : server().items("users"))
        if (user["id"] == "u1") {
            user["name"] = nullptr;
            user.erase("wallet");
            server().put("users", user);
        }
    selvo::testing::runTask(sv.users->me());
    settle();
    EXPECT_EQ(card->nameText(), QStringLiteral("No name"));
    EXPECT_EQ(card->balanceText(), QStringLiteral("0"));

    selvo::testing::runTask(sv.users->signout());
    settle();
    EXPECT_FALSE(card->isVisible());
}

// The card's avatar is the account's photo as it stands: a photo removed or
// replaced leaves nothing of the one shown, also when its fetch lands late.
TEST_F(WalletActionsTest, TheCardsAvatarFollowsTheAccountsPhoto)
{
    const auto setPhoto = [](std::optional<std::string> url) {
        for (auto user : server().items("users"))
            if (user["id"] == "u1") {
                user["photoUrl"] = url ? nlohmann::ordered_json(*url) : nlohmann::ordered_json(nullptr);
                server().put("users", user);
            }
        selvo::testing::runTask(sv.users->me());
    };
    const auto png = [](int r, int g, int b) {
        const std::string bytes = selvo::testing::standInPng(r, g, b, 40, 40);
        return QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
    };
    const QString red = QStringLiteral("https://photos.test/wallet-card-red.png");
    NetworkImageCache::instance().insert(red, png(220, 20, 20));
    // The slow photo is served by the stand-in, held until the test lets it go.
    const std::string slowPath = "/__photos/wallet-card-blue.png";
    const QString blue = QString::fromStdString(server().origin() + slowPath);
    selvo::testing::AnswerGate gate;
    server().outsideRoute("GET", slowPath, [held = gate.held(), body = selvo::testing::standInPng(20, 20, 220, 40, 40)](
                                               const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
        return selvo::testing::Answer{.status = 200, .body = body, .contentType = "image/png", .held = held};
    });
    auto restore = qScopeGuard([&] { setPhoto(std::nullopt); });

    auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
    window->layout()->addWidget(card);
    settle();
    auto* avatar = card->findChild<QLabel*>(QStringLiteral("walletCardAvatar"));
    ASSERT_NE(avatar, nullptr);
    // A colour inside the round avatar, off the pictures' lighter diagonal band:
    // the photo's, or the icon's ground (never red nor blue).
    const auto centre = [avatar] {
        const QImage image = avatar->pixmap().toImage();
        return image.pixelColor(image.width() * 3 / 10, image.height() * 7 / 10);
    };
    const auto isRed = [](const QColor& c) { return c.alpha() == 255 && c.red() > 150 && c.blue() < 100; };
    const auto isBlue = [](const QColor& c) { return c.alpha() == 255 && c.blue() > 150 && c.red() < 100; };

    setPhoto(red.toStdString());
    ASSERT_TRUE(waitFor([&] { return isRed(centre()); }));
    setPhoto(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !isRed(centre()); })) << "the removed photo stays on the card";

    setPhoto(blue.toStdString());  // its fetch held
    ASSERT_TRUE(waitFor([&] {
        const auto log = server().requests();
        return std::any_of(log.begin(), log.end(), [&](const auto& request) { return request.path == slowPath; });
    }));
    setPhoto(red.toStdString());
    ASSERT_TRUE(waitFor([&] { return isRed(centre()); }));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return NetworkImageCache::instance().image(blue).has_value(); }));
    settle();
    EXPECT_FALSE(isBlue(centre())) << "the late fetch of the photo replaced meanwhile took its place";
    EXPECT_TRUE(isRed(centre()));
}

TEST_F(WalletActionsTest, TheCardIsAbsentWithoutTheWalletFeature)
{
    nlohmann::ordered_json config = seedConfig();
    config["features"]["wallet"]["active"] = false;
    provider->publish(configFrom(config.dump()));
    auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
    window->layout()->addWidget(card);
    settle();
    EXPECT_FALSE(card->isVisible());
}

// The card's text and icons are on the primary colour in each brightness:
// built in light or in dark (the app started so), and after each switch.
TEST_F(WalletActionsTest, TheCardTakesTheTextOnPrimaryOfEachBrightness)
{
    const auto firstOpaque = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() == 255)
                    return c;
        return QColor();
    };
    for (const Brightness builtIn : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(builtIn == Brightness::dark ? "built in dark" : "built in light");
        scope->setBrightness(builtIn);
        settle();
        auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
        window->layout()->addWidget(card);
        settle();
        ASSERT_TRUE(card->isVisible());
        const Brightness other = builtIn == Brightness::dark ? Brightness::light : Brightness::dark;
        for (const Brightness brightness : {builtIn, other, builtIn}) {
            SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
            scope->setBrightness(brightness);
            settle();
            const ColorScheme& colors = RootScope::themeOf(window.get()).colors;
            EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("walletCardBalance"))->palette().color(QPalette::WindowText),
                      colors.onPrimary);
            EXPECT_EQ(card->findChild<QPushButton*>(QStringLiteral("walletCardDeposit"))->palette().color(QPalette::ButtonText),
                      colors.onPrimary);
            for (const char* name : {"walletCardReceive", "walletCardScan"})
                EXPECT_EQ(firstOpaque(card->findChild<QToolButton*>(QLatin1String(name))->icon().pixmap(22, 22).toImage()),
                          colors.onPrimary) << name;
            EXPECT_EQ(QColor(card->grab().toImage().pixel(card->width() / 2, 4)), colors.primary);
        }
        delete card;
    }
}

TEST_F(WalletActionsTest, ScanningAStoreCodeFromTheCardOpensTheDialogWithTheOwner)
{
    auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
    window->layout()->addWidget(card);
    settle();
    click(card->findChild<QToolButton*>(QStringLiteral("walletCardScan")));
    advance(400);
    auto* scanner = find<QRScannerWidget>(QStringLiteral("qrScannerSheet"));
    ASSERT_NE(scanner, nullptr);
    scanner->handleDetect({QStringLiteral(R"({"version":1,"type":"store","data":"s2"})")});
    advance(400);
    auto* dialog = find<partner::SendMoneyDialog>(QStringLiteral("sendMoneyDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return dialog->isAmountStep(); }));
    EXPECT_EQ(dialog->selectedStore()->id, "s2");

    // An empty code opens nothing.
    topRoute()->dismiss();
    advance(400);
    click(card->findChild<QToolButton*>(QStringLiteral("walletCardScan")));
    advance(400);
    find<QRScannerWidget>(QStringLiteral("qrScannerSheet"))
        ->handleDetect({QStringLiteral(R"({"version":1,"type":"uid","data":""})")});
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
}

TEST_F(WalletActionsTest, TheStoresHomeSlotTakesTheCardAndTheSheetFromTheScopesEntry)
{
    auto* bare = new WalletCardSlot({}, window.get());  // no entry: nothing, and no sheet
    window->layout()->addWidget(bare);
    settle();
    EXPECT_EQ(bare->card(), nullptr);
    showWalletSheet(window.get());
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("walletSheet")), nullptr);

    scope->addHolder<WalletEntry>(new partner::PartnerWalletEntry(partner::sdkPartnerCalls()));
    auto* slot = new WalletCardSlot([this] { showWalletSheet(window.get()); }, window.get());
    window->layout()->addWidget(slot);
    settle();
    ASSERT_NE(slot->card(), nullptr);
    EXPECT_TRUE(slot->isVisible());
    QTest::mouseClick(slot->card(), Qt::LeftButton, {}, QPoint(10, 10));
    advance(400);
    EXPECT_NE(find<QWidget>(QStringLiteral("walletSheet")), nullptr);
    topRoute()->dismiss();
    advance(400);

    nlohmann::ordered_json config = seedConfig();  // the feature off: the slot takes no room
    config["features"]["wallet"]["active"] = false;
    provider->publish(configFrom(config.dump()));
    settle();
    EXPECT_FALSE(slot->isVisible());
}

TEST_F(WalletActionsTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openRoot(1000, 760, language);
        addHolders();
        auto* card = new partner::WalletCard(partner::sdkPartnerCalls(), {}, window.get());
        window->layout()->addWidget(card);
        window->layout()->setAlignment(card, Qt::AlignTop);
        settle();
        snap(QStringLiteral("wallet_card_%1").arg(QLatin1String(name)));
        auto receive = partner::showQRCodeDisplayDialog(window.get(), QStringLiteral("u1"));
        snap(QStringLiteral("receive_code_%1").arg(QLatin1String(name)));
        topRoute()->dismiss();
        advance(400);
        QRScannerWidget* scanner = openScanner();
        snap(QStringLiteral("scanner_%1").arg(QLatin1String(name)));
        scanner->handleDetect({QStringLiteral("hello")});
        snap(QStringLiteral("scanner_error_%1").arg(QLatin1String(name)));
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
