#include "selvo_deroruda/src/ai/logo_studio/logo_studio_wizard.h"

#include "selvo/ai/image_gen_caps.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_generation_controller.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_texts.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_wizard_parts.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace selvo::ui::logo_studio {

namespace {

const char* const kDefaultImageModel = "gemini-3.1-flash-image-preview";

struct StepLook {
    const char* icon;
    QColor ColorScheme::*accent;
};

StepLook stepLook(WizardStepId step)
{
    switch (step) {
    case WizardStepId::brand:
        return {"badge", &ColorScheme::tertiary};
    case WizardStepId::style:
        return {"auto_awesome", &ColorScheme::primary};
    case WizardStepId::colors:
        return {"palette", &ColorScheme::secondary};
    case WizardStepId::layout:
        return {"aspect_ratio", &ColorScheme::tertiary};
    case WizardStepId::refs:
        return {"link", &ColorScheme::primary};
    }
    return {"badge", &ColorScheme::primary};
}

// The step position in a rounded pill.
class PillLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        const QSize text = fontMetrics().size(0, this->text());
        return {std::max(44, text.width() + 20), text.height() + 8};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.secondaryContainer);
        painter.drawPath(roundedRect(QRectF(rect()), height() / 2.0));
        painter.setPen(theme.colors.onSecondaryContainer);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QLabel* smallLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

LogoStudioWizardView::LogoStudioWizardView(LogoCallsRef calls, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logoStudioWizard"));
    m_answers.palette.clear();
    addPaletteColor(m_answers.palette, m_paletteKeySeq, 0xFFFF0000u);
    addPaletteColor(m_answers.palette, m_paletteKeySeq, 0xFF0000FFu);
    m_generation = new LogoStudioGenerationController(std::move(calls), RootScope::clockOf(parent), this);
    connect(m_generation, &LogoStudioGenerationController::changed, this, [this] { syncGeneration(); });
    settleOnceSent(askBeforeLeavingTypedWork(this), m_generation, &LogoStudioGenerationController::changed,
                   &LogoStudioGenerationController::busy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Pinned header.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("logoStudioHeader"));
    auto* header = new QVBoxLayout(m_header);
    header->setContentsMargins(20, 12, 20, 8);
    header->setSpacing(8);
    m_headerLabel = smallLabel(m_header, "logoStudioHeaderLabel");
    header->addWidget(m_headerLabel);

    m_stepHeader = new QWidget(m_header);
    auto* stepColumn = new QVBoxLayout(m_stepHeader);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->setSpacing(12);
    auto* stepRow = new QHBoxLayout;
    stepRow->setSpacing(12);
    m_stepIcon = new LogoStudioStepIcon(m_stepHeader);
    stepRow->addWidget(m_stepIcon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_stepTitle = smallLabel(m_stepHeader, "logoStepTitle");
    m_stepSubtitle = smallLabel(m_stepHeader, "logoStepSubtitle");
    m_stepSubtitle->setWordWrap(true);
    titles->addWidget(m_stepTitle);
    titles->addWidget(m_stepSubtitle);
    stepRow->addLayout(titles, 1);
    m_stepPill = new PillLabel(m_stepHeader);
    m_stepPill->setObjectName(QStringLiteral("logoStepPill"));
    stepRow->addWidget(m_stepPill, 0, Qt::AlignTop);
    stepColumn->addLayout(stepRow);
    m_progress = new LogoStepProgress(m_stepHeader);
    stepColumn->addWidget(m_progress);
    header->addWidget(m_stepHeader);

    m_busyHeader = new QWidget(m_header);
    auto* busyRow = new QHBoxLayout(m_busyHeader);
    busyRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new SelvoAnimatedLogo(m_busyHeader);
    spinner->setFixedSize(18, 18);
    busyRow->addWidget(spinner);
    m_busyHeaderText = smallLabel(m_busyHeader, "logoBusyHeaderText");
    busyRow->addWidget(m_busyHeaderText, 1);
    header->addWidget(m_busyHeader);

    m_resultHeader = new QWidget(m_header);
    auto* resultRow = new QHBoxLayout(m_resultHeader);
    resultRow->setContentsMargins(0, 0, 0, 0);
    resultRow->setSpacing(10);
    auto* check = new QLabel(m_resultHeader);
    check->setPixmap(glyphIcon(icons::rounded("check_circle"), RootScope::themeOf(parent).colors.primary, 28).pixmap(28, 28));
    resultRow->addWidget(check, 0, Qt::AlignTop);
    auto* resultTitles = new QVBoxLayout;
    m_resultTitle = smallLabel(m_resultHeader, "logoResultTitle");
    m_resultSubtitle = smallLabel(m_resultHeader, "logoResultSubtitle");
    m_resultSubtitle->setWordWrap(true);
    resultTitles->addWidget(m_resultTitle);
    resultTitles->addWidget(m_resultSubtitle);
    resultRow->addLayout(resultTitles, 1);
    header->addWidget(m_resultHeader);
    column->addWidget(m_header);

    // Scrolling body: steps, busy view or results.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("logoStudioScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_bodies = new QStackedWidget;
    m_bodies->setObjectName(QStringLiteral("logoStudioBodies"));
    m_steps = new QStackedWidget(m_bodies);
    m_steps->setObjectName(QStringLiteral("logoStudioSteps"));
    m_steps->addWidget(buildBrandStep());
    m_steps->addWidget(buildStyleStep());
    m_steps->addWidget(buildColorsStep());
    m_steps->addWidget(buildLayoutStep());
    m_steps->addWidget(buildRefsStep());
    m_bodies->addWidget(m_steps);
    m_bodies->addWidget(buildBusyBody());
    m_bodies->addWidget(buildResults());
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 12, 20, 24);
    pageColumn->addWidget(m_bodies);
    pageColumn->addStretch();
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);

    m_bar = new SelvoWizardBottomBar(SelvoWizardBottomBar::Options{}, this);
    m_bar->setObjectName(QStringLiteral("logoWizardBar"));
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_resizeWatch = new WindowResizeWatch(this, [this] { renderStyleGrid(); });
    retranslate();
    render();
}

LogoStudioWizardView::~LogoStudioWizardView()
{
    disconnect(m_generation, nullptr, this, nullptr);
}

void LogoStudioWizardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_started, true))
        return;
    // Built before it was placed: read the window's texts now.
    retranslate();
    m_styleColumns = 0;
    renderStyleGrid();
    renderPalette();
    render();
    // After the first frame, as the store and the models are read then.
    QPointer<LogoStudioWizardView> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->afterFirstFrame();
    });
}

void LogoStudioWizardView::afterFirstFrame()
{
    if (auto* stores = ReraviriStoresBloc::of(this); stores && stores->state().store) {
        const QString name = QString::fromStdString(stores->state().store->name).trimmed();
        if (!name.isEmpty() && m_logoName->text().isEmpty()) {
            m_logoName->setText(name);
            m_answers.logoName = name;
        }
    }
    const std::vector<AIModel> models = unifiedImageModels(this);
    if (!m_answers.imageModelId && !models.empty()) {
        m_answers.imageModelId = QString::fromStdString(models.front().id);
        clampAspectRatioToModel();
    }
    renderLayout();
    render();
}

WizardStepId LogoStudioWizardView::currentStep() const
{
    return WizardStepId(std::clamp(m_stepIndex, 0, kLogoWizardSteps - 1));
}

bool LogoStudioWizardView::hasPrimary() const
{
    return m_primaryUrl && !m_primaryUrl->trimmed().isEmpty();
}

bool LogoStudioWizardView::showsStepper() const
{
    return !m_generation->busy() && !hasPrimary();
}

bool LogoStudioWizardView::isStepValid(WizardStepId step) const
{
    switch (step) {
    case WizardStepId::brand:
        return !m_answers.logoName.trimmed().isEmpty();
    case WizardStepId::colors:
        return !enabledPaletteArgb(m_answers.palette).empty();
    default:
        return true;
    }
}

bool LogoStudioWizardView::canGoNext() const
{
    return showsStepper() && isStepValid(currentStep());
}

void LogoStudioWizardView::goNext()
{
    if (!canGoNext())
        return;
    if (m_stepIndex < kLogoWizardSteps - 1) {
        m_previousStepIndex = m_stepIndex;
        ++m_stepIndex;
        render();
        return;
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    dispatchPrimaryGeneration();
}

void LogoStudioWizardView::goBack()
{
    if (m_generation->busy() || m_stepIndex <= 0)
        return;
    m_previousStepIndex = m_stepIndex;
    --m_stepIndex;
    render();
}

QString LogoStudioWizardView::effectiveModelId() const
{
    if (m_answers.imageModelId)
        return *m_answers.imageModelId;
    const std::vector<AIModel> models = unifiedImageModels(this);
    return models.empty() ? QString::fromLatin1(kDefaultImageModel) : QString::fromStdString(models.front().id);
}

QStringList LogoStudioWizardView::aspectRatioChoices() const
{
    const std::string id = effectiveModelId().toStdString();
    const ConfigProvider* provider = ConfigProvider::of(this);
    const std::optional<ModelsCatalogConfig> catalog =
        provider && provider->config() ? provider->config()->models : std::nullopt;
    std::vector<std::string> allowed;
    try {
        allowed = resolveImageGenCaps(catalogRowForModelId(catalog, id), id).aspectRatios;
    } catch (const std::exception&) {
        allowed = resolveImageGenCaps(std::nullopt, id).aspectRatios;  // an unreadable row: the defaults
    }
    return logoAspectRatioChoices(allowed);
}

void LogoStudioWizardView::clampAspectRatioToModel()
{
    m_answers.aspectRatio = effectiveLogoAspectRatio(m_answers.aspectRatio, aspectRatioChoices());
}

double LogoStudioWizardView::estimatedDzd() const
{
    const auto images = std::count_if(m_answers.attachments.begin(), m_answers.attachments.end(), [](const Attachment& a) {
        return a.kind == AttachmentKind::image && !a.value.empty();
    });
    const AiCalculator calculator = aiCalculatorFor(this);
    return calculator
        .estimateImageGeneration(images, std::string("2K"), "MEDIA_RESOLUTION_HIGH", effectiveModelId().toStdString())
        .userCostDzd;
}

void LogoStudioWizardView::syncGeneration()
{
    const QString failure = m_generation->errorText().value_or(QString()).trimmed();
    if (!failure.isEmpty() && failure != m_lastShownError) {
        m_lastShownError = failure;
        showErrorSnackBar(this, failure);
        if (!m_generation->busy())
            m_pendingSlot.reset();
    }
    const QString url = m_generation->resultUrl().value_or(QString());
    if (!m_generation->busy() && m_pendingSlot && failure.isEmpty() && !url.isEmpty()) {
        (*m_pendingSlot == GenerationSlot::primary ? m_primaryUrl : m_iconUrl) = url;
        m_pendingSlot.reset();
        m_generation->resetOutcome();  // notifies again: nothing left to take
        m_lastShownError.reset();
    }
    render();
}

void LogoStudioWizardView::render()
{
    const Body body = hasPrimary() ? Body::results : m_generation->busy() ? Body::busy : Body::steps;
    // Body changes cross-fade in 380 ms; step pages slide and fade in 340 ms,
    // backwards when going back.
    const bool bodyChanged = int(body) != m_shownBody;
    const bool stepChanged = body == Body::steps && m_stepIndex != m_shownStep;
    if ((bodyChanged || stepChanged) && m_shownBody >= 0 && m_bodies->isVisible()) {
        delete m_veil.data();
        const int slide = bodyChanged ? 0 : m_stepIndex < m_previousStepIndex ? -1 : 1;
        m_veil = new PageVeil(m_bodies, m_bodies->grab(), slide,
                              std::chrono::milliseconds(bodyChanged ? 380 : 340));
    }
    m_shownBody = int(body);
    if (body == Body::steps)
        m_shownStep = m_stepIndex;
    m_bodies->setCurrentIndex(int(body));
    if (body == Body::steps) {
        m_steps->setCurrentIndex(m_stepIndex);
        if (currentStep() == WizardStepId::layout)
            renderLayout();
    } else if (body == Body::busy) {
        renderBusy();
    } else {
        renderResults();
    }
    renderHeader();
    renderBar();
}

void LogoStudioWizardView::renderHeader()
{
    const auto& scr = logoTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    const bool steps = showsStepper();
    const bool primary = hasPrimary();
    m_headerLabel->setVisible(steps || primary);
    m_stepHeader->setVisible(steps);
    m_busyHeader->setVisible(!steps && !primary);
    m_resultHeader->setVisible(primary);
    if (steps) {
        static const std::array<QString (*)(const TranslationsLogo&), kLogoWizardSteps> titles = {
            [](const TranslationsLogo& s) { return s.brand(); }, [](const TranslationsLogo& s) { return s.style(); },
            [](const TranslationsLogo& s) { return s.colors(); }, [](const TranslationsLogo& s) { return s.formatLabel(); },
            [](const TranslationsLogo& s) { return s.references(); }};
        static const std::array<QString (*)(const TranslationsLogo&), kLogoWizardSteps> subtitles = {
            [](const TranslationsLogo& s) { return s.nameAndPositioning(); },
            [](const TranslationsLogo& s) { return s.chooseDirection(); },
            [](const TranslationsLogo& s) { return s.orderToggleAndRefine(); },
            [](const TranslationsLogo& s) { return s.canvasShapeAndOptionalAppMark(); },
            [](const TranslationsLogo& s) { return s.inspirationOrContextOptional(); }};
        const StepLook look = stepLook(currentStep());
        m_stepIcon->setStep(icons::rounded(look.icon), theme.colors.*look.accent);
        m_stepTitle->setText(titles[std::size_t(m_stepIndex)](scr));
        m_stepSubtitle->setText(subtitles[std::size_t(m_stepIndex)](scr));
        m_stepPill->setText(QStringLiteral("%1/%2").arg(m_stepIndex + 1).arg(kLogoWizardSteps));
        m_progress->setProgress(m_stepIndex, kLogoWizardSteps);
    }
}

void LogoStudioWizardView::renderBar()
{
    const auto& t = RootScope::translationsOf(this);
    const bool last = currentStep() == WizardStepId::refs;
    m_bar->setVisible(showsStepper());
    if (!showsStepper())
        return;
    m_bar->setOptions({.backLabel = t.g().back(),
                       .canGoBack = m_stepIndex > 0,
                       .onBack = [this] { goBack(); },
                       .nextLabel = last ? logoTexts(this).generate() : t.g().next(),
                       .canGoNext = canGoNext(),
                       .onNext = [this] { goNext(); },
                       .price = last ? std::optional<double>(estimatedDzd()) : std::nullopt,
                       .currencyLabel = last ? dinarSymbol(t) : QString(),
                       .busy = false});
}

void LogoStudioWizardView::retranslate()
{
    const auto& scr = logoTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_headerLabel->setText(scr.logoStudio());
    m_headerLabel->setFont(theme.text.labelLarge.font());
    m_stepTitle->setFont(theme.text.titleLarge.withWeight(700).font());
    m_stepSubtitle->setFont(theme.text.bodyMedium.font());
    m_stepPill->setFont(theme.text.labelLarge.withWeight(600).font());
    m_busyHeaderText->setText(scr.generatingLogo());
    m_resultTitle->setText(scr.mainLogo());
    m_resultTitle->setFont(theme.text.titleLarge.withWeight(700).font());
    m_resultSubtitle->setText(scr.optimizedForCircularProfilePhotosAnd());
    m_logoNameLabel->setText(scr.logoName());
    m_briefLabel->setText(scr.whatYouOfferOrKeywordsOptional());
    m_brandCaption->setText(scr.createSimpleLogoMarkThatWorks());
    m_colorsCaption->setText(scr.dragToSetPriorityTurnColors());
    m_colorsFootnote->setText(scr.enabledColorsAreSentInOrder());
    m_addColor->setText(scr.addColor());
    m_modelLabel->setText(scr.imageModel());
    m_ratioLabel->setText(scr.aspectRatio());
    m_planTitle->setText(scr.planAppIconVariant());
    m_planSubtitle->setText(scr.youCanGenerateCompanionSquareIcon());
    m_maskSquare->setText(scr.squareIconCanvas());
    m_maskCircle->setText(scr.safeInsideCircleCrop());
}

void LogoStudioWizardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_logoNameLabel) {
        retranslate();
        renderStyleGrid();
        renderPalette();
        m_styleColumns = 0;
        renderStyleGrid();
        render();
    }
}

void LogoStudioWizardView::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    QLinearGradient wash(0, 0, width(), height());
    wash.setColorAt(0, theme.colors.surface);
    wash.setColorAt(0.5, lerp(theme.colors.surface, theme.colors.primaryContainer, 0.12));
    wash.setColorAt(1, theme.colors.surfaceContainerLowest);
    painter.fillRect(rect(), wash);
}

}  // namespace selvo::ui::logo_studio
