#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_dialog_parts.h"

#include "selvo/actions/actions.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

// The model the price is estimated for, whatever the request uses.
constexpr const char* kPricingModel = "gemini-3-flash-preview";

const i18n::TranslationsTemplateEditorAiCodeAr& codeTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).templateEditor().aiCode();
}

}  // namespace

const char* aiCodeLanguageIcon(GenerateSimpleCodeLanguage language)
{
    switch (language) {
    case GenerateSimpleCodeLanguage::html: return "html";
    case GenerateSimpleCodeLanguage::css: return "css";
    case GenerateSimpleCodeLanguage::javascript: return "javascript";
    case GenerateSimpleCodeLanguage::markdown: break;
    }
    return "markdown";
}

namespace {

// A rounded box with an icon before its wrapped message; returns the message label.
QLabel* messageBox(const char* name, const Glyph& icon, QColor foreground, QColor background, bool medium,
                   QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }").arg(box->objectName(), background.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new GlyphView(icon, foreground, 20, box), 0, Qt::AlignTop);
    auto* text = new StartLabel(QString(), box);
    text->setObjectName(QString::fromLatin1(name));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(foreground.name()));
    if (medium) {
        QFont font = text->font();
        font.setWeight(QFont::Medium);
        text->setFont(font);
    }
    row->addWidget(text, 1);
    box->hide();
    return text;
}

QPushButton* resultButton(const QString& text, const char* name, const char* variant, const Glyph& icon, QColor color,
                          QWidget* parent)
{
    auto* button = new QPushButton(glyphIcon(icon, color, 18), text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

AICodeGenerationDialog::AICodeGenerationDialog(Options options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_mode(m_options.currentCode && !m_options.currentCode->isEmpty() ? AICodeGenerationMode::edit
                                                                        : AICodeGenerationMode::create),
      m_prompt(new QTextDocument(this))
{
    setObjectName(QStringLiteral("aiCodeGenerationDialog"));
    setAutoFillBackground(true);
    setMaximumSize(520, 720);
    m_prompt->setDocumentLayout(new QPlainTextDocumentLayout(m_prompt));
    setPromptDirection();
    m_examples = aiCodeExamples(m_options.language, m_options.exampleContext, m_mode, RootScope::translationsOf(this));

    const ColorScheme& c = RootScope::themeOf(this).colors;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aiCodeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("aiCodeContent"));
    scroll->setWidget(content);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(12);

    m_composerArea = new QWidget(content);
    m_composerColumn = new QVBoxLayout(m_composerArea);
    m_composerColumn->setContentsMargins(0, 0, 0, 0);
    m_composerColumn->setSpacing(12);
    m_column->addWidget(m_composerArea);
    buildComposer();
    buildChips();

    m_errorBox = messageBox("aiCodeError", icons::errorOutline(), c.error, c.errorContainer, false, content);
    m_column->addWidget(m_errorBox->parentWidget());
    m_successBox = messageBox("aiCodeSuccess", icons::checkCircleOutline(), c.primary, c.primaryContainer, true, content);
    m_column->addWidget(m_successBox->parentWidget());

    // The result: a header with the language's icon and a copy button over the text.
    m_preview = new QFrame(content);
    m_preview->setObjectName(QStringLiteral("aiCodePreview"));
    m_preview->setStyleSheet(QStringLiteral("#aiCodePreview { border: 1px solid %1; border-radius: 12px; }")
                                 .arg(c.outlineVariant.name()));
    auto* previewColumn = new QVBoxLayout(m_preview);
    previewColumn->setContentsMargins(12, 8, 12, 12);
    previewColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* languageGlyph = new GlyphView(icons::rounded(aiCodeLanguageIcon(m_options.language)), c.primary, 20, m_preview);
    languageGlyph->setObjectName(QStringLiteral("aiCodePreviewIcon"));
    header->addWidget(languageGlyph);
    auto* title = new QLabel(m_preview);
    showWording(title, [](const i18n::Translations& t) { return t.templateEditor().aiCode().previewTitle(); }, this);
    title->setObjectName(QStringLiteral("aiCodePreviewTitle"));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    auto* copyIcon = new QToolButton(m_preview);
    copyIcon->setObjectName(QStringLiteral("aiCodePreviewCopy"));
    copyIcon->setAutoRaise(true);
    showTip(copyIcon, [](const i18n::Translations& t) { return t.templateEditor().aiCode().copyContent(); }, this);
    copyIcon->setIcon(glyphIcon(icons::rounded("content_copy"), c.onSurfaceVariant, 18));
    connect(copyIcon, &QToolButton::clicked, this, &AICodeGenerationDialog::copyToClipboard);
    header->addWidget(copyIcon);
    previewColumn->addLayout(header);
    m_previewText = new QPlainTextEdit(m_preview);
    m_previewText->setObjectName(QStringLiteral("aiCodePreviewText"));
    m_previewText->setReadOnly(true);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    m_previewText->setFont(mono);
    // Black on light grey, or white on near-black in the dark theme, inside a thin outline.
    const bool dark = RootScope::themeOf(this).isDark();
    m_previewText->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                                " border-radius: 8px; padding: 6px; }")
                                     .arg(dark ? QStringLiteral("#1e1e1e") : QStringLiteral("#f3f4f6"),
                                          dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000"),
                                          c.outlineVariant.name()));
    m_previewText->setMaximumHeight(200);
    m_previewText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Code reads left to right, whatever the dialog's direction.
    if (m_options.language != GenerateSimpleCodeLanguage::markdown)
        m_previewText->setLayoutDirection(Qt::LeftToRight);
    previewColumn->addWidget(m_previewText);
    m_column->addWidget(m_preview);

    m_resultButtons = new QWidget(content);
    auto* buttons = new QHBoxLayout(m_resultButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* copy = resultButton(QString(), "aiCodeCopy", "outlined", icons::copy(), c.primary, m_resultButtons);
    showWording(copy, [](const i18n::Translations& t) { return t.templateEditor().aiCode().copy(); }, this);
    connect(copy, &QPushButton::clicked, this, &AICodeGenerationDialog::copyToClipboard);
    buttons->addWidget(copy);
    auto* apply = resultButton(QString(), "aiCodeApply", "filled", icons::done(), c.onPrimary, m_resultButtons);
    showWording(apply, [](const i18n::Translations& t) { return t.templateEditor().aiCode().applyContent(); }, this);
    connect(apply, &QPushButton::clicked, this, &AICodeGenerationDialog::applyGeneratedCode);
    buttons->addWidget(apply);
    m_column->addWidget(m_resultButtons);
    m_column->addStretch(1);
    render();
}

AICodeGenerationDialog::~AICodeGenerationDialog() = default;

bool AICodeGenerationDialog::createOnly() const
{
    return !m_options.currentCode || m_options.currentCode->trimmed().isEmpty();
}

QString AICodeGenerationDialog::hintText() const
{
    return createOnly() || m_mode == AICodeGenerationMode::create ? codeTexts(this).describeWhatToCreate()
                                                                  : codeTexts(this).describeHowToEdit();
}

QString AICodeGenerationDialog::instruction() const { return m_prompt->toPlainText(); }

void AICodeGenerationDialog::setInstruction(const QString& text)
{
    m_prompt->setPlainText(text);
    if (m_composer && m_composer->editor())
        m_composer->editor()->moveCursor(QTextCursor::End);
}

QString AICodeGenerationDialog::currencyLabel() const { return dinarSymbol(RootScope::translationsOf(this)); }

double AICodeGenerationDialog::estimatedUserCostDzd() const
{
    return aiCalculatorFor(this).estimateTextGeneration(kPricingModel).userCostDzd;
}

QString AICodeGenerationDialog::primaryTooltip() const
{
    if (m_generating)
        return codeTexts(this).generating();
    return codeTexts(this).generate() + QStringLiteral(" · ")
           + dinarsText(estimatedUserCostDzd(), RootScope::translationsOf(this));
}

QSize AICodeGenerationDialog::sizeHint() const
{
    constexpr int width = 520;
    const int height = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                     : m_column->totalSizeHint().height();
    return {width, std::clamp(height, 200, 720)};
}

void AICodeGenerationDialog::buildComposer()
{
    if (m_composerFrame) {
        // Its editor sends events while it goes: the filter must not read the
        // half-destroyed composer then.
        if (m_composer && m_composer->editor())
            m_composer->editor()->removeEventFilter(this);
        m_composer = nullptr;
        delete m_composerFrame.data();
    }
    m_modeSwitch = nullptr;
    QList<QWidget*> leading;
    if (!createOnly()) {
        m_modeSwitch = new AiModeSwitch(QStringLiteral("aiCodeModeSwitch"), QStringLiteral("aiCodeMode"), m_mode,
                                        [this](AICodeGenerationMode mode) { selectMode(mode); });
        leading << m_modeSwitch;
    }
    m_generate = new QPushButton;
    m_generate->setObjectName(QStringLiteral("aiCodeGenerate"));
    m_generate->setProperty("variant", QStringLiteral("filled"));
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setMinimumHeight(32);
    auto* inside = new QHBoxLayout(m_generate);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->setSpacing(6);
    connect(m_generate, &QPushButton::clicked, this, [this] { generateCode(); });

    ComposerFieldCard::Options card;
    card.document = m_prompt;
    card.hintText = hintText();
    card.maxHeight = 140;
    card.minHeight = 140;
    card.leadingActions = leading;
    card.trailingActions = {m_generate};
    card.onTapOutside = [this] {
        if (m_composer && m_composer->editor())
            m_composer->editor()->clearFocus();
    };
    m_composer = new ComposerFieldCard(std::move(card));
    m_composer->setObjectName(QStringLiteral("aiCodeComposer"));
    // The field fills the card, so the lines have room above the action bar.
    if (m_composer->field())
        m_composer->field()->setMinimumHeight(140);
    if (m_composer->editor())
        m_composer->editor()->installEventFilter(this);
    auto* frame = new NiceContainer(m_composer, 2, m_composerArea);
    frame->setObjectName(QStringLiteral("aiCodeComposerFrame"));
    frame->layout()->setAlignment(m_composer, Qt::Alignment());  // the card takes the dialog's width
    m_composerFrame = frame;
    m_composerColumn->insertWidget(0, frame);
}

void AICodeGenerationDialog::buildChips()
{
    delete m_chips;
    m_chips = new QWidget(m_composerArea);
    m_chips->setObjectName(QStringLiteral("aiCodeExamples"));
    auto* flow = new FlowLayout(m_chips, 6, 6, Qt::AlignHCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_examples.size(); ++i) {
        auto* chip = new QPushButton(m_examples[i].title, m_chips);
        chip->setObjectName(QStringLiteral("aiCodeExample"));
        chip->setProperty("variant", QStringLiteral("outlined"));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] { useExample(i); });
        flow->addWidget(chip);
    }
    m_composerColumn->addWidget(m_chips);
}

void AICodeGenerationDialog::render()
{
    const bool composing = !m_generated;
    m_composerArea->setVisible(composing);
    // The generate button: progress and its text while a request runs, else the priced label.
    if (m_generate) {
        m_generate->setEnabled(!m_generating);
        m_generate->setToolTip(primaryTooltip());
        QLayout* inside = m_generate->layout();
        retireLayoutItems(inside);
        const ColorScheme& c = RootScope::themeOf(this).colors;
        if (m_generating) {
            auto* progress = new SelvoAnimatedLogo(m_generate);
            progress->setFixedSize(16, 16);
            inside->addWidget(progress);
            auto* text = new QLabel(codeTexts(this).generating(), m_generate);
            text->setObjectName(QStringLiteral("aiCodeGenerateText"));
            text->setStyleSheet(QStringLiteral("color: %1;").arg(c.onSurfaceVariant.name()));
            inside->addWidget(text);
        } else {
            inside->addWidget(new GlyphView(icons::rounded("auto_awesome"), c.onPrimary, 16, m_generate));
            auto* label = new AiGenerateLabelWithPrice(
                {.text = codeTexts(this).generate(), .price = estimatedUserCostDzd(), .currency = currencyLabel()}, m_generate);
            label->setObjectName(QStringLiteral("aiCodeGenerateLabel"));
            if (auto* text = label->findChild<QLabel*>(QStringLiteral("aiGenerateLabelText")))
                text->setStyleSheet(QStringLiteral("color: %1;").arg(c.onPrimary.name()));
            inside->addWidget(label);
        }
        fitButtonToContents(m_generate);
    }
    m_errorBox->setText(errorMessage().value_or(QString()));
    m_errorBox->parentWidget()->setVisible(m_error.has_value());
    m_successBox->setText(m_success.value_or(QString()));
    m_successBox->parentWidget()->setVisible(m_success.has_value());
    m_preview->setVisible(!composing);
    m_resultButtons->setVisible(!composing);
    if (m_generated && m_previewText->toPlainText() != *m_generated)
        m_previewText->setPlainText(*m_generated);
    if (Route* route = Route::of(this))
        route->relayout();
}

std::optional<QString> AICodeGenerationDialog::errorMessage() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(RootScope::translationsOf(this));
}

void AICodeGenerationDialog::setPromptDirection()
{
    const bool rightToLeft = isRightToLeftLanguage(RootScope::translationsOf(this).locale());
    QTextOption lines = m_prompt->defaultTextOption();
    lines.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    lines.setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    m_prompt->setDefaultTextOption(lines);
}

void AICodeGenerationDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_composer)
        return;
    // The examples, the hint and the mode tabs read the new language; the instruction stays.
    setPromptDirection();
    m_examples = aiCodeExamples(m_options.language, m_options.exampleContext, m_mode, RootScope::translationsOf(this));
    buildComposer();
    buildChips();
    render();
}

void AICodeGenerationDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();  // the price reads the configuration above the dialog, known once it is placed
}

bool AICodeGenerationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_composer && watched == m_composer->editor() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            if (!m_generating)
                generateCode();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AICodeGenerationDialog::selectMode(AICodeGenerationMode mode)
{
    m_mode = mode;
    m_examples = aiCodeExamples(m_options.language, m_options.exampleContext, m_mode, RootScope::translationsOf(this));
    m_prompt->clear();
    m_error.reset();
    buildComposer();
    buildChips();
    render();
}

void AICodeGenerationDialog::useExample(std::size_t index)
{
    if (index >= m_examples.size())
        return;
    setInstruction(m_examples[index].prompt);
    m_error.reset();
    render();
}

QCoro::Task<> AICodeGenerationDialog::generateCode()
{
    const QString prompt = instruction().trimmed();
    if (prompt.isEmpty()) {
        m_error = Wording([](const i18n::Translations& t) { return t.templateEditor().aiCode().describeFirst(); });
        m_success.reset();
        render();
        co_return;
    }
    m_generating = true;
    m_error.reset();
    m_success.reset();
    m_generated.reset();
    render();
    const ScopedRequest run = m_codeRequest.start();
    std::optional<AICodeGenerationResponse> reply;
    std::optional<Wording> failure;
    try {
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        if (!stores || !stores->state().store)
            throw WordedFailure([](const i18n::Translations& t) { return t.templateEditor().storeNotFound(); });
        const QString storeId = QString::fromStdString(stores->state().store->id);
        std::optional<QString> transformed = m_options.promptTransformer ? m_options.promptTransformer(prompt)
                                                                         : std::nullopt;
        const QString input = transformed ? *transformed : prompt;
        const auto generate =
            m_options.generate ? m_options.generate : template_doc::sdkTemplateEditorCalls()->generateSimpleCode;
        auto call = generate(input, m_options.language, m_mode, storeId);
        reply = co_await std::move(call);
    } catch (const std::exception&) {
        failure = failureWording(std::current_exception());
    }
    if (!run)
        co_return;  // closed while the request ran
    m_generating = false;
    if (failure) {
        m_error = Wording([failure = *failure](const i18n::Translations& t) {
            return t.templateEditor().aiCode().generationFailed(failure.in(t));
        });
        m_success.reset();
        m_generated.reset();
    } else if (reply->hasData()) {
        m_generated = QString::fromStdString(*reply->data);
        m_success = QString::fromStdString(reply->message);
        m_error.reset();
    } else {
        m_error = actionFailureWording(reply->error ? reply->error : std::optional(reply->message),
                                       [](const i18n::Translations& t) {
                                           return t.templateEditor().aiCode().generationFailed(kitTexts(t).somethingWentWrong);
                                       });
        m_success.reset();
        m_generated.reset();
    }
    render();
}

void AICodeGenerationDialog::copyToClipboard()
{
    if (!m_generated)
        return;
    UrlLauncher::of(this)->copyText(*m_generated);
    showSnackBar([](const i18n::Translations& t) { return t.templateEditor().aiCode().copiedToClipboard(); });
}

void AICodeGenerationDialog::applyGeneratedCode()
{
    if (!m_generated)
        return;
    const QString code = *m_generated;
    if (m_options.onCodeGenerated)
        m_options.onCodeGenerated(code);
    showSnackBar([](const i18n::Translations& t) { return t.templateEditor().aiCode().appliedSuccessfully(); }, true);
    if (Route* route = Route::of(this); route && !route->isCompleted())
        route->close(code);
}

void AICodeGenerationDialog::showSnackBar(const Wording& message, bool isSuccess)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    showFloatingSnackBar(this, message, isSuccess ? c.primary : c.error);
}

AICodeGenerationDialog* showAICodeGenerationDialog(QWidget* context, AICodeGenerationDialog::Options options)
{
    OverlayHost* host = OverlayHost::of(context);
    // Placed under the overlay at once, so theme, texts and prices read the window's.
    auto* dialog = new AICodeGenerationDialog(std::move(options), host->window());
    auto* route = new DialogRoute(Route::Options{}, dialog);
    askBeforeLeavingTypedEdits(dialog);
    route->open(host);
    return dialog;
}

QCoro::Task<> openAICodeGenerationDialog(QWidget* context, AICodeGenerationDialog::Options options)
{
    AICodeGenerationDialog* dialog = showAICodeGenerationDialog(context, std::move(options));
    Route* route = Route::of(dialog);
    if (!route)
        co_return;
    co_await route->result<QString>();
}

AiCodeDialogHost* AiCodeDialogHost::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* host = dynamic_cast<AiCodeDialogHost*>(const_cast<QWidget*>(w)))
            return host;
    return nullptr;
}

}  // namespace selvo::ui
