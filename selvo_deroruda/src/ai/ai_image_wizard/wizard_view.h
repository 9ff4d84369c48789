#pragma once

#include "selvo/files/file_object.h"
#include "selvo/image_prompt_templates/image_prompt_template.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/image_wizard_calls.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_rules.h"
#include "selvo_deroruda/src/kit/core/lost_generation.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class Animation;
class SelvoWizardBottomBar;
class ImageCache;

using TemplatesController = ResourceController<ImagePromptTemplateRepository, ImagePromptTemplate>;

// What the wizard needs from outside, with seams for tests.
struct ProductImagePromptWizardOptions {
    ImageWizardCallsRef calls;  // required: the templates, the generation and its reads
    QString productId;
    QString storeId;
    std::optional<QString> photoUrl;
    QStringList media;
    std::optional<int> initialSelectedMediaIndex;
    // The local date-time of an export's name; empty: now.
    std::function<QDateTime()> now;
    // Milliseconds since the epoch for picked images' ids; empty: now.
    std::function<qint64()> epochMs;
    // Picks stored files (folder, then multiple selection of jpg/jpeg/png/webp);
    // empty: the media picker.
    std::function<QCoro::Task<std::optional<std::vector<FileObject>>>(QWidget* context, QString folder)> pickMedia;
};

// The three steps of the wizard over one state: choose a template, choose
// the reference images and settings, generate and apply.
class ProductImagePromptWizardView final : public QWidget {
    Q_OBJECT
public:
    explicit ProductImagePromptWizardView(ProductImagePromptWizardOptions options, QWidget* parent = nullptr);
    ~ProductImagePromptWizardView() override;
    [[nodiscard]] QSize sizeHint() const override;

    // --- state, read by tests ---
    [[nodiscard]] ProductImagePromptStep step() const { return m_step; }
    [[nodiscard]] const std::vector<ProductImagePromptSource>& sources() const { return m_sources; }
    [[nodiscard]] const std::vector<ProductImagePromptSource>& selectedSources() const { return m_selected; }
    [[nodiscard]] const std::optional<ImagePromptTemplate>& selectedTemplate() const { return m_template; }
    [[nodiscard]] const Json& propValues() const { return m_propValues; }
    [[nodiscard]] bool isGenerating() const { return m_isGenerating; }
    [[nodiscard]] bool isExporting() const { return m_isExporting; }
    // The failure of the last generation, in the language shown.
    [[nodiscard]] std::optional<QString> generationError() const;
    [[nodiscard]] const std::optional<QString>& generatedImageUrl() const { return m_generatedImageUrl; }
    [[nodiscard]] QString labelOf(const ProductImagePromptSource& source) const;
    [[nodiscard]] TemplatesController* templates() const { return m_templates.get(); }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] bool canGoNext() const;
    [[nodiscard]] QString renderPrompt() const;
    [[nodiscard]] double estimatedCostDzd() const;

    // --- operations ---
    void selectTemplate(const ImagePromptTemplate& chosen);
    void handleNext();
    void handleBack();
    void toggleSource(const ProductImagePromptSource& source);
    void setSourceLabel(const QString& id, const QString& text);
    QCoro::Task<> pickSourceFromLibrary();
    void showCustomizeSettingsDialog();
    QCoro::Task<> generatePreview();
    QCoro::Task<> downloadGeneratedImage();
    QCoro::Task<> shareGeneratedImage();
    QCoro::Task<> openSetLabelDialog(ProductImagePromptSource source);

    // Settings-dialog changes (also the dialog's own callbacks).
    void setPropValue(const QString& key, const Json& value);
    void setAspectRatio(const QString& ratio);
    void setImageSize(const QString& size);
    void setResolution(const QString& resolution);
    void setShowAdvanced(bool on);
    void setCustomPrompt(const QString& text);
    [[nodiscard]] QString customPrompt() const;
    [[nodiscard]] const QString& aspectRatio() const { return m_aspectRatio; }
    [[nodiscard]] const QString& imageSize() const { return m_imageSize; }
    [[nodiscard]] const QString& resolution() const { return m_resolution; }
    [[nodiscard]] bool showAdvanced() const { return m_showAdvanced; }

signals:
    void stateChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr QSize kMinimumSize{360, 480};
    [[nodiscard]] const i18n::Translations& texts() const;
    void invalidateOutput();
    void changed();  // re-renders what depends on the state
    void render();
    void relabelSources();
    void renderTopBar();
    void renderBottomBar();
    void goTo(ProductImagePromptStep step, int previousIndex);
    void rebuildStep();
    void retranslateTemplateStep();
    void onScroll();
    void closeWith(std::optional<ProductImagePromptWizardResult> result);

    [[nodiscard]] QWidget* buildStepContent();
    [[nodiscard]] QWidget* buildTemplateStep();
    [[nodiscard]] QWidget* buildTemplateItems(QWidget* context);
    void rebuildTemplateItems();
    [[nodiscard]] QWidget* buildCustomizeStep();
    [[nodiscard]] QWidget* buildApplyStep();
    QCoro::Task<QString> pollForGeneratedImage(QString id);
    QCoro::Task<std::optional<QByteArray>> generatedImageBytes();
    [[nodiscard]] QDateTime localNow() const;

    ProductImagePromptWizardOptions m_options;
    std::unique_ptr<TemplatesController> m_templates;
    ProductImagePromptStep m_step = ProductImagePromptStep::templateStep;
    int m_previousStepIndex = 0;
    std::optional<ImagePromptTemplate> m_template;
    std::vector<ProductImagePromptSource> m_sources;
    std::vector<ProductImagePromptSource> m_selected;
    Json m_propValues = Json::object();
    QString m_aspectRatio = QStringLiteral("1:1");
    QString m_imageSize = QStringLiteral("2K");
    QString m_resolution = QStringLiteral("MEDIA_RESOLUTION_HIGH");
    bool m_showAdvanced = false;
    bool m_isGenerating = false;
    bool m_isExporting = false;
    // The last start whose answer was lost: the next one looks for its run first.
    std::shared_ptr<LostGenerationStart> m_lostStart = std::make_shared<LostGenerationStart>();
    std::optional<Wording> m_generationError;
    std::optional<QString> m_generatedImageUrl;
    QString m_customPrompt;
    QMap<QString, QString> m_sourceLabels;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_stepHolder = nullptr;
    QVBoxLayout* m_stepLayout = nullptr;
    QWidget* m_stepContent = nullptr;
    QWidget* m_transitionPicture = nullptr;
    Animation* m_transition = nullptr;
    QWidget* m_topBar = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_settings = nullptr;
    SelvoWizardBottomBar* m_bottomBar = nullptr;
    QPointer<QWidget> m_settingsDialog;
    bool m_closing = false;
    bool m_started = false;
};

// The source card of the customize step.
class SourceImageCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ProductImagePromptSource source;
        bool selected = false;
        QString label;
        std::function<void()> onTap;
        std::function<void()> onEditLabel;
    };
    explicit SourceImageCard(Options options, QWidget* parent = nullptr);
    [[nodiscard]] bool isSelected() const { return m_options.selected; }
    [[nodiscard]] QString label() const { return m_options.label; }
    [[nodiscard]] QSize sizeHint() const override { return {124, 148}; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeEditButton();
    Options m_options;
    QPushButton* m_edit;
};

}  // namespace selvo::ui
