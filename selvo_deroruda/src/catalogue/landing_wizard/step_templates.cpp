// The template choosers: the built-in grid (kind image), the store's server
// templates (kind template) and the built-in panel of the confirm step.
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_template_card.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

namespace {

using TemplatesController = ResourceController<ProductLandingPageTemplateRepository, ProductLandingPageTemplate>;

constexpr int kTemplateGap = 12;
constexpr int kTemplatePagingReach = 300;

LandingPageTemplateCard* templateCard(const QString& name, const QString& preview, bool selected,
                                      std::function<void()> onTap, const QObject* context)
{
    return landingTemplateCard(name, preview, selected, std::move(onTap), context);
}

// Lays the cards out again whenever the width gives another column count.
class TemplateGridBox final : public QWidget {
public:
    using Cards = std::function<QList<QWidget*>()>;
    TemplateGridBox(Cards cards, QWidget* parent) : QWidget(parent), m_cards(std::move(cards))
    {
        setObjectName(QStringLiteral("templateGridBox"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        relayout(parent ? parent->width() : 800, true);
    }
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        relayout(event->size().width(), false);
    }

private:
    void relayout(int width, bool force)
    {
        const int columns = templateGridColumns(width);
        if (!force && columns == m_columns)
            return;
        m_columns = columns;
        delete m_grid;
        m_grid = new FlexGrid(columns, kTemplateGap, m_cards(), std::nullopt, std::nullopt, this);
        m_grid->setObjectName(QStringLiteral("templateGrid"));
        m_layout->addWidget(m_grid);
    }

    Cards m_cards;
    QVBoxLayout* m_layout;
    QPointer<FlexGrid> m_grid;
    int m_columns = 0;
};

QWidget* builtInTemplateGrid(WizardContext& wizard, QWidget* parent)
{
    auto* step = new QWidget(parent);
    step->setObjectName(QStringLiteral("wizardTemplateGridStep"));
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new TemplateGridBox(
        [&wizard, step] {
            QList<QWidget*> cards;
            const auto& entries = landingPageImageTemplates();
            for (int i = 0; i < int(entries.size()); ++i) {
                const auto& entry = entries[std::size_t(i)];
                auto* card = templateCard(builtInTemplateCardName(entry, i, false), entry.previewImageUrl,
                                          i == wizard.state().selectedTemplateIndex,
                                          [&wizard, i] {
                                              wizard.state().selectedTemplateIndex = i;
                                              wizard.rebuild(true);
                                          },
                                          step);
                card->setObjectName(QStringLiteral("builtInTemplate_%1").arg(i));
                cards.append(card);
            }
            return cards;
        },
        step));
    column->addStretch(1);
    return step;
}

// The server templates over the wizard's controller; asks the next page when
// the step area is scrolled near its end.
class ApiTemplateGridStep final : public QWidget {
public:
    ApiTemplateGridStep(WizardContext& wizard, QWidget* parent) : QWidget(parent), m_wizard(wizard)
    {
        setObjectName(QStringLiteral("wizardApiTemplateGridStep"));
        m_controller = std::dynamic_pointer_cast<TemplatesController>(wizard.state().apiTemplatesController);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        const Theme& theme = RootScope::themeOf(parent);
        const auto& t = ordersTexts(parent).productLandingPage().stepper();
        if (!m_controller) {
            auto* loading = new QLabel(t.templatesAreLoading(), this);
            loading->setObjectName(QStringLiteral("templatesLoadingText"));
            QPalette palette = loading->palette();
            palette.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
            loading->setPalette(palette);
            column->addWidget(loading, 0, Qt::AlignHCenter);
            column->addStretch(1);
            return;
        }
        ResourceView::Options options;
        options.filterFields = std::vector<FilterFieldConfig>{};
        options.filterBuilder = [](QWidget*) { return new QWidget; };
        options.selectable = false;
        options.expand = false;
        options.itemBuilder = [this](QWidget* context) { return buildItems(context); };
        options.itemsShowLoading = true;  // the spinner under the cards while a further page comes
        auto* view = new ResourceView(m_controller.get(), std::move(options), this);
        view->setObjectName(QStringLiteral("wizard_api_template_step"));
        m_view = view;
        column->addWidget(view);
        column->addStretch(1);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_area || !m_controller)
            return;
        for (QWidget* up = parentWidget(); up && !m_area; up = up->parentWidget())
            m_area = qobject_cast<QAbstractScrollArea*>(up);
        if (!m_area)
            return;
        QScrollBar* bar = m_area->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &ApiTemplateGridStep::maybeLoadMore);
        connect(bar, &QScrollBar::rangeChanged, this, &ApiTemplateGridStep::maybeLoadMore);
        connect(m_controller.get(), &ResourceControllerBase::changed, this, &ApiTemplateGridStep::maybeLoadMore,
                Qt::QueuedConnection);
    }

private:
    void maybeLoadMore()
    {
        if (!m_area || !m_controller || !m_controller->hasMore() || m_controller->status() == ResourceStatus::loading)
            return;
        const QScrollBar* bar = m_area->verticalScrollBar();
        if (bar->value() >= bar->maximum() - kTemplatePagingReach)
            m_controller->startLoadMoreSoon();
    }

    QWidget* buildItems(QWidget* context)
    {
        const auto& items = m_controller->items();
        if (!items) {
            auto* progress = new CircularProgress(context);
            progress->setObjectName(QStringLiteral("templatesProgress"));
            return progress;
        }
        if (items->empty()) {
            auto* empty = new QLabel(ordersTexts(context).productLandingPage().stepper().noTemplatesAvailableDefaultTemplateWill(),
                                     context);
            empty->setObjectName(QStringLiteral("templatesEmptyText"));
            empty->setAlignment(Qt::AlignCenter);
            empty->setWordWrap(true);
            return empty;
        }
        auto* box = new QWidget(context);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new TemplateGridBox(
            [this, box] {
                QList<QWidget*> cards;
                const auto& selected = m_wizard.state().selectedApiTemplate;
                for (const ProductLandingPageTemplate& item : m_controller->items().value_or(std::vector<ProductLandingPageTemplate>{})) {
                    const bool isSelected = selected && selected->id == item.id;
                    auto* card = templateCard(QString::fromStdString(item.name), QString::fromStdString(item.imageUrl),
                                              isSelected, [this, item, isSelected] { choose(item, isSelected); }, box);
                    card->setObjectName(QStringLiteral("apiTemplate_") + QString::fromStdString(item.id));
                    cards.append(card);
                }
                return cards;
            },
            box));
        if (m_controller->status() == ResourceStatus::loading) {
            auto* more = new CircularProgress(box);
            more->setObjectName(QStringLiteral("templatesLoadingMore"));
            column->addWidget(more, 0, Qt::AlignHCenter);
        }
        return box;
    }

    void choose(const ProductLandingPageTemplate& item, bool wasSelected)
    {
        if (wasSelected)
            m_wizard.state().selectedApiTemplate.reset();
        else
            m_wizard.state().selectedApiTemplate = item;
        if (m_view)
            m_view->rebuildItems();  // the cards follow the choice
        m_wizard.rebuild(false);
    }

    WizardContext& m_wizard;
    std::shared_ptr<TemplatesController> m_controller;
    QPointer<ResourceView> m_view;
    QPointer<QAbstractScrollArea> m_area;
};

}  // namespace

int templateGridColumns(int width)
{
    return forScreen<int>(width, {.sm = 2, .md = 3, .lg = 4, .xl = 5, .xxl = 6}).value_or(2);
}

QString builtInTemplateCardName(const LandingPageImageTemplate& entry, int position, bool inPanel)
{
    if (!entry.name.isEmpty() || inPanel)
        return entry.name;
    return QStringLiteral("Template %1").arg(position + 1);
}

QWidget* buildTemplateGridStep(WizardContext& wizard, QWidget* parent)
{
    return builtInTemplateGrid(wizard, parent);
}

QWidget* buildApiTemplateGridStep(WizardContext& wizard, QWidget* parent)
{
    return new ApiTemplateGridStep(wizard, parent);
}

void showWizardTemplatePanel(WizardContext& wizard)
{
    QWidget* context = wizard.widget();
    auto* body = new QScrollArea;
    body->setObjectName(QStringLiteral("wizardTemplatePanel"));
    body->setWidgetResizable(true);
    body->setFrameShape(QFrame::NoFrame);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto route = std::make_shared<QPointer<Route>>();
    QList<QWidget*> cards;
    const auto& entries = landingPageImageTemplates();
    for (int i = 0; i < int(entries.size()); ++i) {
        const auto& entry = entries[std::size_t(i)];
        QPointer<QWidget> guard(context);
        auto* card = templateCard(builtInTemplateCardName(entry, i, true), entry.previewImageUrl,
                                  i == wizard.state().selectedTemplateIndex,
                                  [&wizard, guard, route, i] {
                                      if (guard) {
                                          wizard.state().selectedTemplateIndex = i;
                                          wizard.rebuild(true);
                                      }
                                      if (*route)
                                          (*route)->close(std::any(i));
                                  },
                                  context);
        card->setObjectName(QStringLiteral("panelTemplate_%1").arg(i));
        cards.append(card);
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new FlexGrid(2, kTemplateGap, cards));
    column->addStretch(1);
    body->setWidget(holder);
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 400});
    *route = openPanel(context, content, {.mode = PanelMode::automatic});
    // No field to type in: the focus goes to the chosen template, else the first.
    const int chosen = wizard.state().selectedTemplateIndex;
    if (!cards.isEmpty())
        cards.at(chosen >= 0 && chosen < cards.size() ? chosen : 0)->setFocus(Qt::OtherFocusReason);
}

}  // namespace selvo::ui::landing_wizard
