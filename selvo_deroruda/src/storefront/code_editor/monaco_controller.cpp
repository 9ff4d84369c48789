#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"

#include "selvo_deroruda/src/storefront/code_editor/completion.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <stdexcept>

namespace selvo::code_editor {

namespace {
Q_LOGGING_CATEGORY(lcController, "selvo.codeEditor")
}

MonacoController::MonacoController(QString value, QString language, MonacoEditorOptions options, QString theme,
                                   bool readOnly, QObject* parent)
    : QObject(parent),
      m_value(std::move(value)),
      m_language(std::move(language)),
      m_options(std::move(options)),
      m_theme(std::move(theme)),
      m_readOnly(readOnly),
      m_attached(std::make_shared<Completion>())
{
}

MonacoController::~MonacoController()
{
    // Whoever still waits for an editor hears that none comes.
    m_attached->fail(std::make_exception_ptr(std::logic_error("MonacoController is disposed")));
}

bool MonacoController::isAttached() const { return m_bridge && m_editorId; }

bool MonacoController::hasBeenAttached() const { return m_attached->isDone() && !m_disposed; }

void MonacoController::attach(NativeMonacoBridge* bridge, const QString& editorId)
{
    if (m_disposed)
        throw std::logic_error("MonacoController.attach called on disposed controller");
    if (m_bridge && m_editorId)
        throw std::logic_error(("MonacoController already attached (editorId=" + *m_editorId +
                                "). Detach first before re-attaching.")
                                   .toStdString());
    m_bridge = bridge;
    m_editorId = editorId;
    m_subscription = bridge->events().listen([this](const BridgeEvent& event) { onBridgeEvent(event); });
    m_attached->complete(Json());
}

void MonacoController::detach()
{
    m_subscription.cancel();
    m_bridge.clear();
    m_editorId.reset();
}

Json MonacoController::buildCreateOptions() const
{
    OrderedJson out = m_options.toJson().value();
    out["value"] = m_value.toStdString();
    out["language"] = m_language.toStdString();
    out["theme"] = m_theme.toStdString();
    out["readOnly"] = m_readOnly;
    out["automaticLayout"] = true;
    return Json(std::move(out));
}

void MonacoController::setModel(MonacoModelOptions model)
{
    static int made = 0;
    if (!m_modelNumber)
        m_modelNumber = ++made;
    m_model = std::move(model);
}

std::optional<Json> MonacoController::buildModelArgs() const
{
    if (!m_model)
        return std::nullopt;
    const QString uri = QStringLiteral("file:///selvo/%1/%2").arg(m_modelNumber).arg(m_model->fileName);
    OrderedJson out = OrderedJson::object();
    out["uri"] = uri.toStdString();
    out["language"] = m_language.toStdString();
    if (m_model->typescriptCompilerOptions)
        out["compilerOptions"] = m_model->typescriptCompilerOptions->value();
    return Json(std::move(out));
}

QCoro::Task<> MonacoController::attached()
{
    if (m_disposed)
        throw std::logic_error("MonacoController is disposed");
    co_await m_attached->wait();
}

QCoro::Task<> MonacoController::setCustomPropsTypeScript(QString content)
{
    if (m_disposed)
        throw std::logic_error("MonacoController is disposed");
    QPointer<MonacoController> guard(this);
    co_await m_attached->wait();
    if (!guard || !m_bridge || !m_editorId)
        throw std::logic_error("MonacoController is not attached");
    auto call = m_bridge->invoke(QStringLiteral("selvo.setCustomPropsTypes"),
                                 Json::object({{"content", Json(content.toStdString())}}));
    co_await std::move(call);
}

void MonacoController::takePlainText(const QString& value)
{
    if (m_disposed)
        return;
    takeValue(value);
}

void MonacoController::takeValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit contentChanged(m_value);
}

QCoro::Task<QString> MonacoController::currentValue()
{
    const QString last = m_value;
    if (m_disposed || !m_bridge || !m_editorId || m_bridge->isDisposed())
        co_return last;
    QPointer<MonacoController> guard(this);
    const QString editorId = *m_editorId;
    try {
        auto asking = m_bridge->invoke(QStringLiteral("editor.getValue"),
                                       Json::object({{"editorId", Json(editorId.toStdString())}}), kCurrentValueTimeout);
        const Json value = co_await std::move(asking);
        if (!guard)
            co_return last;
        if (value.isString() && !m_disposed && m_editorId == editorId)
            takeValue(QString::fromStdString(value->get<std::string>()));
    } catch (const std::exception& e) {
        if (!guard)
            co_return last;
        qCWarning(lcController).noquote() << "editor text not read, the last change stands:" << e.what();
    }
    const QString now = m_value;
    co_return now;
}

QCoro::Task<> MonacoController::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    m_subscription.cancel();
    QPointer<NativeMonacoBridge> bridge = m_bridge;
    const std::optional<QString> editorId = m_editorId;
    m_bridge.clear();
    m_editorId.reset();
    if (bridge && !bridge->isDisposed()) {
        // Sent in order; neither reply is waited for, so a page gone quiet never holds this up.
        auto clear = bridge->invoke(QStringLiteral("selvo.clearCustomPropsTypes"));
        Q_UNUSED(clear);
        if (editorId) {
            auto drop = bridge->invoke(QStringLiteral("editor.dispose"), Json::object({{"editorId", Json(editorId->toStdString())}}));
            Q_UNUSED(drop);
            emit editorReleased(*editorId);
        }
    }
    co_return;
}

void MonacoController::onBridgeEvent(const BridgeEvent& event)
{
    if (m_disposed)
        return;
    try {
        const std::optional<QString> id = event.editorId();
        if (!id || id != m_editorId)
            return;
        const Json& p = event.payload;
        const QString& type = event.type;
        if (type == QLatin1String("editor.contentChange")) {
            if (const Json value = p["value"]; value.isString()) {
                m_value = QString::fromStdString(value->get<std::string>());
                emit contentChanged(m_value);
            }
        } else if (type == QLatin1String("editor.cursorChange")) {
            emit cursorChanged(MonacoPosition::fromJson(p));
        } else if (type == QLatin1String("editor.selectionChange")) {
            emit selectionChanged(MonacoSelection::fromJson(p));
        } else if (type == QLatin1String("editor.scrollChange")) {
            emit scrolled(MonacoScrollEvent::fromJson(p));
        } else if (type == QLatin1String("editor.focus")) {
            emit focused();
        } else if (type == QLatin1String("editor.blur")) {
            emit blurred();
        } else if (type == QLatin1String("editor.keyDown")) {
            emit keyDown(MonacoKeyEvent::fromJson(p));
        } else if (type == QLatin1String("editor.keyUp")) {
            emit keyUp(MonacoKeyEvent::fromJson(p));
        } else if (type == QLatin1String("editor.escape")) {
            emit escapePressed();
        }
    } catch (const std::exception& e) {
        qCWarning(lcController).noquote() << "editor event dropped:" << event.type << e.what();
    }
}

}  // namespace selvo::code_editor
