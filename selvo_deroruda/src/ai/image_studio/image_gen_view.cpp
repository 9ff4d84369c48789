// The AI image studio screen: top bar, generations sidebar, preview and composer.
#include "selvo_deroruda/src/ai/image_studio/image_gen_view.h"

#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_composer_menus.h"
#include "selvo_deroruda/src/ai/image_studio/studio_export_sheet.h"
#include "selvo_deroruda/src/ai/image_studio/studio_preview.h"
#include "selvo_deroruda/src/ai/image_studio/studio_sidebar.h"
#include "selvo_deroruda/src/ai/image_studio/template_picker.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kWideFrom = 1200;
constexpr int kSidebarWidth = 250;
constexpr int kLabelledGenerateFrom = 500;

const auto& studioTexts(const QObject* context) { return i18n::translationsOf(context).app().aiImageStudio(); }

class ImageGenView final : public QWidget {
public:
    ImageGenView(std::optional<QString> generationId, std::optional<QByteArray> bytes, ImageStudioCallsRef calls,
                 QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageGenView"));
        m_state = new ImageStudioState(this, {std::move(generationId), std::move(bytes), std::move(calls)}, this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 0, 12, 24);
        column->setSpacing(8);

        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(0, 8, 0, 0);
        m_menu = toolButton(QStringLiteral("studioMenu"), "menu", [this] { openStudioDrawer(m_state, this); });
        m_back = toolButton(QStringLiteral("studioBack"), "arrow_back", [this] { goBack(); });
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("studioTitle"));
        m_title->setWordWrap(true);  // beside Export and Undo in a narrow window
        m_undo = toolButton(QStringLiteral("studioUndo"), "undo", [this] { m_state->undo(); });
        bar->addWidget(m_menu);
        bar->addWidget(m_back);
        bar->addWidget(m_title);
        bar->addStretch(1);
        m_export = new QPushButton;
        m_export->setObjectName(QStringLiteral("studioExport"));
        m_export->setProperty("variant", QStringLiteral("tonal"));
        connect(m_export, &QPushButton::clicked, this, [this] { showStudioExportSheet(m_state, this); });
        bar->addWidget(m_export);
        bar->addWidget(m_undo);
        bar->addSpacing(8);
        bar->addWidget(new WalletBadge);
        bar->addWidget(new LangugeMenuButton);
        bar->addWidget(new ProfileIconButton);
        column->addLayout(bar);

        auto* body = new QHBoxLayout;
        body->setSpacing(12);
        m_sidebar = new QScrollArea;
        m_sidebar->setObjectName(QStringLiteral("studioSidebar"));
        m_sidebar->setFixedWidth(kSidebarWidth);
        m_sidebar->setFrameShape(QFrame::NoFrame);
        m_sidebar->setWidgetResizable(true);
        m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        body->addWidget(m_sidebar);
        auto* chat = new QVBoxLayout;
        chat->setSpacing(12);
        m_preview = new StudioPreviewPanel(m_state, [this] { m_state->pickImageFromLibrary(); });
        chat->addWidget(m_preview, 1);
        m_composerHolder = new QVBoxLayout;
        chat->addLayout(m_composerHolder);
        body->addLayout(chat, 1);
        column->addLayout(body, 1);

        connect(m_state, &ImageStudioState::changed, this, &ImageGenView::render);
        settleOnceSent(askBeforeLeavingTypedWork(this), m_state, &ImageStudioState::changed, &ImageStudioState::isBusy);
        m_state->start();
    }

    [[nodiscard]] ImageStudioState* state() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_built) {
            m_built = true;
            buildSidebar();
            buildComposer();
        }
        render();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_built)
            render();
    }
    // Its texts are set as it renders: read again in the new language.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_built) {
            // The parts it renders only when they change are made again.
            m_templateShown.reset();
            m_editingShown = !m_state->isEditing();
            render();
        }
    }

private:
    QToolButton* toolButton(const QString& name, const char* glyph, std::function<void()> onClick)
    {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setProperty("glyph", QString::fromLatin1(glyph));
        button->setAutoRaise(true);
        button->setFixedSize(40, 40);
        button->setIconSize(QSize(22, 22));
        connect(button, &QToolButton::clicked, this, std::move(onClick));
        return button;
    }

    void goBack()
    {
        Navigation* navigation = Navigation::of(this);
        if (!navigation)
            return;
        if (navigation->canPop())
            navigation->pop();
        else
            navigation->go(QStringLiteral("/stores"));
    }

    [[nodiscard]] bool isWide() const { return window()->width() >= kWideFrom; }

    void buildSidebar()
    {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buildStudioGenerationsList(m_state, holder));
        column->addStretch(1);
        m_sidebar->setWidget(holder);
    }

    void buildComposer()
    {
        m_editingShown = m_state->isEditing();
        const auto& s = studioTexts(this);
        ComposerFieldCard::Options options;
        options.document = m_state->prompt();
        options.hintText = m_state->isEditing() ? s.prompt().enterEdits() : s.prompt().enterDescription();
        options.minHeight = 64;
        options.maxHeight = 120;
        options.borderRadius = 28;
        options.contentPadding = QMargins(12, 8, 12, 16);
        AttachmentStrip::Options strip;
        strip.types = AttachmentPresets::imageGen();
        strip.attachments = m_state->attachments();
        strip.onChanged = [state = QPointer<ImageStudioState>(m_state)](std::vector<Attachment> list) {
            if (state)
                state->setAttachments(std::move(list));
        };
        strip.chipSize = 36;
        strip.insets = QMargins(8, 8, 8, 8);
        strip.showRecordButton = true;
        m_strip = new AttachmentStrip(std::move(strip));
        m_strip->setObjectName(QStringLiteral("studioAttachments"));
        options.attachmentStrip = m_strip;

        m_templateControl = new QWidget;
        m_templateControl->setObjectName(QStringLiteral("studioTemplateControl"));
        new QHBoxLayout(m_templateControl);
        m_templateControl->layout()->setContentsMargins(0, 0, 0, 0);
        const std::vector<AIModel> models = unifiedImageModels(this);
        ModelSelector::Options selector;
        selector.models = models;
        selector.selectedId = m_state->selectedModelId();
        selector.tooltip = [](const i18n::Translations& texts) { return texts.app().aiImageStudio().sections().aiModel(); };
        selector.onChanged = [state = QPointer<ImageStudioState>(m_state)](const QString& id) {
            if (!state)
                return;
            state->setSelectedModelId(id);
            state->clampOptionsForModel(id);
        };
        m_models = new ModelSelector(std::move(selector));
        m_models->setObjectName(QStringLiteral("studioModel"));
        m_ratios = new QToolButton;
        m_ratios->setObjectName(QStringLiteral("studioAspectRatio"));
        m_ratios->setFixedSize(40, 40);
        m_ratioMenu = new QMenu(m_ratios);
        m_ratioMenu->setObjectName(QStringLiteral("studioAspectRatioMenu"));
        opensMenuUnder(m_ratios, m_ratioMenu, [this] { fillRatioMenu(); });
        m_output = new QToolButton;
        m_output->setObjectName(QStringLiteral("studioOutputSettings"));
        m_output->setFixedSize(40, 40);
        m_outputMenu = new QMenu(m_output);
        m_outputMenu->setObjectName(QStringLiteral("studioOutputSettingsMenu"));
        opensMenuUnder(m_output, m_outputMenu, [this] { fillStudioOutputSettingsMenu(m_outputMenu, m_state, this); });
        options.leadingActions = {m_templateControl, m_models, m_ratios, m_output};

        m_generate = new QPushButton;
        m_generate->setObjectName(QStringLiteral("studioGenerate"));
        m_generate->setProperty("variant", QStringLiteral("filled"));
        connect(m_generate, &QPushButton::clicked, this, [this] {
            m_generate->setFocus();
            m_state->generate();
        });
        options.trailingActions = {m_generate};
        m_composer = new ComposerFieldCard(std::move(options));
        m_composer->setObjectName(QStringLiteral("studioComposer"));
        m_composerHolder->addWidget(m_composer);
        m_templateShown.reset();
        if (!m_state->selectedModelId() && !models.empty()) {
            const QString first = QString::fromStdString(models.front().id);
            QMetaObject::invokeMethod(this, [this, first] {
                if (!m_state->selectedModelId())
                    m_state->setSelectedModelId(first);
            }, Qt::QueuedConnection);
        }
    }

    // The ratios the selected model offers, the current one bold and checked.
    void fillRatioMenu()
    {
        QMenu* menu = m_ratioMenu;
        menu->clear();
        for (ImageAspectRatio ratio : m_state->aspectRatiosForSelectedModel()) {
            QAction* action = menu->addAction(aspectRatioDisplayName(ratio, this));
            action->setObjectName(QStringLiteral("studioRatio_") + aspectRatioLabel(ratio));
            action->setCheckable(true);
            action->setChecked(ratio == m_state->aspectRatio());
            QFont font = action->font();
            font.setBold(action->isChecked());
            action->setFont(font);
            connect(action, &QAction::triggered, this, [this, ratio] {
                m_state->ensureImageModelConfig();
                m_state->setAspectRatio(ratio);
            });
        }
    }

    void renderTemplateControl()
    {
        const std::optional<std::string> chosen =
            m_state->selectedTemplate() ? std::optional<std::string>(m_state->selectedTemplate()->id) : std::nullopt;
        if (m_templateShown && *m_templateShown == chosen)
            return;
        m_templateShown = chosen;
        QLayout* layout = m_templateControl->layout();
        retireLayoutItems(layout);
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const QString tooltip = i18n::translationsOf(this).imagePromptWizard().templateStep().chooseTemplate();
        auto* pick = new QPushButton;
        pick->setObjectName(QStringLiteral("studioTemplatePick"));
        pick->setProperty("variant", QStringLiteral("tonal"));
        pick->setIcon(glyphIcon(icons::rounded("dashboard_customize"), c.onSecondaryContainer, 18));
        pick->setToolTip(tooltip);
        connect(pick, &QPushButton::clicked, this, [this] { showPromptTemplatePicker(m_state, this); });
        layout->addWidget(pick);
        if (!chosen) {
            pick->setFixedSize(40, 40);
            return;
        }
        const QString name = QString::fromStdString(m_state->selectedTemplate()->name);
        pick->setText(elidedInOwnDirection(QFontMetricsF(pick->fontMetrics()), name, 140));
        pick->setFixedHeight(40);
        auto* clear = new QToolButton;
        clear->setObjectName(QStringLiteral("studioTemplateClear"));
        clear->setAutoRaise(true);
        clear->setFixedSize(28, 28);
        clear->setToolTip(studioTexts(this).referenceImages().labelDialog().clear());
        clear->setIcon(glyphIcon(icons::rounded("close"), c.onSurfaceVariant, 16));
        connect(clear, &QToolButton::clicked, this, [this] { m_state->clearTemplate(); });
        layout->addWidget(clear);
    }

    void renderGenerate()
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const bool busy = m_state->isBusy();
        const char* glyph = busy ? "progress_activity" : m_state->isEditing() ? "edit" : "auto_awesome";
        m_generate->setEnabled(!m_state->isSubmitting());
        m_generate->setIcon(glyphIcon(icons::rounded(glyph), c.onPrimary, 18));
        const QString tooltip = m_state->primaryActionTooltip();
        m_generate->setToolTip(tooltip);
        if (window()->width() < kLabelledGenerateFrom) {
            m_generate->setText(QString());
            m_generate->setFixedSize(40, 40);
            return;
        }
        m_generate->setMinimumSize(0, 40);
        m_generate->setMaximumSize(QWIDGETSIZE_MAX, 40);
        const std::optional<double> price = m_state->primaryActionPrice();
        const QString text = m_state->primaryActionText();
        m_generate->setText(price ? text + QStringLiteral("  ") + dinarsText(*price, i18n::translationsOf(this)) : text);
    }

    void render()
    {
        if (!m_built)
            return;
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const auto& s = studioTexts(this);
        const bool wide = isWide();
        m_sidebar->setVisible(wide);
        m_back->setVisible(wide);
        m_menu->setVisible(!wide);
        m_menu->setIcon(glyphIcon(icons::rounded("menu"), c.onSurface, 22));
        m_back->setToolTip(i18n::translationsOf(this).app().general().back());
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), c.onSurface, 22, isRightToLeft()));
        m_title->setText(s.aiImageStudio());
        QFont font = RootScope::themeOf(this).text.titleLarge.font();
        m_title->setFont(font);
        m_export->setVisible(m_state->generatedImageUrl() || m_state->sourceImageUrl());
        m_export->setText(i18n::translationsOf(this).app().general().exportLabel());
        m_export->setIcon(glyphIcon(icons::rounded("ios_share"), c.onSecondaryContainer, 18));
        m_undo->setVisible(!m_state->history().entries().empty());
        m_undo->setEnabled(m_state->canUndo());
        m_undo->setToolTip(s.buttons().undo());
        m_undo->setIcon(glyphIcon(icons::rounded("undo", true), c.onSurface, 22, isRightToLeft()));
        if (m_editingShown != m_state->isEditing() && m_composer && m_composer->field()) {
            m_editingShown = m_state->isEditing();
            m_composer->field()->setHintText(m_editingShown ? s.prompt().enterEdits() : s.prompt().enterDescription());
        }
        // A relabelled attachment counts too: the strip's copy is what its next change starts from.
        if (m_strip->attachments() != m_state->attachments())
            m_strip->setAttachments(m_state->attachments());
        renderTemplateControl();
        renderGenerate();
        m_ratios->setIcon(glyphIcon(icons::rounded("aspect_ratio"), c.onSurfaceVariant, 20));
        m_output->setIcon(glyphIcon(icons::rounded("tune"), c.onSurfaceVariant, 20));
        m_output->setToolTip(studioOutputSettingsTooltip(m_state, this));
        m_ratios->setToolTip(aspectRatioDisplayName(m_state->aspectRatio(), this));
        m_preview->render();
    }

    ImageStudioState* m_state;
    QToolButton* m_menu;
    QToolButton* m_back;
    QLabel* m_title;
    QToolButton* m_undo;
    QPushButton* m_export = nullptr;
    QScrollArea* m_sidebar;
    StudioPreviewPanel* m_preview;
    QVBoxLayout* m_composerHolder;
    QPointer<ComposerFieldCard> m_composer;
    AttachmentStrip* m_strip = nullptr;
    QWidget* m_templateControl = nullptr;
    ModelSelector* m_models = nullptr;
    QToolButton* m_ratios = nullptr;
    QMenu* m_ratioMenu = nullptr;
    QToolButton* m_output = nullptr;
    QMenu* m_outputMenu = nullptr;
    QPushButton* m_generate = nullptr;
    std::optional<std::optional<std::string>> m_templateShown;
    bool m_editingShown = false;
    bool m_built = false;
};

}  // namespace

QWidget* createImageGenView(std::optional<QString> generationId, std::optional<QByteArray> initialImageBytes,
                            ImageStudioCallsRef calls, QWidget* parent)
{
    return new ImageGenView(std::move(generationId), std::move(initialImageBytes), std::move(calls), parent);
}

}  // namespace selvo::ui
