#include "selvo_deroruda/src/shell/router/screen_groups.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QPainter>
#include <QPointer>

#include <coroutine>
#include <exception>

namespace selvo::ui {

namespace {


// A modal barrier (black at alpha 66) with an indeterminate bar along the top.
class LoadingOverlay final : public OverlayEntry {
public:
    explicit LoadingOverlay(Clock* clock)
    {
        setObjectName(QStringLiteral("deferredLoadingOverlay"));
        m_fade = new Animation(clock, milliseconds(200), Curve::linear, this);
        m_sweep = new Animation(clock, milliseconds(1500), Curve::linear, this);
        connect(m_fade, &Animation::changed, this, qOverload<>(&QWidget::update));
        connect(m_sweep, &Animation::changed, this, qOverload<>(&QWidget::update));
        m_fade->forward();
        m_sweep->loop(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_fade->value());
        p.fillRect(rect(), QColor(0, 0, 0, 66));
        const QColor primary = RootScope::themeOf(this).colors.primary;
        const int barHeight = 4;
        QColor track = primary;
        track.setAlphaF(0.24);
        p.fillRect(QRect(0, 0, width(), barHeight), track);
        const double t = m_sweep->value();
        const int span = width() / 3;
        const int x = int(-span + t * (width() + span));
        p.fillRect(QRect(x, 0, span, barHeight), primary);
    }
    void mousePressEvent(QMouseEvent*) override {}  // a tap does not dismiss

private:
    Animation* m_fade;
    Animation* m_sweep;
};

}  // namespace

void ScreenGroups::setLoader(const QString& group, Loader loader)
{
    m_loaders.insert(group, std::move(loader));
    m_loaded.remove(group);
}

bool ScreenGroups::isLoaded(const QString& group) const
{
    return !m_loaders.contains(group) || m_loaded.value(group);
}

QCoro::Task<> ScreenGroups::load(QString group, OverlayHost* overlay, Clock* clock, QObject* context, Printer print)
{
    if (isLoaded(group))
        co_return;
    QPointer<LoadingOverlay> entry;
    if (overlay) {
        entry = new LoadingOverlay(clock);
        overlay->insert(entry);
    }
    auto removeEntry = [&entry] {
        if (entry)
            entry->deleteLater();
    };
    const Loader loader = m_loaders.value(group);
    // The router holding these groups (the context) may go while a group loads.
    const QPointer<QObject> asker(context);
    for (int attempt = 0;;) {
        std::exception_ptr failure;
        try {
            co_await loader();
            if (context && !asker) {
                removeEntry();
                co_return;
            }
            m_loaded.insert(group, true);
            removeEntry();
            co_return;
        } catch (const ScreenGroupLoadError& error) {
            ++attempt;
            if (attempt >= maxAttempts) {
                removeEntry();
                throw;
            }
            if (print)
                print(QStringLiteral("[router] %1 (attempt %2/%3), retrying in %4ms: %5")
                          .arg(QLatin1String(ScreenGroupLoadError::typeName))
                          .arg(attempt)
                          .arg(maxAttempts)
                          .arg(retryDelayMs)
                          .arg(QString::fromUtf8(error.what())));
        } catch (...) {
            removeEntry();
            throw;
        }
        const bool waited = co_await ClockDelay{clock, milliseconds(retryDelayMs), context};
        if (!waited) {
            // Whoever asked for the group has gone.
            removeEntry();
            co_return;
        }
    }
}

}  // namespace selvo::ui
