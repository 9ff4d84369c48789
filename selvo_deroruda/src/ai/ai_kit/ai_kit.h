#pragma once

#include "selvo/ai/ai_calculator.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace selvo {
struct AppConfig;
}

namespace selvo::ui {

// The calculator of the remote configuration above `context` (the built-in
// defaults while none is loaded).
[[nodiscard]] AiCalculator aiCalculatorFor(const QObject* context);
[[nodiscard]] AiCalculator aiCalculatorForConfig(const std::shared_ptr<const AppConfig>& config);

// A button label: the text alone (one line, elided) when the price is none
// or, with hideWhenNotPositive, not above 0; otherwise the text, the spacing
// and a price badge.
class AiGenerateLabelWithPrice final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString text;
        std::optional<double> price;
        QString currency;
        bool hideWhenNotPositive = true;
        AiPriceBadgeTone tone = AiPriceBadgeTone::onFilled;
        int spacing = 8;
    };
    explicit AiGenerateLabelWithPrice(Options options, QWidget* parent = nullptr);
    [[nodiscard]] bool showsPrice() const { return m_badge != nullptr; }

protected:
    bool event(QEvent* event) override;

private:
    AiPriceBadgeTone m_tone;
    QLabel* m_text;
    AiPriceBadge* m_badge = nullptr;
};

// The output size and reference-image resolution drop-downs, each shown when
// its flag is on; a value not among the items shows as the size list's first
// item, or as MEDIA_RESOLUTION_HIGH.
class ImageGenerationOutputSettingsForm final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showImageSize = true;
        bool showResolution = true;
        QString imageSize;
        QStringList imageSizes = {QStringLiteral("1K"), QStringLiteral("2K"), QStringLiteral("4K")};
        QString resolution;
        QString imageSizeLabel;
        QString resolutionLabel;
        std::function<QString(const QString& value)> imageSizeText;
        std::function<QString(const QString& value)> resolutionText;
        std::function<void(const QString&)> onImageSizeChanged;
        std::function<void(const QString&)> onResolutionChanged;
        int spacing = 12;
    };
    explicit ImageGenerationOutputSettingsForm(Options options, QWidget* parent = nullptr);
    [[nodiscard]] QComboBox* imageSizeBox() const { return m_size; }
    [[nodiscard]] QComboBox* resolutionBox() const { return m_resolution; }

    static const QStringList& resolutions();

private:
    QComboBox* m_size = nullptr;
    QComboBox* m_resolution = nullptr;
};

}  // namespace selvo::ui
