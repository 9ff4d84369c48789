#include "selvo_deroruda/src/shell/profile/email_verification_banner.h"
#include "selvo_deroruda/src/shell/profile/tests/profile_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

constexpr qint64 kEpoch = 1'765'000'000'000;

class BannerTest : public ProfileFixture {
public:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        signIn(QStringLiteral("new@selvo.dz"));  // u20: e-mail not verified
        reopen(900, 700, Language::en);
        server().clearLog();
    }
    EmailVerificationGlobalBanner* showBanner()
    {
        auto* banner = new EmailVerificationGlobalBanner({.epochNow = [this] { return kEpoch + clock.now().count(); }},
                                                         window.get());
        show(banner);
        static_cast<QVBoxLayout*>(window->layout())->addStretch(1);
        settle();
        return banner;
    }
    QPushButton* resendButton() const { return find<QPushButton>(QStringLiteral("emailVerificationResend")); }
};

TEST(BannerRules, LabelsAndCodes)
{
    EXPECT_EQ(EmailVerificationGlobalBanner::remainingLabel(600'000), QStringLiteral("10:00"));
    EXPECT_EQ(EmailVerificationGlobalBanner::remainingLabel(599'000), QStringLiteral("09:59"));
    EXPECT_EQ(EmailVerificationGlobalBanner::remainingLabel(59'999), QStringLiteral("00:59"));
    EXPECT_EQ(EmailVerificationGlobalBanner::remainingLabel(-5), QStringLiteral("00:00"));
    EXPECT_EQ(EmailVerificationGlobalBanner::filterCode(QStringLiteral(" 9f-2 k1x!")), QStringLiteral("9f2k1x"));
    EXPECT_EQ(EmailVerificationGlobalBanner::filterCode(QStringLiteral("ABCdef123")), QStringLiteral("ABCdef"));
    EXPECT_EQ(EmailVerificationGlobalBanner::filterCode(QStringLiteral("é٣-")), QString());
}

TEST_F(BannerTest, HiddenForVerifiedAndSignedOutUsers)
{
    signIn(QStringLiteral("demo@selvo.dz"));
    reopen(900, 700, Language::en);
    EXPECT_FALSE(showBanner()->isCardShown());
    selvo::testing::runTask(sv.users->signout());
    reopen(900, 700, Language::en);
    EXPECT_FALSE(showBanner()->isCardShown());
}

TEST_F(BannerTest, ResendLocksThisUserForTenMinutes)
{
    prefs->setInt(EmailVerificationGlobalBanner::cooldownKey(QStringLiteral("u99")), kEpoch);  // another user's lock
    EmailVerificationGlobalBanner* banner = showBanner();
    ASSERT_TRUE(banner->isCardShown());
    EXPECT_TRUE(resendButton()->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("emailVerificationVerify"))->isEnabled());
    shot(QStringLiteral("profile_banner_en"));

    click(resendButton());
    ASSERT_TRUE(waitFor([&] { return banner->isCoolingDown(); }));
    EXPECT_EQ(server().requests("POST", "/users/auth/verify-email/resend").size(), 1u);
    EXPECT_EQ(server().requests("POST", "/users/auth/verify-email/resend")[0].body, "");
    const qint64 stored = prefs->getInt(QStringLiteral("email_verify_resend_after_u20")).value_or(0);
    EXPECT_EQ(stored, kEpoch + clock.now().count());
    advance(1000);
    EXPECT_EQ(resendButton()->text(), QStringLiteral("Resend in 09:59"));
    EXPECT_FALSE(resendButton()->isEnabled());
    click(resendButton());
    EXPECT_EQ(server().requests("POST", "/users/auth/verify-email/resend").size(), 1u);
    advance(599'000);
    EXPECT_EQ(resendButton()->text(), QStringLiteral("Resend verification email"));
    EXPECT_TRUE(resendButton()->isEnabled());
}

TEST_F(BannerTest, ARestartKeepsTheRemainingTime)
{
    prefs->setInt(QStringLiteral("email_verify_resend_after_u20"), kEpoch - 7 * 60'000);
    showBanner();
    EXPECT_EQ(resendButton()->text(), QStringLiteral("Resend in 03:00"));
    EXPECT_FALSE(resendButton()->isEnabled());
}

TEST_F(BannerTest, RefusedResendsLockOnlyOnTooManyRequests)
{
    EmailVerificationGlobalBanner* banner = showBanner();
    server().script("POST", "/users/auth/verify-email/resend", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    click(resendButton());
    ASSERT_TRUE(waitFor([&] { return resendButton()->isEnabled(); }));
    EXPECT_FALSE(banner->isCoolingDown());
    EXPECT_FALSE(prefs->getInt(QStringLiteral("email_verify_resend_after_u20")).has_value());

    server().script("POST", "/users/auth/verify-email/resend", selvo::testing::Answer::json(429, {{"message", "slow down"}}), 1);
    click(resendButton());
    ASSERT_TRUE(waitFor([&] { return banner->isCoolingDown(); }));
    EXPECT_TRUE(prefs->getInt(QStringLiteral("email_verify_resend_after_u20")).has_value());
}

TEST_F(BannerTest, PastedCodeIsCleanedAndAcceptedCodeHidesTheBanner)
{
    EmailVerificationGlobalBanner* banner = showBanner();
    click(find<QPushButton>(QStringLiteral("emailVerificationVerify")));
    auto* code = find<QLineEdit>(QStringLiteral("verifyEmailCode"));
    auto* confirm = find<QPushButton>(QStringLiteral("verifyEmailConfirm"));
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(confirm->isEnabled());
    code->setText(QStringLiteral("9f2k"));
    EXPECT_FALSE(confirm->isEnabled());
    code->setText(QStringLiteral(" 9f-2 k1x!"));
    EXPECT_EQ(code->text(), QStringLiteral("9f2k1x"));
    EXPECT_TRUE(confirm->isEnabled());
    advance(400);
    shot(QStringLiteral("profile_banner_panel_en"));

    server().script("POST", "/users/auth/verify-email/confirm",
                    selvo::testing::Answer::json(422, {{"errors", {{{"message", "Invalid code"}}}}}), 1);
    click(confirm);
    ASSERT_TRUE(waitFor([&] { return confirm->isEnabled(); }));
    EXPECT_NE(find<QLineEdit>(QStringLiteral("verifyEmailCode")), nullptr);  // the panel stays open
    EXPECT_EQ(code->text(), QStringLiteral("9f2k1x"));

    click(confirm);
    ASSERT_TRUE(waitFor([&] { return !banner->isCardShown(); }));
    const auto sent = server().requests("POST", "/users/auth/verify-email/confirm");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, R"({"code":"9f2k1x"})");
    // The panel is dismissed once the confirm's answer has resumed it, which can
    // come after a first move of the clock: the clock moves while waiting.
    EXPECT_TRUE(waitFor([&] {
        advance(100);
        return find<QLineEdit>(QStringLiteral("verifyEmailCode")) == nullptr;
    }));
}

TEST_F(BannerTest, GalleryScreenshots)
{
    for (const Language language : {Language::ar, Language::fr}) {
        reopen(900, 700, language);
        showBanner();
        const QString suffix = language == Language::ar ? QStringLiteral("_ar") : QStringLiteral("_fr");
        shot(QStringLiteral("profile_banner") + suffix);
        click(find<QPushButton>(QStringLiteral("emailVerificationVerify")));
        find<QLineEdit>(QStringLiteral("verifyEmailCode"))->setText(QStringLiteral("9f2k1x"));
        advance(400);
        shot(QStringLiteral("profile_banner_panel") + suffix);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
