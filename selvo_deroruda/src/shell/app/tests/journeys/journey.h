#pragma once

// Journeys: the whole application driven as a merchant drives it, across
// screens, against the stand-in server. Each journey starts the application
// afresh, runs in one language at one window size, and names the step it was
// at in every failure (and in a crash report, as its own ctest entry).

#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "testing/pointer.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif
#ifndef _WIN32
#include <execinfo.h>
#endif

namespace selvo::ui::testing {

// As the host program does, before the application object exists: the web
// views the library loads in idle time need contexts shared (on xcb the engine
// crashes without).
inline const bool kSharedGlContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// One run of a journey: its language and window size.
struct JourneyVariant {
    const char* language;
    int width = 1280;
    int height = 720;
    const char* option = "";  // what a journey of several kinds takes (a source, a courier)
};

inline void PrintTo(const JourneyVariant& v, std::ostream* out)
{
    *out << v.option << (*v.option ? " " : "") << v.language << ' ' << v.width << 'x' << v.height;
}

inline std::string variantName(const ::testing::TestParamInfo<JourneyVariant>& info)
{
    const std::string option = *info.param.option ? std::string(info.param.option) + "_" : std::string();
    return option + info.param.language + "_" + std::to_string(info.param.width) + "x"
        + std::to_string(info.param.height);
}

// The usual table: English and Arabic at the default window size.
inline const JourneyVariant kEnglishAndArabic[] = {{"en"}, {"ar"}};

// The first amount written in a text ("Total: 1,500.00", "١٥٠٠٫٠٠ د.ج"), in any
// digits; none when the text holds no digit.
inline std::optional<double> amountIn(const QString& text)
{
    QString number;
    for (const QChar c : text) {
        if (c.isDigit())
            number += QChar(u'0' + c.digitValue());
        else if ((c == u'.' || c == QChar(0x066B)) && !number.isEmpty())
            number += u'.';
        else if (!number.isEmpty() && c != u',' && c != QChar(0x066C) && c != QChar(0x00A0) && c != u' ')
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Where the focus stands after a step: on a shown, enabled control inside
// the dialog or panel on top, else outside any closed one; outside the page
// shown (the shell around it) only where the user or the code put it, never
// where Qt passed it on by itself (a Tab reason with no Tab pressed).
class FocusPlaceCheck final : public QObject {
public:
    FocusPlaceCheck() { qApp->installEventFilter(this); }

    // Empty when the focus stands well (or nothing has it).
    [[nodiscard]] std::string fault() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->isWindow())
            return {};
        const std::string name = "\"" + focus->objectName().toStdString() + "\" (" + focus->metaObject()->className() + ")";
        if (!focus->isVisible())
            return "the focus is on a hidden control " + name;
        if (!focus->isEnabled())
            return "the focus is on a disabled control " + name;
        const Route* in = Route::of(focus);
        const OverlayHost* host = OverlayHost::of(focus->window());
        if (const Route* top = host ? host->topRoute() : nullptr; top && in != top)
            return "the focus is on " + name + ", outside the dialog or panel on top";
        if (in && in->isCompleted())
            return "the focus is on " + name + ", in a closed dialog or panel";
        if (in || focus != m_passedOn)
            return {};
        const Navigation* navigation = Navigation::of(focus->window());
        const QWidget* page = navigation ? navigation->currentPage() : nullptr;
        if (!page || page == focus || page->isAncestorOf(focus))
            return {};
        return "the focus is on " + name + " outside the page, passed on there by Qt";
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                m_tabbing = event->type() == QEvent::KeyPress;
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const bool passedOn = !m_tabbing && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
                m_passedOn = passedOn ? static_cast<QWidget*>(watched) : nullptr;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_passedOn;  // the last focus, when Qt passed it on by itself
    bool m_tabbing = false;
};

// The step a journey is at. Each call names the next step; a failing check
// reports the step's name (a gtest trace), and a crash prints it before the
// process ends. Each step ends with the focus where FocusPlaceCheck says.
class JourneySteps final {
public:
    JourneySteps()
    {
#ifndef _WIN32
        // The first backtrace loads its unwinder; not inside a signal handler.
        void* warm[1];
        (void)::backtrace(warm, 1);
        std::signal(SIGBUS, &JourneySteps::onCrash);
#endif
        for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL})
            std::signal(signal, &JourneySteps::onCrash);
#ifdef _WIN32
        ::AddVectoredExceptionHandler(1, &JourneySteps::onException);
        ::SetUnhandledExceptionFilter(&JourneySteps::onUnhandled);
#endif
    }
    ~JourneySteps() { currentName()[0] = '\0'; }
    JourneySteps(const JourneySteps&) = delete;
    JourneySteps& operator=(const JourneySteps&) = delete;

    // The caller's file and line (clang 14 builds no std::source_location).
    void operator()(const std::string& name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        checkFocus();
        m_trace.reset();
        m_trace.emplace(file, line, "step: " + name);
        std::strncpy(currentName(), name.c_str(), kLength - 1);
    }

    [[nodiscard]] static const char* current() { return currentName(); }

private:
    static constexpr std::size_t kLength = 256;
    static char* currentName()
    {
        static char name[kLength] = {};
        return name;
    }
    static void onCrash(int signal)
    {
        static const char prefix[] = "\n*** journey crashed in step: ";
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, prefix, sizeof prefix - 1);
        written = ::write(STDERR_FILENO, currentName(), std::strlen(currentName()));
        written = ::write(STDERR_FILENO, "\n", 1);
        // The crashing thread's frames (names of exported functions only in a build without debug information).
#ifndef _WIN32
        void* frames[64];
        ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
#else
        char number[32];
        written = ::write(STDERR_FILENO, number, static_cast<unsigned>(std::snprintf(number, sizeof number, "*** signal %d\n", signal)));
        written = ::write(STDERR_FILENO, faultReport(), static_cast<unsigned>(std::strlen(faultReport())));
#endif
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
#ifdef _WIN32
    static constexpr std::size_t kReportLength = 8192;
    // A fault's code and its thread's frames as module+offset (for `nm` or
    // `addr2line` on the module), kept when it is raised and printed if it
    // ends the process: in a thread the runtime started, it ends as a signal.
    static char* faultReport()
    {
        static char report[kReportLength] = {};
        return report;
    }
    static LONG WINAPI onException(EXCEPTION_POINTERS* info)
    {
        const DWORD code = info->ExceptionRecord->ExceptionCode;
        if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_ILLEGAL_INSTRUCTION
            && code != EXCEPTION_INT_DIVIDE_BY_ZERO && code != EXCEPTION_STACK_OVERFLOW && code != 0xC0000374)
            return EXCEPTION_CONTINUE_SEARCH;
        char* report = faultReport();
        std::size_t used = 0;
        const auto add = [&](int length) {
            if (length > 0)
                used = (std::min)(kReportLength - 1, used + static_cast<std::size_t>(length));
        };
        add(std::snprintf(report, kReportLength, "*** exception 0x%08lx at %p in thread %lu\n",
                          static_cast<unsigned long>(code), info->ExceptionRecord->ExceptionAddress,
                          static_cast<unsigned long>(::GetCurrentThreadId())));
        CONTEXT context = *info->ContextRecord;
        for (int depth = 0; depth < 48 && context.Rip != 0 && used < kReportLength - 128; ++depth) {
            HMODULE module = nullptr;
            char path[MAX_PATH] = "?";
            if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                         | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<LPCSTR>(context.Rip), &module))
                ::GetModuleFileNameA(module, path, MAX_PATH);
            const char* name = std::strrchr(path, '\\') ? std::strrchr(path, '\\') + 1 : path;
            add(std::snprintf(report + used, kReportLength - used, "  #%d %s+0x%llx\n", depth, name,
                              static_cast<unsigned long long>(context.Rip - reinterpret_cast<DWORD64>(module))));
            DWORD64 imageBase = 0;
            PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
            if (!function) {  // a leaf: the return address is on top of the stack
                context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                context.Rsp += 8;
                continue;
            }
            PVOID handlerData = nullptr;
            DWORD64 establisher = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                               &establisher, nullptr);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static LONG WINAPI onUnhandled(EXCEPTION_POINTERS*)
    {
        onCrash(SIGSEGV);
        return EXCEPTION_CONTINUE_SEARCH;
    }
#endif

    // The step just ended leaves the focus in place (a hand-over may still be
    // on its way: it has a moment to land).
    void checkFocus()
    {
        if (!m_trace)
            return;
        std::string fault = m_focus.fault();
        if (fault.empty() || selvo::testing::waitUntil([&] { return (fault = m_focus.fault()).empty(); }, 1000))
            return;
        ADD_FAILURE() << fault;
    }

    std::optional<::testing::ScopedTrace> m_trace;
    FocusPlaceCheck m_focus;
};

// The application started afresh for each journey, at the variant's size and
// in its language, signed out.
class Journey : public AppFixture, public ::testing::WithParamInterface<JourneyVariant> {
public:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        AppFixture::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        window->resize(GetParam().width, GetParam().height);
        useLanguage(GetParam().language);
        if (auth().state()->signedIn()) {
            auth().add(AuthSignout{});
            ASSERT_TRUE(selvo::testing::waitUntil([] { return !auth().state()->signedIn(); }));
        }
        server->clearLog();
    }
    void TearDown() override { AppFixture::TearDownTestSuite(); }

    [[nodiscard]] static bool arabic() { return std::strcmp(GetParam().language, "ar") == 0; }

    static AuthBloc& auth() { return *application->scope()->holder<AuthBloc>(); }
    static Router& router() { return *application->router(); }

    static void useLanguage(const char* code)
    {
        auto* settings = application->scope()->holder<SettingsBloc>();
        settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
        ASSERT_TRUE(selvo::testing::waitUntil(
            [&] { return application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }))
            << "language " << code;
    }

    // Signs in through the sign-in form, as the merchant types it.
    static void signInAs(const QString& email, const QString& password);
    static void signInDemo() { signInAs(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")); }

    // The onboarding wizard opens over the dashboard of a store its owner has
    // not set up: the merchant skips it.
    static void skipOnboarding(int timeoutMs = 3000)
    {
        if (QWidget* skip = waitShown(QStringLiteral("onboardingSkip"), timeoutMs)) {
            click(skip);
            selvo::testing::waitUntil([] { return shown(QStringLiteral("storeOnboardingView")) == nullptr; }, 5000);
        }
    }
    // Opens a store page from signed in, past the onboarding wizard.
    static void openStorePage(const QString& location)
    {
        open(location);
        skipOnboarding();
        ASSERT_EQ(router().location(), location);
    }

    // A shown widget of this type and name, in any window of the program.
    template <typename T = QWidget>
    static T* shown(const QString& name = {})
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (T* widget : top->findChildren<T*>(name))
                if (widget->isVisible())
                    return widget;
        return nullptr;
    }
    template <typename T = QWidget>
    static T* waitShown(const QString& name, int timeoutMs = 8000)
    {
        T* found = nullptr;
        selvo::testing::waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }

    // A shown label or button whose text holds `text`.
    static bool showsText(const QString& text)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* label : top->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains(text))
                    return true;
            for (auto* button : top->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->text().contains(text))
                    return true;
        }
        return false;
    }
    static bool waitText(const QString& text, int timeoutMs = 8000)
    {
        return selvo::testing::waitUntil([&] { return showsText(text); }, timeoutMs);
    }

    // Whether an error snack bar shows.
    static bool showsErrorSnack()
    {
        const QColor error = RootScope::themeOf(window.get()).colors.error;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* bar : top->findChildren<AnimatedSnackBar*>())
                if (bar->isVisible() && !bar->isExiting() && bar->item().backgroundColor == error)
                    return true;
        return false;
    }

    static void click(QWidget* widget, int line = __builtin_LINE())
    {
        ASSERT_NE(widget, nullptr) << "nothing to click (line " << line << ")";
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
        // As a pointer does: the press reaches the innermost child under it.
        QPoint at = widget->rect().center();
        QWidget* target = widget;
        if (QWidget* child = widget->childAt(at)) {
            at = child->mapFrom(widget, at);
            target = child;
        }
        clickAt(target, at);
    }
    // Clicks `at` in `widget` with the pointer moved there first, as a merchant's is.
    static void clickAt(QWidget* widget, QPoint at) { selvo::testing::clickAt(widget, at); }
    static void clickNamed(const QString& name, int line = __builtin_LINE())
    {
        QWidget* widget = waitShown(name);
        ASSERT_NE(widget, nullptr) << name.toStdString() << " is not shown (line " << line << ")";
        click(widget, line);
    }
    static void typeInto(const QString& name, const QString& text)
    {
        auto* field = waitShown<QLineEdit>(name);
        ASSERT_NE(field, nullptr) << name.toStdString() << " is not shown";
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Picks the entry whose data is `data` in a shown combo box, as a click on it does.
    static void pick(const QString& name, const QVariant& data)
    {
        auto* box = waitShown<QComboBox>(name);
        ASSERT_NE(box, nullptr) << name.toStdString() << " is not shown";
        const int index = box->findData(data);
        ASSERT_GE(index, 0) << name.toStdString() << " has no entry " << data.toString().toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Clicks the entry named `action` of the shown pop-up menu `menu`.
    static void chooseFromMenu(const QString& menu, const QString& action)
    {
        QMenu* shownMenu = waitShown<QMenu>(menu);
        ASSERT_NE(shownMenu, nullptr) << "menu " << menu.toStdString() << " is not shown";
        QAction* entry = nullptr;
        for (QAction* a : shownMenu->actions())
            if (a->objectName() == action)
                entry = a;
        ASSERT_NE(entry, nullptr) << "menu " << menu.toStdString() << " has no " << action.toStdString();
        ASSERT_TRUE(entry->isEnabled()) << action.toStdString() << " is disabled";
        clickAt(shownMenu, shownMenu->actionGeometry(entry).center());
    }

    static bool landsOn(const QString& location, int timeoutMs = 8000)
    {
        return selvo::testing::waitUntil(
            [&] { return router().location() == location && !router().isResolving(); }, timeoutMs);
    }
    // Opens a location as a link would, and waits until it shows.
    static void open(const QString& location)
    {
        router().go(location);
        ASSERT_TRUE(landsOn(location)) << "shown: " << router().location().toStdString();
    }

    // Waits until the stand-in has logged no new request for `quietMs`.
    static void settle(int quietMs = 300)
    {
        std::size_t seen = server->requests().size();
        QElapsedTimer still;
        still.start();
        selvo::testing::waitUntil([&] {
            if (const std::size_t now = server->requests().size(); now != seen) {
                seen = now;
                still.restart();
            }
            return still.elapsed() >= quietMs;
        }, 15000);
    }

    static std::vector<selvo::testing::LoggedRequest> sent(const std::string& method, const std::string& path)
    {
        return server->requests(method, path);
    }
    static bool waitSent(const std::string& method, const std::string& path, std::size_t count = 1,
                         int timeoutMs = 8000)
    {
        return selvo::testing::waitUntil([&] { return server->requests(method, path).size() >= count; }, timeoutMs);
    }

    JourneySteps step;
};

inline void Journey::signInAs(const QString& email, const QString& password)
{
    if (!router().location().startsWith(QLatin1String("/auth"))) {
        router().go(QStringLiteral("/auth"));
        ASSERT_TRUE(selvo::testing::waitUntil([] { return router().location().startsWith(QLatin1String("/auth")); }));
    }
    typeInto(QStringLiteral("signinEmail"), email);
    typeInto(QStringLiteral("signinPassword"), password);
    clickNamed(QStringLiteral("signinButton"));
    ASSERT_TRUE(selvo::testing::waitUntil([] { return auth().state()->signedIn(); }, 10000)) << "not signed in";
    ASSERT_TRUE(landsOn(QStringLiteral("/stores"), 10000)) << "shown: " << router().location().toStdString();
}

}  // namespace selvo::ui::testing
