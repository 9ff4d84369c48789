#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"

#include "selvo/config/app_config.h"
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui {

AiCalculator aiCalculatorForConfig(const std::shared_ptr<const AppConfig>& config)
{
    // Configurations are immutable and replaced whole: the last one's calculator is kept.
    static std::weak_ptr<const AppConfig> lastConfig;
    static std::optional<AiCalculator> lastCalculator;
    if (config && lastCalculator && lastConfig.lock() == config)
        return *lastCalculator;
    AiCalculator calculator;
    const Json merged = mergedAiModelsConfigJson(config.get());
    const Json models = merged["models"];
    if (models.isArray() && models.size() > 0)
        calculator = AiCalculator(parseModel<AiCalculatorConfig>(merged.dump()));
    if (config) {
        lastConfig = config;
        lastCalculator = calculator;
    }
    return calculator;
}

AiCalculator aiCalculatorFor(const QObject* context)
{
    const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
    return aiCalculatorForConfig(provider ? provider->config() : nullptr);
}

AiGenerateLabelWithPrice::AiGenerateLabelWithPrice(Options options, QWidget* parent)
    : QWidget(parent), m_tone(options.tone)
{
    setObjectName(QStringLiteral("aiGenerateLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(options.spacing);
    m_text = new QLabel(options.text);
    m_text->setObjectName(QStringLiteral("aiGenerateLabelText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    row->addWidget(m_text, 1);
    const bool hidden = !options.price || (options.hideWhenNotPositive && *options.price <= 0);
    if (!hidden) {
        m_badge = new AiPriceBadge(*options.price, options.currency, options.tone);
        row->addWidget(m_badge);
    }
}

// On a filled button the text takes the button's on-primary colour: a label
// inside a button does not inherit the colour the style sheet gives the button.
bool AiGenerateLabelWithPrice::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && m_tone == AiPriceBadgeTone::onFilled)
        m_text->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.onPrimary.name()));
    return QWidget::event(event);
}

const QStringList& ImageGenerationOutputSettingsForm::resolutions()
{
    static const QStringList values = {QStringLiteral("MEDIA_RESOLUTION_LOW"), QStringLiteral("MEDIA_RESOLUTION_MEDIUM"),
                                       QStringLiteral("MEDIA_RESOLUTION_HIGH")};
    return values;
}

namespace {

QComboBox* outputBox(QVBoxLayout* column, const QString& label, const QStringList& items, const QString& current,
                     const QString& fallback, const std::function<QString(const QString&)>& textOf,
                     std::function<void(const QString&)> onChanged, const QString& name)
{
    auto* title = new QLabel(label);
    title->setObjectName(name + QStringLiteral("Label"));
    column->addWidget(title);
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const QString& item : items)
        box->addItem(textOf ? textOf(item) : item, item);
    const int at = items.indexOf(current);
    box->setCurrentIndex(at >= 0 ? at : int(items.indexOf(fallback)));
    QObject::connect(box, &QComboBox::activated, box, [box, onChanged = std::move(onChanged)](int index) {
        if (onChanged && index >= 0)
            onChanged(box->itemData(index).toString());
    });
    column->addWidget(box);
    return box;
}

}  // namespace

ImageGenerationOutputSettingsForm::ImageGenerationOutputSettingsForm(Options options, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imageGenerationOutputSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (options.showImageSize)
        m_size = outputBox(column, options.imageSizeLabel, options.imageSizes, options.imageSize,
                           options.imageSizes.value(0), options.imageSizeText, options.onImageSizeChanged,
                           QStringLiteral("imageSizeBox"));
    if (options.showImageSize && options.showResolution)
        column->addSpacing(options.spacing);
    if (options.showResolution)
        m_resolution = outputBox(column, options.resolutionLabel, resolutions(), options.resolution,
                                 QStringLiteral("MEDIA_RESOLUTION_HIGH"), options.resolutionText,
                                 options.onResolutionChanged, QStringLiteral("resolutionBox"));
}

}  // namespace selvo::ui
