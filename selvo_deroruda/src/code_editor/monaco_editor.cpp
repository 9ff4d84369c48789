#include "selvo_deroruda/src/code_editor/monaco_editor.h"

#include "selvo_deroruda/src/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/core/root_scope.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLoggingCategory>
#include <QStackedLayout>

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcEditorView, "selvo.codeEditor.view")

// The page gets as long for its editor as for its ready message.
constexpr auto kCreateTimeout = NativeMonacoBridge::kReadyTimeout;

}  // namespace

MonacoEditor::MonacoEditor(MonacoController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_stack(new QStackedLayout(this)), m_loading(new QLabel(this)),
      m_errorLine(new QLabel(this))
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
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_errorLine);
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
        if (QWidget* page = bridge->page()->widget()) {
            page->setParent(this);
            m_stack->addWidget(page);
            m_stack->setCurrentWidget(page);
        }
        auto call = bridge->invoke(QStringLiteral("editor.create"),
                                   Json::object({{"containerId", Json("monaco-root")},
                                                 {"options", m_controller->buildCreateOptions()}}),
                                   kCreateTimeout);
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

void MonacoEditor::showError(const QString& error)
{
    m_error = error;
    m_errorLine->setText(QStringLiteral("The editor could not start: ") + error);
    m_stack->setCurrentWidget(m_errorLine);
}

}  // namespace selvo::code_editor
