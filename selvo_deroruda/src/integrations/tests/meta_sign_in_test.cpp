// The Meta ad-account sign-in of the Meta form: its readers as tables, then
// the connection in the running application with a scripted sign-in window
// against the stand-in server's result route.
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_business_card.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_sign_in.h"
#include "selvo_deroruda/src/integrations/tests/integrations_app_fixture.h"

#include <QCheckBox>
#include <QJsonDocument>

#include "selvo/core/http_client.h"
#include "selvo/selvo.h"

namespace selvo::ui::testing {
namespace {

using integrations::MetaBusinessCard;
using integrations::PixelFormEntry;

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(MetaSignInRules, AddressesCallbackAndSecrets)
{
    EXPECT_EQ(integrations::metaSignInStartUrl("https://api.x/api/v1/", "s1").toString(),
              "https://api.x/api/v1/social/facebook/marketing/redirect?storeId=s1&callbackScheme=selvo");
    EXPECT_EQ(integrations::metaSignInStartUrl("https://api.x/api/v1", "s 1&x=2").toString(QUrl::FullyEncoded),
              "https://api.x/api/v1/social/facebook/marketing/redirect?storeId=s+1%26x%3D2&callbackScheme=selvo");
    EXPECT_EQ(integrations::metaSignInResultUrl("https://api.x/api/v1", "n+4/2").toString(QUrl::FullyEncoded),
              "https://api.x/api/v1/social/facebook/marketing/mobile-result?nonce=n%2B4%2F2");

    const struct {
        const char* callback;
        const char* error;
        const char* nonce;
    } callbacks[] = {
        {"selvo://cb/?nonce=n-42", "", "n-42"},
        {"selvo://cb?error=access_denied&nonce=n-1", "access_denied", "n-1"},
        {"selvo://cb?nonce=", "", ""},
        {"selvo://cb", "", ""},
        {"selvo://cb?nonce=a%2Bb", "", "a+b"},
    };
    for (const auto& c : callbacks) {
        const auto read = integrations::readMetaSignInCallback(QUrl(c.callback));
        EXPECT_EQ(read.error, c.error) << c.callback;
        EXPECT_EQ(read.nonce, c.nonce) << c.callback;
    }

    EXPECT_EQ(integrations::withoutSecret("GET http://h/x?nonce=n%2B1 and n+1", "n+1"), "GET http://h/x?nonce=… and …");
    EXPECT_TRUE(isFetchableImageUrl(QUrl("https://api.selvo.dz/r")));
    EXPECT_TRUE(isFetchableImageUrl(QUrl("http://127.0.0.1:3333/r")));
    EXPECT_TRUE(isFetchableImageUrl(QUrl("http://localhost/r")));
    EXPECT_FALSE(isFetchableImageUrl(QUrl("http://api.selvo.dz/r")));
    EXPECT_FALSE(isFetchableImageUrl(QUrl("ftp://127.0.0.1/r")));
}

TEST(MetaSignInRules, AnswerReader)
{
    const auto full = integrations::readMetaSignInAnswer(
        R"({"oauth2":{"accessToken":"t1","expiresIn":60},"pixels":[{"id":"P1"}],"other":1})");
    ASSERT_TRUE(full.oauth2);
    EXPECT_EQ(full.oauth2->accessToken, "t1");
    EXPECT_EQ(full.oauth2->tokenType, "bearer");
    EXPECT_EQ(full.oauth2->expiresIn, 60);
    EXPECT_TRUE(full.oauth2->scopes.empty());
    ASSERT_TRUE(full.pixels);
    EXPECT_EQ(full.pixels->size(), 1u);
    EXPECT_FALSE(full.error);

    EXPECT_EQ(integrations::readMetaSignInAnswer(R"({"error":"expired"})").error, "expired");
    EXPECT_EQ(integrations::readMetaSignInAnswer(R"({"error":{"code":4}})").error, R"({"code":4})");
    EXPECT_FALSE(integrations::readMetaSignInAnswer(R"({"error":null})").error);
    EXPECT_FALSE(integrations::readMetaSignInAnswer(R"({})").pixels);
    for (const char* refused : {"[]", "not json", R"({"oauth2":{"tokenType":"bearer"}})", R"({"oauth2":"t"})",
                                R"({"pixels":{}})", R"({"pixels":["P1"]})"})
        EXPECT_THROW((void)integrations::readMetaSignInAnswer(refused), std::runtime_error) << refused;
}

TEST(MetaSignInRules, ChosenPixelsFollowTheTickingOrderOncePerId)
{
    const std::vector<QJsonObject> fetched = {
        object(R"({"id":"A","name":"Shop A","pixelAccessToken":"kA"})"),
        object(R"({"id":"B","adAccountName":"Ads"})"),
        object(R"({"id":"A","name":"Second A","pixelAccessToken":"kA2"})"),
    };
    const auto chosen = integrations::chosenMetaPixels(fetched, {"B", "A", "missing"}, "Unnamed pixel");
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], (PixelFormEntry{"Unnamed pixel", "B", std::nullopt}));
    EXPECT_EQ(chosen[1], (PixelFormEntry{"Shop A", "A", "kA"}));
}

// The sign-in window, scripted: it records its start address and answers
// with a callback address or the merchant's closing of it.
class ScriptedWebAuth final : public WebAuthSession {
public:
    QCoro::Task<QUrl> authenticate(QWidget*, QUrl start, QString scheme) override
    {
        starts.push_back(start);
        schemes.push_back(scheme);
        if (!callback)
            throw WebAuthCanceled();
        const QUrl answer = *callback;
        co_return answer;
    }
    std::optional<QUrl> callback;
    std::vector<QUrl> starts;
    std::vector<QString> schemes;
};

class MetaSignIn : public IntegrationsApp {
protected:
    void SetUp() override
    {
        IntegrationsApp::SetUp();
        session = new ScriptedWebAuth;
        scope()->addHolder<WebAuthSession>(session);
    }

    integrations::MetaPixelDialogContent* openForm()
    {
        openHub();
        auto* form = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
        EXPECT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
        return form;
    }
    MetaBusinessCard* card(QWidget* form) { return form->findChild<MetaBusinessCard*>(); }

    // Presses "Connect ad account" and waits until the connection ended.
    void connectAccount(integrations::MetaPixelDialogContent* form)
    {
        MetaBusinessCard* account = card(form);
        ASSERT_TRUE(account);
        click(account->findChild<QAbstractButton*>(QStringLiteral("metaBusinessConnect")));
        ASSERT_TRUE(waitUntil([&] { return !account->isConnecting(); }, 8000));
    }
    // Lets the snack bar showing go, so that the next one shows.
    static void clearSnacks()
    {
        SnackBarQueue* bars = scope()->snackBars();
        ASSERT_TRUE(waitUntil([&] {
            if (auto* current = bars->current(); current && !current->isExiting())
                current->startExit();
            return !bars->isShowing() && bars->size() == 0;
        }, 8000));
    }
    static std::vector<selvo::testing::LoggedRequest> results()
    {
        return server->requests("GET", "/social/facebook/marketing/mobile-result");
    }

    ScriptedWebAuth* session = nullptr;
};

TEST_F(MetaSignIn, CallbackErrorsAndClosingTheWindow)
{
    auto* form = openForm();
    ASSERT_TRUE(form);
    auto* button = card(form)->findChild<QAbstractButton*>(QStringLiteral("metaBusinessConnect"));
    EXPECT_EQ(button->text(), "Connect ad account");
    EXPECT_EQ(card(form)->findChild<QLabel*>(QStringLiteral("metaBusinessSubtitle"))->text(),
              "Connect your account to fetch pixels automatically");

    session->callback = QUrl("selvo://cb?error=access_denied");
    connectAccount(form);
    ASSERT_EQ(session->starts.size(), 1u);
    EXPECT_EQ(session->starts[0].toString(),
              QString::fromStdString(server->apiBase()) + QStringLiteral("/social/facebook/marketing/redirect?storeId=s1&callbackScheme=selvo"));
    EXPECT_EQ(session->schemes[0], "selvo");
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("access_denied"); }));
    EXPECT_TRUE(results().empty());
    EXPECT_TRUE(button->isEnabled());
    clearSnacks();

    // An empty nonce: the plain message, no request.
    session->callback = QUrl("selvo://cb?nonce=");
    connectAccount(form);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Could not connect to Facebook"); }));
    EXPECT_TRUE(results().empty());
    clearSnacks();

    // Closing the window shows nothing and the button works again.
    session->callback.reset();
    const QString before = snackTexts();
    connectAccount(form);
    spinEventLoop(200);
    EXPECT_EQ(session->starts.size(), 3u);
    EXPECT_TRUE(results().empty());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Connect ad account");
    EXPECT_EQ(form->values().pixels.size(), 2u);
}

TEST_F(MetaSignIn, ResultFailuresAreShownWithoutTheNonce)
{
    auto* form = openForm();
    ASSERT_TRUE(form);
    session->callback = QUrl("selvo://cb?nonce=n-42");
    server->script("GET", "/social/facebook/marketing/mobile-result", Answer::json(500, {{"message", "boom"}}), 1);
    connectAccount(form);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].queryValues("nonce"), std::vector<std::string>{"n-42"});
    EXPECT_TRUE(results()[0].header("Authorization").empty());
    EXPECT_EQ(results()[0].headerCount("Authorization"), 0u);
    ASSERT_TRUE(waitUntil([] {
        return snackTexts().contains("Could not connect to Facebook: Something went wrong, please try again.");
    })) << snackTexts().toStdString();
    clearSnacks();

    // A refused connection is shown, without the nonce (Qt puts addresses in its texts).
    logLines().clear();
    const QString base = sv.client.baseUrl();
    sv.client.setBaseUrl(QStringLiteral("http://127.0.0.1:1/api/v1"));
    connectAccount(form);
    sv.client.setBaseUrl(base);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Could not connect to Facebook: "); }, 8000));
    EXPECT_FALSE(snackTexts().contains("n-42")) << snackTexts().toStdString();
    EXPECT_FALSE(logLines().join('\n').contains("n-42"));
    EXPECT_TRUE(logLines().join('\n').contains("Facebook Marketing OAuth (native)")) << logLines().join('\n').toStdString();
    EXPECT_FALSE(form->grant());
}

TEST_F(MetaSignIn, FetchedPixelsAreChosenInTickingOrderAndSavedWithTheToken)
{
    auto* form = openForm();
    ASSERT_TRUE(form);
    session->callback = QUrl("selvo://cb?nonce=n-7");
    server->script("GET", "/social/facebook/marketing/mobile-result",
                   Answer::json(200, {{"oauth2", {{"accessToken", "EAA-secret"}, {"expiresIn", 3600}}},
                                      {"pixels",
                                       {{{"id", "mp4502"}, {"name", "Listed"}, {"adAccountName", "Ads"}},
                                        {{"id", "P2"}, {"name", "Shop B"}, {"pixelAccessToken", "tB"}},
                                        {{"id", "P3"}, {"adAccountName", "Ads"}, {"pixelAccessToken", "t3"}}}}}),
                   1);
    connectAccount(form);
    QWidget* dialog = waitShown(QStringLiteral("selectPixelsContent"));
    ASSERT_TRUE(dialog) << snackTexts().toStdString();
    EXPECT_EQ(shown<QLabel>(QStringLiteral("selectPixelsFound"))->text(), "Found 3 pixel(s) in your ad account.");
    auto box = [&](const char* id) {
        return dialog->findChild<QWidget*>(QStringLiteral("selectPixelsRow_") + id)->findChild<QCheckBox*>();
    };
    auto subtitle = [&](const char* id) {
        return dialog->findChild<QWidget*>(QStringLiteral("selectPixelsRow_") + id)
            ->findChild<QLabel*>(QStringLiteral("selectPixelsRowSubtitle"))
            ->text();
    };
    EXPECT_TRUE(box("mp4502")->isChecked());
    EXPECT_FALSE(box("mp4502")->isEnabled());
    EXPECT_EQ(subtitle("mp4502"), "Already added • Ads");
    EXPECT_EQ(subtitle("P2"), "ID: P2 • ");
    auto* add = shown<QPushButton>(QStringLiteral("selectPixelsAdd"));
    EXPECT_EQ(add->text(), "Add (0)");
    EXPECT_FALSE(add->isEnabled());
    box("P3")->click();
    box("P2")->click();
    EXPECT_EQ(add->text(), "Add (2)");
    EXPECT_FALSE(logLines().join('\n').contains("EAA-secret"));
    EXPECT_FALSE(logLines().join('\n').contains("tB"));
    click(add);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Added 2 pixel(s) with CAPI keys"); }));
    ASSERT_EQ(form->values().pixels.size(), 4u);
    EXPECT_EQ(form->values().pixels[2], (PixelFormEntry{"Unnamed pixel", "P3", "t3"}));
    EXPECT_EQ(form->values().pixels[3], (PixelFormEntry{"Shop B", "P2", "tB"}));
    EXPECT_EQ(card(form)->findChild<QLabel*>(QStringLiteral("metaBusinessSubtitle"))->text(), "Ad account connected");

    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const ordered_json meta = puts().front().json()["integrations"]["metaPixel"];
    EXPECT_EQ(meta["oauth2"]["accessToken"], "EAA-secret");
    EXPECT_EQ(meta["oauth2"]["expiresIn"], 3600);
    EXPECT_EQ(meta["pixels"].size(), 4u);
    EXPECT_EQ(meta["pixels"][3], (ordered_json{{"name", "Shop B"}, {"id", "P2"}, {"key", "tB"}}));
}

TEST_F(MetaSignIn, AnAccountWithoutPixelsKeepsTheTokenAndSays)
{
    auto* form = openForm();
    ASSERT_TRUE(form);
    session->callback = QUrl("selvo://cb?nonce=n-8");
    server->script("GET", "/social/facebook/marketing/mobile-result",
                   Answer::json(200, {{"oauth2", {{"accessToken", "t"}}}, {"pixels", ordered_json::array()}}), 1);
    connectAccount(form);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("No pixels were found in your ad account"); }))
        << snackTexts().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("selectPixelsContent")));
    ASSERT_TRUE(form->grant());
    EXPECT_EQ(card(form)->findChild<QLabel*>(QStringLiteral("metaBusinessSubtitle"))->text(), "Ad account connected");
}

TEST_F(MetaSignIn, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        auto* form = openForm();
        ASSERT_TRUE(form);
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("meta_sign_in_card_%1").arg(language));
        session->callback = QUrl("selvo://cb?nonce=n-9");
        connectAccount(form);
        ASSERT_TRUE(waitShown(QStringLiteral("selectPixelsContent")));
        spinEventLoop(400);
        selvo::testing::saveScreenshot(win(), QStringLiteral("meta_sign_in_pixels_%1").arg(language));
        dismissRoutes();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
