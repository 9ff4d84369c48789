#pragma once

// One embedded code editor's text, language, theme, read-only flag and
// options. Attached to an editor of a bridge it follows the page's events
// and republishes them as its eight signals.

#include "selvo/core/json.h"
#include "selvo/core/stream.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_types.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace selvo::code_editor {

class Completion;
class NativeMonacoBridge;
struct BridgeEvent;

class MonacoController final : public QObject {
    Q_OBJECT
public:
    MonacoController(QString value, QString language, MonacoEditorOptions options, QString theme,
                     bool readOnly = false, QObject* parent = nullptr);
    ~MonacoController() override;

    // Throws std::logic_error when disposed or already attached.
    void attach(NativeMonacoBridge* bridge, const QString& editorId);
    void detach();
    // The "options" of "editor.create".
    [[nodiscard]] Json buildCreateOptions() const;
    // The model the editor opens, set before it is made; without one the page
    // makes an unnamed model in the language.
    void setModel(MonacoModelOptions model);
    // The "model" of "editor.create": an address of its own below
    // file:///selvo/ ending in the file name, the language and the compiler
    // options; none without a model.
    [[nodiscard]] std::optional<Json> buildModelArgs() const;
    // Waits until an editor is attached, then sends the declarations.
    QCoro::Task<> setCustomPropsTypeScript(QString content);
    // The text of the plain box that serves where the web editor could not
    // start; reported as a content change.
    void takePlainText(const QString& value);
    // The text the page's editor holds now, asked of the page and waited for
    // (its answer follows every change the page posted before it), taken and
    // reported as a content change when it differs. Without an editor, or
    // when the page does not answer within kCurrentValueTimeout: value().
    QCoro::Task<QString> currentValue();
    static constexpr std::chrono::milliseconds kCurrentValueTimeout{3000};
    // A second call does nothing.
    QCoro::Task<> dispose();
    // Resumes once the first attach happened (at once afterwards).
    QCoro::Task<> attached();

    [[nodiscard]] const QString& value() const { return m_value; }
    [[nodiscard]] const QString& language() const { return m_language; }
    [[nodiscard]] const QString& theme() const { return m_theme; }
    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    [[nodiscard]] const MonacoEditorOptions& options() const { return m_options; }
    [[nodiscard]] const std::optional<MonacoModelOptions>& model() const { return m_model; }
    [[nodiscard]] bool isAttached() const;
    [[nodiscard]] bool hasBeenAttached() const;
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] const std::optional<QString>& editorId() const { return m_editorId; }

signals:
    void contentChanged(const QString& value);
    void cursorChanged(const selvo::code_editor::MonacoPosition& position);
    void selectionChanged(const selvo::code_editor::MonacoSelection& selection);
    void scrolled(const selvo::code_editor::MonacoScrollEvent& event);
    void focused();
    void blurred();
    void keyDown(const selvo::code_editor::MonacoKeyEvent& event);
    void keyUp(const selvo::code_editor::MonacoKeyEvent& event);
    // Escape in the editor when it has no pop-up of its own to close.
    void escapePressed();
    // Dispose asked the page to drop this editor.
    void editorReleased(const QString& editorId);

private:
    void onBridgeEvent(const BridgeEvent& event);
    void takeValue(const QString& value);

    QString m_value;
    QString m_language;
    MonacoEditorOptions m_options;
    std::optional<MonacoModelOptions> m_model;
    int m_modelNumber = 0;  // tells this controller's model address from the others'
    QString m_theme;
    bool m_readOnly;
    QPointer<NativeMonacoBridge> m_bridge;
    std::optional<QString> m_editorId;
    StreamSubscription m_subscription;
    std::shared_ptr<Completion> m_attached;
    bool m_disposed = false;
};

}  // namespace selvo::code_editor
