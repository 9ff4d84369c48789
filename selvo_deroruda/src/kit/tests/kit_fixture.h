#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "testing/run_task.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace selvo::ui::testing {

// A root view of a given size under a root scope driven by a manual clock.
class KitFixture : public ::testing::Test {
public:
    void SetUp() override { open(800, 600); }
    void TearDown() override
    {
        window.reset();
        scope.reset();
        QCoreApplication::processEvents();
    }

    void open(int width, int height, Language language = Language::en, Brightness brightness = Brightness::light)
    {
        window.reset();
        scope = std::make_unique<RootScope>();
        scope->setClock(&clock);
        selvo::testing::runTask(scope->setLanguage(language));
        scope->setBrightness(brightness);
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("rootView"));
        window->resize(width, height);
        scope->install(window.get());
        window->show();
        QCoreApplication::processEvents();
    }

    // Moves the clock and lets queued work (route completions, deletions) run.
    void advance(int ms)
    {
        settle();  // widgets shown by a layout show later; let them start first
        clock.advance(milliseconds(ms));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // The window's pixel at `at` shows `tint` laid over the window's own
    // background (read at its top-start corner), within a small rounding.
    void expectTintAt(QPoint at, const QColor& tint) const
    {
        const QImage shot = window->grab().toImage();
        const QColor under = shot.pixelColor(1, 1), shown = shot.pixelColor(at);
        const double a = tint.alphaF();
        const auto over = [a](double below, double top) { return below * (1 - a) + top * a; };
        EXPECT_NEAR(shown.redF(), over(under.redF(), tint.redF()), 0.02) << shown.name().toStdString();
        EXPECT_NEAR(shown.greenF(), over(under.greenF(), tint.greenF()), 0.02) << shown.name().toStdString();
        EXPECT_NEAR(shown.blueF(), over(under.blueF(), tint.blueF()), 0.02) << shown.name().toStdString();
    }

    [[nodiscard]] OverlayHost* overlay() const { return OverlayHost::of(window.get()); }
    [[nodiscard]] Route* topRoute() const { return overlay()->topRoute(); }

    template <typename T>
    [[nodiscard]] T* find(const QString& name) const
    {
        // As Qt 6.8 (the Windows build) requires; Qt 6.4 would match any widget of that name.
        static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "find<T> needs a T with Q_OBJECT");
        return window->findChild<T*>(name);
    }

    void click(QWidget* w) const
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    // The texts of the snack bar showing now, joined by "|".
    [[nodiscard]] QString snackText() const
    {
        AnimatedSnackBar* bar = scope->snackBars()->current();
        if (!bar)
            return {};
        QStringList texts;
        for (QLabel* label : bar->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    // Escape where it goes (the focus, else the window) while the answer of the
    // work under way is held; once `closed` holds, `release` lets the answer go
    // (none: it comes by itself), and true once `told` holds, the clock running
    // meanwhile.
    bool escapeWhileOnItsWay(const std::function<bool()>& closed, const std::function<void()>& release,
                             const std::function<bool()>& told)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
        const auto running = [this](const std::function<bool()>& condition) {
            return selvo::testing::waitUntil([&] {
                advance(100);
                return condition();
            }, 10000);
        };
        if (!running(closed))
            return false;
        if (release)
            release();
        return running(told);
    }

    void shot(const QString& name) const
    {
        settle();
        selvo::testing::saveScreenshot(window.get(), name);
    }

    ManualClock clock;
    std::unique_ptr<RootScope> scope;
    std::unique_ptr<QWidget> window;
};

}  // namespace selvo::ui::testing
