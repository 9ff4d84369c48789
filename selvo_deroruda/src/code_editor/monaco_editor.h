#pragma once

// The view of one code editor: when first shown it makes a bridge and its web
// view, asks the page for an editor with the controller's options and
// attaches the controller. Until then it shows "Loading editor…"; a page that
// does not come up in time, or any failure on the way, shows an error line.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace selvo::code_editor {

class MonacoController;
class NativeMonacoBridge;

class MonacoEditor final : public QWidget {
    Q_OBJECT
public:
    // The view stays with this controller for its whole life.
    explicit MonacoEditor(MonacoController* controller, QWidget* parent = nullptr);
    ~MonacoEditor() override;

    [[nodiscard]] NativeMonacoBridge* bridge() const;
    [[nodiscard]] const std::optional<QString>& editorId() const { return m_editorId; }
    // The error shown in place of the editor; none while all is well.
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] bool isStarted() const { return m_started; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> initialize();
    void showError(const QString& error);

    QPointer<MonacoController> m_controller;
    QPointer<NativeMonacoBridge> m_bridge;
    std::optional<QString> m_editorId;
    std::optional<QString> m_error;
    bool m_started = false;
    bool m_editorReleased = false;
    QStackedLayout* m_stack;
    QLabel* m_loading;
    QLabel* m_errorLine;
};

// The page factory of the running program's web views is installed by the
// application (`installWebMonacoPages`, code_editor_web); without one every
// editor shows its error line.

}  // namespace selvo::code_editor
