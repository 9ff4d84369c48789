#pragma once

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QRgb>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvo::ui {

class AlertCard;
class BusyButton;
class LogoField;
class Route;

// Opens the create-store dialog on the root overlay and returns at once; the
// dialog reports nothing back. A created store reaches the stores holder
// through the repository's create stream; the dialog then goes to its page.
Route* showCreateStoreDialog(QWidget* context);

// The form of a new store: logo, name, slug and main colour.
class ReraviriCreateStore final : public QWidget {
    Q_OBJECT
public:
    explicit ReraviriCreateStore(QWidget* parent = nullptr);
    ~ReraviriCreateStore() override;

    [[nodiscard]] FetchStatus status() const { return m_status; }
    [[nodiscard]] QRgb color() const { return m_color; }
    void setColor(QRgb color);
    [[nodiscard]] const std::optional<QString>& logoUrl() const { return m_logoUrl; }
    // Presses of the submit button; ignored while a creation runs.
    void submit();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> create();
    void render();
    void refreshTexts();
    // The failure as the merchant reads it now: a refusal's violations, else its wording in the current language.
    [[nodiscard]] std::optional<SelvoValidationException> shownError() const;
    [[nodiscard]] std::optional<QString> nameError() const;
    [[nodiscard]] std::optional<QString> slugError() const;
    // Scrolls to the first field showing a problem and focuses it.
    void revealFirstProblem();
    void onSlugEdited(const QString& text);

    FetchStatus m_status = FetchStatus::initial;
    std::exception_ptr m_failure;
    // The slug of a create whose outcome is unknown (the kit's writeOnce): the next try looks for it first.
    std::shared_ptr<LostWrite<std::string>> m_maybeLanded = std::make_shared<LostWrite<std::string>>();
    QRgb m_color = 0xFF26A69A;
    std::optional<QString> m_logoUrl;
    bool m_nameTouched = false;
    bool m_slugTouched = false;
    bool m_submitted = false;

    QVBoxLayout* m_column;
    AlertCard* m_alert = nullptr;
    QLabel* m_alertBody = nullptr;
    QLabel* m_title;
    LogoField* m_logo;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QLabel* m_nameHelp;
    QLabel* m_nameCounter;
    QLabel* m_slugLabel;
    QLineEdit* m_slug;
    QLabel* m_slugSuffix;
    QLabel* m_slugHelp;
    QLabel* m_colorLabel;
    QWidget* m_swatches;
    BusyButton* m_submit;
};

}  // namespace selvo::ui
