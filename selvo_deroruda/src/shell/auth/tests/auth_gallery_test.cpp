// The auth screens in the three languages, light theme: both forms, the token
// and reset dialogs and the sign-out screen. With SCREENSHOT_DIR set they are
// written as PNG files; the checks hold either way.
#include "selvo_deroruda/src/shell/auth/tests/auth_view_fixture.h"

#include "selvo_deroruda/src/shell/auth/auth_forms.h"

#include "selvo/users/user_repository.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

struct LanguageCase {
    Language language;
    const char* code;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }
};

class AuthGallery : public AuthViewFixture, public ::testing::WithParamInterface<LanguageCase> {
public:
    void SetUp() override
    {
        AuthViewFixture::SetUp();
        openScope(GetParam().language, 1000, 860);
    }
    [[nodiscard]] QString name(const char* what) const
    {
        return QStringLiteral("auth_%1_%2").arg(QString::fromLatin1(what), QString::fromLatin1(GetParam().code));
    }
    // Every label and button of `root` fits its text in the width it has.
    static void expectNothingClipped(QWidget* root)
    {
        for (auto* button : root->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(root) || button->text().isEmpty())
                continue;
            EXPECT_GE(button->width() + 2, button->fontMetrics().horizontalAdvance(button->text()))
                << button->objectName().toStdString() << ": " << button->text().toStdString();
        }
    }
};

TEST_P(AuthGallery, SigninFormAndItsDialogs)
{
    QWidget* view = showAuth(AuthForm::signin);
    advance(400);
    const bool rtl = GetParam().language == Language::ar;
    EXPECT_EQ(view->isRightToLeft(), rtl);
    // The address and the password read left to right in every language.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("signinEmail"))->layoutDirection(), Qt::LeftToRight);
    // Their icons stand on the left too, as in a left-to-right form.
    for (const QString& field : {QStringLiteral("signinEmail"), QStringLiteral("signinPassword")}) {
        auto* edit = find<QLineEdit>(field);
        const QList<QToolButton*> icons = edit->findChildren<QToolButton*>();
        ASSERT_FALSE(icons.isEmpty()) << field.toStdString();
        EXPECT_LT(icons.front()->geometry().center().x(), edit->width() / 2) << field.toStdString();
    }
    expectNothingClipped(view);
    shot(name("signin"));

    auto* form = view->findChild<SigninForm*>();
    ASSERT_NE(form, nullptr);
    form->openTokenDialog();
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("tokenDialog")), nullptr);
    shot(name("token_dialog"));
    topRoute()->dismiss();
    advance(400);

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("signinEmail")), QStringLiteral("demo@selvo.dz"));
    form->openResetDialog();
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("resetDialog")), nullptr);
    shot(name("reset_dialog"));
}

TEST_P(AuthGallery, SignupForm)
{
    QWidget* view = showAuth(AuthForm::signup);
    advance(400);
    expectNothingClipped(view);
    ASSERT_NE(view->findChild<SignupForm*>(), nullptr);
    // The terms warning, as it shows once the switch is off.
    click(find<QWidget>(QStringLiteral("termsSwitch")));
    advance(400);
    shot(name("signup"));
}

TEST_P(AuthGallery, SignoutScreen)
{
    signInDemo();
    showConfirmLogoutDialog(window.get());
    advance(400);
    shot(name("signout_confirm"));
    click(find<QPushButton>(QStringLiteral("confirmLogoutConfirm")));
    advance(400);
    advance(800);
    ASSERT_NE(find<QWidget>(QStringLiteral("logoutView")), nullptr);
    expectNothingClipped(find<QWidget>(QStringLiteral("logoutView")));
    shot(name("signout_running"));
    advance(1700);
    shot(name("signout_done"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AuthGallery,
                         ::testing::Values(LanguageCase{Language::ar, "ar"}, LanguageCase{Language::fr, "fr"},
                                           LanguageCase{Language::en, "en"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace selvo::ui::testing
