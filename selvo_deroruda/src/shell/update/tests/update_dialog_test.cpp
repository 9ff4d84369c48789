#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_desktop_update.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"
#include "selvo_deroruda/src/shell/update/update_dialog.h"
#include "selvo_deroruda/src/shell/update/tests/update_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

namespace selvo::ui {
namespace {

using testing::UpdateEnv;

// The warnings of the update's categories while alive.
class LogLines final {
public:
    LogLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && context.category && QByteArray(context.category).startsWith("selvo."))
            s_current->lines << text;
    }
    static inline LogLines* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

class UpdateDialogTest : public testing::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        open(900, 700);
    }
    void openIn(Language language)
    {
        open(900, 700, language);
        launcher = scope->addHolder<UrlLauncher>(new RecordingUrlLauncher);
    }

    Route* show(bool mandatory, QString whatsnew = QStringLiteral("**Faster** orders list\n\n- [Notes](https://selvo.dz/notes)"))
    {
        UpdateDialogOptions options{whatsnew, mandatory, env.options(), QUrl(QStringLiteral("https://app.selvo.local/")),
                                    [this] { ++dismissals; }};
        Route* route = showMerchantDesktopUpdateDialog(window.get(), std::move(options));
        advance(200);
        return route;
    }
    MerchantDesktopUpdateDialog* dialog() const { return find<MerchantDesktopUpdateDialog>("merchantDesktopUpdateDialog"); }
    QString text(const char* name) const { return find<QLabel>(QString::fromLatin1(name))->text(); }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    bool waitForPhase(MerchantDesktopUpdateDialog::Phase phase)
    {
        return selvo::testing::waitUntil([&] { return dialog()->phase() == phase; }, 5000);
    }

    UpdateEnv env;
    UrlLauncher* launcher = nullptr;
    int dismissals = 0;
};

TEST_F(UpdateDialogTest, MandatoryUpdateCannotBeDismissed)
{
    Route* route = show(true);
    EXPECT_EQ(text("updateTitle"), QStringLiteral("Mandatory update"));
    EXPECT_FALSE(button("updateLater")->isVisible());
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(route, Qt::Key_Escape);
    advance(300);
    EXPECT_FALSE(route->isCompleted());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(UpdateDialogTest, OptionalUpdateOffersLaterAndTheStandardNotes)
{
    show(false, QString());
    EXPECT_EQ(text("updateTitle"), QStringLiteral("Update available"));
    EXPECT_EQ(find<QTextBrowser>("updateNotes")->toPlainText(),
              QStringLiteral("A new version of the app is available. Please update to continue."));
    ASSERT_TRUE(button("updateLater")->isVisible());
    click(button("updateLater"));
    advance(300);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UpdateDialogTest, ProgressReadsInEachLanguage)
{
    const struct {
        Language language;
        const char* text;
    } cases[] = {{Language::en, "73%"}, {Language::fr, "73 %"}, {Language::ar, "73٪"}};
    for (const auto& c : cases) {
        openIn(c.language);
        EXPECT_EQ(i18n::translationsOf(window.get()).app().desktopUpdate().downloadProgress(updatePercent(0.734)),
                  QString::fromUtf8(c.text));
    }
}

TEST_F(UpdateDialogTest, UpdateDownloadsThenRestartsIntoTheNewFiles)
{
    openIn(Language::en);
    show(false);
    click(button("updateMain"));
    ASSERT_TRUE(waitForPhase(MerchantDesktopUpdateDialog::Phase::readyToRestart));
    EXPECT_EQ(button("updateMain")->text(), QStringLiteral("Restart to update"));
    EXPECT_EQ(env.installedFile("selvo.exe"), "program 303");
    click(button("updateMain"));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return env.relaunches == 1; }));
    EXPECT_EQ(env.installedFile("selvo.exe"), env.published["selvo.exe"]);
    EXPECT_EQ(env.installedFile("data/app.dll"), env.published["data/app.dll"]);
}

// Enter starts the update; a second one while it checks and downloads presses
// nothing: Later, the one button still enabled, would close the dialog and drop
// the download on its way.
TEST_F(UpdateDialogTest, ASecondEnterWhileItRunsLeavesTheUpdateGoing)
{
    openIn(Language::en);
    selvo::testing::AnswerGate gate;
    UpdateEnv::server().holdAnswers("GET", "/storage/deroruda/app-archive.json", gate.held());
    QPointer<Route> route = show(false);
    const auto enter = [this] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    };
    enter();
    ASSERT_EQ(dialog()->phase(), MerchantDesktopUpdateDialog::Phase::checking);
    enter();
    advance(300);
    ASSERT_TRUE(route && !route->isCompleted());
    EXPECT_EQ(dismissals, 0);
    gate.open();
    ASSERT_TRUE(waitForPhase(MerchantDesktopUpdateDialog::Phase::readyToRestart));
    EXPECT_EQ(env.installedFile("selvo.exe"), "program 303");
    enter();  // Restart to update
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return env.relaunches == 1; }));
}

TEST_F(UpdateDialogTest, FailuresShowTheErrorAndTheWebsite)
{
    const struct {
        std::function<void(UpdateEnv&)> arrange;
        const char* shown;
    } cases[] = {
        {[](UpdateEnv& e) { e.server().put("__storage", {{"id", "deroruda/builds/windows-310/data/app.dll"}, {"text", "library 31X"}}); },
         "The file data/app.dll does not match its hash"},
        {[](UpdateEnv& e) { e.server().script("GET", "/storage/deroruda/builds/windows-310/hashes.json", selvo::testing::Answer::json(500, {}), 1); },
         "Could not download the update package. Try the website."},
        {[](UpdateEnv& e) { e.publish({{{"shortVersion", 303}, {"url", UpdateEnv::folderUrl()}, {"platform", "windows"}}}); },
         "Could not download the update package. Try the website."},
    };
    for (const auto& c : cases) {
        openIn(Language::en);
        env.publish();
        c.arrange(env);
        show(false);
        click(button("updateMain"));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog()->errorText().has_value(); }, 5000)) << c.shown;
        EXPECT_EQ(dialog()->phase(), MerchantDesktopUpdateDialog::Phase::idle);
        EXPECT_EQ(text("updateError"), QString::fromUtf8(c.shown));
        EXPECT_TRUE(button("updateMain")->isEnabled());
        ASSERT_TRUE(button("updateOpenWebsite")->isVisible());
        click(button("updateOpenWebsite"));
        EXPECT_EQ(static_cast<RecordingUrlLauncher*>(launcher)->launched.back(), QUrl(QStringLiteral("https://app.selvo.local/")));
        for (const auto& [path, bytes] : env.installed)
            EXPECT_EQ(env.installedFile(path), bytes);
    }
}

TEST_F(UpdateDialogTest, FailuresLogAddressesWithoutTheirQueries)
{
    openIn(Language::en);
    static_cast<RecordingUrlLauncher*>(launcher)->answer = false;
    env.server().script("GET", "/storage/deroruda/app-archive.json", selvo::testing::Answer::json(500, {}), 1);
    SelfUpdaterOptions signedOptions = env.options();
    signedOptions.manifestUrl.setQuery(QStringLiteral("sig=s3cr3t"));
    signedOptions.manifestUrl.setFragment(QStringLiteral("f"));
    LogLines logs;
    UpdateDialogOptions options{QString(), false, std::move(signedOptions),
                                QUrl(QStringLiteral("https://app.selvo.local/?ref=s3cr3t#top")), [] {}};
    showMerchantDesktopUpdateDialog(window.get(), std::move(options));
    advance(200);
    click(button("updateMain"));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog()->errorText().has_value(); }, 5000));
    click(button("updateOpenWebsite"));
    const QString all = logs.lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("/storage/deroruda/app-archive.json"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("could not open https://app.selvo.local/"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("s3cr3t"))) << all.toStdString();
}

TEST_F(UpdateDialogTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "screenshots only when SCREENSHOT_DIR is set";
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString code = QString::fromLatin1(language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en");
        openIn(language);
        env.publish();
        Route* optional = show(false);
        shot(QStringLiteral("update-optional-") + code);
        optional->dismiss();
        advance(300);

        show(true, QString());
        shot(QStringLiteral("update-mandatory-") + code);
        // The library arrives at once, the program (with other bytes) only after the picture.
        selvo::testing::Answer slow{200, "program 310, a little LONGER", "application/octet-stream", std::chrono::milliseconds(1500)};
        env.server().script("GET", "/storage/deroruda/builds/windows-310/selvo.exe", slow, 1);
        click(button("updateMain"));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog()->coordinator() && dialog()->coordinator()->downloadProgress() > 0; }, 5000));
        settle();
        shot(QStringLiteral("update-downloading-") + code);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog()->errorText().has_value(); }, 5000));
        shot(QStringLiteral("update-error-") + code);
    }
}

}  // namespace
}  // namespace selvo::ui
