#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"

#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_steps.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcOnboarding, "selvo.onboarding", QtInfoMsg)

// One segment per enabled step; the current one taller.
class StepProgressBar final : public QWidget {
public:
    explicit StepProgressBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("onboardingProgress"));
        setFixedHeight(8);
    }
    void setSteps(int place, int count)
    {
        m_place = place;
        m_count = count;
        update();
    }
    [[nodiscard]] int segments() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_count <= 0)
            return;
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double gap = 4;
        const double w = (width() - gap * (m_count - 1)) / m_count;
        for (int i = 0; i < m_count; ++i) {
            const bool done = i < m_place;
            const bool current = i == m_place - 1;
            const double h = current ? 6 : 4;
            QRectF segment(i * (w + gap), (height() - h) / 2, w, h);
            segment = mirrored(segment, QRectF(rect()), layoutDirection());
            p.setPen(Qt::NoPen);
            p.setBrush(done ? theme.colors.primary : withOpacity(theme.colors.onSurfaceVariant, 0.18));
            p.drawRoundedRect(segment, h / 2, h / 2);
        }
    }

private:
    int m_place = 0;
    int m_count = 0;
};

namespace {

constexpr Curve kEaseInCubic(0.55, 0.055, 0.675, 0.19);

SelvoCard* pill(QWidget* parent)
{
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 100}, parent);
    card->contentLayout()->setContentsMargins(4, 4, 4, 4);
    return card;
}

}  // namespace

QCoro::Task<> writeOnboardingMarks(StoreWriteQueue& queue, QString storeId, std::vector<const char*> keys, bool set)
{
    auto writing = queue.writeFromServer(storeId.toStdString(), [keys = std::move(keys), set](const Store& fresh) {
        JsonMap metadata = fresh.metadata;
        for (const char* key : keys)
            metadata = metadataWithMark(metadata, key, set);
        StoreUpdate update;
        update.metadata = std::move(metadata);
        return std::optional<StoreUpdate>(std::move(update));
    });
    co_await std::move(writing);
}

StoreOnboardingView::StoreOnboardingView(Store store, OnboardingFeatureSource feature, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_feature(std::move(feature))
{
    setObjectName(QStringLiteral("storeOnboardingView"));
    m_current = initialStep(this->feature());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_stepIcon = new StepIcon(stepGlyph(m_current), stepColor(m_current, parent), this);
    header->addWidget(m_stepIcon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("onboardingTitle"));
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("onboardingSubtitle"));
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("onboardingCounter"));
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setMinimumWidth(44);
    header->addWidget(m_counter, 0, Qt::AlignTop);
    column->addLayout(header);
    m_progress = new StepProgressBar(this);
    column->addWidget(m_progress);

    m_stage = new QWidget(this);
    m_stage->setObjectName(QStringLiteral("onboardingStage"));
    m_stage->setMinimumHeight(200);
    column->addWidget(m_stage, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_skipCard = pill(this);
    m_skip = new QPushButton(m_skipCard);
    m_skip->setObjectName(QStringLiteral("onboardingSkip"));
    m_skip->setProperty("variant", QStringLiteral("text"));
    m_skipCard->setChild(m_skip);
    actions->addWidget(m_skipCard);
    actions->addStretch(1);
    auto* endCard = pill(this);
    auto* endRow = new QWidget(endCard);
    auto* end = new QHBoxLayout(endRow);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(4);
    m_back = new QPushButton(endRow);
    m_back->setObjectName(QStringLiteral("onboardingBack"));
    m_back->setProperty("variant", QStringLiteral("text"));
    m_main = new QPushButton(endRow);
    m_main->setObjectName(QStringLiteral("onboardingNext"));
    m_main->setProperty("variant", QStringLiteral("filled"));
    markMainAction(m_main);  // Enter anywhere in the panel moves on
    end->addWidget(m_back);
    end->addWidget(m_main);
    endCard->setChild(endRow);
    actions->addWidget(endCard);
    column->addLayout(actions);

    connect(m_skip, &QPushButton::clicked, this, [this] { skip(); });
    connect(m_back, &QPushButton::clicked, this, &StoreOnboardingView::previous);
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_current == OnboardingStep::complete)
            closePanel();
        else
            next();
    });
    buildContent(false);
    render();
}

StoreOnboardingView::~StoreOnboardingView() = default;

QWidget* StoreOnboardingView::content() const
{
    return m_content.data();
}

std::optional<OnboardingFeature> StoreOnboardingView::feature() const
{
    return m_feature ? m_feature() : std::nullopt;
}

QString StoreOnboardingView::counterText() const
{
    const auto [place, count] = stepCounter(m_current, feature());
    return QString::number(place) + QLatin1Char('/') + QString::number(count);
}

void StoreOnboardingView::next()
{
    const OnboardingStep target = nextEnabledStep(m_current, feature());
    if (target == OnboardingStep::complete) {
        const QString id = QString::fromStdString(m_store.id);
        // The panel may be gone when the answer comes: a failure is told over the window.
        [](QPointer<StoreWriteQueue> queue, QString storeId, QPointer<QWidget> window) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                std::vector<const char*> keys{kOnboardingPassed};
                auto writing = writeOnboardingMarks(*queue, storeId, std::move(keys), true);
                co_await std::move(writing);
                qCInfo(lcOnboarding) << "onboarding passed";
            } catch (const std::exception& e) {
                failure = std::current_exception();
                qCWarning(lcOnboarding).noquote() << "Failed to save onboarding passed status: " + QString::fromUtf8(e.what());
            }
            if (failure && window)
                showErrorSnackBar(window, failureWording(failure));
        }(&StoreWriteQueue::of(this), id, window());
    }
    goToStep(target, true);
}

void StoreOnboardingView::previous()
{
    if (const auto target = previousEnabledStep(m_current, feature()))
        goToStep(*target, false);
}

QCoro::Task<> StoreOnboardingView::skip()
{
    QPointer<StoreOnboardingView> guard(this);
    const QString id = QString::fromStdString(m_store.id);
    m_skip->setEnabled(false);
    std::exception_ptr failure;
    try {
        std::vector<const char*> keys{kOnboardingSkipped};
        auto writing = writeOnboardingMarks(StoreWriteQueue::of(this), id, std::move(keys), true);
        co_await std::move(writing);
        qCInfo(lcOnboarding) << "onboarding skipped";
    } catch (const std::exception& e) {
        failure = std::current_exception();
        qCWarning(lcOnboarding).noquote() << "Failed to save onboarding skip status: " + QString::fromUtf8(e.what());
    }
    if (!guard)
        co_return;
    // Closed either way; unsaved, the guide opens again on the next visit.
    if (failure)
        showErrorSnackBar(guard->window(), failureWording(failure));
    guard->closePanel();
}

void StoreOnboardingView::closePanel()
{
    if (Route* route = Route::of(this))
        route->close(true);
}

void StoreOnboardingView::goToStep(OnboardingStep step, bool forward)
{
    if (step == m_current)
        return;
    m_forward = forward;
    m_current = step;
    buildContent(true);
    render();
}

void StoreOnboardingView::buildContent(bool animate)
{
    if (m_leaving)
        delete m_leaving.data();
    m_leaving = m_content;
    auto* area = new QScrollArea(m_stage);
    area->setObjectName(QStringLiteral("onboardingStep-") + toString(m_current).section(QLatin1Char('.'), 1));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    QPointer<StoreOnboardingView> self(this);
    QWidget* content = createStepContent(m_current, m_store, [self] {
        if (self)
            self->closePanel();
    }, area);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    m_content = area;
    delete m_overlay.data();
    m_overlay = new ScrollGradientOverlay(area, 0.8);
    area->show();
    if (animate && m_leaving) {
        if (!m_slide) {
            // Made here, inside the panel, so it runs on the scope's clock.
            m_slide = new Animation(RootScope::clockOf(this), milliseconds(300), Curve::linear, this);
            connect(m_slide, &Animation::changed, this, &StoreOnboardingView::placeContents);
            connect(m_slide, &Animation::completed, this, [this] {
                delete m_leaving.data();
                // The fade is over: a step's own effects (the uploader's) cannot paint inside another one.
                if (m_content)
                    m_content->setGraphicsEffect(nullptr);
                placeContents();
            });
        }
        area->setGraphicsEffect(new QGraphicsOpacityEffect(area));
        m_leaving->setGraphicsEffect(new QGraphicsOpacityEffect(m_leaving));
        m_slide->setRaw(0);
        m_slide->forward();
    } else {
        delete m_leaving.data();
        if (m_slide)
            m_slide->setRaw(1);
    }
    placeContents();
}

void StoreOnboardingView::placeContents()
{
    const QRect stage = m_stage->rect();
    const double t = m_slide ? m_slide->raw() : 1.0;
    // Forward: the new step comes from the right, the old one leaves to the left.
    const double sign = m_forward ? 1 : -1;
    if (m_content) {
        const double in = Curve::easeOutCubic(t);
        m_content->setGeometry(stage.translated(int(sign * stage.width() * (1 - in)), 0));
        if (auto* effect = static_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
            effect->setOpacity(in);
    }
    if (m_leaving) {
        const double out = kEaseInCubic(t);
        m_leaving->setGeometry(stage.translated(int(-sign * stage.width() * out), 0));
        if (auto* effect = static_cast<QGraphicsOpacityEffect*>(m_leaving->graphicsEffect()))
            effect->setOpacity(1 - out);
    }
    if (m_overlay && m_content)
        m_overlay->setGeometry(m_content->geometry());
}

void StoreOnboardingView::render()
{
    const auto current = feature();
    if (m_current != OnboardingStep::complete && !isStepEnabled(m_current, current)) {
        // Switched off while shown: one empty frame, then the next enabled step.
        if (m_content)
            m_content->hide();
        QPointer<StoreOnboardingView> self(this);
        const OnboardingStep from = m_current;
        QMetaObject::invokeMethod(this, [self, from] {
            if (self && self->m_current == from)
                self->goToStep(nextEnabledStep(from, self->feature()), true);
        }, Qt::QueuedConnection);
    }
    delete m_stepIcon;
    m_stepIcon = new StepIcon(stepGlyph(m_current), stepColor(m_current, this), this);
    static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout())->insertWidget(0, m_stepIcon, 0, Qt::AlignTop);
    const auto [place, count] = stepCounter(m_current, current);
    m_counter->setText(counterText());
    m_progress->setSteps(place, count);
    const bool complete = m_current == OnboardingStep::complete;
    m_skipCard->setVisible(!complete);
    m_back->setVisible(!complete && previousEnabledStep(m_current, current).has_value());
    refreshTexts();
}

void StoreOnboardingView::refreshTexts()
{
    const Theme& theme = RootScope::themeOf(this);
    const StepTexts texts = stepTexts(this, m_current);
    m_title->setText(texts.title);
    m_title->setFont(theme.text.titleLarge.withWeight(700).font());
    m_subtitle->setText(texts.subtitle);
    m_subtitle->setFont(theme.text.bodyMedium.font());
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    m_counter->setFont(theme.text.labelLarge.withWeight(700).font());
    m_counter->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; padding: 4px 10px; }")
                                 .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb), theme.colors.primary.name()));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_skip->setText(dashboardText(this, DashboardText::skip));
    m_skip->setIcon(glyphIcon(icons::rounded("skip_next", true), theme.colors.primary, 18, rtl));
    m_back->setText(dashboardText(this, DashboardText::back));
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.primary, 18, rtl));
    const OnboardingStep after = nextEnabledStep(m_current, feature());
    if (m_current == OnboardingStep::complete) {
        m_main->setText(dashboardText(this, DashboardText::getStarted));
        m_main->setIcon(glyphIcon(icons::rounded("rocket_launch"), theme.colors.onPrimary, 18));
        m_main->setObjectName(QStringLiteral("onboardingGetStarted"));
    } else if (after == OnboardingStep::complete) {
        m_main->setText(dashboardText(this, DashboardText::done));
        m_main->setIcon(glyphIcon(icons::check(), theme.colors.onPrimary, 18));
        m_main->setObjectName(QStringLiteral("onboardingDone"));
    } else {
        m_main->setText(dashboardText(this, DashboardText::next));
        m_main->setIcon(glyphIcon(icons::rounded("arrow_forward", true), theme.colors.onPrimary, 18, rtl));
        m_main->setObjectName(QStringLiteral("onboardingNext"));
    }
}

void StoreOnboardingView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        refreshTexts();
}

void StoreOnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTexts();
    placeContents();
}

void StoreOnboardingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContents();
}

}  // namespace selvo::ui
