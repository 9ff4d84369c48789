// The studio's prompt template picker and props dialog.
#include "selvo_deroruda/src/ai/image_studio/template_picker.h"

#include "selvo/image_prompt_templates/image_prompt_template.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/storefront/schema_props/schema_props_form.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr int kPagingReach = 300;
constexpr int kMargin = 16;  // the panel's side padding, kept by each part so the grid's bar floats in it

// One of the template step's texts, read again on a language change.
template <typename Read>
Wording pickerWording(Read read)
{
    return [read](const i18n::Translations& t) { return read(t.imagePromptWizard().templateStep()); };
}

int gridColumns(int width)
{
    return forScreen<int>(width, {2, 3, 4, 5, 6}).value_or(2);
}

// A text shown as written (template names may hold markup), at the reading
// side of the interface whatever its own script; a worded text follows the language.
QLabel* plainLabel(Wording text, const QString& name, const QWidget* context)
{
    auto* label = new QLabel;
    showWording(label, std::move(text), context);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (context && context->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    return label;
}

void showPreview(ImageCache* cache, LandingPageTemplateCard* tile, const QString& url)
{
    if (url.isEmpty())
        return;
    const QSize box(240, 426);
    if (auto picture = cache->image(url, box)) {
        tile->setPreview(QPixmap::fromImage(*picture));
        return;
    }
    QPointer<LandingPageTemplateCard> guard(tile);
    QObject::connect(cache, &ImageCache::loaded, tile, [guard, cache, url, box](const QString& done) {
        if (!guard || done != url)
            return;
        if (auto picture = cache->image(url, box))
            guard->setPreview(QPixmap::fromImage(*picture));
    });
    cache->load(url);
}

// The chips row above the grid: "All" and the loaded templates' tags, sorted.
class TagChips final : public QWidget {
public:
    TagChips(ImageStudioState* state, Wording allText, QWidget* parent)
        : QWidget(parent), m_state(state), m_allText(std::move(allText))
    {
        setObjectName(QStringLiteral("templateTagChips"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("templateTagScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll);
        column->addSpacing(12);
        connect(state->templatesController(), &ResourceControllerBase::changed, this, &TagChips::rebuild);
        rebuild();
    }

private:
    void rebuild()
    {
        QStringList tags;
        for (const ImagePromptTemplate& item : m_state->templatesController()->items().value_or(
                 std::vector<ImagePromptTemplate>{}))
            for (const QString& tag : extractTemplateTags(item))
                if (!tags.contains(tag))
                    tags << tag;
        if (const auto& chosen = m_state->selectedTemplateTag(); chosen && !tags.contains(*chosen))
            tags << *chosen;  // the filtered list may not carry the chosen tag back
        std::sort(tags.begin(), tags.end());
        setVisible(!tags.isEmpty());
        if (tags == m_shown && m_scroll->widget())
            return markChosen();
        m_shown = tags;
        auto* row = new QWidget;
        row->setAutoFillBackground(false);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(kMargin, 0, kMargin, 4);
        layout->setSpacing(8);
        addChip(layout, m_allText, std::nullopt, QStringLiteral("templateTag_all"));
        for (const QString& tag : tags)
            addChip(layout, tag, tag, QStringLiteral("templateTag_") + tag);
        layout->addStretch(1);
        m_scroll->setWidget(row);
        row->installEventFilter(this);  // its chips grow once styled: the row takes their height then
        markChosen();
        fitHeight();
    }

    // The row's height and room for its scroll bar under it.
    void fitHeight()
    {
        if (QWidget* row = m_scroll->widget())
            m_scroll->setFixedHeight(row->sizeHint().height() + 8);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest)
            fitHeight();
        return QWidget::eventFilter(watched, event);
    }

private:
    void addChip(QHBoxLayout* layout, Wording text, std::optional<QString> tag, const QString& name)
    {
        auto* chip = new QPushButton;
        showWording(chip, std::move(text), this);
        chip->setObjectName(name);
        chip->setCheckable(true);
        chip->setProperty("tag", tag ? *tag : QString());
        chip->setProperty("all", !tag);
        connect(chip, &QPushButton::clicked, this, [this, tag] {
            if (m_state->selectedTemplateTag() != tag) {
                m_state->setTemplateGridOffset(0);
                m_state->chooseTemplateTag(tag);
            }
            markChosen();
        });
        layout->addWidget(chip);
    }

    void markChosen()
    {
        const auto& chosen = m_state->selectedTemplateTag();
        for (QPushButton* chip : findChildren<QPushButton*>()) {
            const bool on = chip->property("all").toBool() ? !chosen
                                                           : chosen == chip->property("tag").toString();
            chip->setChecked(on);
            chip->setProperty("variant", on ? "tonal" : "outlined");
            QFont font = chip->font();
            font.setBold(on);
            chip->setFont(font);
            chip->style()->unpolish(chip);
            chip->style()->polish(chip);
        }
    }

    ImageStudioState* m_state;
    Wording m_allText;
    QScrollArea* m_scroll;
    QStringList m_shown;
};

// The template grid: one card per loaded template, more pages while scrolling.
// `page` is the screen (texts, image cache); `context` the list area.
QWidget* buildTemplateGrid(ImageStudioState* state, std::optional<std::string> selectedId, QWidget* page,
                           QWidget* context)
{
    StudioTemplatesController* controller = state->templatesController();
    const std::vector<ImagePromptTemplate> items = controller->items().value_or(std::vector<ImagePromptTemplate>{});
    if (items.empty()) {
        auto* empty = plainLabel(pickerWording([](const auto& t) { return t.noTemplatesAreAvailableRightNow(); }),
                                 QStringLiteral("templatesEmpty"), page);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(kMargin, 0, kMargin, 0);
        return empty;
    }
    auto* holder = new QWidget(context);
    holder->setObjectName(QStringLiteral("templateGridArea"));
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    // The whole panel's width: the cards keep its side padding, the bar floats in it.
    auto* scroll = new VerticalScrollArea;
    scroll->setObjectName(QStringLiteral("templateGridScroll"));
    stack->addWidget(scroll);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kMargin, 0, kMargin, 0);
    column->setSpacing(12);
    QList<QWidget*> cards;
    for (const ImagePromptTemplate& item : items) {
        LandingPageTemplateCard::Options card;
        card.name = QString::fromStdString(item.name);
        card.previewImageUrl = QString::fromStdString(item.previewImageUrl.value_or(std::string()));
        card.selected = selectedId == item.id;
        card.aspectRatio = 0.5625;
        card.onTap = [holder, item] {
            if (Route* route = Route::of(holder))
                route->close(std::any(item));
        };
        auto* tile = new LandingPageTemplateCard(card);
        tile->setObjectName(QStringLiteral("template_") + QString::fromStdString(item.id));
        cards.append(tile);
    }
    const int available = std::max(context->width(), 320);
    column->addWidget(new FlexGrid(gridColumns(available), 12, cards));
    if (std::int64_t(items.size()) < controller->total() && controller->status() == ResourceStatus::loading) {
        auto* more = new CircularProgress;
        more->setObjectName(QStringLiteral("templatesLoadingMore"));
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    ImageCache* cache = ImageCache::of(page);
    for (std::size_t i = 0; i < items.size(); ++i)
        showPreview(cache, static_cast<LandingPageTemplateCard*>(cards[qsizetype(i)]),
                    QString::fromStdString(items[i].previewImageUrl.value_or(std::string())));
    new ScrollGradientOverlay(scroll, 0.8);

    QScrollBar* bar = scroll->verticalScrollBar();  // the area's own: it holds the range the floating one shows
    auto restoring = std::make_shared<bool>(true);
    const auto onScroll = [state, controller, bar, restoring] {
        if (*restoring)
            return;
        state->setTemplateGridOffset(bar->value());
        const std::optional<std::size_t> count = controller->itemCount();
        if (count && std::int64_t(*count) < controller->total() && controller->status() != ResourceStatus::loading
            && bar->value() >= bar->maximum() - kPagingReach)
            controller->startLoadMoreSoon();
    };
    QObject::connect(bar, &QScrollBar::valueChanged, holder, onScroll);
    QObject::connect(bar, &QScrollBar::rangeChanged, holder, [state, bar, restoring, onScroll] {
        if (*restoring && bar->maximum() > 0) {
            bar->setValue(std::min(state->templateGridOffset(), bar->maximum()));
            *restoring = false;
        }
        onScroll();
    });
    return holder;
}

QWidget* placeholderGrid(QWidget* context)
{
    const int columns = gridColumns(std::max(context->width(), 320));
    QList<QWidget*> cells;
    for (int i = 0; i < columns; ++i) {
        LandingPageTemplateCard::Options options;
        auto* cell = new LandingPageTemplateCard(options);
        auto* layout = new QVBoxLayout(cell);
        auto* progress = new CircularProgress;
        layout->addWidget(progress, 0, Qt::AlignCenter);
        cells.append(cell);
    }
    auto* grid = new FlexGrid(columns, 12, cells);
    grid->setObjectName(QStringLiteral("templatePlaceholders"));
    auto* holder = new QWidget;
    auto* padded = new QVBoxLayout(holder);
    padded->setContentsMargins(kMargin, 0, kMargin, 0);
    padded->addWidget(grid);
    return holder;
}

}  // namespace

QStringList extractTemplateTags(const ImagePromptTemplate& chosen)
{
    QStringList tags;
    for (const std::string& raw : chosen.tags) {
        const QString tag = QString::fromStdString(raw).trimmed();
        if (!tag.isEmpty() && !tags.contains(tag))
            tags << tag;
    }
    return tags;
}

QCoro::Task<> showPromptTemplatePicker(ImageStudioState* state, QWidget* context)
{
    QPointer<ImageStudioState> guard(state);
    QPointer<QWidget> view(context);
    std::optional<std::string> selectedId;
    if (state->selectedTemplate())
        selectedId = state->selectedTemplate()->id;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("templatePicker"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, kMargin, 0, kMargin);
    column->setSpacing(0);
    auto* title = plainLabel(pickerWording([](const auto& t) { return t.chooseTemplate(); }),
                             QStringLiteral("templatePickerTitle"), context);
    title->setFont(RootScope::themeOf(context).text.titleMedium.withWeight(600).font());
    title->setContentsMargins(kMargin, 0, kMargin, 0);
    column->addWidget(title);
    column->addSpacing(4);
    auto* subtitle = plainLabel(pickerWording([](const auto& t) { return t.pickProfessionalStyleThenCustomizeIt(); }),
                                QStringLiteral("templatePickerSubtitle"), context);
    subtitle->setContentsMargins(kMargin, 0, kMargin, 0);
    column->addWidget(subtitle);
    column->addSpacing(12);
    ResourceView::Options options;
    options.expand = true;
    options.filterBuilder = [state](QWidget* parent) {
        return new TagChips(state, [](const i18n::Translations& t) { return t.app().all(); }, parent);
    };
    options.loadingBuilder = [content] { return placeholderGrid(content); };
    options.itemBuilder = [state, selectedId, view](QWidget* parent) -> QWidget* {
        if (!view)
            return new QWidget(parent);
        return buildTemplateGrid(state, selectedId, view, parent);
    };
    auto* list = new ResourceView(state->templatesController(), std::move(options));
    list->setObjectName(QStringLiteral("templateList"));
    column->addWidget(list, 1);

    StandardPanelContent::Options frame;
    frame.mode = PanelMode::automatic;
    if (context->window()->width() >= kCompactWidth)
        frame.width = 720;
    auto* panel = new StandardPanelContent(content, frame);
    auto picking = showPanel<ImagePromptTemplate>(context, panel, PanelOptions{.mode = PanelMode::automatic});
    const std::optional<ImagePromptTemplate> picked = co_await std::move(picking);
    if (!guard || !view || !picked)
        co_return;
    state->applyTemplate(*picked);
    if (!picked->propsSchema.json().isObject() || picked->propsSchema.json().value().empty())
        co_return;
    auto dialog = showTemplatePropsDialog(state, view, *picked);
    co_await std::move(dialog);
}

QCoro::Task<> showTemplatePropsDialog(ImageStudioState* state, QWidget* context, ImagePromptTemplate chosen)
{
    const Theme& theme = RootScope::themeOf(context);
    SelvoCard::Options cardOptions;
    cardOptions.color = theme.colors.surfaceContainerHigh;
    auto* card = new SelvoCard(cardOptions);
    card->setObjectName(QStringLiteral("templatePropsDialog"));
    QVBoxLayout* column = card->contentLayout();
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(12);
    auto* title = plainLabel(QString::fromStdString(chosen.name), QStringLiteral("templatePropsTitle"), context);
    title->setFont(theme.text.titleMedium.withWeight(600).withSize(15).font());
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("templatePropsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    QPointer<ImageStudioState> guard(state);
    // The fields keep what is typed; the state takes each change at once.
    auto* form = new SchemaPropsForm(chosen.propsSchema.json(), state->templateProps(),
                                     [guard](const QString& key, const Json& value) {
                                         if (guard)
                                             guard->setTemplateProp(key, value);
                                     }, card);
    form->setObjectName(QStringLiteral("templatePropsForm"));
    form->setAutoFillBackground(false);
    scroll->setWidget(form);
    // Its width, less in a window narrower than the dialog around it.
    scroll->setFixedWidth(std::min(480, context->window()->width() - 96));
    scroll->setMinimumHeight(std::min(form->sizeHint().height() + 4, 420));
    column->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* close = new QPushButton;
    showWording(close, [](const i18n::Translations& texts) { return texts.g().close(); }, context);
    close->setObjectName(QStringLiteral("templatePropsClose"));
    close->setProperty("variant", QStringLiteral("text"));
    actions->addWidget(close);
    column->addLayout(actions);

    auto* route = new DialogRoute({}, card);
    QObject::connect(close, &QPushButton::clicked, card, [route] { route->dismiss(); });
    route->open(OverlayHost::rootOf(context));
    auto ending = route->result<bool>();
    co_await ending;
}

}  // namespace selvo::ui
