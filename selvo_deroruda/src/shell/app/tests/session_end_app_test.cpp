#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

const QString kEditor = QStringLiteral("/stores/s1/products/create");
const QString kEnded = QStringLiteral("Your session has ended. Please sign in again.");

// The merchant on the product editor, in English, its name field at hand.
class SessionEndTest : public AppFixture {
protected:
    void SetUp() override
    {
        server->clearScripts();
        signInSpeaking(QStringLiteral("en"));
        application->router()->go(kEditor);
        ASSERT_TRUE(landsOn(kEditor, 10000));
        // The pages left have gone: the sign-in page, while it fades, has the guards look again at each state.
        ASSERT_TRUE(waitUntil([] { return !window->findChild<QWidget*>(QStringLiteral("routerOutgoingCover")); }));
        ASSERT_TRUE(waitUntil([&] { return (m_field = firstField()) != nullptr; }, 10000));
        auto* auth = application->scope()->holder<AuthBloc>();
        m_states = QObject::connect(auth, &AuthBloc::stateChanged, [this](const AuthStatePtr& s) { states << s->describe(); });
    }
    void TearDown() override
    {
        QObject::disconnect(m_states);
        // Left with the question up: the page goes.
        if (auto* leave = visible<QAbstractButton>(QStringLiteral("confirmAccept")))
            leave->click();
        server->clearScripts();
        signInAsDemo();
    }

    static QLineEdit* firstField()
    {
        QWidget* main = visible<QWidget>(QStringLiteral("productEditorMain"));
        if (!main)
            return nullptr;
        for (QLineEdit* edit : main->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                return edit;
        return nullptr;
    }
    void type()
    {
        m_field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(m_field, QStringLiteral("Summer dress"));
    }
    // The platform refuses the session at its next check.
    static void refuseTheSession()
    {
        server->script("GET", "/users/auth", selvo::testing::Answer::json(401, {{"message", "Unauthorized"}}), 1);
        application->scope()->holder<AuthBloc>()->add(AuthCheck{});
    }
    static bool onSignIn() { return application->router()->location().startsWith(QLatin1String("/auth?form=signin")); }
    // Waits for `done`, counting each leave question that opens meanwhile.
    bool waitCountingQuestions(const std::function<bool()>& done, int ms = 10000)
    {
        return waitUntil([&] {
            auto* question = visible<QAbstractButton>(QStringLiteral("confirmAccept"));
            if (question && question != m_lastQuestion) {
                m_lastQuestion = question;
                ++questions;
            }
            return done();
        }, ms);
    }

    QPointer<QLineEdit> m_field;
    QPointer<QAbstractButton> m_lastQuestion;
    QMetaObject::Connection m_states;
    QStringList states;
    int questions = 0;
};

TEST_F(SessionEndTest, TypedEditsAskBeforeTheEndedSessionTakesThePage)
{
    type();
    SnackTexts snacks;
    refuseTheSession();
    ASSERT_TRUE(waitCountingQuestions([] { return visible<QAbstractButton>(QStringLiteral("confirmCancel")) != nullptr; }));
    EXPECT_TRUE(snacks.waitFor(kEnded)) << snacks.texts.join('\n').toStdString();
    EXPECT_EQ(application->router()->location(), kEditor);
    // The check's own states: signed out without an error.
    EXPECT_TRUE(states.contains(QStringLiteral("AuthUnauthenticated"))) << states.join(", ").toStdString();
    EXPECT_FALSE(states.join(',').contains(QLatin1String("AuthError"))) << states.join(", ").toStdString();

    // Kept: the page and what was typed stay.
    visible<QAbstractButton>(QStringLiteral("confirmCancel"))->click();
    ASSERT_TRUE(waitUntil([] { return !application->router()->isAskingToLeave(); }));
    EXPECT_EQ(application->router()->location(), kEditor);
    ASSERT_TRUE(m_field);
    EXPECT_EQ(m_field->text(), QStringLiteral("Summer dress"));

    // The next way out asks again, then the sign-in form takes the window.
    application->router()->go(QStringLiteral("/stores"));
    ASSERT_TRUE(waitCountingQuestions([] { return visible<QAbstractButton>(QStringLiteral("confirmAccept")) != nullptr; }));
    visible<QAbstractButton>(QStringLiteral("confirmAccept"))->click();
    EXPECT_TRUE(waitCountingQuestions(onSignIn)) << application->router()->location().toStdString();
    EXPECT_EQ(questions, 2);
}

// Where nothing would be lost the session's end says nothing and asks nothing.
TEST_F(SessionEndTest, WithoutEditsTheEndedSessionGoesStraightToSignIn)
{
    SnackTexts snacks;
    refuseTheSession();
    ASSERT_TRUE(waitCountingQuestions(onSignIn)) << application->router()->location().toStdString();
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(snacks.texts.join('\n').contains(kEnded)) << snacks.texts.join('\n').toStdString();
}

// The merchant's own sign-out asks once, before the sign-out starts, and never
// tells of an ended session.
TEST_F(SessionEndTest, TheMerchantsOwnSignOutAsksOnceAndSaysNothingOfAnEndedSession)
{
    type();
    SnackTexts snacks;
    showConfirmLogoutDialog(application->router()->currentPage());
    ASSERT_TRUE(waitUntil([] { return visible<QAbstractButton>(QStringLiteral("confirmLogoutConfirm")) != nullptr; }));
    visible<QAbstractButton>(QStringLiteral("confirmLogoutConfirm"))->click();
    ASSERT_TRUE(waitCountingQuestions([] { return visible<QAbstractButton>(QStringLiteral("confirmAccept")) != nullptr; }));
    visible<QAbstractButton>(QStringLiteral("confirmAccept"))->click();
    ASSERT_TRUE(waitCountingQuestions(onSignIn, 15000)) << application->router()->location().toStdString();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(snacks.texts.join('\n').contains(kEnded)) << snacks.texts.join('\n').toStdString();
}

}  // namespace
}  // namespace selvo::ui::testing
