#include "testing/at_end.h"
#include "testing/loaded_libraries.h"
#include "testing/own_places.h"
#include "testing/test_program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

// The pointer rests just outside the first window shown, as a desktop's is
// somewhere when a program starts. Qt 6.8's menus count a pointer never seen
// as one that has not moved since they opened, and close on the first press
// inside them instead of running its entry.
class PointerAtStart final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Show ? qobject_cast<QWindow*>(watched) : nullptr;
        if (!window || !window->isTopLevel() || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
            return false;
        // Once the window is shown; a window gone before then leaves it to the next.
        QTimer::singleShot(0, window, [filter = QPointer<PointerAtStart>(this), window] {
            if (!filter || filter->m_rested)
                return;
            filter->m_rested = true;
            qApp->removeEventFilter(filter);
            const QPoint beside(-1, -1);
            qt_handleMouseEvent(window, beside, window->mapToGlobal(beside), Qt::NoButton, Qt::NoButton,
                                QEvent::MouseMove, {}, ++QTest::lastMouseTimestamp);
        });
        return false;
    }

private:
    bool m_rested = false;
};

// Runs what the program registered to run before each test.
class BeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { selvo::testing::runBeforeEachTest(); }
};

// The whole run: everything it made is gone when it returns.
int runTests(int argc, char** argv)
{
    const std::string program = selvo::testing::takeTestProgram(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each motion in an eighth of the frames: the tests' time went into drawing
    // whole windows 60 times a second while a page slid in or a badge glowed
    // (at 48 ms, a third of a run's processor time still did).
    if (qEnvironmentVariableIsEmpty("SELVO_FRAME_INTERVAL_MS"))
        qputenv("SELVO_FRAME_INTERVAL_MS", "120");
#ifdef _WIN32
    // Qt's offscreen platform on Windows reads fonts from a folder beside Qt's
    // libraries, where none are deployed: it reads the system's instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && !qEnvironmentVariableIsEmpty("WINDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "\\Fonts");
    // With no font there, every glyph measures as a box as wide as the font is
    // tall: menus and fields then take sizes that fail in their geometry, and
    // only until a test registers the bundled fonts.
    const QString fontFolder = qEnvironmentVariable("QT_QPA_FONTDIR");
    if (!fontFolder.isEmpty()
        && QDir(fontFolder).entryList({QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files)
               .isEmpty()) {
        std::fprintf(stderr, "No TrueType or OpenType font in QT_QPA_FONTDIR (%s): text would measure as boxes\n",
                     qPrintable(fontFolder));
        return 1;
    }
#endif
    const auto places = selvo::testing::ownPlaces();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));  // made by name: the application owns it
    // Qt's painter splits a large fill or image conversion into bands run on
    // the global pool, a thread per band: with a window's fills each frame and
    // many test programs at once, waking those threads cost more processor
    // time than the bands saved (7 to 13% of a screen test's). One thread
    // paints the same pixels. The application's own work has a pool of its
    // own (selvo::workerPool).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    PointerAtStart pointerAtStart;
    app.installEventFilter(&pointerAtStart);
    ::testing::InitGoogleTest(&argc, argv);
    if (!program.empty() && !selvo::testing::keepTestProgram(program))
        return 1;
    // Tests named Gallery… only save pictures to look at: scripts/gallery runs them.
    if (qEnvironmentVariableIsEmpty("SELVO_GALLERY")) {
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        GTEST_FLAG_SET(filter, filter + "*.Gallery*");
    }
    selvo::testing::reportCrashes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new BeforeEachTest);
    const int failed = RUN_ALL_TESTS();
    selvo::testing::runAtEnd();
    selvo::testing::keepLoadedLibraries();
    return failed;
}

}  // namespace

int main(int argc, char** argv)
{
    return selvo::testing::endTestProgram(runTests(argc, argv));
}
