#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"  // opensMenuUnder

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QToolButton;

namespace selvo::ui {

// A compact AI button opening a menu of models; choosing one reports its id
// and closes the menu. An empty list shows nothing. A selected id that is
// not listed highlights the first model without reporting it.
class ModelSelector final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::vector<AIModel> models;
        std::optional<QString> selectedId;
        std::function<void(const QString&)> onChanged;
        Wording tooltip;  // the button's tip, read again when the language changes
    };
    explicit ModelSelector(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QString highlightedId() const;
    // The menu with its rows (made when it first shows or is first asked for:
    // a catalogue lists hundreds of models).
    [[nodiscard]] QMenu* menu();
    [[nodiscard]] QToolButton* button() const { return m_button; }
    [[nodiscard]] QSize sizeHint() const override;
    // Its icon and caret whole: a row too narrow for it scrolls instead.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void fill();

    Options m_options;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    bool m_filled = false;
};

// The same button with a text-model section and an image-model section in
// one menu, which stays open after a choice so that both can be made.
class DualModelSelector final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::vector<AIModel> textModels;
        std::vector<AIModel> imageModels;
        std::optional<QString> selectedTextId;
        std::optional<QString> selectedImageId;
        std::function<void(const QString&)> onTextChanged;
        std::function<void(const QString&)> onImageChanged;
        Wording textTitle;  // the sections' heads and the button's tip, read again when the language changes
        Wording imageTitle;
        Wording tooltip;
    };
    explicit DualModelSelector(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QString highlightedTextId() const;
    [[nodiscard]] QString highlightedImageId() const;
    // The menu with its rows, made when it first shows or is first asked for.
    [[nodiscard]] QMenu* menu();
    [[nodiscard]] QToolButton* button() const { return m_button; }
    [[nodiscard]] QSize sizeHint() const override;
    // Its icon and caret whole: a row too narrow for it scrolls instead.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void fill();

    Options m_options;
    QString m_text;
    QString m_image;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    bool m_filled = false;
};

// The rows of the studio's output settings menu: output size, reference
// resolution with its cost, background and search grounding, in the language
// of the menu's window.
struct OutputSettingsMenuOptions final {
    QString imageSize;
    QString resolution;
    std::optional<QMap<QString, double>> resolutionCosts;
    QStringList backgroundOptions;
    std::optional<QString> background;
    bool googleSearch = false;
    bool imageSearch = false;
    bool showImageSize = true;
    bool showGrounding = false;
    std::function<void(const QString&)> onImageSize;
    std::function<void(const QString&)> onResolution;
    std::function<void(const QString&)> onBackground;
    std::function<void(bool)> onGoogleSearch;
    std::function<void(bool)> onImageSearch;
};
void buildImageGenerationOutputSettingsMenuItems(QMenu* menu, const OutputSettingsMenuOptions& options);

// The short labels of the output menu and the studio's settings tooltip; the
// resolution's in English, or in the language of the window above `context`.
[[nodiscard]] QString imageOutputSizeShortLabel(ImageOutputSize size);
[[nodiscard]] QString imageResolutionShortLabel(ImageResolution resolution);
[[nodiscard]] QString imageResolutionShortLabel(ImageResolution resolution, const QObject* context);

// A ratio drawn as an outline rectangle in a 20 × 20 square.
class AspectRatioIconWidget final : public QWidget {
    Q_OBJECT
public:
    explicit AspectRatioIconWidget(ImageAspectRatio ratio, bool selected = false, QWidget* parent = nullptr);
    // The rectangle drawn, centred in the square.
    [[nodiscard]] static QSizeF boxSize(ImageAspectRatio ratio);
    [[nodiscard]] QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageAspectRatio m_ratio;
    bool m_selected;
};

}  // namespace selvo::ui
