#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QCoroTask>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace selvo::ui {

class TypedFieldEdits;

// A form frame with an asynchronous submit: validates, runs the action once
// at a time, shows a busy mark, and turns any failure into the messages of a
// red alert card above the fields, or, once the frame has closed, in a snack
// bar over its window (FormSubmit). Its title and buttons follow a language
// change (a title given as a function of the texts is read again).
class FormDialog final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Wording title;                 // empty: no header
        bool asDialog = true;
        QWidget* fields = nullptr;     // the form's fields
        std::function<bool()> validate;  // absent: always valid
        // Called with the last error so fields can show their own messages.
        std::function<void(const std::optional<SelvoValidationException>&)> onErrors;
        SubmitAction onSubmit;
        Wording submitLabel;           // empty: "Save"
        Glyph submitIcon;              // empty: the save mark
        bool showCancelButton = false;
        bool popOnSuccess = true;
        bool fullscreenOnMobile = false;
        int maxWidth = 500;            // a dialog's widest; fields that need more room ask for it
        // The merchant's ways out ask before they drop what was typed, ticked
        // or chosen in the fields (askBeforeLeavingTypedEdits). False for a
        // dialog that is no form of the merchant's work: a search, a picker, a question.
        bool askBeforeLeavingEdits = true;
    };

    explicit FormDialog(Options options, QWidget* parent = nullptr);

    void submit() { m_form.submit(); }
    [[nodiscard]] FutureStatus status() const { return m_form.status(); }
    [[nodiscard]] const std::optional<SelvoValidationException>& error() const { return m_form.error(); }
    [[nodiscard]] bool isFullscreen() const { return m_fullscreen; }
    [[nodiscard]] bool fullscreenIn(int windowWidth) const
    {
        return m_options.asDialog && m_options.fullscreenOnMobile && windowWidth < 600;
    }

    [[nodiscard]] QSize sizeHint() const override;
    // Its height is its size hint's at any width (see heightHoldingScrollContent).
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void showTexts();
    void closeRoute(std::optional<std::any> value);

    Options m_options;
    FormSubmit m_form;
    bool m_built = false;
    bool m_fullscreen = false;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_submit = nullptr;
    TypedFieldEdits* m_edits = nullptr;
};

// The height `dialog` needs to show `scroll`'s content whole at the width it
// has: the dialog's layout hint with the scroll area's own hint, which keeps
// the size its content had when first measured, replaced by the content's.
[[nodiscard]] int heightHoldingScrollContent(const QWidget* dialog, const QScrollArea* scroll);
// Lays `dialog`'s route out again, on a later turn, whenever `scroll`'s
// content asks for another size: rows and cards a change shows on a later
// turn than it made them, content loaded after the dialog opened.
void relayoutWithScrollContent(QWidget* dialog, QScrollArea* scroll);

// Opens a form dialog on the root overlay; completes with the submit's value
// (popOnSuccess) or nothing when it is closed otherwise.
Route* openFormDialog(QWidget* context, FormDialog* dialog);
template <typename T>
QCoro::Task<std::optional<T>> showFormDialog(QWidget* context, FormDialog* dialog)
{
    auto result = openFormDialog(context, dialog)->template result<T>();
    co_return co_await result;
}

}  // namespace selvo::ui
