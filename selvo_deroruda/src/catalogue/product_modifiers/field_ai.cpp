#include "selvo_deroruda/src/catalogue/product_modifiers/field_ai.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/ai_composer.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_session.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui {

namespace {

constexpr auto kLongPress = milliseconds(500);

const Store* storeOf(const QObject* view)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(view);
    return stores && stores->state().store ? &*stores->state().store : nullptr;
}

// The prompt field's hint of the AI dialogs.
Wording assistantHint()
{
    return [](const i18n::Translations& t) {
        return t.merchantStoreProductsCreateView().aiAssistant().exampleAddColorsBlackWhiteEach();
    };
}

}  // namespace

// --- enhance button ---

EnhanceButton::EnhanceButton(ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                             EnhanceButtonOptions options, QWidget* parent)
    : QWidget(parent), m_session(session), m_seams(std::move(seams)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("enhanceWithAi"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
    // A Tab stop beside its field; Space and Enter tap it, marked round its glyph.
    tapOnKeys(this, [this] { tap(false); });
    setProperty("focusMargins", QVariant::fromValue(QMargins(4, 4, 4, 4)));
    setProperty("focusRadius", 12);
    setToolTip(editorTexts(this).merchantStoreProductsCreateView().aiAssistant().enhanceWithAi());
}

QString EnhanceButton::effectivePrompt() const
{
    const std::optional<QString> value = m_options.currentValue ? m_options.currentValue() : std::nullopt;
    return value && !value->trimmed().isEmpty() ? m_options.enhancePrompt : m_options.generatePrompt;
}

std::function<std::vector<Attachment>()> liveProductMedia(ProductEditorModel& model)
{
    return [images = QPointer<ProductEditorModel>(&model)] {
        return images ? product_ai::productMediaAsAttachments(images->values()) : std::vector<Attachment>{};
    };
}

std::vector<Attachment> EnhanceButton::currentMedia() const
{
    return m_options.mediaAttachments ? m_options.mediaAttachments() : std::vector<Attachment>{};
}

QCoro::Task<> EnhanceButton::runEnhance()
{
    co_await runWithPrompt(effectivePrompt(), std::nullopt, std::nullopt);
}

QCoro::Task<> EnhanceButton::runWithPrompt(QString prompt, std::optional<std::vector<Attachment>> attachments,
                                           std::optional<bool> useSearchGrounding)
{
    if (m_busy)
        co_return;
    QPointer<EnhanceButton> self(this);
    QPointer<ProductAiSession> session(&m_session);
    const bool grounding = useSearchGrounding.value_or(m_options.defaultSearchGrounding);
    std::vector<Attachment> chosen = attachments ? *attachments : currentMedia();
    std::optional<std::vector<Attachment>> sent;
    if (!chosen.empty())
        sent = std::move(chosen);
    setBusy(true);
    const std::optional<Json> reply = co_await m_session.fetchWithPrompt(std::move(prompt), std::move(sent), grounding);
    if (!self || !session)
        co_return;
    setBusy(false);
    if (reply)
        m_options.onApply(*reply);
    else if (session->error || session->lostAnswer)
        session->tellFailure(this, QString());
}

QCoro::Task<> EnhanceButton::openPromptEditor()
{
    if (m_busy)
        co_return;
    QPointer<EnhanceButton> self(this);
    const std::optional<EnhancePromptResult> result =
        co_await showEnhancePromptDialog(this, m_seams, effectivePrompt(), currentMedia(),
                                         m_options.defaultSearchGrounding, m_options.suggestions);
    if (!self || !result)
        co_return;
    const QString prompt = std::get<0>(*result).trimmed();
    if (prompt.isEmpty())
        co_return;
    std::optional<std::vector<Attachment>> attachments;
    if (!std::get<1>(*result).empty())
        attachments = std::get<1>(*result);
    co_await runWithPrompt(prompt, std::move(attachments), std::get<2>(*result));
}

void EnhanceButton::tap(bool longPress)
{
    if (m_busy)
        return;
    // One gesture edits the prompt first, the other runs at once.
    if (longPress != m_options.tapOpensPromptEditor)
        openPromptEditor();
    else
        runEnhance();
}

void EnhanceButton::setBusy(bool busy)
{
    m_busy = busy;
    setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    update();
    if (busy) {
        QPointer<EnhanceButton> self(this);
        // Repaints the spinner while busy. The pending repaint holds the tick, the
        // tick itself only a weak reference, so it goes once the spinner stops.
        auto tick = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weakTick = tick;
        *tick = [self, weakTick] {
            const auto held = weakTick.lock();
            if (!held || !self || !self->m_busy)
                return;
            self->update();
            RootScope::clockOf(self)->singleShot(milliseconds(50), self, [held] { (*held)(); });
        };
        (*tick)();
    }
}

void EnhanceButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_busy)
        return;
    m_pressed = true;
    m_longPressFired = false;
    const quint64 generation = ++m_pressGeneration;
    QPointer<EnhanceButton> self(this);
    RootScope::clockOf(this)->singleShot(kLongPress, this, [self, generation] {
        if (!self || !self->m_pressed || self->m_pressGeneration != generation)
            return;
        self->m_longPressFired = true;
        self->tap(true);
    });
}

void EnhanceButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!m_longPressFired && rect().contains(event->position().toPoint()))
        tap(false);
}

void EnhanceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = RootScope::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (m_busy) {
        const milliseconds now = RootScope::clockOf(this)->now();
        paintBusyArc(painter, box, theme.colors.primary, int((now.count() % 1000) * 360 / 1000));
        return;
    }
    paintGlyph(painter, box, icons::rounded("auto_fix_high"), theme.colors.primary, 20);
}

void EnhanceButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setToolTip(editorTexts(this).merchantStoreProductsCreateView().aiAssistant().enhanceWithAi());
}

void EnhanceButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setToolTip(editorTexts(this).merchantStoreProductsCreateView().aiAssistant().enhanceWithAi());
}

// --- prompt dialog ---

QCoro::Task<std::optional<EnhancePromptResult>> showEnhancePromptDialog(
    QWidget* context, std::shared_ptr<const ProductToolsSeams> seams, QString prompt, std::vector<Attachment> attachments,
    bool useSearchGrounding, std::vector<Attachment> suggestions)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("enhancePromptDialog"));
    content->setMaximumWidth(520);
    content->setMinimumWidth(360);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 16, 16);
    auto* header = new QHBoxLayout;
    header->addWidget(new GlyphView(icons::rounded("auto_fix_high"), theme.colors.primary, 22, content));
    auto* title = new QLabel(content);
    showWording(title,
                [](const i18n::Translations& in) {
                    return in.merchantStoreProductsCreateView().aiAssistant().editEnhancePrompt();
                },
                context);
    title->setObjectName(QStringLiteral("enhancePromptTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold = withScaledSize(bold, 1.15);
    title->setFont(bold);
    title->setWordWrap(true);  // beside the close button in a narrow window
    header->addWidget(title, 1);
    auto* close = new QToolButton(content);
    close->setObjectName(QStringLiteral("enhancePromptClose"));
    close->setAutoRaise(true);
    showTip(close, [](const i18n::Translations& in) { return in.g().cancel(); }, context);
    close->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSurfaceVariant, 18));
    header->addWidget(close);
    column->addLayout(header);

    auto* composer = new AiComposer({.hint = assistantHint(),
                                     .suggestions = std::move(suggestions),
                                     .seams = seams},
                                    content);
    composer->setObjectName(QStringLiteral("enhancePromptComposer"));
    composer->setText(prompt);
    composer->setAttachments(std::move(attachments));
    auto* grounding = new QCheckBox(composer);
    showWording(grounding,
                [](const i18n::Translations& in) {
                    return in.merchantStoreProductsCreateView().modifiers().searchTheWeb();
                },
                context);
    grounding->setObjectName(QStringLiteral("enhancePromptGrounding"));
    grounding->setChecked(useSearchGrounding);
    composer->trailing()->addWidget(grounding);
    auto* generate = new QPushButton(composer);
    showWording(generate,
                [](const i18n::Translations& in) {
                    return in.merchantStoreProductsCreateView().aiAssistant().enhanceWithAi();
                },
                context);
    generate->setObjectName(QStringLiteral("enhancePromptGenerate"));
    generate->setProperty("variant", QStringLiteral("filled"));
    generate->setIcon(glyphIcon(icons::rounded("auto_awesome"), theme.colors.onPrimary, 16));
    composer->trailing()->addWidget(generate);
    column->addWidget(composer);

    auto* glow = new NiceContainer(content, 2);
    glow->setObjectName(QStringLiteral("enhancePromptFrame"));
    auto* route = new DialogRoute({}, glow);
    askBeforeLeavingTypedEdits(glow);
    route->open(OverlayHost::rootOf(context));
    QObject::connect(close, &QToolButton::clicked, route, [route] { route->requestDismiss(); });
    QObject::connect(generate, &QPushButton::clicked, route, [route, composer, grounding] {
        route->close(std::any(EnhancePromptResult{composer->text(), composer->attachments(), grounding->isChecked()}));
    });
    co_return co_await route->result<EnhancePromptResult>();
}

// --- assistant box ---

namespace {

class AssistantBox final : public QWidget {
public:
    AssistantBox(ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams, AssistantBoxOptions options,
                 QWidget* parent)
        : QWidget(parent), m_session(session), m_options(std::move(options))
    {
        setObjectName(QStringLiteral("aiAssistantBox"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_composer = new AiComposer({.hint = assistantHint(),
                                     .suggestions = product_ai::composerSuggestions(storeOf(&session.model()),
                                                                                    session.model()),
                                     .seams = std::move(seams),
                                     .ownRecordButton = true},
                                    this);
        m_composer->setObjectName(QStringLiteral("aiAssistantComposer"));
        m_composer->setText(session.prompt);
        m_composer->setAttachments(session.attachments);
        connect(m_composer, &AiComposer::textChanged, this, [this] { m_session.setPrompt(m_composer->text()); });
        connect(m_composer, &AiComposer::attachmentsChanged, this,
                [this] { m_session.setAttachments(m_composer->attachments()); });
        m_models = new ModelChoice(this);
        m_models->setObjectName(QStringLiteral("aiAssistantModel"));
        connect(m_models, &ModelChoice::chosen, this, [this](const QString& id) { m_session.setModelId(id); });
        m_composer->leading()->addWidget(m_models);
        m_generate = new PriceLabelButton(this);
        m_generate->setObjectName(QStringLiteral("aiAssistantGenerate"));
        connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
        m_composer->trailing()->addWidget(m_generate);
        column->addWidget(m_composer);
        connect(&session, &ProductAiSession::changed, this, &AssistantBox::render);
        onLanguageChange(this, [this] { render(); });
        render();
    }

private:
    void render()
    {
        const std::vector<AIModel> models = m_session.textModels();
        m_models->setModels(models, m_session.effectiveModelId());
        if (!models.empty() && m_session.effectiveModelId() != m_session.modelId) {
            // The default model is set one turn later, as the choice would be.
            QPointer<ProductAiSession> session(&m_session);
            RootScope::clockOf(this)->singleShot(milliseconds(0), this, [session] {
                if (session && session->effectiveModelId() != session->modelId)
                    session->setModelId(session->effectiveModelId());
            });
        }
        const bool busy = !m_options.onResult && m_session.running;
        const auto& e = editorTexts(&m_session.model()).merchantStoreProductsCreateView();
        m_generate->setLabel(e.aiAssistant().generate(), busy ? std::nullopt : std::optional(m_session.estimate()));
        m_generate->setBusy(busy);
        if (m_composer->attachments() != m_session.attachments)
            m_composer->setAttachments(m_session.attachments);
    }

    QCoro::Task<> generate()
    {
        QPointer<AssistantBox> self(this);
        QPointer<ProductAiSession> session(&m_session);
        const auto& e = editorTexts(this).merchantStoreProductsCreateView();
        if (!m_session.hasInstructions()) {
            showWarningSnackBar(this, [](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().aiAssistant().writeInstructionsFirst();
            });
            co_return;
        }
        QWidget* editor = m_session.model().parent() && m_session.model().parent()->isWidgetType()
                              ? static_cast<QWidget*>(m_session.model().parent())
                              : nullptr;
        QPointer<QWidget> snackContext(editor ? editor : this);
        if (m_options.onResult) {
            AssistantBoxOptions options = m_options;
            options.onStartLoad();
            if (Route* route = Route::of(this))
                route->dismiss();
            co_await runWithResult(session, snackContext, options);
            co_return;
        }
        // Generate pressed from the keys takes the focus back once the run ends with the box still open.
        const bool fromGenerate = m_generate->hasFocus();
        if (QWidget* focus = window()->focusWidget())
            focus->clearFocus();
        const bool popOnSuccess = m_options.popOnSuccess;
        m_session.running = true;
        m_session.error.reset();
        m_session.notify();
        std::optional<Json> reply = co_await m_session.fetchFromAssistant();
        if (!session)
            co_return;
        session->running = false;
        if (!reply)
            session->tellFailure(snackContext ? snackContext.data() : nullptr, e.aiAssistant().generationFailed());
        else {
            const bool complete = session->applyProductJson(*reply);
            if (snackContext)
                showAppliedSnackBar(snackContext, complete, &session->model());
            if (popOnSuccess && self)
                if (Route* route = Route::of(self))
                    route->dismiss();
        }
        session->notify();
        if (fromGenerate && self && self->m_generate->isEnabled() && self->isVisible()) {
            const Route* route = Route::of(self);
            if (!route || !route->isCompleted())
                giveFocusBack(self->m_generate);
        }
    }

    static QCoro::Task<> runWithResult(QPointer<ProductAiSession> session, QPointer<QWidget> context,
                                       AssistantBoxOptions options)
    {
        std::optional<Json> reply = co_await session->fetchFromAssistant();
        if (session && context) {
            if (!reply && (session->error || session->lostAnswer))
                session->tellFailure(context, QString());
            else if (!reply)
                showErrorSnackBar(context, [](const i18n::Translations& t) {
                    return t.merchantStoreProductsCreateView().aiAssistant().generationFailed();
                });
            else {
                options.onResult(*reply);
            }
        }
        options.onEndLoad();
    }

    ProductAiSession& m_session;
    AssistantBoxOptions m_options;
    AiComposer* m_composer;
    ModelChoice* m_models;
    PriceLabelButton* m_generate;
};

}  // namespace

QWidget* createAssistantBox(ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                            AssistantBoxOptions options, QWidget* parent)
{
    return new AssistantBox(session, std::move(seams), std::move(options), parent);
}

Route* showAssistantDialog(QWidget* context, ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                           AssistantBoxOptions options)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("aiAssistantDialog"));
    // As wide as the enhance dialog lets it, narrower in a narrow window.
    content->setMaximumWidth(500);
    content->setMinimumWidth(360);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 16, 16);
    auto* header = new QHBoxLayout;
    header->addWidget(new GlyphView(icons::rounded("auto_awesome"), theme.colors.primary, 22, content));
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(content);
    showWording(title, [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().aiAssistant().aiAssistant(); },
                context);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    auto* subtitle = new QLabel(content);
    showWording(subtitle, [](const i18n::Translations& t) {
        return t.merchantStoreProductsCreateView().aiAssistant().writeWhatYouWantToCreate();
    }, context);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(subtitle);
    header->addLayout(texts, 1);
    column->addLayout(header);
    column->addWidget(createAssistantBox(session, std::move(seams), std::move(options), content));
    auto* glow = new NiceContainer(content, 2);
    auto* route = new DialogRoute({}, glow);
    route->open(OverlayHost::rootOf(context));
    return route;
}

// --- the fields' buttons ---

QWidget* createFieldAiButtons(QWidget* parent, ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                              int fieldValue)
{
    const auto field = static_cast<ProductAiField>(fieldValue);
    ProductEditorModel& model = session.model();
    QPointer<QWidget> owner(parent);
    EnhanceButtonOptions options;
    options.mediaAttachments = liveProductMedia(model);
    options.suggestions = product_ai::composerSuggestions(storeOf(parent), model);
    QPointer<ProductAiSession> guard(&session);
    const auto applied = [owner, model = QPointer(&model)](bool complete) {
        if (owner)
            showAppliedSnackBar(owner, complete, model);
    };
    const auto applyOneKey = [&model, applied](std::string key) {
        return [&model, applied, key](const Json& reply) {
            bool complete = true;
            model.edit([&](ProductEditorValues& v) { complete = product_ai::applyFieldReply(v, reply, key); }, true);
            applied(complete);
        };
    };
    switch (field) {
    case ProductAiField::name:
        options.enhancePrompt = QStringLiteral("Improve and enhance the product name only. Keep it short and appealing. "
                                               "Do not change any other field.");
        options.generatePrompt = QStringLiteral("Generate a product name based on the product data and attachments. "
                                                "Keep it short and appealing. Do not change any other field.");
        options.currentValue = [&model] { return std::optional(QString::fromStdString(model.values().name)); };
        options.onApply = [guard, applied](const Json& reply) {
            if (guard)
                applied(guard->applyNameReply(reply));
        };
        break;
    case ProductAiField::description:
        options.enhancePrompt = QStringLiteral("Improve and enhance the product description only. Keep it concise and "
                                               "marketing-friendly. Do not change any other field.");
        options.generatePrompt = QStringLiteral("Generate a product description based on the product data and attachments. "
                                                "Keep it concise and marketing-friendly. Do not change any other field.");
        options.currentValue = [&model] {
            return model.values().description ? std::optional(QString::fromStdString(*model.values().description))
                                              : std::nullopt;
        };
        options.onApply = applyOneKey("description");
        break;
    case ProductAiField::price:
        options.enhancePrompt = QStringLiteral(
            "Suggest a competitive price for this product. If you have access to web search, search Google (or the web) "
            "for comparable product prices to inform your suggestion; otherwise use product data and attachments. Update "
            "only the price field (number, in minor currency units). Do not change any other field.");
        options.generatePrompt = QStringLiteral(
            "Suggest a price for this product based on product data and attachments. If you have access to web search, "
            "search Google for similar product prices to inform your suggestion; otherwise estimate from name, "
            "description, and category. Return only the product JSON with the price field set (number, in minor "
            "currency units). Do not change any other field.");
        options.currentValue = [&model]() -> std::optional<QString> {
            const Number& price = model.values().price;
            if (price.toDouble() == 0)
                return std::nullopt;
            return QString::fromStdString(price.toString());
        };
        options.defaultSearchGrounding = true;
        options.onApply = applyOneKey("price");
        break;
    case ProductAiField::title:
        options.enhancePrompt = QStringLiteral("Improve and enhance the product title only. Keep it short and appealing. "
                                               "Do not change any other field.");
        options.generatePrompt = QStringLiteral("Generate a product title based on the product data and attachments. "
                                                "Keep it short and appealing. Do not change any other field.");
        options.currentValue = [&model] {
            const std::optional<std::string>& title = model.values().title;
            return title ? std::optional(QString::fromStdString(*title)) : std::nullopt;
        };
        options.onApply = [guard, applied](const Json& reply) {
            if (!guard)
                return;
            guard->applyTitleReply(reply);
            applied(true);
        };
        break;
    }
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("fieldAiButtons"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new EnhanceButton(session, seams, std::move(options), holder));
    if (field == ProductAiField::name) {
        auto* assistant = new BusyIconButton(icons::rounded("auto_awesome"), holder);
        assistant->setObjectName(QStringLiteral("nameAiAssistant"));
        showTip(
            assistant,
            [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().aiAssistant().aiAssistant(); },
            parent);
        const auto refresh = [assistant, guard] {
            if (guard)
                assistant->setBusy(guard->propertyEditRunning);
        };
        QObject::connect(&session, &ProductAiSession::changed, assistant, refresh);
        QObject::connect(assistant, &BusyIconButton::clicked, assistant, [assistant, guard, seams, applied] {
            if (!guard || guard->propertyEditRunning)
                return;
            AssistantBoxOptions box;
            box.onResult = [guard, applied](const Json& reply) {
                if (guard)
                    applied(guard->applyProductJson(reply));
            };
            box.onStartLoad = [guard] {
                if (guard) {
                    guard->propertyEditRunning = true;
                    guard->notify();
                }
            };
            box.onEndLoad = [guard] {
                if (guard) {
                    guard->propertyEditRunning = false;
                    guard->notify();
                }
            };
            showAssistantDialog(assistant, *guard, seams, std::move(box));
        });
        row->addWidget(assistant);
    }
    return holder;
}

}  // namespace selvo::ui
