#pragma once

// The product body page: a full-window sheet with the rich-text editor, the
// AI content dialog and "Update", which hands the new Markdown back.

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class ProductEditorExtensions;
class ProductEditorModel;
class SelvoProductBodyEditor;

class ProductBodyEditor final : public QWidget {
    Q_OBJECT
public:
    // Opens the AI content dialog: the current body (none when empty) and what applies a result.
    using AiDialog = std::function<void(QWidget* context, std::optional<QString> initial,
                                        std::function<void(const QString&)> apply)>;

    explicit ProductBodyEditor(QString initialBody, QWidget* parent = nullptr);

    [[nodiscard]] const QString& currentBody() const { return m_currentBody; }
    [[nodiscard]] bool hasUnsavedChanges() const { return m_currentBody != m_initialBody; }
    [[nodiscard]] SelvoProductBodyEditor* editor() const { return m_editor; }
    void setAiDialog(AiDialog dialog) { m_aiDialog = std::move(dialog); }

    // Leaves without a result, asking first when there are unsaved changes.
    QCoro::Task<> closeEditor();
    void update();
    void showAiDialog();
    // Applied AI content: it becomes the body and the shown document.
    void applyAiContent(const QString& markdown);

    [[nodiscard]] QSize sizeHint() const override { return {10000, 10000}; }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor(const QString& source);
    void retranslate();

    QString m_initialBody;
    QString m_currentBody;
    QVBoxLayout* m_column;
    QToolButton* m_close;
    QLabel* m_title;
    QToolButton* m_ai;
    QPushButton* m_update;
    SelvoProductBodyEditor* m_editor = nullptr;
    AiDialog m_aiDialog;
    bool m_asking = false;
};

// Opens the page over `context` on `initialBody`; the new Markdown, or none.
QCoro::Task<std::optional<QString>> openProductBodyEditor(QWidget* context, QString initialBody,
                                                          ProductBodyEditor** opened = nullptr);

// Fills the body editor's entry of the product editor.
void installProductBodyExtensions(ProductEditorExtensions& extensions);

}  // namespace selvo::ui
