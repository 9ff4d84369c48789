#include "selvo_deroruda/src/catalogue/landing_wizard/ai_plus.h"

#include "selvo_deroruda/src/catalogue/landing_wizard/ai_step_parts.h"

#include "selvo/product_landing_pages/landing_page_defaults.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::landing_wizard {

std::vector<AiPlusLandingSectionRow> defaultAiPlusLandingSectionRows()
{
    std::vector<AiPlusLandingSectionRow> rows;
    for (const char* id : {"navbar", "hero", "logoCloud", "features", "testimonials", "faq", "cta", "orderForm",
                           "gallery", "footer"})
        rows.push_back({QString::fromLatin1(id), true});
    return rows;
}

std::pair<QString, QString> aiPlusLandingSectionLabelsForId(const QString& id, const i18n::Translations& texts)
{
    const auto& sections = texts.productLandingPageWizard().aiPlusStructure().sections();
    if (const i18n::TranslationSection* section = sections.sectionByKey(id)) {
        const QString* title = section->textByKey(u"label");
        const QString* hint = section->textByKey(u"description");
        if (title)
            return {*title, hint ? *hint : QString()};
    }
    return {id, QString()};
}

void toggleAiPlusLandingRow(std::vector<AiPlusLandingSectionRow>& rows, int index, bool enabled)
{
    if (index >= 0 && index < int(rows.size()))
        rows[std::size_t(index)].enabled = enabled;
}

void reorderAiPlusLandingRows(std::vector<AiPlusLandingSectionRow>& rows, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= int(rows.size()))
        return;
    AiPlusLandingSectionRow row = rows[std::size_t(oldIndex)];
    rows.erase(rows.begin() + oldIndex);
    rows.insert(rows.begin() + std::clamp(newIndex, 0, int(rows.size())), std::move(row));
}

QString buildAiPlusComposedSeedPrompt(const std::vector<AiPlusLandingSectionRow>& rows,
                                      const i18n::Translations& texts)
{
    const auto& w = texts.productLandingPageWizard();
    const auto& s = w.aiPlusStructure();
    const QChar nl(u'\n');
    QString prompt = w.step1().aiPlusSeedInstructions() + nl + nl;
    prompt += s.merchantStructureImplementEveryNumberedLine() + nl;
    int count = 0;
    for (const auto& row : rows) {
        if (!row.enabled)
            continue;
        const auto [title, hint] = aiPlusLandingSectionLabelsForId(row.id, texts);
        prompt += QString::number(++count) + QStringLiteral(". ") + title + QStringLiteral(" — ") + hint + nl;
    }
    prompt += nl + s.omitDisabledSectionsEntirelyStorefrontMay() + nl + nl;
    prompt += s.structureContractNonNegotiableMerchantEnabled(count) + nl;
    prompt += s.empathyShoppersDesignForTiredMobile() + nl;
    return prompt;
}

JsonMap aiPlusPageDocument(const QString& prompt)
{
    return buildAiPlusLandingPageDefaults(prompt.toStdString());
}

namespace {

QToolButton* aiPlusMoveButton(const char* icon, const QString& tip, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setToolTip(tip);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 20));
    return button;
}

}  // namespace

AiPlusLandingStructurePanel::AiPlusLandingStructurePanel(Options options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiPlusStructurePanel"));
    const auto& t = i18n::translationsOf(this).productLandingPageWizard().aiPlusStructure();
    const ColorScheme& c = RootScope::themeOf(this).colors;

    QVBoxLayout* column = centredStepColumn(this, 560, 8);
    QWidget* content = column->parentWidget();
    auto* title = aiStepLabel(t.chooseYourPageSections(), c.onSurface, true, content, 20);
    title->setObjectName(QStringLiteral("aiPlusStructureTitle"));
    column->addWidget(title);
    column->addWidget(aiStepLabel(t.turnSectionsOnOrOffDrag(), c.onSurfaceVariant, false, content));
    column->addSpacing(8);

    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("aiPlusStructureList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsColumn = new ReorderableColumn;
    rowsColumn->setSpacing(8);
    scroll->setWidget(rowsColumn);
    column->addWidget(scroll);
    column->addStretch(1);
    m_list = scroll;

    m_rowsColumn = rowsColumn;
    // The panel keeps its own copy of the rows, so a change redraws the tiles
    // without the wizard rebuilding the step under the gesture.
    m_options = std::move(options);
    rowsColumn->onReorder = [this](int oldIndex, int dropPosition) {
        moveRow(oldIndex, reorderTarget(oldIndex, dropPosition));
    };
    renderTiles();
}

void AiPlusLandingStructurePanel::moveRow(int from, int to)
{
    const int count = int(m_options.rows.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // A move made from the keys follows its row; at an end of the list the row's other move button takes the focus.
    const QWidget* focus = QApplication::focusWidget();
    const bool fromKeys = focus && isAncestorOf(focus)
        && (focus->objectName() == QLatin1String("aiPlusRowUp") || focus->objectName() == QLatin1String("aiPlusRowDown"));
    m_followed = fromKeys ? std::optional(Followed{m_options.rows[std::size_t(from)].id, to > from}) : std::nullopt;
    reorderAiPlusLandingRows(m_options.rows, from, to);
    if (m_options.onReorder)
        m_options.onReorder(from, to);
    // Later: the tile that reported the move is still on the stack.
    QMetaObject::invokeMethod(this, &AiPlusLandingStructurePanel::renderTiles, Qt::QueuedConnection);
}

void AiPlusLandingStructurePanel::renderTiles()
{
    const i18n::Translations& texts = i18n::translationsOf(this);
    const auto& t = texts.productLandingPageWizard().aiPlusStructure();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QList<QWidget*> tiles;
    const int count = int(m_options.rows.size());
    for (int i = 0; i < count; ++i) {
        const AiPlusLandingSectionRow& row = m_options.rows[std::size_t(i)];
        const auto [name, hint] = aiPlusLandingSectionLabelsForId(row.id, texts);
        SelvoCard::Options cardOptions;
        cardOptions.color = c.surfaceContainerLow;
        cardOptions.radius = 12;
        cardOptions.side = QColor(Qt::transparent);
        auto* tile = new SelvoCard(cardOptions);
        tile->setObjectName(QStringLiteral("aiPlusRow_") + row.id);
        setFocusKey(tile, row.id);  // a row's buttons hand the focus to no other row's
        tile->setCursor(Qt::OpenHandCursor);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 10, 12, 10);
        line->setSpacing(10);
        tile->contentLayout()->addLayout(line);
        line->addWidget(new GlyphView(icons::rounded("drag_indicator"), c.onSurfaceVariant, 22, tile));
        auto* labels = new QVBoxLayout;
        labels->setSpacing(2);
        labels->addStretch(1);
        labels->addWidget(aiStepLabel(name, c.onSurface, true, tile));
        labels->addWidget(aiStepLabel(hint, c.onSurfaceVariant, false, tile, 12));
        labels->addStretch(1);
        line->addLayout(labels, 1);
        auto* up = aiPlusMoveButton("keyboard_arrow_up", t.moveUp(), c.onSurfaceVariant, tile);
        up->setObjectName(QStringLiteral("aiPlusRowUp"));
        up->setEnabled(i > 0);
        connect(up, &QToolButton::clicked, this, [this, i] { moveRow(i, i - 1); });
        auto* down = aiPlusMoveButton("keyboard_arrow_down", t.moveDown(), c.onSurfaceVariant, tile);
        down->setObjectName(QStringLiteral("aiPlusRowDown"));
        down->setEnabled(i + 1 < count);
        connect(down, &QToolButton::clicked, this, [this, i] { moveRow(i, i + 1); });
        auto* moves = new QVBoxLayout;
        moves->setSpacing(0);
        moves->addWidget(up);
        moves->addWidget(down);
        line->addLayout(moves);
        auto* toggle = new ToggleSwitch(tile);
        toggle->setObjectName(QStringLiteral("aiPlusRowSwitch"));
        toggle->setChecked(row.enabled);
        connect(toggle, &ToggleSwitch::toggled, this, [this, i](bool on) {
            toggleAiPlusLandingRow(m_options.rows, i, on);
            if (m_options.onToggle)
                m_options.onToggle(i, on);
        });
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        tiles << reorderableDragHandle(tile, i);
    }
    m_rowsColumn->setItems(tiles);
    if (const std::optional<Followed> followed = std::exchange(m_followed, std::nullopt)) {
        auto* tile = m_rowsColumn->findChild<QWidget*>(QStringLiteral("aiPlusRow_") + followed->id);
        auto* pressed = tile ? tile->findChild<QToolButton*>(followed->down ? QStringLiteral("aiPlusRowDown") : QStringLiteral("aiPlusRowUp")) : nullptr;
        auto* other = tile ? tile->findChild<QToolButton*>(followed->down ? QStringLiteral("aiPlusRowUp") : QStringLiteral("aiPlusRowDown")) : nullptr;
        if (pressed && other && !pressed->isEnabled() && other->isEnabled())
            other->setFocus(Qt::TabFocusReason);
        // The row stays in sight once the list has laid it out at its new place.
        QMetaObject::invokeMethod(this, [list = QPointer(m_list), row = QPointer(tile)] {
            if (list && row)
                list->ensureWidgetVisible(row, 0, 8);
        }, Qt::QueuedConnection);
    }
}

void AiPlusLandingStructurePanel::fitListHeight()
{
    const int windowHeight = window() ? window()->height() : height();
    m_list->setFixedHeight(std::clamp(int(windowHeight * 0.48), 280, 560));
}

void AiPlusLandingStructurePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitListHeight();
}

void AiPlusLandingStructurePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitListHeight();
}

QWidget* buildAiPlusStructureStep(WizardContext& wizard, QWidget* parent)
{
    WizardContext* w = &wizard;
    AiPlusLandingStructurePanel::Options options;
    options.rows = wizard.state().aiPlusRows;
    options.onReorder = [w](int oldIndex, int newIndex) {
        reorderAiPlusLandingRows(w->state().aiPlusRows, oldIndex, newIndex);
        w->rebuild();
    };
    options.onToggle = [w](int index, bool enabled) {
        toggleAiPlusLandingRow(w->state().aiPlusRows, index, enabled);
        w->rebuild();
    };
    return new AiPlusLandingStructurePanel(std::move(options), parent);
}

void createAiPlusPage(WizardContext& wizard)
{
    const WizardState& state = wizard.state();
    const bool anyEnabled = std::any_of(state.aiPlusRows.begin(), state.aiPlusRows.end(),
                                        [](const AiPlusLandingSectionRow& row) { return row.enabled; });
    if (!state.selectedProduct || !wizard.currentStoreId() || state.isCreatingPage || !anyEnabled)
        return;
    const QString prompt = buildAiPlusComposedSeedPrompt(state.aiPlusRows, i18n::translationsOf(wizard.widget()));
    createLandingPage(wizard, aiPlusPageDocument(prompt), AfterCreate::replaceWizard, true);
}

}  // namespace selvo::ui::landing_wizard
