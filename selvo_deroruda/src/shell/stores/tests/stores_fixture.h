#pragma once

#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <any>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace selvo::ui::testing {

// The router's place in the stores tests: records where screens go (a name of
// its own: the kit's RecordingNavigation links into the same test executables).
class StoresNavigation final : public Navigation {
public:
    using Navigation::Navigation;
    void go(const QString& location, std::any = {}) override
    {
        gone.push_back(location);
        m_location = location;
        emit locationChanged(location);
    }
    void push(const QString& location, std::any = {}) override { pushed.push_back(location); }
    void pop() override { ++pops; }
    [[nodiscard]] bool canPop() const override { return poppable; }
    void refresh() override {}
    [[nodiscard]] QString location() const override { return m_location; }
    // The page shown, which the routes opened from it close with (none unless a test sets it).
    [[nodiscard]] QWidget* currentPage() const override { return page; }
    void setLocation(const QString& location) { m_location = location; }
    // The screen's question before it is left, for the test to ask.
    void setLeaveCheck(QWidget*, LeaveCheck check, LeaveAsk) override { leaveCheck = std::move(check); }

    LeaveCheck leaveCheck;
    QWidget* page = nullptr;
    std::vector<QString> gone;
    std::vector<QString> pushed;
    int pops = 0;
    bool poppable = false;

private:
    QString m_location = QStringLiteral("/stores");
};

// A root view with the app-wide holders of the stores screens: settings,
// auth, stores, a recording navigation and URL launcher; the demo user is
// signed in unless a test signs out first.
class StoresFixture : public KitFixture {
public:
    void SetUp() override
    {
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        StoresTestEnv::server().clearLog();
        openScreen(1280, 800);
    }
    void TearDown() override
    {
        screen = nullptr;
        // A store request still on its way would publish its answer on the
        // SDK's store streams to the next test's holder (a refresh after a
        // write set that test's store to this test's copy): it ends here.
        settle();
        if (stores)
            waitFor([this] { return stores->runningHandlers() == 0; }, 5000);
        KitFixture::TearDown();
        StoresTestEnv::signOut();
        settle();
    }

    // A new root view with fresh holders.
    void openScreen(int width, int height, Language language = Language::en, Brightness brightness = Brightness::light)
    {
        screen = nullptr;
        open(width, height, language, brightness);
        prefs = new PreferencesStore(dir.filePath(QStringLiteral("preferences.json")));
        scope->addHolder(prefs);
        settings = new SettingsBloc(codeOf(language), scope.get(), prefs);
        auth = scope->addHolder(new AuthBloc(nullptr));
        stores = scope->addHolder(new ReraviriStoresBloc());
        navigation = new StoresNavigation;
        scope->addHolder<Navigation>(navigation);
        launcher = new RecordingUrlLauncher;
        scope->addHolder<UrlLauncher>(launcher);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        settle();
    }

    // A remote configuration with only these features (a JSON object).
    static std::shared_ptr<const AppConfig> configWithFeatures(const char* features)
    {
        return std::make_shared<const AppConfig>(AppConfig::parse(
            QStringLiteral(R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": %1, "currencies": [], "languages": []})")
                .arg(QString::fromLatin1(features))
                .toStdString()));
    }

    // Shows `widget` as the whole page of the root view.
    template <typename W>
    W* show(W* widget)
    {
        delete screen.data();
        screen = widget;
        window->layout()->addWidget(widget);
        widget->show();
        settle();
        return widget;
    }

    // Loads the stores and makes `id` the current one; true when it is. The
    // store is copied out first: setting it replaces the list being searched.
    bool setCurrentStore(std::string_view id)
    {
        selvo::testing::runTask(stores->run(reraviri_stores_event::Load{}));
        std::optional<Store> found;
        for (const Store& store : stores->state().stores)
            if (store.id == id)
                found = store;
        if (found)
            selvo::testing::runTask(stores->run(reraviri_stores_event::Set{*std::move(found)}));
        return stores->state().store && stores->state().store->id == id;
    }

    void resizeWindow(int width, int height)
    {
        window->resize(width, height);
        settle();
    }

    // Runs the event loop until `condition` holds (requests to the server
    // answer on its own thread). A machine busy with other work can take
    // several seconds for a round trip and its follow-up loads.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        return selvo::testing::waitUntil(condition, timeoutMs);
    }

    // The texts of the snack bar showing, joined by " | ".
    QString snackText() const
    {
        auto* bar = scope->snackBars()->current();
        QStringList parts;
        if (bar)
            for (auto* label : bar->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    parts << label->text();
        return parts.join(QStringLiteral(" | "));
    }

    static QString codeOf(Language language)
    {
        return language == Language::ar ? QStringLiteral("ar") : language == Language::fr ? QStringLiteral("fr")
                                                                                            : QStringLiteral("en");
    }

    QTemporaryDir dir;
    PreferencesStore* prefs = nullptr;
    SettingsBloc* settings = nullptr;
    AuthBloc* auth = nullptr;
    ReraviriStoresBloc* stores = nullptr;
    StoresNavigation* navigation = nullptr;
    RecordingUrlLauncher* launcher = nullptr;
    QPointer<QWidget> screen;
};

}  // namespace selvo::ui::testing
