#pragma once

// The rich-text editor of the product body: a QTextEdit over the body
// document (read in and out through text_document_mapping), the image block
// with its edit and delete buttons, typing shortcuts, and the floating
// formatting toolbar shown while there is a selection.

#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QTextEdit;
class QToolButton;

namespace selvo::ui {

class BodyTextEdit;
class BodyToolbar;

class SelvoProductBodyEditor final : public QWidget {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const body::BodyDocument&)>;
    // Chooses stored images; their public addresses, or none when closed.
    using ImagePicker = std::function<QCoro::Task<std::optional<QStringList>>(QWidget* context)>;
    // Asks for a block's new image: none when cancelled; a removed image as an empty inner value.
    using ImageUpdater = std::function<QCoro::Task<std::optional<std::optional<QString>>>(
        QWidget* context, QString current, QString folder)>;

    SelvoProductBodyEditor(const body::BodyDocument& document, ChangeHandler onChanged, QWidget* parent = nullptr);
    ~SelvoProductBodyEditor() override;

    [[nodiscard]] body::BodyDocument document() const;
    // None while nothing is selected (before the first click, after hiding the toolbar).
    [[nodiscard]] std::optional<body::DocumentSelection> selection() const;
    [[nodiscard]] QTextEdit* textEdit() const;
    [[nodiscard]] QWidget* toolbar() const;
    void setImagePicker(ImagePicker picker) { m_picker = std::move(picker); }
    void setImageUpdater(ImageUpdater updater) { m_updater = std::move(updater); }

    // Toolbar operations, on the block at the selection's extent.
    [[nodiscard]] bool isStyleActive(body::InlineStyle style) const;
    void toggleStyle(body::InlineStyle style);
    void convertToHeading(int level);
    void convertToParagraph();
    void convertToList(body::ListKind kind);
    void convertToBlockquote();
    void convertToHr();
    void closeKeyboard();
    // Places the caret (and so a selection) at `offset` in block `blockId`.
    void placeCaret(const QString& blockId, int offset);

    QCoro::Task<> showInsertImageDialog();
    void insertImages(const QStringList& urls);
    void deleteImage(const QString& blockId);
    QCoro::Task<> editImage(QString blockId);

signals:
    void selectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void documentChanged();
    void setSelectionActive(bool active);
    void replaceDocument(const body::BodyDocument& document, const QString& caretBlock, int caretOffset);
    void placeToolbar();
    [[nodiscard]] QColor headingColor() const;

    ChangeHandler m_onChanged;
    BodyTextEdit* m_edit;
    BodyToolbar* m_toolbar;
    body::BodyDocument m_last;
    bool m_selectionActive = false;
    bool m_quietFocus = false;  // the focus given back to the text leaves the toolbar hidden
    std::optional<body::DocumentSelection> m_savedSelection;
    ImagePicker m_picker;
    ImageUpdater m_updater;
};

}  // namespace selvo::ui
