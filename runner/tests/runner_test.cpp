#include "runner/desktop_entry.h"
#include "runner/engine_window.h"
#include "runner/entry_arguments.h"
#include "runner/single_instance.h"
#include "runner/start_failure.h"
#include "runner/update_rollback.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocalServer>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <future>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "runner/load_failure.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace selvo::runner {
namespace {

#ifdef _WIN32
const QString kModuleSuffix = QStringLiteral(".dll");
#else
const QString kModuleSuffix = QStringLiteral(".so");
#endif

TEST(EntryArgumentsTest, KeepsPositionsAndDropsTheProgram)
{
    const QString unpaired = QString(QChar(0xD800)) + "x";
    const QList<QByteArray> got = entryArguments({"selvo", "a", "b c", "", unpaired, "ج"});
    EXPECT_EQ(got, (QList<QByteArray>{"a", "b c", "", "", QString("ج").toUtf8()}));
    EXPECT_TRUE(entryArguments({"selvo"}).isEmpty());
}

// A later start is another program: it blocks on its hand-over until the running
// one's event loop has read it and answered.
template <typename Start>
auto laterStart(Start start)
{
    return std::async(std::launch::async, std::move(start));
}

// What a later start came to, the running one's event loop turning meanwhile
// (as the program's does: the later start waits for its answer).
template <typename Result>
Result outcome(std::future<Result>& start)
{
    selvo::testing::waitUntil(
        [&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
    return start.get();
}

// What the running instance hears, in order: the links, and "again" for each
// later start (the window then comes to the front).
void hearInto(SingleInstance& running, QStringList& heard)
{
    QObject::connect(&running, &SingleInstance::linkReceived, [&heard](const QString& link) { heard << link; });
    QObject::connect(&running, &SingleInstance::startedAgain, [&heard] { heard << QStringLiteral("again"); });
}

// A later start is the program started again, with links (a sign-in coming
// back from the browser) or without (the Start menu's entry while it runs):
// the running one hears each start once, after its links.
TEST(SingleInstanceTest, ALaterStartHandsItsLinksOver)
{
    const QString name = QStringLiteral("selvo-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QStringList heard;
    hearInto(running, heard);
    auto handed = laterStart([&] {
        SingleInstance later(name);
        return later.handOver({"selvo://auth?code=c7&state=s", "https://app.selvo.local/x\ninjected", " "});
    });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return heard.size() == 3; }));
    EXPECT_TRUE(outcome(handed));
    // One link stays one line; a blank one is none.
    EXPECT_EQ(heard,
              (QStringList{"selvo://auth?code=c7&state=s", "https://app.selvo.local/xinjected", "again"}));
    auto plain = laterStart([&] { return SingleInstance(name).handOver({}); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return heard.size() == 4; }));
    EXPECT_TRUE(outcome(plain));
    EXPECT_EQ(heard.last(), "again");
    // A start that only probes whether one runs is no start.
    auto probing = laterStart([&] { return SingleInstance(name).listen(); });
    EXPECT_FALSE(probing.get());
    auto next = laterStart([&] { return SingleInstance(name).handOver({"x:y"}); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return heard.size() == 6; }));
    EXPECT_EQ(heard.mid(4), (QStringList{"x:y", "again"}));
    EXPECT_TRUE(outcome(next));
    SingleInstance nobody(name + "-none");
    EXPECT_FALSE(nobody.handOver({"x:y"}, 200));
}

// Links written but not yet read are not handed over: the later start would
// end with them, and closing the pipe may drop them. A running one whose loop
// is held does not answer in time; the later start then keeps its links.
TEST(SingleInstanceTest, AHandOverNobodyReadsIsNotTaken)
{
    const QString name = QStringLiteral("selvo-held-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    // This thread's loop does not run until the later start is done.
    EXPECT_FALSE(laterStart([&] { return SingleInstance(name).handOver({"x:y"}, 300); }).get());
}

// A link's handler may hold the loop in one of its own (a dialog asking to
// switch stores) until long after the later start has ended.
TEST(SingleInstanceTest, ARunningOneBusyWithTheLinksHasAlreadyAnswered)
{
    const QString name = QStringLiteral("selvo-busy-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    std::future<bool> handed;
    QStringList heard;
    QObject::connect(&running, &SingleInstance::linkReceived, [&](const QString& link) {
        heard << link;
        if (heard.size() == 1) {
            EXPECT_TRUE(outcome(handed));
        }
    });
    handed = laterStart([&] { return SingleInstance(name).handOver({"selvo://stores/s1", "selvo://orders"}); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (QStringList{"selvo://stores/s1", "selvo://orders"}));
}

TEST(SingleInstanceTest, TwoStartsAtOnceEndWithOneListenerThatGetsTheLinks)
{
    const QString name = QStringLiteral("selvo-race-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    SingleInstance second(name);
    // Both looked for a running instance before either listened.
    ASSERT_FALSE(first.handOver({}, 200));
    ASSERT_FALSE(second.handOver({}, 200));
    ASSERT_TRUE(first.listen());
    EXPECT_FALSE(second.listen());  // the live name is not taken over
    QStringList received;
    QObject::connect(&first, &SingleInstance::linkReceived, [&](const QString& link) { received << link; });
    auto secondStart = laterStart([&] { return second.start({"selvo://stores/s1"}); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(outcome(secondStart), SingleInstance::Start::handedOver);
    EXPECT_EQ(received[0], "selvo://stores/s1");
    auto thirdStart = laterStart([&] {
        SingleInstance third(name);
        return third.start({"selvo://orders"});
    });
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(outcome(thirdStart), SingleInstance::Start::handedOver);
}

TEST(SingleInstanceTest, ANameLeftBehindIsTakenOver)
{
    const QString name = QStringLiteral("selvo-stale-%1").arg(QCoreApplication::applicationPid());
    QLocalServer::removeServer(name);
    // What a crashed program leaves: its socket and its claim's file.
    for (const QString& file : {name, name + QStringLiteral(".lock")}) {
        QFile left(QDir(QDir::tempPath()).filePath(file));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("4242\nselvo\n");
        left.close();
    }
    SingleInstance next(name);
    EXPECT_EQ(next.start({}), SingleInstance::Start::listening);
    QStringList received;
    QObject::connect(&next, &SingleInstance::linkReceived, [&](const QString& link) { received << link; });
    auto handed = laterStart([&] {
        SingleInstance later(name);
        return later.handOver({"x:y"});
    });
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return received.size() == 1; }));
    EXPECT_TRUE(outcome(handed));
}

namespace {

// The host program's environment in a profile and temporary folder of its own
// (its socket name lives there), offscreen, with no server answering.
QProcessEnvironment hostEnvironment(const QString& profile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR", "USERPROFILE",
                             "APPDATA", "LOCALAPPDATA", "TEMP", "TMP"})
        environment.insert(QString::fromLatin1(name), profile);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SELVO_STARTUP_TRACE"), QStringLiteral("1"));
    // A Windows program's warnings go to the debugger unless told otherwise.
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    environment.insert(QStringLiteral("SELVO_API_BASE_URL"), QStringLiteral("http://127.0.0.1:9/api/v1"));
    environment.remove(QStringLiteral("SELVO_MULTI_INSTANCE"));
    return environment;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

#ifndef _WIN32
// Runs `program` until it ends; answers what it said and its exit code (-1
// when it did not start or had not ended after a minute).
std::pair<QByteArray, int> runToEnd(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    if (!process.waitForStarted(30000))
        return {"(did not start)", -1};
    const bool ended = selvo::testing::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60000);
    return {process.readAll(), ended ? process.exitCode() : -1};
}
#endif

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

// The host program itself, in a profile and temporary folder of its own (its
// socket name lives there) with no server answering: it shows its first frame,
// and a later start hands its link over and ends while the first runs on. Also
// in a profile named as merchants are (C:\Users\Hélène أحمد\), where the
// theme's sheet names a file in the cache (on Windows the account's own folders
// stay where they are: the temporary folder and the home move).
TEST(HostProgramTest, StartsToItsFirstFrameAndALaterStartHandsItsLinkOver)
{
    for (const QString& user : {QStringLiteral("nour"), QStringLiteral("Hélène أحمد")}) {
        SCOPED_TRACE(user.toStdString());
        QTemporaryDir profile(QDir::tempPath() + QLatin1Char('/') + user + QStringLiteral("-XXXXXX"));
        ASSERT_TRUE(profile.isValid());
        const QProcessEnvironment environment = hostEnvironment(profile.path());
        const auto start = [&](QProcess& host, const QStringList& arguments) {
            host.setProcessEnvironment(environment);
            host.setProcessChannelMode(QProcess::MergedChannels);
            host.start(QStringLiteral(SELVO_HOST_PROGRAM), arguments);
        };
        QProcess first;
        start(first, {});
        QByteArray said;
        const bool shown = selvo::testing::waitUntil(
            [&] {
                said += first.readAll();
                return said.contains("[runner] first frame") || first.state() == QProcess::NotRunning;
            },
            60000);
        ASSERT_TRUE(shown && said.contains("[runner] first frame")) << said.toStdString();
        EXPECT_FALSE(said.contains("Could not parse stylesheet")) << said.toStdString();

        QProcess later;
        start(later, {QStringLiteral("selvo://stores/s1/orders")});
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return later.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAll().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();  // a window's close request is not one an offscreen window hears on Windows
        first.waitForFinished(30000);
    }
}

// The files an update replaced go back over the ones it installed, nested ones
// too; files it added stay, and the folder of previous files is gone after.
TEST(UpdateRollbackTest, PutsTheReplacedFilesBack)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QDir folder(program.path());
    writeFile(folder.filePath(QStringLiteral("data/app.so")), "new library");
    writeFile(folder.filePath(QStringLiteral("data/assets/fonts/a.ttf")), "new font");
    writeFile(folder.filePath(QStringLiteral("data/added.txt")), "added by the update");
    writeFile(folder.filePath(QStringLiteral(".selvo-update/previous/data/app.so")), "old library");
    writeFile(folder.filePath(QStringLiteral(".selvo-update/previous/data/assets/fonts/a.ttf")), "old font");

    QStringList restored = selvo::runner::restorePreviousInstall(program.path());
    restored.sort();
    EXPECT_EQ(restored, QStringList({QStringLiteral("data/app.so"), QStringLiteral("data/assets/fonts/a.ttf")}));
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("data/app.so"))), "old library");
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("data/assets/fonts/a.ttf"))), "old font");
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("data/added.txt"))), "added by the update");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral(".selvo-update/previous"))));

    // Nothing left to put back: a second failure says so.
    EXPECT_TRUE(selvo::runner::restorePreviousInstall(program.path()).isEmpty());
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("data/app.so"))), "old library");
}

#ifndef _WIN32
// An update installed a library that does not load (a cut download the hash
// list agreed with): the host puts the previous one back and starts with it,
// where it ended with "cannot load the application" on every start.
TEST(HostProgramTest, StartsWithThePreviousLibraryWhenTheUpdatedOneDoesNotLoad)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QDir folder(program.path());
    const QDir built(QFileInfo(QStringLiteral(SELVO_HOST_PROGRAM)).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(SELVO_HOST_PROGRAM), folder.filePath(QStringLiteral("selvo"))));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("data")) && folder.mkpath(QStringLiteral(".selvo-update/previous/data")));
    for (const QString& name : QDir(built.filePath(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name != QLatin1String("app.so")) {
            ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("data/") + name),
                                    folder.filePath(QStringLiteral("data/") + name)));
        }
    writeFile(folder.filePath(QStringLiteral("data/app.so")), "not a library, 38 bytes of a stand-in");
    ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("data/app.so")),
                            folder.filePath(QStringLiteral(".selvo-update/previous/data/app.so"))));

    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QProcessEnvironment environment = hostEnvironment(profile.path());
    environment.insert(QStringLiteral("SELVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    const auto [said, code] = runToEnd(folder.filePath(QStringLiteral("selvo")), environment);
    EXPECT_TRUE(said.contains("the previous one is back")) << said.toStdString();
    EXPECT_TRUE(said.contains("[runner] first frame")) << said.toStdString();
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("data/app.so"))).symLinkTarget(),
              built.filePath(QStringLiteral("data/app.so")));
}
// The application library does not load and nothing is left to put back: the
// merchant is told in the language chosen in the application, else in the
// system's, naming the library; a missing one is said to be missing.
TEST(HostProgramTest, TellsAFailedLoadInTheLanguageChosenElseTheSystems)
{
    const QDir built(QFileInfo(QStringLiteral(SELVO_HOST_PROGRAM)).absolutePath());
    struct Case {
        const char* what;
        QByteArray stored;  // the preferences file, none when empty
        const char* system;
        bool libraryThere;
        QStringList said;
    } const cases[] = {
        {"French chosen on an Arabic system", R"({"locale": "fr"})", "ar_DZ", true,
         {"selvo ne peut pas démarrer", "data/app.so ne se charge pas"}},
        {"English chosen on an Arabic system", R"({"has_seen_language_selection": true, "locale": "en"})", "ar_DZ",
         true, {"selvo cannot start", "data/app.so does not load"}},
        {"none chosen", "", "ar_DZ", true,
         {"تعذّر تشغيل selvo", "\u2066data/app.so\u2069", "(\u2068Cannot load library"}},
        {"unreadable preferences", "{\"locale\": ", "fr_FR", true, {"selvo ne peut pas démarrer"}},
        {"the library missing", R"({"locale": "en"})", "fr_FR", false,
         {"the file data/app.so is missing", "Installing selvo again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir program;
        QTemporaryDir profile;
        ASSERT_TRUE(program.isValid() && profile.isValid());
        const QDir folder(program.path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SELVO_HOST_PROGRAM), folder.filePath(QStringLiteral("selvo"))));
        if (c.libraryThere)
            writeFile(folder.filePath(QStringLiteral("data/app.so")), "not a library");
        else
            ASSERT_TRUE(folder.mkpath(QStringLiteral("data")));
        if (!c.stored.isEmpty())
            writeFile(profile.filePath(QStringLiteral("selvo/selvo/preferences.json")), c.stored);
        QProcessEnvironment environment = hostEnvironment(profile.path());
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(c.system));
        const auto [bytes, code] = runToEnd(folder.filePath(QStringLiteral("selvo")), environment);
        const QString said = QString::fromUtf8(bytes);
        for (const QString& part : c.said)
            EXPECT_TRUE(said.contains(part)) << said.toStdString();
        EXPECT_EQ(code, 1) << said.toStdString();
    }
}
#endif

// The box of a failed start: its text, closed by the merchant, right to left
// in Arabic alone.
TEST(StartFailureTest, TheBoxSaysItAndClosesWithTheMerchant)
{
    for (const FailureLanguage language : {FailureLanguage::arabic, FailureLanguage::english}) {
        QString seen;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->text();
                direction = box->layoutDirection();
                box->accept();
            }
        });
        look.start(10);
        showStartFailure(QStringLiteral("selvo cannot start"), language);
        EXPECT_EQ(seen, QStringLiteral("selvo cannot start"));
        EXPECT_EQ(direction, language == FailureLanguage::arabic ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

// The language stored by the application wins; a tag names its language;
// an unreadable file or value gives the system's.
TEST(StartFailureTest, TakesTheLanguageTheApplicationStored)
{
    const FailureLanguage system = startFailureLanguage(QStringLiteral("/nonexistent/preferences.json"));
    struct Case {
        QByteArray file;
        FailureLanguage language;
    } const cases[] = {
        {R"({"locale": "ar"})", FailureLanguage::arabic},
        {R"({"zoom": 1.1, "locale": "fr"})", FailureLanguage::french},
        {R"({"locale": "fr_DZ"})", FailureLanguage::french},
        {R"({"locale": "EN"})", FailureLanguage::english},
        {R"({"locale": "de"})", FailureLanguage::english},
        {R"({"locale": 3})", system},
        {R"({"locale": ""})", system},
        {R"(["locale", "ar"])", system},
        {"{\"locale\": \"ar", system},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        writeFile(folder.filePath(QStringLiteral("preferences.json")), c.file);
        EXPECT_EQ(startFailureLanguage(folder.filePath(QStringLiteral("preferences.json"))), c.language);
    }
}

// The platforms asked for, as the toolkit takes them: the command line over
// the environment over the toolkit's own, each name without its arguments,
// every one of a list.
TEST(StartFailureTest, ReadsThePlatformsAskedFor)
{
    struct Case {
        QStringList arguments;
        QString environment;
        QStringList names;
    } const cases[] = {
        {{"selvo", "-platform", "offscreen"}, "windows", {"offscreen"}},
        {{"selvo", "--platform", "Windows:fontengine=freetype"}, "", {"windows"}},
        {{"selvo", "selvo://stores"}, "windows:darkmode=2", {"windows"}},
        {{"selvo"}, "wayland;xcb", {"wayland", "xcb"}},
        {{"selvo", "-platform"}, "minimal", {"minimal"}},
        {{"selvo", "selvo://stores"}, "", {"cocoa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(requestedPlatforms(c.arguments, c.environment, QStringLiteral("cocoa")), c.names);
    }
}

// The frame, title bar included, starts at the origin: a Windows title bar
// above the screen's top cannot be dragged, and its buttons are cut.
TEST(EngineWindowTest, OpensWithItsFrameAtTheOrigin)
{
    EngineWindow window;
    window.open(QStringLiteral("selvo"), QPoint(10, 10), QSize(640, 360));
    window.show();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(10 + frame.left(), 10 + frame.top()));
    EXPECT_EQ(window.size(), QSize(640, 360));
}

// Started again while minimized or behind other windows, the program shows
// its window again as the merchant left it.
TEST(EngineWindowTest, ComesBackFromTheTaskbarAsItWas)
{
    for (const Qt::WindowState left : {Qt::WindowNoState, Qt::WindowMaximized}) {
        EngineWindow window;
        window.open(QStringLiteral("selvo"), QPoint(10, 10), QSize(640, 360));
        window.setWindowState(left);
        window.show();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return window.isMinimized(); }));
        window.bringToFront();
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return !window.isMinimized() && window.isVisible(); }));
        EXPECT_EQ(window.isMaximized(), left == Qt::WindowMaximized);
    }
}

// The GL surface is taken for web views only: where their module lies
// beside the application (the Windows build has none), on a window system.
TEST(EngineWindowTest, TakesAWebViewSurfaceOnlyWhereWebViewsAreInstalled)
{
    QTemporaryDir without;
    QTemporaryDir with;
    ASSERT_TRUE(without.isValid() && with.isValid());
    const auto put = [](const QTemporaryDir& dir, const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    put(without, QStringLiteral("app") + kModuleSuffix);
    put(without, QStringLiteral("web_views.txt"));
    put(with, QStringLiteral("web_views") + kModuleSuffix);
    const struct {
        QString platform;
        QString folder;
        bool wanted;
    } cases[] = {
        {QStringLiteral("xcb"), with.path(), true},
        {QStringLiteral("windows"), with.path(), true},
        {QStringLiteral("windows"), without.path(), false},
        {QStringLiteral("xcb"), without.path(), false},
        {QStringLiteral("xcb"), with.filePath(QStringLiteral("missing")), false},
        {QStringLiteral("offscreen"), with.path(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webViewSurfaceWanted(c.platform, c.folder), c.wanted)
            << c.platform.toStdString() << " " << c.folder.toStdString();
}

#ifdef _WIN32
// Windows keeps no new window inside the work area: one larger than it (a
// laptop's screen at 150 %) is made to fit, its frame included.
TEST(EngineWindowTest, OpensInsideTheScreensWorkArea)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QPoint origin;
        QSize size;
    } cases[] = {
        {{10, 10}, available.size() + QSize(480, 360)},
        {available.bottomRight() - QPoint(100, 100), {320, 200}},
    };
    for (const auto& c : cases) {
        EngineWindow window;
        window.open(QStringLiteral("selvo"), c.origin, c.size);
        window.show();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        EXPECT_TRUE(available.contains(window.frameGeometry())) << window.frameGeometry().width() << "x"
                                                               << window.frameGeometry().height();
        EXPECT_LE(window.frameGeometry().left(), std::max(available.left(), c.origin.x()));
    }
}

// Reading right to left, the title bar is mirrored (the close button on the
// left) as in Windows' own programs, the window's content still drawn and
// clicked where it stands; a language switch turns the frame over. On the
// windows platform alone (selvo_runner_tests.native_frame).
TEST(NativeFrameTest, TheTitleBarFollowsTheApplicationsDirection)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        GTEST_SKIP() << "no native frame on " << QGuiApplication::platformName().toStdString();
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    const auto mirrored = [](QWidget& window) {
        return (GetWindowLongPtrW(reinterpret_cast<HWND>(window.winId()), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    };
    const auto shown = [](EngineWindow& window) {
        window.open(QStringLiteral("selvo"), QPoint(10, 10), QSize(320, 200));
        window.show();
        return selvo::testing::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    };
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EngineWindow window;
    // A red patch at the content's left, which takes presses.
    auto* patch = new QWidget(&window);
    patch->setGeometry(10, 20, 60, 40);
    patch->setAutoFillBackground(true);
    QPalette red = patch->palette();
    red.setColor(QPalette::Window, Qt::red);
    patch->setPalette(red);
    struct PressCount final : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            presses += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } pressed;
    patch->installEventFilter(&pressed);
    ASSERT_TRUE(shown(window));
    EXPECT_FALSE(mirrored(window));

    QApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(mirrored(window));
    EXPECT_EQ(window.mapToGlobal(QPoint(0, 0)), window.geometry().topLeft());
    const QPoint centre = patch->mapToGlobal(patch->rect().center());
    const double ratio = window.devicePixelRatioF();
    const QPoint native(qRound(centre.x() * ratio), qRound(centre.y() * ratio));
    // Drawn where it stands, not at the window's other side.
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        const QImage screen = window.screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage();
        return !screen.isNull() && screen.pixelColor(0, 0) == QColor(Qt::red);
    }));
    // A real click there reaches it.
    SetCursorPos(native.x(), native.y());
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return pressed.presses == 1; }));

    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_FALSE(mirrored(window));

    // A window first shown while the application reads right to left.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    EngineWindow later;
    ASSERT_TRUE(shown(later));
    EXPECT_TRUE(mirrored(later));
}
#endif

#ifdef _WIN32
std::wstring wide(const QString& text)
{
    return QDir::toNativeSeparators(text).toStdWString();
}

// The fixture libraries top → middle → leaf, some taken away: the first one
// missing is named with the library that needs it, found where the loader
// looks (here PATH); Windows' own are never taken for missing.
TEST(LoadFailureTest, NamesTheFirstMissingLibraryAndTheOneThatNeedsIt)
{
    struct Case {
        const char* what;
        QStringList present;
        std::wstring missing;
        std::wstring neededBy;
    } const cases[] = {
        {"the one asked for", {"load_failure_middle.dll", "load_failure_leaf.dll"}, L"load_failure_top.dll", L""},
        {"its own import", {"load_failure_top.dll", "load_failure_leaf.dll"}, L"load_failure_middle.dll",
         L"load_failure_top.dll"},
        {"an import's import", {"load_failure_top.dll", "load_failure_middle.dll"}, L"load_failure_leaf.dll",
         L"load_failure_middle.dll"},
        {"none", {"load_failure_top.dll", "load_failure_middle.dll", "load_failure_leaf.dll"}, L"", L""},
    };
    // Wide: the temporary folder is in a profile named in Arabic.
    const std::wstring path = qEnvironmentVariable("PATH").toStdWString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const QString& name : c.present)
            ASSERT_TRUE(QFile::copy(QStringLiteral(SELVO_LOAD_FAILURE_FIXTURES "/") + name, folder.filePath(name)));
        SetEnvironmentVariableW(L"PATH", (wide(folder.path()) + L';' + path).c_str());
        const LoadFailure failure = findLoadFailure(wide(folder.filePath("load_failure_top.dll")), ERROR_MOD_NOT_FOUND);
        EXPECT_EQ(failure.missing, c.missing);
        EXPECT_EQ(failure.neededBy, c.neededBy);
        EXPECT_EQ(failure.error, c.missing.empty() ? ERROR_MOD_NOT_FOUND : 0);
    }
    SetEnvironmentVariableW(L"PATH", path.c_str());

    // Not a library at all: nothing is missing, the loader's own reason stands.
    QTemporaryDir folder;
    writeFile(folder.filePath("load_failure_top.dll"), "cut short");
    const LoadFailure failure = findLoadFailure(wide(folder.filePath("load_failure_top.dll")), ERROR_BAD_EXE_FORMAT);
    EXPECT_TRUE(failure.missing.empty());
    EXPECT_EQ(failure.error, ERROR_BAD_EXE_FORMAT);
}

// Every language names the missing library and the one that needs it, or the
// library that does not load and why.
TEST(LoadFailureTest, EachLanguageNamesWhatIsMissing)
{
    for (const FailureLanguage language : {FailureLanguage::arabic, FailureLanguage::french, FailureLanguage::english}) {
        SCOPED_TRACE(int(language));
        const std::wstring missing = loadFailureMessage({L"Qt6Gui.dll", L"selvo_host.dll"}, L"selvo_host.dll", language, L"");
        EXPECT_NE(missing.find(L"Qt6Gui.dll"), std::wstring::npos);
        EXPECT_NE(missing.find(L"selvo_host.dll"), std::wstring::npos);
        const std::wstring itself = loadFailureMessage({L"app.dll", L""}, L"data\\app.dll", language, L"");
        EXPECT_NE(itself.find(L"data\\app.dll"), std::wstring::npos);
        EXPECT_EQ(itself.find(L"()"), std::wstring::npos);
        const std::wstring broken = loadFailureMessage({L"", L"", ERROR_BAD_EXE_FORMAT}, L"data\\app.dll", language,
                                                       L"not a valid application");
        EXPECT_NE(broken.find(L"data\\app.dll"), std::wstring::npos);
        EXPECT_NE(broken.find(L"not a valid application"), std::wstring::npos);
    }
}

// The loader starts where Qt's libraries or the compiler's runtime are
// missing: it imports Windows' own libraries alone.
TEST(HostProgramTest, TheLoaderNeedsOnlyWindowsOwnLibraries)
{
    const std::vector<std::wstring> imported = importedLibraries(wide(QStringLiteral(SELVO_HOST_PROGRAM)));
    ASSERT_FALSE(imported.empty());
    for (const std::wstring& name : imported) {
        const QString library = QString::fromStdWString(name).toLower();
        EXPECT_TRUE(library == "kernel32.dll" || library == "user32.dll" || library == "msvcrt.dll"
                    || library == "shell32.dll" || library == "ole32.dll" || library.startsWith("api-ms-win-"))
            << library.toStdString();
    }
}

// A copy of the program with a library taken away, started as the merchant
// starts it: a box says which library is missing (and which needs it), and
// the program ends once it is closed.
TEST(LoadFailureBoxTest, TheProgramSaysWhichLibraryIsMissing)
{
    const QDir built(QFileInfo(QStringLiteral(SELVO_HOST_PROGRAM)).absolutePath());
    QString qtFolder;
    QStringList pathWithoutQt;
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Qt6Core.dll"))))
            qtFolder = folder;
        else
            pathWithoutQt << folder;
    }
    ASSERT_FALSE(qtFolder.isEmpty()) << "Qt's libraries are not on PATH";
    // The loader and the host speak the language the application stored (in
    // the account's real folder: Windows' known folders do not follow the
    // environment).
    const QString preferences = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                              + QStringLiteral("/selvo/selvo/preferences.json");
    const QByteArray before = readFile(preferences);
    writeFile(preferences, R"({"locale": "fr"})");
    const auto restore = qScopeGuard([&] {
        if (before == "(missing)")
            QFile::remove(preferences);
        else
            writeFile(preferences, before);
    });
    struct Case {
        const char* what;
        QStringList copied;
        bool withoutQt;
        bool withoutPlugins;
        QStringList named;
    } const cases[] = {
        {"the host library", {"selvo.exe"}, false, false, {"selvo_host.dll", "selvo ne peut pas démarrer"}},
        {"a Qt library", {"selvo.exe", "selvo_host.dll"}, true, false,
         {"Qt6", "selvo_host.dll", "selvo ne peut pas démarrer"}},
        {"the application library", {"selvo.exe", "selvo_host.dll"}, false, false,
         {"data\\app.dll", "selvo ne peut pas démarrer"}},
        // Qt's plugins where the installed program keeps them (qt.conf), none
        // there; Windows' own platform, as the merchant starts it.
        {"the platform plugin", {"selvo.exe", "selvo_host.dll"}, false, true,
         {"plugins\\platforms\\qwindows.dll", "selvo ne peut pas démarrer", "est introuvable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir program;
        QTemporaryDir profile;
        ASSERT_TRUE(program.isValid() && profile.isValid());
        for (const QString& name : c.copied)
            ASSERT_TRUE(QFile::copy(built.filePath(name), QDir(program.path()).filePath(name)));
        QProcessEnvironment environment = hostEnvironment(profile.path());
        if (c.withoutQt)
            environment.insert(QStringLiteral("PATH"), pathWithoutQt.join(QLatin1Char(';')));
        if (c.withoutPlugins) {
            writeFile(QDir(program.path()).filePath(QStringLiteral("qt.conf")), "[Paths]\nPrefix=.\nPlugins=plugins\n");
            environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
        }
        QProcess host;
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QDir(program.path()).filePath(QStringLiteral("selvo.exe")), {});
        ASSERT_TRUE(host.waitForStarted(30000));
        // The box is the program's one visible dialog window.
        std::pair<DWORD, HWND> wanted(DWORD(host.processId()), nullptr);
        const auto findBox = [](HWND window, LPARAM found) -> BOOL {
            auto* wanted = reinterpret_cast<std::pair<DWORD, HWND>*>(found);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (owner != wanted->first || std::wstring(kind) != L"#32770" || !IsWindowVisible(window))
                return TRUE;
            wanted->second = window;
            return FALSE;
        };
        ASSERT_TRUE(selvo::testing::waitUntil(
            [&] {
                EnumWindows(findBox, reinterpret_cast<LPARAM>(&wanted));
                return wanted.second != nullptr || host.state() == QProcess::NotRunning;
            },
            60000));
        HWND box = wanted.second;
        ASSERT_NE(box, nullptr) << host.readAll().toStdString();
        wchar_t text[1024] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 1024);
        const QString said = QString::fromWCharArray(text);
        for (const QString& name : c.named)
            EXPECT_TRUE(said.contains(name)) << said.toStdString();
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return host.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(host.exitCode(), 1);
    }
}

TEST(DesktopEntryTest, RegistersTheSchemeInTheUsersClasses)
{
    const QString root = QStringLiteral("HKEY_CURRENT_USER\\Software\\selvo_runner_test");
    const QString program = QStringLiteral("C:/Users/nour/AppData/Local/Programs/selvo/selvo.exe");
    EXPECT_TRUE(registerLinkScheme(program, root + QStringLiteral("\\Classes")));
    QSettings written(root + QStringLiteral("\\Classes\\selvo"), QSettings::NativeFormat);
    EXPECT_EQ(written.value("Default").toString(), QStringLiteral("URL:selvo"));
    EXPECT_TRUE(written.contains("URL Protocol"));
    EXPECT_EQ(written.value("shell/open/command/Default").toString(),
              QStringLiteral(R"("C:\Users\nour\AppData\Local\Programs\selvo\selvo.exe" "%1")"));
    QSettings(root, QSettings::NativeFormat).remove(QString());
}

// Started from the Start menu, a console program opens a console window beside
// it (closing it ends the program), and one without an icon shows Windows'
// blank one in the title bar, the taskbar and Explorer.
TEST(HostProgramTest, IsAWindowsProgramWithItsIcon)
{
    QFile file(QStringLiteral(SELVO_HOST_PROGRAM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    ASSERT_GT(image.size(), 0x40);
    const auto word = [&](qsizetype at) { return quint16(uchar(image[at])) | quint16(uchar(image[at + 1])) << 8; };
    const qsizetype pe = qsizetype(word(0x3c)) | qsizetype(word(0x3e)) << 16;
    ASSERT_EQ(image.mid(pe, 4), QByteArray("PE\0\0", 4));
    constexpr quint16 windowsGui = 2;  // the optional header's Subsystem, 68 bytes in
    EXPECT_EQ(word(pe + 24 + 68), windowsGui);

    HMODULE program = LoadLibraryExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file.fileName()).utf16()),
                                     nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(FindResourceW(program, L"IDI_ICON1", MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    FreeLibrary(program);
}

// The preferences, and the session file kept beside them where no credential
// store answers, are the user's on this machine: in the local application
// data, not in the roaming one that follows the account to other machines,
// nor beside the program. The loader, without Qt, reads the language the
// application stored from the same file the host's toolkit names.
TEST(HostProgramTest, KeepsThePreferencesInTheUsersLocalApplicationData)
{
    wchar_t* path = nullptr;
    QString local;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)))
        local = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    ASSERT_FALSE(local.isEmpty());
    // The host's names (a test program files under an organisation of its own).
    const QString organisation = QCoreApplication::organizationName();
    const QString name = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(name);
    });
    QCoreApplication::setOrganizationName(QStringLiteral("selvo"));
    QCoreApplication::setApplicationName(QStringLiteral("selvo"));
    const QString file = applicationPreferencesFile();
    EXPECT_EQ(file, local + QStringLiteral("/selvo/selvo/preferences.json"));
    EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdWString(applicationPreferencesPath())), file);
}

// Windows names a program by its file's description (the taskbar button's
// menu, Task Manager); one without a version resource shows as "selvo.exe".
TEST(HostProgramTest, CarriesItsNameAndVersion)
{
    const std::wstring program = QDir::toNativeSeparators(QStringLiteral(SELVO_HOST_PROGRAM)).toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    for (const auto& [name, value] : {std::pair(L"FileDescription", L"selvo"), std::pair(L"ProductName", L"selvo"),
                                      std::pair(L"OriginalFilename", L"selvo.exe")}) {
        wchar_t* found = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&found), &length))
            << QString::fromStdWString(key).toStdString();
        EXPECT_EQ(std::wstring(found), value);
    }
}

// Windows stretches the 96 DPI bitmap of a program that does not say it draws
// at the screen's scale: the loader's box came up blurred at 150 % and 200 %.
// The program's manifest is read as Windows reads it at the start (one it
// cannot read keeps the program from starting at all).
TEST(HostProgramTest, DrawsAtTheScreensScale)
{
    const std::wstring program = QDir::toNativeSeparators(QStringLiteral(SELVO_HOST_PROGRAM)).toStdWString();
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);  // a program's own manifest
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest Windows reads: error " << GetLastError();
    const auto setting = [context](const wchar_t* space, const wchar_t* name) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context, space, name, value, std::size(value), &written))
            return std::wstring(L"(none)");
        return std::wstring(value);
    };
    // Windows 10 from 1607 on reads the first, earlier ones the second.
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"), L"PerMonitorV2");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
    ReleaseActCtx(context);
}
#else
TEST(DesktopEntryTest, QuotesTheProgramAndRegistersTheScheme)
{
    const QString text = desktopEntryText(R"(/opt/my "selvo"/$bin/selvo)");
    EXPECT_TRUE(text.contains(R"(Exec="/opt/my \"selvo\"/\$bin/selvo" %u)")) << text.toStdString();
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/selvo;"));
    QTemporaryDir folder;
    EXPECT_TRUE(registerLinkScheme("/usr/bin/selvo", folder.path(), false));
    QFile file(folder.filePath("selvo.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), desktopEntryText("/usr/bin/selvo"));
}
#endif

}  // namespace
}  // namespace selvo::runner
