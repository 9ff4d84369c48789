// The landing ratios of an image model and the ratio drop-down.
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_fields.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_model_lookup.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcLandingRatios, "selvo.landing_images")

const std::vector<ImageAspectRatio>& landingCandidates()
{
    static const std::vector<ImageAspectRatio> candidates = {
        ImageAspectRatio::portrait9x32,   ImageAspectRatio::landingPage,   ImageAspectRatio::landingPage1x6,
        ImageAspectRatio::landingPage1x5, ImageAspectRatio::landingPage1x4, ImageAspectRatio::story,
        ImageAspectRatio::square,         ImageAspectRatio::portrait3x4,   ImageAspectRatio::landscape4x3,
        ImageAspectRatio::landscape16x9,  ImageAspectRatio::landscape32x9};
    return candidates;
}

template <class Keep>
std::vector<ImageAspectRatio> candidatesWhere(Keep keep)
{
    std::vector<ImageAspectRatio> kept;
    for (ImageAspectRatio ratio : landingCandidates())
        if (keep(aspectRatioLabel(ratio).toStdString()))
            kept.push_back(ratio);
    return kept;
}

// The ratio's shape, filled, in a square icon.
QIcon ratioShapeIcon(ImageAspectRatio ratio, const QColor& color)
{
    constexpr int side = 18;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    const double r = aspectRatioValue(ratio).value_or(1.0);
    const double w = r >= 1 ? side - 2 : std::max(3.0, (side - 2) * r);
    const double h = r >= 1 ? std::max(3.0, (side - 2) / r) : side - 2;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.2));
    p.setBrush(withOpacity(color, 0.18));
    p.drawRoundedRect(QRectF((side - w) / 2, (side - h) / 2, w, h), 2, 2);
    return QIcon(pixmap);
}

}  // namespace

namespace landing_images {

LandingModelLookup lookUpLandingModel(const QString& modelId, const QObject* context)
{
    LandingModelLookup found;
    const QString id = modelId.trimmed();
    if (id.isEmpty())
        return found;
    const ConfigProvider* provider = ConfigProvider::of(context);
    const AppConfig* config = provider ? provider->config().get() : nullptr;
    const std::optional<ModelsCatalogConfig> none;
    const std::optional<ModelsCatalogConfig>& catalog = config ? config->models : none;
    found.row = catalogRowForModelId(catalog, id.toStdString());
    try {
        found.caps = resolveImageGenCaps(found.row, id.toStdString());
    } catch (const std::exception& error) {
        // A malformed row must not take the settings down: its built-in capabilities apply.
        qCWarning(lcLandingRatios) << "catalogue row of" << id << "unreadable:" << error.what();
        found.caps = resolveImageGenCaps(std::nullopt, id.toStdString());
    }
    if (found.row && catalog) {
        const auto lower = [](const std::string& text) { return QString::fromStdString(text).toLower(); };
        const QString slug = lower(found.row->providerSlug);
        const auto registered = std::find_if(catalog->providers.begin(), catalog->providers.end(),
                                             [&](const ProviderRegistryRow& p) { return lower(p.slug) == slug; });
        found.googleProvider = registered != catalog->providers.end() ? lower(registered->kind) == QLatin1String("google")
                                                                      : slug == QLatin1String("google");
    }
    return found;
}

// --- the field ---

void paintReadingSide(QComboBox* box)
{
    QStylePainter painter(box);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    option.currentIcon = box->itemIcon(box->currentIndex());
    option.iconSize = box->iconSize();
    const QIcon icon = option.currentIcon;
    const QString text = option.currentText;
    option.currentIcon = QIcon();
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRectF outer(box->rect());
    const Qt::LayoutDirection direction = box->layoutDirection();
    QRectF inner = outer.adjusted(16, 0, -30, 0);
    if (!icon.isNull()) {
        const QSize side = box->iconSize();
        const QRectF iconRect(inner.left(), inner.center().y() - side.height() / 2.0, side.width(), side.height());
        icon.paint(&painter, mirrored(iconRect, outer, direction).toRect());
        inner.setLeft(inner.left() + side.width() + 12);
    }
    const QRectF textRect = mirrored(inner, outer, direction);
    painter.setPen(box->palette().color(QPalette::Text));
    painter.drawText(textRect, Qt::AlignVCenter | startSide(direction),
                     elidedInOwnDirection(QFontMetricsF(box->fontMetrics()), text, int(textRect.width())));
}

void ReadingSideComboBox::paintEvent(QPaintEvent*)
{
    paintReadingSide(this);
}

void paintAtReadingSide(QComboBox* box)
{
    struct Filter final : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            paintReadingSide(static_cast<QComboBox*>(watched));
            return true;
        }
    };
    if (box)
        box->installEventFilter(new Filter(box));
}

}  // namespace landing_images

std::vector<ImageAspectRatio> imageLandingPageAspectRatiosForModel(const std::optional<QString>& modelId,
                                                                   const QObject* context)
{
    const QString id = modelId.value_or(QString()).trimmed();
    if (!id.isEmpty()) {
        const landing_images::LandingModelLookup model = landing_images::lookUpLandingModel(id, context);
        const std::vector<std::string>& allowed = model.caps->aspectRatios;
        std::vector<ImageAspectRatio> kept = candidatesWhere([&](const std::string& value) {
            return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
        });
        if (!kept.empty())
            return kept;
    }
    const ImageModelGenerationProfile profile = imageModelGenerationProfileFor(modelId, context);
    std::vector<ImageAspectRatio> kept = candidatesWhere([&](const std::string& value) {
        return !profile.landingPageHiddenAspectRatios.contains(QString::fromStdString(value));
    });
    return kept.empty() ? landingCandidates() : kept;
}

ImageAspectRatio clampLandingPageAspectRatio(ImageAspectRatio ratio, const std::optional<QString>& modelId,
                                             const QObject* context)
{
    const std::vector<ImageAspectRatio> offered = imageLandingPageAspectRatiosForModel(modelId, context);
    return std::find(offered.begin(), offered.end(), ratio) != offered.end() ? ratio : offered.front();
}

// --- the drop-down ---

ImageLandingPageAspectRatioDropdown::ImageLandingPageAspectRatioDropdown(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("aspectRatioDropdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new QLabel(m_options.label);
    label->setObjectName(QStringLiteral("aspectRatioLabel"));
    column->addWidget(label);
    m_box = new landing_images::ReadingSideComboBox;
    m_box->setObjectName(QStringLiteral("aspectRatioBox"));
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(8);
    m_box->setIconSize(QSize(18, 18));
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_box);
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(m_offered.size()))
            return;
        m_options.value = m_offered[std::size_t(index)];
        if (m_options.onChanged)
            m_options.onChanged(m_options.value);
    });
    fill();
    scheduleSync();
}

void ImageLandingPageAspectRatioDropdown::setOptions(Options options)
{
    m_options = std::move(options);
    if (auto* label = findChild<QLabel*>(QStringLiteral("aspectRatioLabel")))
        label->setText(m_options.label);
    fill();
    scheduleSync();
}

void ImageLandingPageAspectRatioDropdown::fill()
{
    m_offered = imageLandingPageAspectRatiosForModel(m_options.imageModelId, this);
    const QColor shape = RootScope::themeOf(this).colors.onSurfaceVariant;
    m_box->clear();
    for (ImageAspectRatio ratio : m_offered)
        m_box->addItem(ratioShapeIcon(ratio, shape), aspectRatioDisplayName(ratio, this), aspectRatioLabel(ratio));
    const auto at = std::find(m_offered.begin(), m_offered.end(), m_options.value);
    m_box->setCurrentIndex(at == m_offered.end() ? 0 : int(at - m_offered.begin()));
}

void ImageLandingPageAspectRatioDropdown::scheduleSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncQueued = false;
            fill();  // the view may have been placed under a scope since
            if (m_offered.empty()
                || std::find(m_offered.begin(), m_offered.end(), m_options.value) != m_offered.end())
                return;
            m_options.value = m_offered.front();
            if (m_options.onChanged)
                m_options.onChanged(m_options.value);
        },
        Qt::QueuedConnection);
}

}  // namespace selvo::ui
