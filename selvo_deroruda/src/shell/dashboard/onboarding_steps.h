#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QProgressBar;

namespace selvo::ui {

class ImagePickerAndUploader;

// The step mark of the wizard's header: a 50-wide circle with a diagonal
// gradient of the colour (15 % to 5 %) holding the glyph at 30.
class StepIcon final : public QWidget {
    Q_OBJECT
public:
    StepIcon(Glyph icon, QColor color, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {50, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_icon;
    QColor m_color;
};

// A tappable card of the completion page: glyph on a tinted square, title
// over subtitle, a chevron at the end.
class QuickActionCard final : public QWidget {
    Q_OBJECT
public:
    QuickActionCard(Glyph icon, QString title, QString subtitle, QColor color, std::function<void()> onTap,
                    QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {360, 72}; }
    [[nodiscard]] const QString& title() const { return m_title; }
    void trigger();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Glyph m_icon;
    QString m_title;
    QString m_subtitle;
    QColor m_color;
    std::function<void()> m_onTap;
};

// The branding step: the logo slot, showing the holder's copy of the store; a
// new or removed logo is saved at once unless the store holds it already.
class BrandingStepContent final : public QWidget {
    Q_OBJECT
public:
    explicit BrandingStepContent(Store store, QWidget* parent = nullptr);
    [[nodiscard]] ImagePickerAndUploader* slot() const { return m_slot; }
    [[nodiscard]] bool isSaving() const { return m_saving > 0; }

private:
    QCoro::Task<> saveImages();
    void setSaving(bool saving);

    Store m_store;
    std::optional<QString> m_logoUrl;
    // The logo the store holds as far as the step knows (the last one sent);
    // unknown after a failed save.
    std::optional<std::optional<std::string>> m_storedLogo;
    int m_saving = 0;
    ImagePickerAndUploader* m_slot;
    QProgressBar* m_progress;
};

// The header glyph and colour of a step.
[[nodiscard]] Glyph stepGlyph(OnboardingStep step);
[[nodiscard]] QColor stepColor(OnboardingStep step, const QWidget* context);

// The editors of the language, currency, country and members steps, which
// the store settings build over the current store; the application installs
// them in the root scope (the dashboard does not depend on the settings).
class OnboardingStepEditors final : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(OnboardingStep step, QWidget* parent)>;
    explicit OnboardingStepEditors(Factory create, QObject* parent = nullptr) : QObject(parent), create(std::move(create)) {}
    // None for a step it does not build.
    Factory create;
};

// The content of a step; `closePanel` ends the wizard (the completion page's
// quick actions close it before they move on).
[[nodiscard]] QWidget* createStepContent(OnboardingStep step, const Store& store, std::function<void()> closePanel,
                                         QWidget* parent);

}  // namespace selvo::ui
