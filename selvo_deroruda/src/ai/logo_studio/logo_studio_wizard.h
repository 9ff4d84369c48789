#pragma once

#include "selvo_deroruda/src/ai/logo_studio/logo_calls.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace selvo::ui {
class SelvoWizardBottomBar;
class WindowResizeWatch;
}

namespace selvo::ui::logo_studio {

class LogoStudioGenerationController;
class LogoGeneratingPlaceholder;
class LogoStepProgress;
class LogoStudioStepIcon;

enum class WizardStepId { brand, style, colors, layout, refs };
inline constexpr int kLogoWizardSteps = 5;

// The logo studio's body: five briefing steps under a pinned header with a
// bottom bar, the busy view while a logo is drawn, then the results.
class LogoStudioWizardView final : public QWidget {
    Q_OBJECT
public:
    explicit LogoStudioWizardView(LogoCallsRef calls, QWidget* parent = nullptr);
    ~LogoStudioWizardView() override;

    void goNext();
    void goBack();

    [[nodiscard]] int stepIndex() const { return m_stepIndex; }
    [[nodiscard]] const LogoBriefAnswers& answers() const { return m_answers; }
    [[nodiscard]] LogoStudioGenerationController* generation() const { return m_generation; }
    [[nodiscard]] std::optional<GenerationSlot> pendingSlot() const { return m_pendingSlot; }
    [[nodiscard]] const std::optional<QString>& primaryUrl() const { return m_primaryUrl; }
    [[nodiscard]] const std::optional<QString>& iconUrl() const { return m_iconUrl; }
    [[nodiscard]] bool planAppIcon() const { return m_planAppIcon; }
    [[nodiscard]] bool canGoNext() const;
    [[nodiscard]] bool isStepValid(WizardStepId step) const;
    [[nodiscard]] QStringList aspectRatioChoices() const;
    [[nodiscard]] double estimatedDzd() const;
    [[nodiscard]] int styleColumns() const { return m_styleColumns; }

    // The result actions (public for the results view and tests).
    QCoro::Task<> dispatchPrimaryGeneration();
    QCoro::Task<> dispatchIconGeneration();
    QCoro::Task<> applyUrl(QString url, bool asIcon);
    QCoro::Task<> shareUrl(QString url);
    QCoro::Task<> downloadUrl(QString url);
    void copyUrl(const QString& url);
    QCoro::Task<> routeImageStudio(QString url);
    void restartBriefFromResults();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Body { steps, busy, results };
    [[nodiscard]] WizardStepId currentStep() const;
    [[nodiscard]] bool hasPrimary() const;
    [[nodiscard]] bool showsStepper() const;
    [[nodiscard]] QString effectiveModelId() const;
    void afterFirstFrame();
    void syncGeneration();
    void render();
    void renderHeader();
    void renderBar();
    void retranslate();

    // Step pages (logo_wizard_steps.cpp).
    QWidget* buildBrandStep();
    QWidget* buildStyleStep();
    QWidget* buildColorsStep();
    QWidget* buildLayoutStep();
    QWidget* buildRefsStep();
    void renderStyleGrid();
    void renderPalette();
    void renderLayout();
    void onImageModelSelected(const QString& id);
    void clampAspectRatioToModel();

    // Busy and results (logo_results.cpp).
    QWidget* buildBusyBody();
    QWidget* buildResults();
    void renderBusy();
    void renderResults();
    QCoro::Task<std::optional<QByteArray>> loadBytes(QString url);

    LogoBriefAnswers m_answers;
    int m_paletteKeySeq = 0;
    bool m_planAppIcon = false;
    LogoStudioGenerationController* m_generation = nullptr;
    std::optional<GenerationSlot> m_pendingSlot;
    std::optional<QString> m_primaryUrl;
    std::optional<QString> m_iconUrl;
    std::optional<QString> m_lastShownError;
    int m_stepIndex = 0;
    int m_previousStepIndex = 0;
    int m_styleColumns = 0;
    bool m_started = false;
    int m_shownBody = -1;
    int m_shownStep = -1;
    QPointer<QWidget> m_veil;

    // Frame.
    QWidget* m_header = nullptr;
    QLabel* m_headerLabel = nullptr;
    QWidget* m_stepHeader = nullptr;
    LogoStudioStepIcon* m_stepIcon = nullptr;
    QLabel* m_stepTitle = nullptr;
    QLabel* m_stepSubtitle = nullptr;
    QLabel* m_stepPill = nullptr;
    LogoStepProgress* m_progress = nullptr;
    QWidget* m_busyHeader = nullptr;
    QLabel* m_busyHeaderText = nullptr;
    QWidget* m_resultHeader = nullptr;
    QLabel* m_resultTitle = nullptr;
    QLabel* m_resultSubtitle = nullptr;
    QScrollArea* m_scroll = nullptr;
    QStackedWidget* m_bodies = nullptr;
    QStackedWidget* m_steps = nullptr;
    SelvoWizardBottomBar* m_bar = nullptr;
    WindowResizeWatch* m_resizeWatch = nullptr;

    // Brand.
    QLineEdit* m_logoName = nullptr;
    QPlainTextEdit* m_brief = nullptr;
    QLabel* m_logoNameLabel = nullptr;
    QLabel* m_briefLabel = nullptr;
    QLabel* m_brandCaption = nullptr;
    // Style.
    QWidget* m_styleGrid = nullptr;
    // Colors.
    QLabel* m_colorsCaption = nullptr;
    QLabel* m_colorsFootnote = nullptr;
    QWidget* m_paletteColumn = nullptr;
    QPushButton* m_addColor = nullptr;
    // Format.
    QWidget* m_modelRow = nullptr;
    QLabel* m_modelLabel = nullptr;
    QWidget* m_modelSelector = nullptr;
    QLabel* m_ratioLabel = nullptr;
    QComboBox* m_ratioBox = nullptr;
    QWidget* m_planSwitch = nullptr;
    QLabel* m_planTitle = nullptr;
    QLabel* m_planSubtitle = nullptr;
    QWidget* m_maskRow = nullptr;
    QPushButton* m_maskSquare = nullptr;
    QPushButton* m_maskCircle = nullptr;
    // References.
    QWidget* m_strip = nullptr;
    QVBoxLayout* m_refsLayout = nullptr;
    // Busy and results.
    LogoGeneratingPlaceholder* m_busyPlaceholder = nullptr;
    QWidget* m_results = nullptr;
};

}  // namespace selvo::ui::logo_studio
