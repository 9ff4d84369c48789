// The five briefing pages of the logo studio.
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_wizard.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_texts.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_wizard_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::logo_studio {

const TranslationsLogo& logoTexts(const QObject* context)
{
    return RootScope::translationsOf(context).app().stores().views().aiTools().logoStudioScreen();
}

namespace {

QLabel* caption(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

int indexOfKey(const std::vector<LogoPaletteEntry>& palette, const QString& key)
{
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].key == key)
            return int(i);
    return -1;
}

}  // namespace

QWidget* LogoStudioWizardView::buildBrandStep()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoBrandStep"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    m_logoNameLabel = new QLabel(page);
    column->addWidget(m_logoNameLabel);
    m_logoName = new QLineEdit(page);
    m_logoName->setObjectName(QStringLiteral("logoNameField"));
    column->addWidget(m_logoName);
    column->addSpacing(8);
    m_briefLabel = new QLabel(page);
    column->addWidget(m_briefLabel);
    m_brief = new QPlainTextEdit(page);
    m_brief->setObjectName(QStringLiteral("logoBriefField"));
    m_brief->setTabChangesFocus(true);
    m_brief->setFixedHeight(QFontMetrics(m_brief->font()).lineSpacing() * 3 + 24);
    column->addWidget(m_brief);
    column->addSpacing(8);
    m_brandCaption = caption(page, "logoBrandCaption");
    column->addWidget(m_brandCaption);
    column->addStretch();
    m_logoNameLabel->setBuddy(m_logoName);
    m_briefLabel->setBuddy(m_brief);
    connect(m_logoName, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_answers.logoName = text;
        render();
    });
    connect(m_logoName, &QLineEdit::returnPressed, this, [this] { m_brief->setFocus(); });
    connect(m_brief, &QPlainTextEdit::textChanged, this, [this] { m_answers.brief = m_brief->toPlainText(); });
    return page;
}

QWidget* LogoStudioWizardView::buildStyleStep()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoStyleStep"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    m_styleGrid = new QWidget(page);
    m_styleGrid->setObjectName(QStringLiteral("logoStyleGrid"));
    auto* grid = new QGridLayout(m_styleGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    column->addWidget(m_styleGrid);
    column->addStretch();
    return page;
}

void LogoStudioWizardView::renderStyleGrid()
{
    if (!m_styleGrid)
        return;
    const int columns = window()->width() >= 600 ? 3 : 2;
    auto* grid = static_cast<QGridLayout*>(m_styleGrid->layout());
    const auto& scr = logoTexts(this);
    const QString labels[] = {scr.minimal(), scr.bold(), scr.luxury(), scr.playful(), scr.tech(), scr.organic()};
    if (columns != m_styleColumns) {
        m_styleColumns = columns;
        retireLayoutItems(grid);
        for (int i = 0; i < int(kLogoStylePresets.size()); ++i) {
            const LogoStylePreset preset = kLogoStylePresets[std::size_t(i)];
            auto* card = new LogoStylePickCard(labels[i], preset == m_answers.stylePreset, [this, preset] {
                m_answers.stylePreset = preset;
                renderStyleGrid();
            });
            card->setObjectName(QStringLiteral("logoStyleCard%1").arg(i));
            grid->addWidget(card, i / columns, i % columns);
        }
        for (int c = 0; c < 3; ++c)
            grid->setColumnStretch(c, c < columns ? 1 : 0);
    }
    for (int i = 0; i < grid->count(); ++i)
        if (auto* card = qobject_cast<LogoStylePickCard*>(grid->itemAt(i)->widget()))
            card->setSelected(kLogoStylePresets[std::size_t(i)] == m_answers.stylePreset);
}

QWidget* LogoStudioWizardView::buildColorsStep()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoColorsStep"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_colorsCaption = caption(page, "logoColorsCaption");
    column->addWidget(m_colorsCaption);
    auto* rows = new ReorderableColumn(page);
    rows->setObjectName(QStringLiteral("logoPaletteRows"));
    rows->setSpacing(8);
    rows->onReorder = [this](int oldIndex, int dropPosition) {
        if (movePaletteEntry(m_answers.palette, oldIndex, reorderTarget(oldIndex, dropPosition))) {
            QTimer::singleShot(0, this, [this] { renderPalette(); });
            render();
        }
    };
    m_paletteColumn = rows;
    column->addWidget(rows);
    m_addColor = new QPushButton(page);
    m_addColor->setObjectName(QStringLiteral("logoAddColor"));
    m_addColor->setProperty("variant", QStringLiteral("text"));
    m_addColor->setIcon(glyphIcon(icons::rounded("add"), RootScope::themeOf(this).colors.primary, 18));
    connect(m_addColor, &QPushButton::clicked, this, [this] {
        if (addPaletteColor(m_answers.palette, m_paletteKeySeq, RootScope::themeOf(this).colors.primary.rgba())) {
            renderPalette();
            render();
        }
    });
    column->addWidget(m_addColor, 0, Qt::AlignLeading);
    m_colorsFootnote = caption(page, "logoColorsFootnote");
    column->addWidget(m_colorsFootnote);
    column->addStretch();
    renderPalette();
    return page;
}

void LogoStudioWizardView::renderPalette()
{
    auto* rows = static_cast<ReorderableColumn*>(m_paletteColumn);
    if (!rows)
        return;
    const auto& scr = logoTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    QList<QWidget*> items;
    for (std::size_t i = 0; i < m_answers.palette.size(); ++i) {
        const LogoPaletteEntry& entry = m_answers.palette[i];
        const QString key = entry.key;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("paletteRow_") + key);
        row->setAutoFillBackground(true);
        QPalette look = row->palette();
        look.setColor(QPalette::Window, theme.colors.surfaceContainerLow);
        row->setPalette(look);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(8);
        auto* handle = new QToolButton(row);
        handle->setObjectName(QStringLiteral("paletteHandle"));
        handle->setAutoRaise(true);
        handle->setIcon(glyphIcon(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 20));
        reorderableDragHandle(handle, int(i));
        line->addWidget(handle);
        auto* toggle = new ToggleSwitch(row);
        toggle->setObjectName(QStringLiteral("paletteSwitch"));
        toggle->setCheckable(true);
        toggle->setChecked(entry.enabled);
        connect(toggle, &ToggleSwitch::clicked, this, [this, key, toggle](bool on) {
            const int index = indexOfKey(m_answers.palette, key);
            if (!setPaletteEnabled(m_answers.palette, index, on))
                toggle->setChecked(index >= 0 && m_answers.palette[std::size_t(index)].enabled);
            QTimer::singleShot(0, this, [this] { renderPalette(); });
            render();
        });
        line->addWidget(toggle);
        const auto logo = [](const i18n::Translations& in) -> const TranslationsLogo& {
            return in.app().stores().views().aiTools().logoStudioScreen();
        };
        auto* chip = new LogoBrandColorChip(
            {.label = [logo, n = i + 1](const i18n::Translations& in) { return logo(in).swatch() + QLatin1Char(' ') + QString::number(n); },
             .color = entry.color,
             .onChanged =
                 [this, key](QRgb color) {
                     const int index = indexOfKey(m_answers.palette, key);
                     if (index < 0)
                         return;
                     m_answers.palette[std::size_t(index)].color = color;
                     QTimer::singleShot(0, this, [this] { renderPalette(); });
                 },
             .hexHint = [logo](const i18n::Translations& in) { return logo(in).aarrggbbOrRrggbb(); },
             .hexTooltip = [logo](const i18n::Translations& in) { return logo(in).typeHexColors(); },
             .cancelLabel = [](const i18n::Translations& in) { return in.app().general().cancel(); },
             .applyLabel = [](const i18n::Translations& in) { return in.g().apply(); },
             .enabled = entry.enabled},
            row);
        line->addWidget(chip, 1);
        if (m_answers.palette.size() > 1) {
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("paletteRemove"));
            remove->setAutoRaise(true);
            remove->setToolTip(scr.removeColor());
            remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
            connect(remove, &QToolButton::clicked, this, [this, key] {
                if (removePaletteAt(m_answers.palette, indexOfKey(m_answers.palette, key))) {
                    QTimer::singleShot(0, this, [this] { renderPalette(); });
                    render();
                }
            });
            line->addWidget(remove);
        }
        items << row;
    }
    rows->setItems(items);
    if (m_addColor)
        m_addColor->setEnabled(int(m_answers.palette.size()) < kLogoPaletteMax);
}

QWidget* LogoStudioWizardView::buildLayoutStep()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoLayoutStep"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    m_modelRow = new QWidget(page);
    auto* modelLine = new QHBoxLayout(m_modelRow);
    modelLine->setContentsMargins(0, 0, 0, 0);
    m_modelLabel = new QLabel(m_modelRow);
    modelLine->addWidget(m_modelLabel);
    modelLine->addStretch();
    column->addWidget(m_modelRow);
    m_ratioLabel = new QLabel(page);
    column->addWidget(m_ratioLabel);
    m_ratioBox = new QComboBox(page);
    m_ratioBox->setObjectName(QStringLiteral("logoAspectRatioBox"));
    m_ratioLabel->setBuddy(m_ratioBox);
    connect(m_ratioBox, &QComboBox::currentTextChanged, this, [this](const QString& ratio) {
        m_answers.aspectRatio = ratio.isEmpty() ? effectiveLogoAspectRatio(m_answers.aspectRatio, aspectRatioChoices()) : ratio;
    });
    column->addWidget(m_ratioBox);
    column->addSpacing(4);

    auto* planRow = new QHBoxLayout;
    auto* planTexts = new QVBoxLayout;
    m_planTitle = new QLabel(page);
    m_planSubtitle = caption(page, "logoPlanSubtitle");
    planTexts->addWidget(m_planTitle);
    planTexts->addWidget(m_planSubtitle);
    planRow->addLayout(planTexts, 1);
    auto* plan = new ToggleSwitch(page);
    plan->setObjectName(QStringLiteral("logoPlanAppIcon"));
    plan->setCheckable(true);
    connect(plan, &ToggleSwitch::toggled, this, [this](bool on) {
        m_planAppIcon = on;
        renderLayout();
    });
    m_planSwitch = plan;
    planRow->addWidget(plan, 0, Qt::AlignTop);
    column->addLayout(planRow);

    m_maskRow = new QWidget(page);
    m_maskRow->setObjectName(QStringLiteral("logoMaskRow"));
    auto* maskLine = new QHBoxLayout(m_maskRow);
    maskLine->setContentsMargins(0, 0, 0, 0);
    maskLine->setSpacing(0);
    m_maskSquare = new QPushButton(m_maskRow);
    m_maskSquare->setObjectName(QStringLiteral("logoMaskSquare"));
    m_maskCircle = new QPushButton(m_maskRow);
    m_maskCircle->setObjectName(QStringLiteral("logoMaskCircle"));
    for (auto [button, hint] : {std::pair{m_maskSquare, LogoIconMaskHint::square},
                                std::pair{m_maskCircle, LogoIconMaskHint::circularSafe}}) {
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, hint = hint] {
            m_answers.iconMaskHint = hint;
            renderLayout();
        });
        maskLine->addWidget(button, 1);
    }
    m_maskRow->setGraphicsEffect(new QGraphicsOpacityEffect(m_maskRow));
    column->addWidget(m_maskRow);
    column->addStretch();
    return page;
}

void LogoStudioWizardView::renderLayout()
{
    if (!m_ratioBox)
        return;
    const std::vector<AIModel> models = unifiedImageModels(this);
    m_modelRow->setVisible(!models.empty());
    if (m_modelSelector) {
        m_modelSelector->hide();
        m_modelSelector->deleteLater();  // its menu may be the one reporting a choice
        m_modelSelector = nullptr;
    }
    if (!models.empty()) {
        auto* selector = new ModelSelector({.models = models,
                                            .selectedId = m_answers.imageModelId,
                                            .onChanged = [this](const QString& id) { onImageModelSelected(id); },
                                            .tooltip = [](const i18n::Translations& t) {
                                                return t.app().stores().views().aiTools().logoStudioScreen().imageModel();
                                            }},
                                           m_modelRow);
        selector->setObjectName(QStringLiteral("logoModelSelector"));
        m_modelRow->layout()->addWidget(selector);
        m_modelSelector = selector;
    }
    const QStringList choices = aspectRatioChoices();
    const QString effective = effectiveLogoAspectRatio(m_answers.aspectRatio, choices);
    {
        const QSignalBlocker blocker(m_ratioBox);
        m_ratioBox->clear();
        m_ratioBox->addItems(choices);
        m_ratioBox->setCurrentText(effective);
    }
    if (effective != m_answers.aspectRatio) {
        QPointer<LogoStudioWizardView> guard(this);
        QTimer::singleShot(0, this, [guard] {
            if (!guard)
                return;
            const QString now = effectiveLogoAspectRatio(guard->m_answers.aspectRatio, guard->aspectRatioChoices());
            if (now != guard->m_answers.aspectRatio) {
                guard->m_answers.aspectRatio = now;
                guard->render();
            }
        });
    }
    {
        auto* plan = static_cast<ToggleSwitch*>(m_planSwitch);
        const QSignalBlocker blocker(plan);
        plan->setChecked(m_planAppIcon);
    }
    for (auto [button, hint] : {std::pair{m_maskSquare, LogoIconMaskHint::square},
                                std::pair{m_maskCircle, LogoIconMaskHint::circularSafe}}) {
        const bool chosen = m_answers.iconMaskHint == hint;
        button->setChecked(chosen);
        const QString variant = chosen ? QStringLiteral("filled") : QStringLiteral("outlined");
        if (button->property("variant").toString() != variant) {
            button->setProperty("variant", variant);
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
    m_maskRow->setEnabled(m_planAppIcon);
    static_cast<QGraphicsOpacityEffect*>(m_maskRow->graphicsEffect())->setOpacity(m_planAppIcon ? 1.0 : 0.45);
}

void LogoStudioWizardView::onImageModelSelected(const QString& id)
{
    m_answers.imageModelId = id;
    clampAspectRatioToModel();
    QTimer::singleShot(0, this, [this] { renderLayout(); });
    render();
}

QWidget* LogoStudioWizardView::buildRefsStep()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoRefsStep"));
    m_refsLayout = new QVBoxLayout(page);
    m_refsLayout->setContentsMargins(0, 8, 0, 0);
    auto* strip = new AttachmentStrip({.types = AttachmentPresets::productAssistant(),
                                       .attachments = {},
                                       .suggestions = {},
                                       .onChanged =
                                           [this](std::vector<Attachment> list) {
                                               m_answers.attachments = list;
                                               if (auto* own = static_cast<AttachmentStrip*>(m_strip))
                                                   own->setAttachments(std::move(list));
                                               render();
                                           },
                                       .chipSize = 36,
                                       .showRecordButton = false,
                                       .insets = QMargins(8, 8, 8, 8)},
                                      page);
    strip->setObjectName(QStringLiteral("logoAttachmentStrip"));
    m_strip = strip;
    m_refsLayout->addWidget(strip);
    m_refsLayout->addStretch();
    return page;
}

}  // namespace selvo::ui::logo_studio
