#pragma once

#include "selvo_deroruda/src/shell/feedback/feedback_calls.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace selvo::ui {

// The feedback form's fields: the screenshot (edit, delete), the required
// description and the added files (edit, delete). Texts are fixed Arabic.
class FeedbackFormContent final : public QWidget {
    Q_OBJECT
public:
    FeedbackFormContent(std::optional<QByteArray> screenshot, MediaPickFunction picker, FeedbackCallsRef calls,
                        QWidget* parent = nullptr);

    // Shows the description's message and tells whether it may be sent.
    bool validate();
    [[nodiscard]] QString text() const;
    [[nodiscard]] const QStringList& attachments() const { return m_attachments; }
    [[nodiscard]] const std::optional<QByteArray>& screenshot() const { return m_screenshot; }
    [[nodiscard]] QPlainTextEdit* description() const { return m_description; }

    void deleteScreenshot();
    QCoro::Task<> editScreenshot();
    QCoro::Task<> addAttachment();
    void removeAttachment(int index);
    QCoro::Task<> editAttachment(int index);


private:
    void rebuild();
    void showError();

    std::optional<QByteArray> m_screenshot;
    MediaPickFunction m_picker;
    FeedbackCallsRef m_calls;
    QStringList m_attachments;
    QVBoxLayout* m_column;
    QWidget* m_screenshotBlock;
    QPlainTextEdit* m_description;
    QLabel* m_counter;
    QLabel* m_error;
    QWidget* m_cards;
    QVBoxLayout* m_cardColumn;
    bool m_touched = false;
};

}  // namespace selvo::ui
