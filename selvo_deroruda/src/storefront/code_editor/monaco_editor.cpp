#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"

#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <nlohmann/json.hpp>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QColor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <vector>

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcEditorView, "selvo.codeEditor.view")

// The page gets as long for its editor as for its ready message.
constexpr auto kCreateTimeout = NativeMonacoBridge::kReadyTimeout;
// The web view is made after the loading state's first frame, or this long after
// the first show when no frame comes.
constexpr int kFirstFrameWait = 250;

const QColor kLightGround(0xFF, 0xFF, 0xFE);
const QColor kDarkGround(0x1E, 0x1E, 0x1E);

bool isDarkTheme(const QString& theme)
{
    return theme == QLatin1String("vs-dark") || theme == QLatin1String("hc-black");
}

// The page's own code font, read once from its files: its family, or none
// where it is not packaged or Qt cannot read it. Its TrueType file first: Qt
// on Windows reads no WOFF2.
const QString& packagedCodeFontFamily()
{
    static const QString family = [] {
        const QString file = QStringLiteral("packages/code_editor/fonts/jetbrains-mono-latin-400-normal");
        std::optional<QByteArray> data = MonacoAssetServer::packagedAsset(file + QStringLiteral(".ttf"));
        if (!data)
            data = MonacoAssetServer::packagedAsset(file + QStringLiteral(".woff2"));
        const int id = data ? QFontDatabase::addApplicationFontFromData(*data) : -1;
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (data && families.isEmpty())
            qCWarning(lcEditorView) << "the code font could not be read; the box shows the system's fixed font";
        return families.value(0);
    }();
    return family;
}

// The editor's font: its family when the page's own, else the system's fixed font.
QFont codeFont(const MonacoController* controller)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(controller ? std::max(8, int(controller->options().fontSize)) : 13);
    const std::optional<QString> wanted = controller ? controller->options().fontFamily : std::nullopt;
    if (const QString& own = packagedCodeFontFamily(); wanted && !own.isEmpty() && wanted->startsWith(own))
        mono.setFamilies({own, mono.family()});
    return mono;
}

// A plain box for code: left to right, unwrapped, in the editor's font.
QPlainTextEdit* makeCodeBox(const MonacoController* controller, QWidget* parent)
{
    auto* box = new QPlainTextEdit(controller ? controller->value() : QString(), parent);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::keepTabAsText(box);
    box->setFont(codeFont(controller));
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    box->document()->setDefaultTextOption(option);
    return box;
}

}  // namespace

MonacoEditor::MonacoEditor(MonacoController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_stack(new QStackedLayout(this)), m_loading(new QWidget(this)),
      m_loadingLine(new QLabel(m_loading)), m_spinner(new ui::CircularProgress(m_loading)), m_failed(new QWidget(this)),
      m_errorLine(new QLabel(m_failed))
{
    setObjectName(QStringLiteral("monacoEditor"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Fixed and untranslated, as the page's own texts are.
    m_loading->setObjectName(QStringLiteral("monacoEditorLoading"));
    m_loading->setAutoFillBackground(true);
    m_loading->setLayoutDirection(Qt::LeftToRight);  // as the code it shows, in every language
    m_loadingLine->setText(QStringLiteral("Loading editor…"));
    m_loadingLine->setObjectName(QStringLiteral("monacoEditorLoadingLine"));
    m_spinner->setObjectName(QStringLiteral("monacoEditorLoadingIndicator"));
    m_spinner->setFixedSize(18, 18);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(8, 0, 8, 0);
    head->setSpacing(8);
    head->addWidget(m_spinner);
    head->addWidget(m_loadingLine, 1);
    // The text as the editor will show it, on the editor's ground: nothing flashes
    // when the page takes its place. It takes typing until the page's editor is
    // made from what it holds then, with its cursor.
    QPlainTextEdit* preview = makeCodeBox(m_controller, m_loading);
    preview->setObjectName(QStringLiteral("monacoEditorPreview"));
    preview->setReadOnly(m_controller && m_controller->readOnly());
    connect(preview, &QPlainTextEdit::textChanged, this, [this, preview] {
        if (m_controller && !preview->isReadOnly())
            m_controller->takePlainText(preview->toPlainText());
    });
    m_preview = preview;
    setFocusProxy(preview);  // a click or a caller's setFocus lands in the box
    QPalette ground = preview->palette();
    const bool dark = m_controller && isDarkTheme(m_controller->theme());
    ground.setColor(QPalette::Base, dark ? kDarkGround : kLightGround);
    ground.setColor(QPalette::Text, dark ? QColor(0xD4, 0xD4, 0xD4) : QColor(0x1F, 0x1F, 0x1F));
    preview->setPalette(ground);
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 4, 0, 0);
    loading->setSpacing(4);
    loading->addLayout(head);
    loading->addWidget(preview, 1);
    // Its first paint starts the web view.
    m_loading->installEventFilter(this);
    m_errorLine->setObjectName(QStringLiteral("monacoEditorError"));
    m_errorLine->setAlignment(Qt::AlignCenter);
    m_errorLine->setWordWrap(true);
    m_errorLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* failed = new QVBoxLayout(m_failed);
    failed->setContentsMargins(0, 4, 0, 0);
    failed->setSpacing(4);
    failed->addWidget(m_errorLine);
    // While loading every layer is laid out: the page renders beneath the loading state.
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_failed);
    m_stack->setCurrentWidget(m_loading);
}

MonacoEditor::~MonacoEditor()
{
    if (!m_bridge)
        return;
    if (m_editorId && !m_editorReleased) {  // a controller disposed first already let it go
        if (m_controller && m_controller->editorId() == m_editorId)
            m_controller->detach();
        auto drop = m_bridge->invoke(QStringLiteral("editor.dispose"), Json::object({{"editorId", Json(m_editorId->toStdString())}}));
        Q_UNUSED(drop);
    }
    auto dispose = m_bridge->dispose();
    Q_UNUSED(dispose);
}

NativeMonacoBridge* MonacoEditor::bridge() const { return m_bridge.data(); }

MonacoController* MonacoEditor::controller() const { return m_controller.data(); }

void MonacoEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // A window that never paints (not exposed) still gets its editor.
    QTimer::singleShot(kFirstFrameWait, this, &MonacoEditor::startAfterFirstFrame);
}

void MonacoEditor::startAfterFirstFrame()
{
    if (m_initializing)
        return;
    m_initializing = true;
    auto task = initialize();
    Q_UNUSED(task);
}

QCoro::Task<> MonacoEditor::initialize()
{
    QPointer<MonacoEditor> guard(this);
    ui::Clock* clock = ui::RootScope::clockOf(this);
    try {
        auto create = NativeMonacoBridge::create(this, clock);
        NativeMonacoBridge* bridge = co_await std::move(create);
        if (!guard || !m_controller) {
            if (bridge)
                bridge->deleteLater();
            co_return;
        }
        m_bridge = bridge;
        // The editor theme's ground from the first frame: a light editor never flashes dark.
        if (!isDarkTheme(m_controller->theme()))
            bridge->page()->setBackgroundColor(kLightGround);
        connect(bridge, &NativeMonacoBridge::pageFailed, this, [this](const QString& error) {
            qCWarning(lcEditorView).noquote() << "code editor page failed:" << error;
            showError(error);
        });
        if (QWidget* page = bridge->page()->widget()) {
            m_page = page;
            // The web view takes the wheel in a child it makes later.
            watchPageChild(page);
            for (QWidget* child : page->findChildren<QWidget*>())
                watchPageChild(child);
            page->setParent(this);
            page->setEnabled(false);  // no keys or clicks before its editor is there
            m_stack->addWidget(page);
            page->show();
            m_loading->raise();
        }
        // The box takes typing until the page's editor holds all it took.
        auto ready = bridge->whenReady();
        co_await std::move(ready);
        if (!guard || !m_controller)
            co_return;
        QString sent = m_controller->value();  // the text the editor is made with
        Json args = Json::object({{"containerId", Json("monaco-root")}, {"options", m_controller->buildCreateOptions()}});
        if (const std::optional<Json> model = m_controller->buildModelArgs())
            args = args.with("model", *model);
        auto call = bridge->invoke(QStringLiteral("editor.create"), args, kCreateTimeout);
        const Json id = co_await std::move(call);
        if (!guard || !m_controller)
            co_return;
        if (!id.isString())
            throw std::runtime_error("editor.create did not answer an editor id");
        m_editorId = QString::fromStdString(id->get<std::string>());
        connect(m_controller, &MonacoController::editorReleased, this,
                [this](const QString& id) { m_editorReleased = m_editorReleased || id == m_editorId; });
        // The page's editor goes on from the box: its text, its selection and the
        // focus, again while keys came meanwhile, so no key falls between the two.
        for (std::optional<Json> handOver = handOverFrom(sent, true); handOver; handOver = handOverFrom(sent, false)) {
            sent = m_preview->toPlainText();
            auto take = bridge->invoke(QStringLiteral("editor.takeOver"), *handOver, kCreateTimeout);
            co_await std::move(take);
            if (!guard || !m_controller)
                co_return;
        }
        m_preview->setReadOnly(true);
        m_controller->attach(bridge, *m_editorId);
        endLoading(m_page, m_page);
    } catch (const std::exception& e) {
        if (!guard)
            co_return;
        qCWarning(lcEditorView).noquote() << "code editor failed:" << e.what();
        showError(QString::fromUtf8(e.what()));
    }
}

void MonacoEditor::watchPageChild(QWidget* widget)
{
    widget->installEventFilter(this);
    // The editor shows its own caret: no focus ring when the focus moves in from the box.
    widget->setProperty("ownFocusMark", true);
}

std::optional<Json> MonacoEditor::handOverFrom(const QString& sent, bool first)
{
    const QString text = m_preview->toPlainText();
    const QTextCursor cursor = m_preview->textCursor();
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && focus == m_preview;
    const BoxState now{cursor.anchor(), cursor.position(), focused};
    if (text == sent && (first ? now == BoxState{} : now == m_handed))
        return std::nullopt;
    m_handed = now;
    const QTextBlock anchor = m_preview->document()->findBlock(cursor.anchor());
    Json args = Json::object({{"editorId", Json(m_editorId->toStdString())},
                              {"selection", Json::object({{"anchorLine", Json(anchor.blockNumber() + 1)},
                                                          {"anchorColumn", Json(cursor.anchor() - anchor.position() + 1)},
                                                          {"line", Json(cursor.blockNumber() + 1)},
                                                          {"column", Json(cursor.positionInBlock() + 1)}})},
                              {"focus", Json(focused)}});
    if (text != sent)
        args = args.with("value", Json(text.toStdString()));
    return args;
}

bool MonacoEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_loading) {
        if (event->type() == QEvent::Paint && m_started && !m_initializing)
            QTimer::singleShot(0, this, &MonacoEditor::startAfterFirstFrame);  // once the frame is out
        return false;
    }
    if (event->type() == QEvent::ChildAdded && watched == m_page) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watchPageChild(static_cast<QWidget*>(child));
        return false;
    }
    if (event->type() != QEvent::Wheel || !m_page || !watched->isWidgetType())
        return false;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_page || m_page->isAncestorOf(focused)))
        return false;  // the editor being worked in scrolls itself
    QAbstractScrollArea* area = nullptr;
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(up);
    if (!area)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* port = area->viewport();
    const QPointF at = port->mapFromGlobal(wheel->globalPosition());
    QWheelEvent moved(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                      wheel->modifiers(), wheel->phase(), wheel->inverted(), Qt::MouseEventNotSynthesized,
                      wheel->pointingDevice());
    QCoreApplication::sendEvent(port, &moved);
    return true;
}

void MonacoEditor::showError(const QString& error)
{
    if (m_error)
        return;
    m_error = error;
    showErrorLine();
    // The plain box serves instead, on the text as it stands.
    m_plain = makeCodeBox(m_controller, m_failed);
    m_plain->setObjectName(QStringLiteral("monacoEditorPlain"));
    m_plain->setReadOnly(m_controller && m_controller->readOnly());
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
        if (m_controller)
            m_controller->takePlainText(m_plain->toPlainText());
    });
    static_cast<QVBoxLayout*>(m_failed->layout())->addWidget(m_plain, 1);
    m_plain->show();  // a layout shows a child added to a shown parent only on a later turn
    endLoading(m_failed, m_plain);
}

void MonacoEditor::showErrorLine()
{
    // The bridge's or the page's reason goes to the log only: it is the program's, in English.
    m_errorLine->setText(ui::RootScope::translationsOf(this).templateEditor().editorPlainInstead());
}

void MonacoEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_error)
        showErrorLine();
}

QCoro::Task<> takeCurrentTexts(QWidget* within)
{
    if (!within)
        co_return;
    std::vector<QPointer<MonacoController>> controllers;
    for (const MonacoEditor* editor : within->findChildren<MonacoEditor*>())
        if (MonacoController* controller = editor->controller(); controller && controller->isAttached())
            controllers.emplace_back(controller);
    for (const QPointer<MonacoController>& controller : controllers) {
        if (!controller)
            continue;
        auto asking = controller->currentValue();
        co_await std::move(asking);
    }
}

void MonacoEditor::endLoading(QWidget* shown, QWidget* input)
{
    const QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = focused && isAncestorOf(focused);
    m_spinner->hide();
    if (input)
        setFocusProxy(input);
    if (shown) {
        shown->setEnabled(true);
        // Focused before the box hides, so the focus never passes through another control.
        if (input && hadFocus)
            input->setFocus(Qt::OtherFocusReason);
        m_stack->setCurrentWidget(shown);  // raised and shown before the others hide
    }
    m_stack->setStackingMode(QStackedLayout::StackOne);
}

}  // namespace selvo::code_editor
