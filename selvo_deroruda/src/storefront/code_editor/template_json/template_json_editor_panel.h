#pragma once

// The full template JSON editor: two code editors (schema and document) in
// tabs, a banner when the schema is read-only, Cancel and "Apply to editor".
// Apply hands both texts to the screen's apply action; a text whose editor
// was never shown is the text it was opened with.

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QStackedWidget;
class QLabel;
class QTabBar;
class QPushButton;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::code_editor {
class MonacoController;
class MonacoEditor;
}

namespace selvo::template_json {

struct FullJsonEditorRequest final {
    bool dark = false;
    QString schemaText;
    QString documentText;
    bool schemaReadonly = false;
    // Gets the panel as its context; true closes the panel.
    std::function<QCoro::Task<bool>(QWidget* panel, QString schemaText, QString documentText)> apply;
};

class TemplateFullJsonEditorPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TemplateFullJsonEditorPanel(FullJsonEditorRequest request, QWidget* parent = nullptr);
    ~TemplateFullJsonEditorPanel() override;

    // One apply at a time; closes the panel with true when it succeeded.
    QCoro::Task<> save();
    [[nodiscard]] bool isApplying() const { return m_applying; }
    [[nodiscard]] code_editor::MonacoController* schemaController() const { return m_schema; }
    [[nodiscard]] code_editor::MonacoController* documentController() const { return m_document; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void placeHeader();
    void restyle();
    void render();
    void close(bool applied);
    // The merchant's way out: asks first when the texts differ from what they opened with.
    void leave();

    FullJsonEditorRequest m_request;
    code_editor::MonacoController* m_schema;
    code_editor::MonacoController* m_document;
    bool m_applying = false;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_banner = nullptr;
    QBoxLayout* m_header;
    QLabel* m_icon = nullptr;
    QLabel* m_title;
    QLabel* m_bannerText = nullptr;
    QPushButton* m_cancel;
    ui::BusyButton* m_apply;
};

// Opens the panel over the whole window (not dismissed by a tap outside);
// true when an apply closed it.
QCoro::Task<bool> showTemplateFullJsonEditor(QWidget* context, FullJsonEditorRequest request);


}  // namespace selvo::template_json
