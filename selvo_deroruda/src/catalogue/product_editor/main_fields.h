#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace selvo::ui {

class EditorTextField;
class ProductEditorModel;
class ProductMarkdownPreview;
class SelvoCard;

// The product's storefront link, and the slug editor behind "Edit".
class PermalinkBar final : public QWidget {
    Q_OBJECT
public:
    PermalinkBar(ProductEditorModel& model, QWidget* parent = nullptr);
    void render();
    [[nodiscard]] QString linkText() const;
    void startEditing();
    void saveSlug();
    void cancelEditing();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    // The link cut to the width its button has now.
    void showLinkText();
    // Back to the link, the focus on "Edit" when it was in the slug editor.
    void leaveEditing();

    ProductEditorModel& m_model;
    QStackedWidget* m_modes;
    QPushButton* m_link;
    QPushButton* m_edit;
    QLineEdit* m_slug;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

// Name, description, price and discount with the price-after-discount line,
// then the "Detailed Information" card.
class MainFields final : public QWidget {
    Q_OBJECT
public:
    MainFields(ProductEditorModel& model, QWidget* parent = nullptr);
    // Checks every field; true when all pass.
    bool validate();
    // Rewrites the fields from the model (after changes made outside them).
    void refreshFromModel();
    void render();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void placeAiButtons();

    ProductEditorModel& m_model;
    bool m_aiButtonsPlaced = false;
    EditorTextField* m_name;
    EditorTextField* m_description;
    EditorTextField* m_price;
    EditorTextField* m_discount;
    QLabel* m_amount;
    QLabel* m_amountFormula;
    SelvoCard* m_body;
    QStackedWidget* m_bodyPreview;
    QLabel* m_bodyEmpty;
    ProductMarkdownPreview* m_bodyMarkdown;
    QPushButton* m_bodyEdit;
    QPushButton* m_bodyAi;
};

}  // namespace selvo::ui
