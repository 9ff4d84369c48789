// Every route the application registers, opened as the first screen right
// after sign-in, in English and in Arabic, with the demo data's ids. Each
// opening runs in a child process of this program (a crash fails only its own
// case), a few at a time; the child checks that the route asked is the route
// shown (or the guard's redirect), that no placeholder or error shows, that no
// error line is logged and that every log line has a category, none of ours a
// warning.

#include "selvo_deroruda/src/app/app_routes.h"
#include "selvo_deroruda/src/app/root_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/router/guards.h"
#include "selvo_deroruda/src/settings/settings_bloc.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <deque>
#include <map>
#include <set>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

constexpr const char* kChildLocation = "SELVO_ROUTE_CHILD_LOCATION";
constexpr const char* kChildLanguage = "SELVO_ROUTE_CHILD_LANGUAGE";

// The demo store, and for each other path parameter the resource whose first
// record of that store gives its id.
const char* const kStoreId = "s1";
const std::map<QString, std::string> kParameterResources = {
    {QStringLiteral("productId"), "products"},
    {QStringLiteral("orderId"), "orders"},
    {QStringLiteral("pageId"), "product_landing_pages"},
    {QStringLiteral("shippingMethodId"), "shipping_methods"},
    {QStringLiteral("shippingPriceId"), "shipping_prices"},
};

// Where the guards send a signed-in merchant instead of these patterns.
const std::map<QString, QString> kGuardRedirects = {
    {QStringLiteral("/"), QStringLiteral("/stores")},
    {QStringLiteral("/auth"), QStringLiteral("/stores")},
    {QStringLiteral("/join"), QStringLiteral("/stores")},
    // Without an auth code the sign-in by code has nothing to do and goes home.
    {QStringLiteral("/auth/code"), QStringLiteral("/stores")},
};

// Routes with a known fault: the case is skipped with its reason.
const std::map<QString, const char*> kKnownFaults = {};

std::optional<std::string> demoId(const QString& parameter)
{
    if (parameter == QLatin1String("storeId"))
        return kStoreId;
    const auto resource = kParameterResources.find(parameter);
    if (resource == kParameterResources.end())
        return std::nullopt;
    QFile file(QDir(QStringLiteral(SELVO_SEED_DIR)).filePath(QString::fromStdString(resource->second) + ".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto records = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!records.is_array())
        return std::nullopt;
    for (const auto& record : records)
        if (record.is_object() && record.value("storeId", "") == kStoreId && record.contains("id"))
            return record["id"].get<std::string>();
    return std::nullopt;
}

struct RouteCase {
    QString pattern;
    QString location;  // empty when a parameter has no demo id
    QString language;
};

void PrintTo(const RouteCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << " (" << c.language.toStdString() << ")";
}

// The registered patterns with the demo ids put in, in both languages.
std::vector<RouteCase> routeCases()
{
    std::vector<RouteCase> cases;
    const QStringList patterns = routePatterns(appRoutes(GuardContext{}));
    for (const char* language : {"en", "ar"}) {
        for (const QString& pattern : patterns) {
            QStringList parts = pattern.split(QLatin1Char('/'));
            bool complete = true;
            for (QString& part : parts) {
                if (!part.startsWith(QLatin1Char(':')))
                    continue;
                const auto id = demoId(part.mid(1));
                complete = complete && id.has_value();
                part = id ? QString::fromStdString(*id) : part;
            }
            cases.push_back({pattern, complete ? parts.join(QLatin1Char('/')) : QString(), QString::fromLatin1(language)});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<RouteCase>& info)
{
    QString name = info.param.pattern == QLatin1String("/") ? QStringLiteral("root") : info.param.pattern;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return (name + QLatin1Char('_') + info.param.language).toStdString();
}

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    QString output;
};

// --- parent: runs the children of the cases that will run, a few at a time.

class EveryRoute : public ::testing::TestWithParam<RouteCase> {
public:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsSet(kChildLocation))
            return;
        std::deque<RouteCase> pending;
        const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        const std::vector<RouteCase> all = routeCases();
        for (const RouteCase& c : all) {
            bool runs = false;
            for (int i = 0; suite && i < suite->total_test_count(); ++i) {
                const auto* info = suite->GetTestInfo(i);
                runs = runs || (info->should_run() && std::string(info->name()) == "Opens/" + caseName({c, 0}));
            }
            if (runs && !c.location.isEmpty() && !kKnownFaults.count(c.location + QLatin1Char('|') + c.language))
                pending.push_back(c);
        }
        // The children mostly wait for the stand-in and the event loop: more than the cores.
        const int parallel = std::max(4, QThread::idealThreadCount());
        int running = 0;
        std::set<QString> retried;
        QEventLoop loop;
        std::function<void()> startNext = [&] {
            while (running < parallel && !pending.empty()) {
                const RouteCase c = pending.front();
                pending.pop_front();
                auto* child = new QProcess;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QString::fromLatin1(kChildLocation), c.location);
                environment.insert(QString::fromLatin1(kChildLanguage), c.language);
                child->setProcessEnvironment(environment);
                child->setProcessChannelMode(QProcess::MergedChannels);
                ++running;
                const QString key = c.location + QLatin1Char('|') + c.language;
                QObject::connect(child, &QProcess::finished, child, [&, child, key, c](int code, QProcess::ExitStatus status) {
                    const QString output = QString::fromUtf8(child->readAll());
                    child->deleteLater();
                    --running;
                    // The leak checker's own thread can crash while it stops a
                    // busy process at exit: that is no finding, the route runs once more.
                    if (output.contains(QLatin1String("LeakSanitizer has encountered a fatal error"))
                        && retried.insert(key).second) {
                        pending.push_back(c);
                    } else {
                        ChildResult& result = results()[key];
                        result.exitCode = code;
                        result.crashed = result.crashed || status == QProcess::CrashExit;
                        result.output = output;
                    }
                    startNext();
                    if (running == 0 && pending.empty())
                        loop.quit();
                });
                // A child that hangs is ended and fails its case.
                auto* watchdog = new QTimer(child);
                watchdog->setSingleShot(true);
                QObject::connect(watchdog, &QTimer::timeout, child, [child, key] {
                    results()[key].timedOut = true;
                    child->kill();
                });
                watchdog->start(90000);
                child->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=RouteChild.OpensFirstAfterSignIn")});
            }
        };
        startNext();
        if (running > 0)
            loop.exec();
    }

    static std::map<QString, ChildResult>& results()
    {
        static std::map<QString, ChildResult> all;
        return all;
    }
};

TEST_P(EveryRoute, Opens)
{
    if (qEnvironmentVariableIsSet(kChildLocation))
        GTEST_SKIP() << "a child runs only its own route";
    const RouteCase& c = GetParam();
    ASSERT_FALSE(c.location.isEmpty()) << "no demo id for a parameter of " << c.pattern.toStdString()
                                       << ": name its resource in kParameterResources";
    if (const auto known = kKnownFaults.find(c.location + QLatin1Char('|') + c.language); known != kKnownFaults.end())
        GTEST_SKIP() << known->second;
    const auto found = results().find(c.location + QLatin1Char('|') + c.language);
    ASSERT_NE(found, results().end());
    const ChildResult& result = found->second;
    EXPECT_FALSE(result.timedOut) << "no answer within 90 s";
    EXPECT_FALSE(result.crashed) << "the program ended abnormally";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.output.contains(QLatin1String("[  PASSED  ] 1 test")));
    if (HasFailure())
        ADD_FAILURE() << c.location.toStdString() << " in " << c.language.toStdString() << ":\n"
                      << result.output.right(6000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute, ::testing::ValuesIn(routeCases()), caseName);

// --- child: the application, signed in, on one route.

// The log lines that have no place in the application's log: those without a
// category (a stray qDebug, or Qt's own warning about a call of ours) and
// warnings of our own categories. The offscreen platform's own notes aside.
QStringList& strayLogLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler& previousLogHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordStrayLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QStringList offscreenOnly = {QStringLiteral("This plugin does not support propagateSizeHints()")};
    const QLatin1String category(context.category ? context.category : "default");
    const bool uncategorised = category == QLatin1String("default") && !offscreenOnly.contains(message);
    const bool ourWarning = category.startsWith(QLatin1String("selvo")) && type != QtDebugMsg && type != QtInfoMsg;
    if (uncategorised || ourWarning)
        strayLogLines() << category + QStringLiteral(": ") + message;
    if (previousLogHandler())
        previousLogHandler()(type, context, message);
}

class RouteChild : public AppFixture {
public:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsSet(kChildLocation))
            return;
        previousLogHandler() = qInstallMessageHandler(&recordStrayLogLine);
        AppFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (!qEnvironmentVariableIsSet(kChildLocation))
            return;
        AppFixture::TearDownTestSuite();
        qInstallMessageHandler(previousLogHandler());
    }

    // The visible widgets of the page shown (and of the dialogs over it) whose
    // name says they show an error or a placeholder; a page being left may
    // still slide out behind it.
    static QStringList shownFaults()
    {
        static const QRegularExpression faulty(QStringLiteral("^placeholder-|Error(State|Card|Text|Title|Message|Page)?$"));
        Router* router = application->router();
        QWidget* page = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
        QStringList faults;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !faulty.match(widget->objectName()).hasMatch())
                continue;
            const bool onPage = page && (page == widget || page->isAncestorOf(widget));
            if (!onPage && !Route::of(widget))
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            for (auto* label : widget->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    text += QLatin1Char(' ') + label->text();
            faults << widget->objectName() + QStringLiteral(": ") + text.trimmed();
        }
        return faults;
    }
};

TEST_F(RouteChild, OpensFirstAfterSignIn)
{
    if (!qEnvironmentVariableIsSet(kChildLocation))
        GTEST_SKIP() << "run by EveryRoute in a child process";
    const QString location = qEnvironmentVariable(kChildLocation);
    const QString language = qEnvironmentVariable(kChildLanguage, QStringLiteral("en"));
    RootScope* scope = application->scope();
    scope->holder<SettingsBloc>()->add(settings_event::SetLocale{language});
    ASSERT_TRUE(waitUntil([&] { return scope->language() == *i18n::localeFromCode(language); }));

    // Asked while signed out, shown once signed in: the first screen of the session.
    auto& auth = *scope->holder<AuthBloc>();
    ASSERT_FALSE(auth.state()->signedIn());
    application->router()->go(location);
    ASSERT_TRUE(waitUntil([] { return application->router()->location().startsWith(QLatin1String("/auth")); }));
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));

    QString pattern;
    for (const RouteCase& c : routeCases())
        if (c.location == location)
            pattern = c.pattern;
    const auto redirect = kGuardRedirects.find(pattern);
    const QString expected = redirect != kGuardRedirects.end() ? redirect->second : location;
    EXPECT_TRUE(waitUntil([&] {
        return application->router()->location() == expected && !application->router()->isResolving();
    }, 15000)) << "shown: " << application->router()->location().toStdString() << ", expected "
               << expected.toStdString();

    // Settled: no request reached the server for half a second.
    std::size_t seen = server->requests().size();
    QElapsedTimer quiet;
    quiet.start();
    waitUntil([&] {
        if (const std::size_t now = server->requests().size(); now != seen) {
            seen = now;
            quiet.restart();
        }
        return quiet.elapsed() >= 500;
    }, 15000);

    EXPECT_EQ(shownFaults().join(QLatin1Char('\n')).toStdString(), "");
    QStringList errors;
    for (const QString& line : console())
        if (line.startsWith(QLatin1String("[ERROR]")))
            errors << line;
    EXPECT_EQ(errors.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(strayLogLines().join(QLatin1Char('\n')).toStdString(), "") << "lines without a category or warnings of ours";
}

}  // namespace
}  // namespace selvo::ui::testing
