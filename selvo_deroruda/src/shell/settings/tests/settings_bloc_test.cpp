#include "selvo_deroruda/src/shell/settings/settings_bloc.h"

#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <coroutine>
#include <vector>

namespace selvo::ui {
namespace {

using namespace settings_event;

const QColor brand = QColor::fromRgba(kBrandColor);

// Table loads that wait until the test releases them.
struct HeldLoads {
    bool open = false;
    QList<i18n::AppLocale> requested;
    std::vector<std::coroutine_handle<>> waiting;

    void release()
    {
        open = true;
        for (auto handle : std::exchange(waiting, {}))
            handle.resume();
    }
    // Loads still held finish, so none is left suspended.
    ~HeldLoads() { release(); }
    struct Wait {
        HeldLoads* loads;
        bool await_ready() const noexcept { return loads->open; }
        void await_suspend(std::coroutine_handle<> h) { loads->waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
};

// Takes the loads by pointer: the roots' loader owns them.
QCoro::Task<QByteArray> heldLoad(HeldLoads* loads, i18n::AppLocale locale)
{
    loads->requested.append(locale);
    co_await HeldLoads::Wait{loads};
    co_return i18n::embeddedTable(locale);
}

class SettingsBlocTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    // Loads still held end with the test: a suspended one would keep the scope's tables alive.
    void TearDown() override { loads->release(); }

    // A bloc over a scope whose tables load when released (at once unless held).
    SettingsBloc& start(const QString& locale = QStringLiteral("ar"), bool holdLoads = false)
    {
        loads->open = !holdLoads;
        auto roots = std::make_shared<i18n::TranslationRoots>(
            [loads = loads](i18n::AppLocale l) { return heldLoad(loads.get(), l); });
        // The scope does not own a provider it is given: the fixture does, past the scope.
        auto translations = std::make_unique<i18n::TranslationProvider>(roots);
        scope = std::make_unique<RootScope>(nullptr, translations.get());
        provider = std::move(translations);
        prefs = std::make_unique<PreferencesStore>(path);
        QObject::connect(prefs.get(), &PreferencesStore::valueChanged, [this](const QString& key) { writes.append(key); });
        bloc = new SettingsBloc(locale, scope.get(), prefs.get());
        bloc->setRelativeTimeHook([this](const QString& code, Language messages) {
            relativeTime.append(code + QLatin1Char(':') + i18n::languageCode(messages));
        });
        states = std::make_unique<QSignalSpy>(bloc, &SettingsBloc::stateChanged);
        return *bloc;
    }
    void store(const QString& key, Json value) { PreferencesStore(path).setValue(key, std::move(value)); }
    void drain() const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->runningHandlers() == 0; }, 2000));
    }
    [[nodiscard]] QString stored(const char* key) const
    {
        const auto value = PreferencesStore(path).value(QString::fromLatin1(key));
        return value ? QString::fromStdString((*value)->dump()) : QString();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("prefs.json"));
    std::shared_ptr<HeldLoads> loads = std::make_shared<HeldLoads>();
    std::unique_ptr<i18n::TranslationProvider> provider;
    std::unique_ptr<RootScope> scope;
    std::unique_ptr<PreferencesStore> prefs;
    SettingsBloc* bloc = nullptr;  // owned by the scope
    std::unique_ptr<QSignalSpy> states;
    QStringList writes;
    QStringList relativeTime;
};

TEST_F(SettingsBlocTest, FreshInstallEmitsNothing)
{
    start(QStringLiteral("ar"));
    drain();
    EXPECT_EQ(states->count(), 0);
    EXPECT_EQ(bloc->state(), SettingsState::initial(ThemeMode::system, brand, QStringLiteral("ar"), 1.0));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(relativeTime.isEmpty());
    EXPECT_EQ(scope->holder<LocaleController>(), bloc);
    EXPECT_EQ(scope->holder<SettingsBloc>(), bloc);
}

TEST_F(SettingsBlocTest, RestoresStoredSettingsKeepingTheInitialKind)
{
    const struct {
        const char* prefs;  // JSON object written before start
        ThemeMode theme;
        const char* locale;
        double zoom;
        Language texts;
    } cases[] = {
        {R"({"zoom": 2.0})", ThemeMode::system, "ar", 1.5, Language::ar},
        {R"({"zoom": 0.3})", ThemeMode::system, "ar", 0.6, Language::ar},
        {R"({"zoom": 1, "theme_mode": "dark"})", ThemeMode::dark, "ar", 1.0, Language::ar},
        {R"({"theme_mode": "sepia"})", ThemeMode::system, "ar", 1.0, Language::ar},
        {R"({"locale": "fr", "theme_mode": "light", "zoom": 1.2})", ThemeMode::light, "fr", 1.2, Language::fr},
        {R"({"locale": "de"})", ThemeMode::system, "de", 1.0, Language::en},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.prefs);
        file.close();
        relativeTime.clear();
        writes.clear();
        start();
        drain();
        EXPECT_EQ(bloc->state(), SettingsState::initial(c.theme, brand, QString::fromLatin1(c.locale), c.zoom))
            << c.prefs << " gave " << bloc->state().toString().toStdString();
        EXPECT_EQ(scope->language(), c.texts) << c.prefs;
        EXPECT_TRUE(writes.isEmpty()) << c.prefs;  // nothing written back
        if (QByteArray(c.prefs).contains("locale")) {
            EXPECT_EQ(QLocale().name().left(2), QString::fromLatin1(c.locale)) << c.prefs;
            EXPECT_EQ(relativeTime.size(), 1);
        }
    }
    EXPECT_EQ(relativeTime, QStringList{QStringLiteral("de:en")});
}

TEST_F(SettingsBlocTest, StoredLocaleEqualToTheStartLocaleDoesNoLanguageWork)
{
    store(QStringLiteral("locale"), Json(std::string("fr")));
    start(QStringLiteral("fr"));
    drain();
    EXPECT_EQ(states->count(), 0);
    EXPECT_TRUE(loads->requested.isEmpty());
    EXPECT_TRUE(relativeTime.isEmpty());
    EXPECT_EQ(QLocale(), QLocale::c());
}

TEST_F(SettingsBlocTest, SetLocaleChangesTheStateOnlyAfterTheTableLoaded)
{
    start(QStringLiteral("ar"), /*holdLoads=*/true);
    drain();
    bloc->setLocale(QStringLiteral("fr"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(loads->requested, QList<i18n::AppLocale>{i18n::AppLocale::fr});
    EXPECT_EQ(states->count(), 0);
    EXPECT_EQ(bloc->languageCode(), QStringLiteral("ar"));

    loads->release();
    drain();
    EXPECT_EQ(bloc->state(), SettingsState::localeState(ThemeMode::system, brand, QStringLiteral("fr"), 1.0));
    EXPECT_EQ(scope->language(), Language::fr);
    EXPECT_EQ(stored("locale"), QStringLiteral("\"fr\""));
    EXPECT_EQ(QLocale().language(), QLocale::French);
    EXPECT_EQ(relativeTime, QStringList{QStringLiteral("fr:fr")});

    // The same language again: no new state, but the choice is stored again.
    writes.clear();
    bloc->setLocale(QStringLiteral("fr"));
    drain();
    EXPECT_EQ(states->count(), 1);
    EXPECT_EQ(writes, QStringList{QStringLiteral("locale")});
}

TEST_F(SettingsBlocTest, TheLatestLanguageChoiceWinsWhenTablesLoadLate)
{
    start(QStringLiteral("ar"), /*holdLoads=*/true);
    drain();
    bloc->add(SetLocale{QStringLiteral("fr")});
    bloc->add(SetLocale{QStringLiteral("en")});
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    loads->release();
    drain();
    EXPECT_EQ(states->count(), 1);
    EXPECT_EQ(bloc->state().locale, QStringLiteral("en"));
    EXPECT_EQ(scope->language(), Language::en);
    EXPECT_EQ(stored("locale"), QStringLiteral("\"en\""));
}

TEST_F(SettingsBlocTest, ToggleLocaleCyclesArEnFr)
{
    start(QStringLiteral("de"));
    const char* expected[] = {"ar", "en", "fr", "ar"};
    for (const char* code : expected) {
        bloc->add(ToggleLocale{});
        drain();
        EXPECT_EQ(bloc->state().locale, QString::fromLatin1(code));
        EXPECT_EQ(bloc->state().kind, SettingsState::Kind::locale);
    }
}

TEST_F(SettingsBlocTest, ThemeEventsStoreEachModeAndKeepTheBrandColour)
{
    start();
    drain();
    QStringList modes;
    for (const char* mode : {"light", "dark", "system"}) {
        bloc->add(ToggleThemeMode{});
        drain();
        modes.append(stored("theme_mode"));
        EXPECT_EQ(themeModeName(bloc->state().themeMode), QString::fromLatin1(mode));
        EXPECT_EQ(bloc->state().kind, SettingsState::Kind::theme);
    }
    EXPECT_EQ(modes, (QStringList{QStringLiteral("\"light\""), QStringLiteral("\"dark\""), QStringLiteral("\"system\"")}));

    bloc->add(SetTheme{ThemeMode::dark, QColor(Qt::red)});
    drain();
    EXPECT_EQ(bloc->state(), SettingsState::theme(ThemeMode::dark, brand, QStringLiteral("ar"), 1.0));
}

TEST_F(SettingsBlocTest, ZoomIsClampedIgnoresTinyStepsAndKeepsTheKind)
{
    store(QStringLiteral("zoom"), Json(0.8));
    start();
    bloc->add(ZoomChanged{1.2});  // handled after the start event
    drain();
    EXPECT_EQ(bloc->state().zoom, 1.2);
    EXPECT_EQ(bloc->state().kind, SettingsState::Kind::initial);

    const struct {
        double from, value, expected;
        bool written;
    } cases[] = {
        {1.0, 1.00005, 1.0, false},
        {1.0, 2.0, 1.5, true},
        {1.0, 0.3, 0.6, true},
        {1.5, 1.6, 1.5, false},
        {1.0, 1.1, 1.1, true},
    };
    for (const auto& c : cases) {
        bloc->add(ZoomChanged{c.from});
        drain();
        ASSERT_EQ(bloc->state().zoom, c.from);
        const int before = states->count();
        writes.clear();
        bloc->add(ZoomChanged{c.value});
        drain();
        EXPECT_EQ(bloc->state().zoom, c.expected) << c.value;
        EXPECT_EQ(states->count() - before, c.written ? 1 : 0) << c.value;
        EXPECT_EQ(writes.size(), c.written ? 1 : 0) << c.value;
    }

    bloc->add(ToggleThemeMode{});
    bloc->add(ZoomChanged{0.9});
    drain();
    EXPECT_EQ(bloc->state().kind, SettingsState::Kind::theme);
    EXPECT_EQ(stored("zoom"), QStringLiteral("0.9"));
}

TEST_F(SettingsBlocTest, AFailedWriteEndsTheHandlerButKeepsTheState)
{
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    path = dir.filePath(QStringLiteral("blocked/prefs.json"));
    start();
    bloc->add(SetLocale{QStringLiteral("en")});
    bloc->add(ZoomChanged{1.3});
    drain();
    EXPECT_EQ(bloc->state(), SettingsState::localeState(ThemeMode::system, brand, QStringLiteral("en"), 1.3));
}

TEST(SettingsStateTest, EqualityTextFormsAndCopies)
{
    const SettingsState initial = SettingsState::initial(ThemeMode::system, brand, QStringLiteral("ar"), 1.0);
    const SettingsState locale = SettingsState::localeState(ThemeMode::system, brand, QStringLiteral("ar"), 1.0);
    EXPECT_NE(initial, locale);  // the kind counts
    EXPECT_EQ(initial.copyWith({.kind = SettingsState::Kind::locale}), locale);
    EXPECT_EQ(initial.copyWith({.zoom = 0.7}).zoom, 0.7);
    EXPECT_EQ(initial.copyWith({.zoom = 0.7}).locale, QStringLiteral("ar"));

    EXPECT_EQ(locale.copyWith({.themeMode = ThemeMode::dark, .locale = QStringLiteral("fr"), .zoom = 0.6 + 0.1})
                  .toString(),
              QStringLiteral("SettingsState.locale(themeMode: ThemeMode.dark, color: Color(0xff18ac18), locale: fr, "
                             "zoom: 0.7)"));
    EXPECT_EQ(initial.toString(), QStringLiteral("SettingsState.initial(themeMode: ThemeMode.system, "
                                                 "color: Color(0xff18ac18), locale: ar, zoom: 1.0)"));

    const struct {
        SettingsEvent event;
        const char* text;
    } events[] = {
        {Started{}, "SettingsEvent.started()"},
        {SetTheme{ThemeMode::light, brand}, "SettingsEvent.setTheme(themeMode: ThemeMode.light, color: Color(0xff18ac18))"},
        {ToggleThemeMode{}, "SettingsEvent.toggleThemeMode()"},
        {SetLocale{QStringLiteral("fr")}, "SettingsEvent.setLocale(code: fr)"},
        {ZoomChanged{1.1}, "SettingsEvent.zoomChanged(value: 1.1)"},
    };
    for (const auto& e : events)
        EXPECT_EQ(toString(e.event), QString::fromUtf8(e.text));
    EXPECT_EQ(SettingsEvent(SetLocale{QStringLiteral("fr")}), SettingsEvent(SetLocale{QStringLiteral("fr")}));
    EXPECT_NE(SettingsEvent(SetLocale{QStringLiteral("fr")}), SettingsEvent(SetLocale{QStringLiteral("en")}));
    EXPECT_EQ(clampZoom(std::nan("")), 1.0);
}

}  // namespace
}  // namespace selvo::ui
