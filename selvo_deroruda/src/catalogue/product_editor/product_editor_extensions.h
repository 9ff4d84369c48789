#pragma once

// Where the product editor's later parts plug in: the modifiers and
// integrations panels, the AI assistant, the body editor, the landing-page
// tabs and the AI image wizard. A screen holder of the root scope; an
// entry left empty keeps its control, which then says it is not available yet.

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

class ProductEditorModel;

struct ProductImageWizardRequest final {
    std::optional<QString> photoUrl;
    QStringList media;
    QString productId;
    QString storeId;
    std::optional<int> initialSelectedMediaIndex;
};

// The editor's fields that carry an AI button.
enum class ProductAiField { name, description, price, title };
// Tabs of the editor's tab row after "Product Details" (the landing pages).
// While one of them is selected its content stands in place of the form.
class EditorTabs : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void showDetails() = 0;  // "Product Details" was tapped
    virtual void showNewPage() = 0;  // "New Page" was tapped

signals:
    // The content to show, or none for the form.
    void contentChanged(QWidget* content);
};

class ProductEditorExtensions final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens a panel or dialog over `context` that edits `model` in place.
    using EditorAction = std::function<void(QWidget* context, ProductEditorModel& model)>;

    EditorAction modifiersPanel;
    EditorAction integrationsPanel;
    EditorAction aiAssistant;       // the AI assistant card and dialog
    EditorAction bodyEditor;        // "Detailed Information"
    EditorAction landingPages;      // "New Page" and the landing-page tabs
    EditorAction templateEditor;    // "Edit" and "Reset" of the custom template
    // "Create with AI" of the detailed information.
    EditorAction bodyAiDialog;
    // The AI buttons placed after a field's input; none leaves the field without.
    std::function<QWidget*(QWidget* parent, ProductEditorModel& model, ProductAiField field)> fieldAiButtons;
    // The integrations entry's one-line summary of the product's own settings.
    std::function<QString(const QObject* context, const ProductEditorModel& model)> integrationsSummary;
    // Made once the editor is shown, in the tab row; none keeps "New Page" on `landingPages`.
    std::function<EditorTabs*(QWidget* tabRow, ProductEditorModel& model)> landingPageTabs;
    // The generated image's address, or none when the wizard was closed.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, ProductImageWizardRequest request)> imageWizard;

    [[nodiscard]] static ProductEditorExtensions* of(const QObject* object);
};

// Runs `action` when the scope has it, else tells the merchant it is not there yet.
void runEditorExtension(QWidget* context, ProductEditorModel& model,
                        ProductEditorExtensions::EditorAction ProductEditorExtensions::*action);

}  // namespace selvo::ui
