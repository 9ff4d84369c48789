#include "selvo_deroruda/src/code_editor/monaco_editor.h"

#include "selvo_deroruda/src/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/core/root_scope.h"

#include <nlohmann/json.hpp>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QColor>
#include <QFontDatabase>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcEditorView, "selvo.codeEditor.view")

// The page gets as long for its editor as for its ready message.
constexpr auto kCreateTimeout = NativeMonacoBridge::kReadyTimeout;

}  // namespace

MonacoEditor::MonacoEditor(MonacoController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_stack(new QStackedLayout(this)), m_loading(new QLabel(this)),
      m_failed(new QWidget(this)), m_errorLine(new QLabel(m_failed))
{
    setObjectName(QStringLiteral("monacoEditor"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Fixed and untranslated, as the page's own texts are.
    m_loading->setText(QStringLiteral("Loading editor…"));
    m_loading->setObjectName(QStringLiteral("monacoEditorLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_errorLine->setObjectName(QStringLiteral("monacoEditorError"));
    m_errorLine->setAlignment(Qt::AlignCenter);
    m_errorLine->setWordWrap(true);
    m_errorLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* failed = new QVBoxLayout(m_failed);
    failed->setContentsMargins(0, 4, 0, 0);
    failed->setSpacing(4);
    failed->addWidget(m_errorLine);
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

void MonacoEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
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
        if (m_controller->theme() != QLatin1String("vs-dark") && m_controller->theme() != QLatin1String("hc-black"))
            bridge->page()->setBackgroundColor(QColor(0xFF, 0xFF, 0xFE));
        connect(bridge, &NativeMonacoBridge::pageFailed, this, [this](const QString& error) {
            qCWarning(lcEditorView).noquote() << "code editor page failed:" << error;
            showError(error);
        });
        if (QWidget* page = bridge->page()->widget()) {
            m_page = page;
            // The web view takes the wheel in a child it makes later.
            page->installEventFilter(this);
            for (QWidget* child : page->findChildren<QWidget*>())
                child->installEventFilter(this);
            page->setParent(this);
            m_stack->addWidget(page);
            m_stack->setCurrentWidget(page);
        }
        Json args = Json::object({{"containerId", Json("monaco-root")}, {"options", m_controller->buildCreateOptions()}});
        if (const std::optional<Json> model = m_controller->buildModelArgs())
            args = args.with("model", *model);
        auto call = bridge->invoke(QStringLiteral("editor.create"), args, kCreateTimeout);
        const Json id = co_await std::move(call);
        if (!guard)
            co_return;
        if (!id.isString())
            throw std::runtime_error("editor.create did not answer an editor id");
        m_editorId = QString::fromStdString(id->get<std::string>());
        if (m_controller) {
            connect(m_controller, &MonacoController::editorReleased, this,
                    [this](const QString& id) { m_editorReleased = m_editorReleased || id == m_editorId; });
            m_controller->attach(bridge, *m_editorId);
        }
    } catch (const std::exception& e) {
        if (!guard)
            co_return;
        qCWarning(lcEditorView).noquote() << "code editor failed:" << e.what();
        showError(QString::fromUtf8(e.what()));
    }
}

bool MonacoEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == m_page) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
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
    m_errorLine->setText(QStringLiteral("The editor could not start: ") + error);
    // The plain box serves instead, on the text as it stands.
    m_plain = new QPlainTextEdit(m_controller ? m_controller->value() : QString(), m_failed);
    m_plain->setObjectName(QStringLiteral("monacoEditorPlain"));
    m_plain->setLayoutDirection(Qt::LeftToRight);
    m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_plain->setReadOnly(m_controller && m_controller->readOnly());
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(m_controller ? std::max(8, int(m_controller->options().fontSize)) : 13);
    m_plain->setFont(mono);
    QTextOption option = m_plain->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    m_plain->document()->setDefaultTextOption(option);
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
        if (m_controller)
            m_controller->takePlainText(m_plain->toPlainText());
    });
    static_cast<QVBoxLayout*>(m_failed->layout())->addWidget(m_plain, 1);
    m_stack->setCurrentWidget(m_failed);
}

}  // namespace selvo::code_editor
