#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_parts.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/wizard_step_area.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kTopBarHeight = 56;
constexpr int kBottomBarRoom = 80;

}  // namespace

ProductImagePromptWizardView::ProductImagePromptWizardView(ProductImagePromptWizardOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("productImagePromptWizard"));
    const auto& t = texts().imagePromptWizard();
    image_wizard::SourceTexts sourceTexts{t.mainImage(), [&t](int position) { return t.galleryImage(position); }};
    m_sources = image_wizard::buildInitialSources(m_options.photoUrl, m_options.media, sourceTexts);
    m_selected = image_wizard::initialSelection(m_sources, m_options.initialSelectedMediaIndex);
    m_templates = std::make_unique<TemplatesController>(m_options.calls->templates());
    m_templates->setLimit(image_wizard::kTemplatePageSize);

    m_stepHolder = new QWidget;
    m_stepLayout = new QVBoxLayout(m_stepHolder);
    m_stepLayout->setContentsMargins(20, kTopBarHeight + 8, 20, kBottomBarRoom + 8);
    m_scroll = makeWizardStepScroll(m_stepHolder, this);
    m_scroll->setObjectName(QStringLiteral("wizardScroll"));
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProductImagePromptWizardView::onScroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ProductImagePromptWizardView::onScroll);

    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("wizardTopBar"));
    auto* top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(12, 8, 12, 8);
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("wizardClose"));
    m_close->setProperty("variant", QStringLiteral("tonal"));
    m_close->setFixedSize(40, 40);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (!m_isGenerating)
            closeWith(std::nullopt);
    });
    m_settings = new QPushButton;
    m_settings->setObjectName(QStringLiteral("wizardSettings"));
    m_settings->setProperty("variant", QStringLiteral("tonal"));
    connect(m_settings, &QPushButton::clicked, this, &ProductImagePromptWizardView::showCustomizeSettingsDialog);
    top->addWidget(m_close);
    top->addStretch(1);
    top->addWidget(m_settings);

    m_bottomBar = new SelvoWizardBottomBar({}, this);
}

void ProductImagePromptWizardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Built once the view sits in its window, so the texts are its language's.
    m_started = true;
    m_transition = new Animation(RootScope::clockOf(this), milliseconds(350), Curve::easeOutCubic, this);
    connect(m_transition, &Animation::completed, this, [this] {
        delete m_transitionPicture;
        m_transitionPicture = nullptr;
    });
    relabelSources();
    rebuildStep();
    render();
}

void ProductImagePromptWizardView::relabelSources()
{
    const auto& t = texts().imagePromptWizard();
    const auto relabel = [&t](std::vector<ProductImagePromptSource>& list) {
        for (auto& source : list)
            if (source.isMain)
                source.label = t.mainImage();
            else if (source.mediaIndex)
                source.label = t.galleryImage(*source.mediaIndex + 1);
    };
    relabel(m_sources);
    relabel(m_selected);
}

ProductImagePromptWizardView::~ProductImagePromptWizardView()
{
    // The scroll listener goes first, then the controller.
    if (m_scroll)
        m_scroll->verticalScrollBar()->disconnect(this);
    delete m_stepContent;
    m_stepContent = nullptr;
}

const i18n::Translations& ProductImagePromptWizardView::texts() const
{
    return ordersTexts(this);
}

std::optional<QString> ProductImagePromptWizardView::generationError() const
{
    if (!m_generationError)
        return std::nullopt;
    return m_generationError->in(texts());
}

QString ProductImagePromptWizardView::labelOf(const ProductImagePromptSource& source) const
{
    return m_sourceLabels.value(source.id, source.label);
}

bool ProductImagePromptWizardView::canGoNext() const
{
    switch (m_step) {
    case ProductImagePromptStep::templateStep:
        return m_template.has_value();
    case ProductImagePromptStep::customize:
        return m_template && !m_selected.empty() && !m_isGenerating;
    case ProductImagePromptStep::apply:
        return m_generatedImageUrl && !m_isGenerating;
    }
    return false;
}

void ProductImagePromptWizardView::invalidateOutput()
{
    m_generatedImageUrl.reset();
    m_generationError.reset();
}

void ProductImagePromptWizardView::changed()
{
    if (!m_started) {
        emit stateChanged();
        return;
    }
    // The template step keeps its list view; its grid is built again with the choice.
    if (m_step == ProductImagePromptStep::templateStep)
        rebuildTemplateItems();
    else
        rebuildStep();
    render();
    emit stateChanged();
}

void ProductImagePromptWizardView::selectTemplate(const ImagePromptTemplate& chosen)
{
    m_propValues = image_wizard::templateValues(chosen.props.json(), chosen.propsSchema.json());
    m_template = chosen;
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::goTo(ProductImagePromptStep step, int previousIndex)
{
    m_previousStepIndex = previousIndex;
    const int direction = int(step) < m_previousStepIndex ? -1 : 1;
    if (m_stepContent && m_transition && isVisible()) {
        delete m_transitionPicture;
        m_transitionPicture = coverStepChange(m_scroll, direction, m_transition, this);
        m_topBar->raise();
        m_bottomBar->raise();
    }
    m_step = step;
    if (m_started)
        rebuildStep();
    m_scroll->verticalScrollBar()->setValue(0);
    render();
    emit stateChanged();
}

void ProductImagePromptWizardView::handleNext()
{
    if (!canGoNext())
        return;
    switch (m_step) {
    case ProductImagePromptStep::templateStep:
        goTo(ProductImagePromptStep::customize, 0);
        return;
    case ProductImagePromptStep::customize:
        goTo(ProductImagePromptStep::apply, 1);
        generatePreview();
        return;
    case ProductImagePromptStep::apply: {
        if (!m_generatedImageUrl)
            return;
        const ProductImagePromptSource* source =
            !m_selected.empty() ? &m_selected.front() : (!m_sources.empty() ? &m_sources.front() : nullptr);
        if (!source)
            return;
        closeWith(ProductImagePromptWizardResult{*m_generatedImageUrl, ProductImagePromptApplyMode::append, *source});
        return;
    }
    }
}

void ProductImagePromptWizardView::handleBack()
{
    if (m_isGenerating)
        return;
    switch (m_step) {
    case ProductImagePromptStep::templateStep:
        closeWith(std::nullopt);
        return;
    case ProductImagePromptStep::customize:
        goTo(ProductImagePromptStep::templateStep, 1);
        return;
    case ProductImagePromptStep::apply:
        goTo(ProductImagePromptStep::customize, 2);
        return;
    }
}

void ProductImagePromptWizardView::closeWith(std::optional<ProductImagePromptWizardResult> result)
{
    if (m_closing)
        return;
    Route* route = Route::of(this);
    if (!route)
        return;
    m_closing = true;
    if (result)
        route->close(std::any(*result));
    else
        route->dismiss();
}

void ProductImagePromptWizardView::onScroll()
{
    if (m_step != ProductImagePromptStep::templateStep)
        return;
    const std::optional<std::size_t> count = m_templates->itemCount();
    if (!count || *count == 0 || std::int64_t(*count) >= m_templates->total() ||
        m_templates->status() == ResourceStatus::loading)
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->value() >= bar->maximum() - image_wizard::kPagingReach)
        m_templates->startLoadMoreSoon();
}

void ProductImagePromptWizardView::rebuildStep()
{
    QWidget* next = buildStepContent();
    replaceStepContent(m_stepLayout, m_stepContent, next);
    m_stepContent = next;
}

// The template step in the language shown, its list kept: a list made anew
// would read its templates again from the first page, under the merchant.
void ProductImagePromptWizardView::retranslateTemplateStep()
{
    const auto& t = texts().imagePromptWizard().templateStep();
    if (auto* heading = m_stepContent->findChild<QLabel*>(QStringLiteral("templateHeading")))
        heading->setText(t.chooseTemplate());
    if (auto* intro = m_stepContent->findChild<QLabel*>(QStringLiteral("templateIntro")))
        intro->setText(t.pickProfessionalStyleThenCustomizeIt());
    // The empty state's words are made with it.
    if (m_stepContent->findChild<QWidget*>(QStringLiteral("templatesEmpty")))
        rebuildTemplateItems();
}

void ProductImagePromptWizardView::rebuildTemplateItems()
{
    if (auto* list = m_stepContent ? m_stepContent->findChild<ResourceView*>(QStringLiteral("templateList")) : nullptr)
        list->rebuildItems();
}

QWidget* ProductImagePromptWizardView::buildStepContent()
{
    switch (m_step) {
    case ProductImagePromptStep::templateStep:
        return buildTemplateStep();
    case ProductImagePromptStep::customize:
        return buildCustomizeStep();
    case ProductImagePromptStep::apply:
        return buildApplyStep();
    }
    return new QWidget;
}

QWidget* ProductImagePromptWizardView::buildTemplateStep()
{
    const auto& t = texts().imagePromptWizard().templateStep();
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("template_step"));
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wizard_parts::heading(t.chooseTemplate(), QStringLiteral("templateHeading")));
    column->addWidget(wizard_parts::bodyText(t.pickProfessionalStyleThenCustomizeIt(), QStringLiteral("templateIntro")));
    column->addSpacing(8);
    ResourceView::Options options;
    options.filterBuilder = [](QWidget*) { return new QWidget; };
    options.expand = false;
    options.loadingBuilder = [this] {
        return wizard_parts::templateSkeletons(image_wizard::templateGridColumns(m_scroll->viewport()->width() - 40));
    };
    options.itemBuilder = [this](QWidget* context) { return buildTemplateItems(context); };
    auto* view = new ResourceView(m_templates.get(), std::move(options));
    view->setObjectName(QStringLiteral("templateList"));
    column->addWidget(view);
    column->addStretch(1);
    return step;
}

QWidget* ProductImagePromptWizardView::buildTemplateItems(QWidget* context)
{
    const auto& t = texts().imagePromptWizard().templateStep();
    const std::vector<ImagePromptTemplate> items = m_templates->items().value_or(std::vector<ImagePromptTemplate>{});
    if (items.empty()) {
        const bool failed = m_templates->status() == ResourceStatus::error;
        return wizard_parts::emptyState(icons::rounded(failed ? "error" : "image"),
                                        failed ? t.failedToLoadTemplates() : t.noTemplatesAreAvailableRightNow(),
                                        QStringLiteral("templatesEmpty"));
    }
    auto* box = new QWidget(context);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> cards;
    ImageCache* cache = ImageCache::of(this);
    for (const ImagePromptTemplate& item : items) {
        const QString preview = QString::fromStdString(item.previewImageUrl.value_or(std::string()));
        LandingPageTemplateCard::Options card;
        card.name = QString::fromStdString(item.name);
        card.previewImageUrl = preview;
        card.selected = m_template && m_template->id == item.id;
        card.onTap = [this, item] { selectTemplate(item); };
        auto* tile = new LandingPageTemplateCard(std::move(card));
        tile->setObjectName(QStringLiteral("template_") + QString::fromStdString(item.id));
        if (!preview.isEmpty()) {
            if (auto picture = cache->image(preview, QSize(240, 426)))
                tile->setPreview(QPixmap::fromImage(*picture));
            else {
                QPointer<LandingPageTemplateCard> guard(tile);
                connect(cache, &ImageCache::loaded, tile, [guard, cache, preview](const QString& url) {
                    if (!guard || url != preview)
                        return;
                    if (auto picture = cache->image(preview, QSize(240, 426)))
                        guard->setPreview(QPixmap::fromImage(*picture));
                });
                cache->load(preview);
            }
        }
        cards.append(tile);
    }
    const int columns = image_wizard::templateGridColumns(m_scroll->viewport()->width() - 40);
    column->addWidget(new FlexGrid(columns, 12, cards));
    if (std::int64_t(items.size()) < m_templates->total() && m_templates->status() == ResourceStatus::loading) {
        auto* more = new CircularProgress;
        more->setObjectName(QStringLiteral("templatesLoadingMore"));
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    return box;
}

void ProductImagePromptWizardView::render()
{
    renderTopBar();
    renderBottomBar();
}

void ProductImagePromptWizardView::renderTopBar()
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    m_close->setIcon(glyphIcon(icons::rounded("close"), c.onSurface, 20));
    m_close->setEnabled(!m_isGenerating);
    m_settings->setText(texts().imagePromptWizard().customizeStep().settings());
    m_settings->setIcon(glyphIcon(icons::rounded("tune"), c.primary, 18));
    m_settings->setVisible(m_step == ProductImagePromptStep::customize && m_template.has_value());
}

void ProductImagePromptWizardView::renderBottomBar()
{
    const auto& a = texts().imagePromptWizard().actions();
    SelvoWizardBottomBar::Options bar;
    bar.backLabel = a.back();
    bar.canGoBack = !m_isGenerating;
    bar.onBack = [this] { handleBack(); };
    bar.nextLabel = m_step == ProductImagePromptStep::templateStep ? a.continueLabel()
                    : m_step == ProductImagePromptStep::customize  ? a.generatePreview()
                                                                   : a.applyResult();
    bar.canGoNext = canGoNext();
    if (!m_template)
        bar.whyNotNext = texts().imagePromptWizard().templateStep().selectTemplateFirst();
    else if (m_step == ProductImagePromptStep::customize && m_selected.empty())
        bar.whyNotNext = texts().imagePromptWizard().customizeStep().selectMedia();
    bar.onNext = [this] { handleNext(); };
    // The price shows only above 0.
    if (m_step == ProductImagePromptStep::customize) {
        const double cost = estimatedCostDzd();
        if (cost > 0)
            bar.price = cost;
    }
    bar.currencyLabel = dinarSymbol(texts());
    bar.busy = m_isGenerating;
    m_bottomBar->setOptions(std::move(bar));
    resizeEvent(nullptr);
    updateGeometry();  // a step of another height: a sheet around it takes it
}

// The layers are placed by hand: the steps' own size, with room for the bars,
// is what a sheet around the wizard gives it.
QSize ProductImagePromptWizardView::sizeHint() const
{
    const QSize steps = m_stepHolder->sizeHint();
    return {std::max(steps.width(), kMinimumSize.width()), std::max(steps.height(), kMinimumSize.height())};
}

void ProductImagePromptWizardView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    layoutWizardLayers(this, m_scroll, m_transitionPicture, m_topBar, kTopBarHeight, m_bottomBar);
}

void ProductImagePromptWizardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_started) {
        relabelSources();
        if (m_step == ProductImagePromptStep::templateStep && m_stepContent)
            retranslateTemplateStep();
        else
            rebuildStep();
        render();
    }
}

}  // namespace selvo::ui
