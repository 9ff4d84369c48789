#pragma once

#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

namespace selvo::ui {

// The form frame drawn as a side panel or bottom sheet for showPanel. It
// closes without a value on success; a new attempt clears the previous error.
// Its title and buttons follow a language change.
class FormPanel final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Wording title;
        QWidget* fields = nullptr;
        std::function<bool()> validate;
        std::function<void(const std::optional<SelvoValidationException>&)> onErrors;
        SubmitAction onSubmit;
        std::optional<int> width;  // 400 when absent
        bool askBeforeLeavingEdits = true;  // as FormDialog's
    };
    explicit FormPanel(Options options);

    void submit() { m_form.submit(); }
    [[nodiscard]] FutureStatus status() const { return m_form.status(); }
    [[nodiscard]] const std::optional<SelvoValidationException>& error() const { return m_form.error(); }
    // Laid out as a side panel: as its route shows it, which changes when the
    // window crosses the compact width while it is open.
    [[nodiscard]] bool isDesktop() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return !isDesktop(); }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void showTexts();
    void dress(bool side);

    Options m_options;
    FormSubmit m_form;
    bool m_built = false;
    QWidget* m_frame = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_submit = nullptr;
    QToolButton* m_close = nullptr;   // side panel, made when first needed
    QWidget* m_handle = nullptr;      // sheet, made when first needed
    bool m_side = false;
};

}  // namespace selvo::ui
