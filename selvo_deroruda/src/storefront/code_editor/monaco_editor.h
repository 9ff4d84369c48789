#pragma once

// The view of one code editor. When first shown it paints its loading state
// at once ("Loading editor…" over the controller's text, read-only), and only
// after that frame makes a bridge and its web view (the web engine's first
// start takes a second or more), asks the page for an editor with the
// controller's options and attaches the controller; then the page takes the
// loading state's place and the focus it had. The page is laid out beneath the
// loading state meanwhile, and takes no input until its editor is attached. A
// page that does not come up in time, a web engine that cannot start or whose
// page ends, or any failure on the way, shows an error line over a plain text
// box that keeps the controller's text and edits it from then on.

#include "selvo/core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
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
    [[nodiscard]] MonacoController* controller() const;
    [[nodiscard]] const std::optional<QString>& editorId() const { return m_editorId; }
    // The error shown in place of the editor; none while all is well.
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    // Shown at least once (the loading state is up).
    [[nodiscard]] bool isStarted() const { return m_started; }
    // The web view is being made or its editor awaited.
    [[nodiscard]] bool isLoading() const { return m_started && !m_editorId && !m_error; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A wheel over the page while it has no focus scrolls the panel around it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startAfterFirstFrame();
    QCoro::Task<> initialize();
    // The loading state gives way to the page, or to the error line; `input`
    // takes the focus the view had.
    void endLoading(QWidget* shown, QWidget* input);
    // The arguments of "editor.takeOver" when the box holds more than was
    // handed over (`sent` and its cursor and focus), none otherwise; the
    // first hand-over compares with the untouched box.
    std::optional<Json> handOverFrom(const QString& sent, bool first);
    void watchPageChild(QWidget* widget);
    void showError(const QString& error);
    void showErrorLine();

    QPointer<MonacoController> m_controller;
    QPointer<NativeMonacoBridge> m_bridge;
    std::optional<QString> m_editorId;
    std::optional<QString> m_error;
    bool m_started = false;
    bool m_initializing = false;
    bool m_editorReleased = false;
    struct BoxState {
        int anchor = 0;
        int position = 0;
        bool focused = false;
        bool operator==(const BoxState&) const = default;
    };
    BoxState m_handed;  // the box's cursor and focus as last handed to the page
    QStackedLayout* m_stack;
    QWidget* m_loading;  // the loading line over a copy of the text
    QLabel* m_loadingLine;
    QPlainTextEdit* m_preview = nullptr;  // the copy, typed into until the page's editor is made
    QWidget* m_spinner;
    QWidget* m_failed;  // the error line over the plain text box
    QLabel* m_errorLine;
    QPlainTextEdit* m_plain = nullptr;
    QPointer<QWidget> m_page;
};

// Asks every code editor inside `within` for the text it holds now and waits
// for the answers, so each controller has reported what had not reached it
// yet: a screen calls it before it takes what was typed (a save).
QCoro::Task<> takeCurrentTexts(QWidget* within);

// The page factory of the running program's web views is installed by the
// application (`installWebMonacoPages`, code_editor_web); without one every
// editor shows its error line.

}  // namespace selvo::code_editor
