// The voice-over studio screen: app bar, tabs, the composer and the floating bar.
#include "selvo_deroruda/src/ai/voice_studio/voice_gen_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_background.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_dialogue.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_history_tab.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_panels.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_view_common.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::voice {

VoiceGenStart voiceGenStartFromExtra(const Json& extra)
{
    const auto text = [&](const char* key) -> std::optional<QString> {
        const Json value = extra[key];
        if (!value.isString())
            return std::nullopt;
        return QString::fromStdString(value.value().get<std::string>());
    };
    return {.initialPrompt = text("initialPrompt"),
            .initialStoreId = text("initialStoreId"),
            .initialStoreName = text("initialStoreName"),
            .initialProductId = text("initialProductId"),
            .initialProductName = text("initialProductName")};
}

namespace {



// A page that tells its owner when it was resized.
class GeneratePage final : public QWidget {
public:
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

QToolButton* toolButton(const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    return button;
}

class VoiceGenView final : public QWidget {
public:
    VoiceGenView(VoiceGenStart start, VoiceCallsRef calls, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("voiceGenView"));
        m_state = new VoiceStudioState(this, {.start = std::move(start), .calls = std::move(calls)}, this);
        m_background = new SoundWaveBackground(this);
        m_script = new QTextDocument(this);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(8, 8, 12, 0);
        m_back = toolButton(QStringLiteral("voiceBack"));
        m_back->setAutoRaise(true);
        connect(m_back, &QToolButton::clicked, this, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(QStringLiteral("/"));
        });
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("voiceTitle"));
        bar->addWidget(m_back);
        bar->addWidget(m_title);
        bar->addStretch(1);
        bar->addWidget(new LangugeMenuButton);
        bar->addWidget(new WalletBadge);
        bar->addWidget(new ProfileIconButton);
        column->addLayout(bar);
        m_tabs = new QTabBar;
        m_tabs->setObjectName(QStringLiteral("voiceTabs"));
        m_tabs->setExpanding(true);
        m_tabs->setDrawBase(false);
        m_tabs->addTab(QString());
        m_tabs->addTab(QString());
        column->addWidget(m_tabs);
        m_pages = new QStackedWidget;
        m_pages->addWidget(createVoiceHistoryTab(m_state));
        auto* generatePage = new GeneratePage;
        generatePage->onResize = [this] { placeFloatingBar(); };
        m_generatePage = generatePage;
        m_generatePage->setObjectName(QStringLiteral("voiceGeneratePage"));
        buildGeneratePage();
        m_pages->addWidget(m_generatePage);
        column->addWidget(m_pages, 1);
        connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
        // The sound wave is the generate page's ground: the history's list stands on the plain surface.
        connect(m_pages, &QStackedWidget::currentChanged, this,
                [this] { m_background->setVisible(m_pages->currentWidget() == m_generatePage); });
        m_tabs->setCurrentIndex(1);
        m_pages->setCurrentIndex(1);

        connect(m_state, &VoiceStudioState::changed, this, [this] { render(); });
        settleOnceSent(askBeforeLeavingTypedWork(this), m_state, &VoiceStudioState::changed, &VoiceStudioState::isGenerating);
        connect(m_state, &VoiceStudioState::historyTabRequested, this, [this] { m_tabs->setCurrentIndex(0); });
        connect(m_state, &VoiceStudioState::generateTabRequested, this, [this] { m_tabs->setCurrentIndex(1); });
        connect(m_script, &QTextDocument::contentsChanged, this, [this] {
            if (!m_syncing)
                m_state->edit([&](VoiceStudioInputs& in) { in.script = m_script->toPlainText(); });
        });
    }

    [[nodiscard]] VoiceStudioState* state() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_shown) {
            m_shown = true;
            m_state->start();
            const std::vector<AIModel> models = unifiedVoiceModels(this);
            QPointer<VoiceGenView> guard(this);
            QMetaObject::invokeMethod(this, [guard, models] {
                if (guard)
                    guard->m_state->selectFirstModelIfNone(models);
            }, Qt::QueuedConnection);
        }
        render();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_floating && event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, &VoiceGenView::placeFloatingBar, Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_background->setGeometry(rect());
        m_background->lower();
        placeFloatingBar();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            m_composerShape.clear();
            render();
        }
    }

private:
    void buildGeneratePage()
    {
        m_scroll = new QScrollArea(m_generatePage);
        m_scroll->setObjectName(QStringLiteral("voiceGenerateScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        auto* holder = new QWidget;
        holder->setAutoFillBackground(false);
        auto* centre = new QHBoxLayout(holder);
        centre->setContentsMargins(12, 12, 12, 120);
        m_composerColumn = new QVBoxLayout;
        m_composerColumn->setContentsMargins(0, 0, 0, 0);
        auto* box = new QWidget;
        box->setMaximumWidth(800);
        box->setLayout(m_composerColumn);
        centre->addWidget(box, 1, Qt::AlignTop);
        m_scroll->setWidget(holder);
        auto* page = new QVBoxLayout(m_generatePage);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(m_scroll);

        SelvoCard::Options pill;
        pill.radius = 100;
        pill.blur = 10;
        m_floating = new SelvoCard(pill, m_generatePage);
        m_floating->setObjectName(QStringLiteral("voiceFloatingBar"));
        // The pill floats over the page, outside any layout: it is sized and
        // placed again whenever what it holds asks for another size (the
        // model chip laid out a turn later, a new Generate label), else the
        // button is cut by the pill or covers the chip.
        m_floating->installEventFilter(this);
        auto* rowHolder = new QWidget;
        auto* row = new QHBoxLayout(rowHolder);
        m_floating->setChild(rowHolder);
        row->setContentsMargins(8, 6, 6, 6);
        row->setSpacing(8);
        m_modelHolder = new QHBoxLayout;
        m_modelHolder->setContentsMargins(0, 0, 0, 0);
        row->addLayout(m_modelHolder);
        m_generate = new QPushButton;
        m_generate->setObjectName(QStringLiteral("voiceGenerate"));
        m_generate->setProperty("variant", QStringLiteral("filled"));
        m_generate->setFixedHeight(40);
        m_generate->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; padding: 0 16px; }"));
        auto* inner = new QHBoxLayout(m_generate);
        inner->setContentsMargins(16, 0, 16, 0);
        inner->setSpacing(8);
        m_generateIcon = new QLabel;
        m_generateIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(m_generateIcon);
        m_generateBusy = new CircularProgress;
        m_generateBusy->setObjectName(QStringLiteral("voiceGenerateBusy"));
        m_generateBusy->setFixedSize(18, 18);
        m_generateBusy->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_generateBusy->hide();
        inner->addWidget(m_generateBusy);
        m_generateLabelHolder = new QHBoxLayout;
        inner->addLayout(m_generateLabelHolder);
        connect(m_generate, &QPushButton::clicked, this, [this] {
            m_generate->setFocus();  // takes focus from the fields
            m_state->generate();
        });
        row->addWidget(m_generate);
    }

    void placeFloatingBar()
    {
        if (!m_floating)
            return;
        m_floating->adjustSize();
        const QSize size = m_floating->sizeHint();
        const QRect page = m_generatePage->rect();
        m_floating->setGeometry(page.center().x() - size.width() / 2, page.bottom() - 12 - size.height(),
                                size.width(), size.height());
        m_floating->raise();
    }

    void render()
    {
        if (!m_shown)
            return;
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), c.onSurface, 22, layoutDirection() == Qt::RightToLeft));
        m_back->setToolTip(i18n::translationsOf(this).app().general().back());
        m_title->setText(vg(this).voiceOver());
        m_title->setFont(theme.text.titleLarge.font());
        m_tabs->setTabText(0, vg(this).tabs().history());
        m_tabs->setTabText(1, vg(this).tabs().generate());
        renderComposer();
        renderFloatingBar();
        if (m_speakerMenu)
            m_speakerMenu->render();
        if (m_dialogue)
            m_dialogue->render();
    }

    // The composer card is built again only when the mode or the model list changes.
    void renderComposer()
    {
        const bool dialogue = m_state->isDialogue();
        const QString shape = QString::number(dialogue) + QLatin1Char('|')
                              + QString::number(voiceModelSupportsMultiSpeaker(m_state->inputs().selectedModelId));
        if (shape != m_composerShape) {
            m_composerShape = shape;
            buildComposer(dialogue);
        }
        if (!m_syncing && m_script->toPlainText() != m_state->inputs().script) {
            m_syncing = true;
            m_script->setPlainText(m_state->inputs().script);
            if (m_composer && m_composer->editor())
                m_composer->editor()->moveCursor(QTextCursor::End);
            m_syncing = false;
        }
        if (m_strip && m_strip->attachments() != m_state->inputs().attachments)
            m_strip->setAttachments(m_state->inputs().attachments);
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const VoiceStudioInputs& in = m_state->inputs();
        if (m_voice) {
            const QString name = voiceDisplayName(in.selectedVoiceName, arabicUi(this));
            m_voice->setText(elidedInOwnDirection(QFontMetricsF(m_voice->fontMetrics()), name, 120));
            m_voice->setIcon(glyphIcon(icons::rounded("record_voice_over"), c.primary, 16));
        }
        if (m_speakerButton) {
            m_speakerButton->setToolTip(vg(this).multiSpeaker().speakerMode());
            m_speakerButton->setProperty("variant", in.multiSpeakerEnabled ? QStringLiteral("filled")
                                                                           : QStringLiteral("tonal"));
            m_speakerButton->setIcon(glyphIcon(icons::rounded("groups"),
                                               in.multiSpeakerEnabled ? c.onPrimary : c.onSecondaryContainer, 20));
            m_speakerButton->style()->unpolish(m_speakerButton);
            m_speakerButton->style()->polish(m_speakerButton);
        }
        const i18n::Translations& t = i18n::translationsOf(this);
        m_profile->setIcon(glyphIcon(icons::rounded("theater_comedy"),
                                     in.selectedProfileKey ? c.primary : c.onSurfaceVariant, 18));
        const bool knownProfile = in.selectedProfileKey
                                  && std::find(profileKeys().begin(), profileKeys().end(), *in.selectedProfileKey)
                                         != profileKeys().end();
        m_profile->setToolTip(knownProfile ? profileTitle(t, *in.selectedProfileKey) : t.voiceGen().profiles().styleProfile());
        m_extra->setIcon(glyphIcon(icons::rounded("sticky_note_2"),
                                   in.extraInstructions.trimmed().isEmpty() ? c.onSurfaceVariant : c.primary, 22));
        m_extra->setToolTip(t.voiceGen().extraInstructions().extraDeliveryInstructions());
    }

    void buildComposer(bool dialogue)
    {
        if (m_composer) {
            m_composerColumn->removeWidget(m_composer);
            m_composer->deleteLater();
        }
        m_voice = nullptr;
        m_speakerButton = nullptr;
        m_speakerMenu = nullptr;
        m_dialogue = nullptr;
        const VoiceStudioInputs& in = m_state->inputs();
        ComposerFieldCard::Options options;
        options.borderRadius = 28;
        AttachmentStrip::Options strip;
        strip.types = AttachmentPresets::voiceGen();
        strip.attachments = in.attachments;
        strip.onChanged = [state = QPointer<VoiceStudioState>(m_state)](std::vector<Attachment> list) {
            if (state)
                state->edit([&](VoiceStudioInputs& inputs) { inputs.attachments = std::move(list); });
        };
        strip.chipSize = 36;
        strip.insets = QMargins(8, 8, 8, 8);
        strip.showRecordButton = true;
        m_strip = new AttachmentStrip(std::move(strip));
        m_strip->setObjectName(QStringLiteral("voiceAttachments"));
        options.attachmentStrip = m_strip;
        if (dialogue) {
            m_dialogue = new DialogueEditor(m_state, this);
            m_dialogue->setContentsMargins(0, 0, 0, 48);  // clear of the tool row
            options.child = m_dialogue;
        } else {
            options.document = m_script;
            options.hintText = vg(this).input().enterTextToConvertToSpeech();
            options.maxHeight = 10000;
            options.minHeight = 120;
            options.onTapOutside = [this] {
                if (m_composer && m_composer->editor() && m_composer->editor()->hasFocus())
                    m_composer->editor()->clearFocus();
            };
        }
        QList<QWidget*> tools;
        if (!dialogue) {
            m_voice = new QPushButton;
            m_voice->setObjectName(QStringLiteral("voiceVoiceButton"));
            m_voice->setProperty("variant", QStringLiteral("outlined"));
            m_voice->setFixedHeight(36);
            connect(m_voice, &QPushButton::clicked, this, [this] {
                pickVoice(m_voice, m_state->inputs().selectedVoiceName, [this](const QString& name) {
                    m_state->edit([&](VoiceStudioInputs& inputs) { inputs.selectedVoiceName = name; });
                });
            });
            tools << m_voice;
        }
        if (voiceModelSupportsMultiSpeaker(in.selectedModelId)) {
            m_speakerButton = toolButton(QStringLiteral("voiceSpeakerMode"));
            auto* controller = new MenuController(m_speakerButton);
            m_speakerMenu = new SpeakerMenuContent(
                m_state, [this](QWidget* anchor, QString current, std::function<void(QString)> apply) {
                    pickVoice(anchor, std::move(current), std::move(apply));
                },
                [controller] { controller->close(); }, this);
            connect(m_speakerButton, &QToolButton::clicked, controller, &MenuController::toggle);
            auto* menu = new Menu(m_speakerButton, m_speakerMenu, controller);
            menu->setObjectName(QStringLiteral("voiceSpeakerMenuAnchor"));
            m_speakerController = controller;
            tools << menu;
        }
        m_profile = toolButton(QStringLiteral("voiceProfileButton"));
        m_profile->setProperty("variant", QStringLiteral("outlined"));
        connect(m_profile, &QToolButton::clicked, this, [this] { openProfilePickerPanel(this, m_state); });
        m_extra = toolButton(QStringLiteral("voiceExtraButton"));
        m_extra->setProperty("variant", QStringLiteral("outlined"));
        connect(m_extra, &QToolButton::clicked, this, [this] { editExtraInstructions(); });
        tools << m_profile << m_extra;
        options.leadingActions = tools;
        m_composer = new ComposerFieldCard(std::move(options));
        m_composer->setObjectName(QStringLiteral("voiceComposer"));
        m_composerColumn->addWidget(m_composer);
    }

    QCoro::Task<> editExtraInstructions()
    {
        QPointer<VoiceGenView> guard(this);
        auto asking = openExtraInstructionsPanel(this, m_state->inputs().extraInstructions);
        const std::optional<QString> text = co_await std::move(asking);
        if (guard && text)
            m_state->edit([&](VoiceStudioInputs& in) { in.extraInstructions = *text; });
    }

    void pickVoice(QWidget*, QString current, std::function<void(QString)> apply)
    {
        [](QPointer<VoiceGenView> guard, QString now, std::function<void(QString)> done) -> QCoro::Task<> {
            auto asking = openVoicePickerPanel(guard, now);
            const std::optional<QString> name = co_await std::move(asking);
            if (guard && name)
                done(*name);
        }(QPointer<VoiceGenView>(this), std::move(current), std::move(apply));
    }

    void renderFloatingBar()
    {
        const std::vector<AIModel> models = unifiedVoiceModels(this);
        const QString modelsShape = QString::number(models.size()) + m_state->inputs().selectedModelId.value_or(QString())
                                    + (arabicUi(this) ? "ar" : "");
        if (modelsShape != m_modelsShape) {
            m_modelsShape = modelsShape;
            retireLayoutItems(m_modelHolder);
            if (!models.empty()) {
                ModelSelector::Options selector;
                selector.models = models;
                selector.selectedId = m_state->inputs().selectedModelId;
                selector.tooltip = [](const i18n::Translations& t) { return t.voiceGen().ttsModel(); };
                selector.onChanged = [state = QPointer<VoiceStudioState>(m_state)](const QString& id) {
                    if (state)
                        state->chooseModel(id);
                };
                auto* selectorWidget = new ModelSelector(std::move(selector));
                selectorWidget->setObjectName(QStringLiteral("voiceModel"));
                m_modelHolder->addWidget(selectorWidget);
            }
        }
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const bool busy = m_state->isGenerating();
        m_generate->setEnabled(!busy);
        m_generateIcon->setPixmap(glyphIcon(icons::rounded("graphic_eq"), c.onPrimary, 18).pixmap(18, 18));
        m_generateIcon->setVisible(!busy);
        m_generateBusy->setVisible(busy);
        const std::optional<double> price = m_state->generatePrice();
        const QString labelShape = m_state->generateLabelText() + QLatin1Char('|')
                                   + (price ? QString::number(*price, 'f', 3) : QString());
        if (labelShape != m_labelShape) {
            m_labelShape = labelShape;
            retireLayoutItems(m_generateLabelHolder);
            AiGenerateLabelWithPrice::Options label;
            label.text = m_state->generateLabelText();
            label.price = price;
            label.currency = dinarSymbol(i18n::translationsOf(this));
            label.hideWhenNotPositive = false;
            auto* labelWidget = new AiGenerateLabelWithPrice(label);
            labelWidget->setObjectName(QStringLiteral("voiceGenerateLabel"));
            labelWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_generateLabelHolder->addWidget(labelWidget);
            labelWidget->ensurePolished();
            m_generate->setFixedWidth(16 + 18 + 8 + labelWidget->sizeHint().width() + 16);
            m_floating->adjustSize();
        }
        placeFloatingBar();
    }

    VoiceStudioState* m_state = nullptr;
    SoundWaveBackground* m_background = nullptr;
    QTextDocument* m_script = nullptr;
    bool m_syncing = false;
    bool m_shown = false;
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_generatePage = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_composerColumn = nullptr;
    QPointer<ComposerFieldCard> m_composer;
    QString m_composerShape;
    AttachmentStrip* m_strip = nullptr;
    QPushButton* m_voice = nullptr;
    QToolButton* m_speakerButton = nullptr;
    MenuController* m_speakerController = nullptr;
    SpeakerMenuContent* m_speakerMenu = nullptr;
    DialogueEditor* m_dialogue = nullptr;
    QToolButton* m_profile = nullptr;
    QToolButton* m_extra = nullptr;
    SelvoCard* m_floating = nullptr;
    QHBoxLayout* m_modelHolder = nullptr;
    QString m_modelsShape;
    QPushButton* m_generate = nullptr;
    QLabel* m_generateIcon = nullptr;
    CircularProgress* m_generateBusy = nullptr;
    QHBoxLayout* m_generateLabelHolder = nullptr;
    QString m_labelShape;
};

}  // namespace

QWidget* createVoiceGenView(VoiceGenStart start, VoiceCallsRef calls, QWidget* parent)
{
    return new VoiceGenView(std::move(start), std::move(calls), parent);
}

VoiceStudioState* voiceStudioStateOf(QWidget* view)
{
    auto* studio = dynamic_cast<VoiceGenView*>(view);
    return studio ? studio->state() : (view ? view->findChild<VoiceStudioState*>() : nullptr);
}

}  // namespace selvo::ui::voice
