#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/translation_error.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLocale>
#include <QSignalSpy>

#include <coroutine>
#include <stdexcept>

namespace selvo::i18n {
namespace {

using selvo::testing::runTask;

// A loader whose loads wait until the test releases them.
struct ScriptedLoads {
    int calls = 0;
    bool open = false;
    bool fail = false;
    QByteArray blob;  // given instead of the real table when set
    std::coroutine_handle<> waiter;

    void release()
    {
        open = true;
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
    // A load still waiting fails, so none is left suspended.
    ~ScriptedLoads()
    {
        fail = true;
        release();
    }

    struct Wait {
        ScriptedLoads* loads;
        bool await_ready() const noexcept { return loads->open; }
        void await_suspend(std::coroutine_handle<> h) noexcept { loads->waiter = h; }
        void await_resume() const noexcept {}
    };
};

// Takes the loads by pointer: the roots' loader owns them.
QCoro::Task<QByteArray> scriptedLoad(ScriptedLoads* loads, AppLocale locale)
{
    ++loads->calls;
    co_await ScriptedLoads::Wait{loads};
    if (loads->fail)
        throw std::runtime_error("table download failed");
    co_return loads->blob.isEmpty() ? embeddedTable(locale) : loads->blob;
}

std::shared_ptr<TranslationRoots> scriptedRoots(const std::shared_ptr<ScriptedLoads>& loads)
{
    return std::make_shared<TranslationRoots>(
        [loads](AppLocale locale) { return scriptedLoad(loads.get(), locale); });
}

TEST(TranslationProviderTest, StartsInArabicRightToLeft)
{
    TranslationProvider provider;
    EXPECT_EQ(provider.locale(), AppLocale::ar);
    EXPECT_EQ(provider.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(&provider.current(), &provider.roots().arabic());
    EXPECT_EQ(provider.current().app().general().cancel(), "إلغاء");
    // Locales never chosen have no root; a lookup for one yields the Arabic root.
    EXPECT_EQ(provider.roots().find(AppLocale::fr), nullptr);
    EXPECT_EQ(&provider.roots().rootOrArabic(AppLocale::fr), &provider.roots().arabic());
}

TEST(TranslationProviderTest, SwitchesOnlyOnceTheTableHasLoadedAndLoadsItOnce)
{
    auto loads = std::make_shared<ScriptedLoads>();
    TranslationProvider provider(scriptedRoots(loads));
    QSignalSpy changed(&provider, &TranslationProvider::changed);

    QCoro::Task<> first = provider.setLocale(AppLocale::fr);
    QCoro::Task<> second = provider.setLocale(AppLocale::fr);
    EXPECT_EQ(loads->calls, 1);
    EXPECT_TRUE(provider.roots().isLoading(AppLocale::fr));
    EXPECT_EQ(provider.locale(), AppLocale::ar);
    EXPECT_EQ(&provider.current(), &provider.roots().arabic());
    EXPECT_EQ(changed.count(), 0);

    loads->release();
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(provider.locale(), AppLocale::fr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(dynamic_cast<const TranslationsFr*>(&provider.current()), nullptr);
    EXPECT_EQ(provider.current().app().general().confirm(), "Confirmer");
    EXPECT_EQ(provider.layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(provider.roots().isLoading(AppLocale::fr));

    // Back to Arabic needs no load; French stays loaded.
    runTask(provider.setLocale(AppLocale::ar));
    runTask(provider.setLocale(AppLocale::fr));
    EXPECT_EQ(loads->calls, 1);
    EXPECT_EQ(changed.count(), 3);
}

TEST(TranslationProviderTest, AFailedLoadKeepsTheCurrentLocaleAndALaterRequestLoadsAgain)
{
    auto loads = std::make_shared<ScriptedLoads>();
    loads->fail = true;
    TranslationProvider provider(scriptedRoots(loads));
    QSignalSpy changed(&provider, &TranslationProvider::changed);

    QCoro::Task<> attempt = provider.setLocale(AppLocale::en);
    loads->release();
    EXPECT_THROW(runTask(std::move(attempt)), std::runtime_error);
    EXPECT_EQ(provider.locale(), AppLocale::ar);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(provider.roots().isLoading(AppLocale::en));
    EXPECT_EQ(provider.roots().find(AppLocale::en), nullptr);

    loads->fail = false;
    runTask(provider.setLocale(AppLocale::en));
    EXPECT_EQ(loads->calls, 2);
    EXPECT_EQ(provider.locale(), AppLocale::en);
    EXPECT_EQ(provider.current().app().general().cancel(), "Cancel");
}

TEST(TranslationProviderTest, ADamagedTableIsALoadFailure)
{
    const QByteArray arabic = embeddedTable(AppLocale::ar);
    const QByteArray damaged[] = {QByteArray("not a table"), arabic, arabic.left(arabic.size() / 2),
                                  embeddedTable(AppLocale::fr) + "extra"};
    for (const QByteArray& blob : damaged) {
        auto loads = std::make_shared<ScriptedLoads>();
        loads->open = true;
        loads->blob = blob;
        TranslationProvider provider(scriptedRoots(loads));
        EXPECT_THROW(runTask(provider.setLocale(AppLocale::fr)), TranslationLoadError);
        EXPECT_EQ(provider.locale(), AppLocale::ar);
    }
}

TEST(TranslationProviderTest, ANewerRequestSupersedesOneStillLoading)
{
    auto loads = std::make_shared<ScriptedLoads>();
    TranslationProvider provider(scriptedRoots(loads));
    QSignalSpy changed(&provider, &TranslationProvider::changed);
    QCoro::Task<> french = provider.setLocale(AppLocale::fr);
    runTask(provider.setLocale(AppLocale::ar));
    loads->release();
    runTask(std::move(french));
    EXPECT_EQ(provider.locale(), AppLocale::ar);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_NE(provider.roots().find(AppLocale::fr), nullptr);
}

TEST(TranslationProviderTest, TheCompiledTablesLoadInALaterTurn)
{
    TranslationProvider provider;
    QCoro::Task<> task = provider.setLocale(AppLocale::en);
    EXPECT_EQ(provider.locale(), AppLocale::ar);
    EXPECT_TRUE(provider.roots().isLoading(AppLocale::en));
    runTask(std::move(task));
    EXPECT_EQ(provider.locale(), AppLocale::en);
    EXPECT_NE(dynamic_cast<const TranslationsEn*>(&provider.current()), nullptr);
}

TEST(TranslationProviderTest, ClosingTheRootsFailsTheRequestsStillWaiting)
{
    auto loads = std::make_shared<ScriptedLoads>();
    auto roots = scriptedRoots(loads);
    QCoro::Task<const Translations*> waiting = roots->load(AppLocale::fr);
    roots.reset();
    EXPECT_THROW(runTask(std::move(waiting)), TranslationLoadError);
    loads->release();  // the load ends after its owner; nothing is touched
}

TEST(TranslationProviderTest, ViewsFindTheProviderAboveThem)
{
    QObject window;
    auto* provider = new TranslationProvider(&window);
    QObject rootView(&window);
    QObject screen(&rootView);
    EXPECT_EQ(&TranslationProvider::of(&screen), provider);
    EXPECT_EQ(&TranslationProvider::of(provider), provider);
    EXPECT_EQ(&translationsOf(&screen), &provider->current());

    QObject orphan;
    EXPECT_THROW((void)TranslationProvider::of(&orphan), std::logic_error);
    EXPECT_THROW((void)translationsOf(&orphan), std::logic_error);
}

TEST(AppLocaleTest, CodesTextFormsAndDeviceMatching)
{
    EXPECT_EQ(toString(AppLocale::fr), QStringLiteral("AppLocale.fr"));
    EXPECT_EQ(supportedQLocales(),
              (QList<QLocale>{QLocale(QLocale::Arabic), QLocale(QLocale::English), QLocale(QLocale::French)}));
    // Numbers and dates are written with one set of digits in every language.
    for (AppLocale locale : supportedLocales()) {
        EXPECT_EQ(formattingLocale(locale).toString(15), QStringLiteral("15")) << languageCode(locale).toStdString();
        EXPECT_EQ(formattingLocale(locale).language(), toQLocale(locale).language());
    }

    const struct {
        const char* code;
        const char* canonical;
    } codes[] = {{"ar", "ar"}, {"FR", "fr"}, {"iw", "he"}, {"in", "id"}, {"xx", "xx"}, {"fil", "fil"}};
    for (const auto& c : codes)
        EXPECT_EQ(canonicalLanguageCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.canonical)) << c.code;

    const struct {
        QLocale device;
        AppLocale match;
    } devices[] = {{QLocale(QLocale::Arabic, QLocale::Algeria), AppLocale::ar},
                   {QLocale(QLocale::French, QLocale::Canada), AppLocale::fr},
                   {QLocale(QLocale::English, QLocale::UnitedStates), AppLocale::en},
                   {QLocale(QLocale::German, QLocale::Germany), AppLocale::ar},
                   {QLocale::c(), AppLocale::ar}};
    for (const auto& d : devices)
        EXPECT_EQ(matchingLocale(d.device), d.match) << d.device.name().toStdString();
}

TEST(TranslationProviderTest, FollowsTheDeviceUntilALocaleIsSet)
{
    TranslationProvider provider;
    runTask(provider.useDeviceLocale());
    EXPECT_TRUE(provider.followsDeviceLocale());
    EXPECT_EQ(provider.locale(), matchingLocale(QLocale::system()));
    runTask(provider.setLocale(AppLocale::fr));
    EXPECT_FALSE(provider.followsDeviceLocale());
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
    EXPECT_EQ(provider.locale(), AppLocale::fr);
}

}  // namespace
}  // namespace selvo::i18n
