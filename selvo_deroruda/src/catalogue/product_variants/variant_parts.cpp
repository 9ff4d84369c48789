#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::variants {

namespace {

// The dialog surface: rounded, in the high container colour.
class DialogSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 24), RootScope::themeOf(this).colors.surfaceContainerHigh);
    }
};


}  // namespace

const i18n::Translations& variantTranslations(const QObject* view)
{
    return builderTranslations(view);
}

const WizardTexts& wizardTexts(const QObject* view)
{
    return builderTranslations(view).merchantStoreProductsCreateView().variantsWizard();
}

Wording wizardWording(const QString& (WizardTexts::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const WizardTexts& {
        return t.merchantStoreProductsCreateView().variantsWizard();
    }, text);
}

Wording generalWording(const QString& (GeneralTexts::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const GeneralTexts& { return t.app().general(); }, text);
}

Wording typeWording(VariantOptionType type)
{
    switch (type) {
    case VariantOptionType::color:
        return wizardWording(&WizardTexts::color);
    case VariantOptionType::image:
        return wizardWording(&WizardTexts::image);
    case VariantOptionType::text:
        break;
    }
    return wizardWording(&WizardTexts::text);
}

QString typeLabel(const QObject* view, VariantOptionType type)
{
    const WizardTexts& t = wizardTexts(view);
    switch (type) {
    case VariantOptionType::color:
        return t.color();
    case VariantOptionType::image:
        return t.image();
    case VariantOptionType::text:
        break;
    }
    return t.text();
}

Glyph typeGlyph(VariantOptionType type)
{
    switch (type) {
    case VariantOptionType::color:
        return icons::rounded("palette");
    case VariantOptionType::image:
        return icons::rounded("image");
    case VariantOptionType::text:
        break;
    }
    return icons::rounded("text_fields");
}

VariantImage::VariantImage(int size, double radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    setFixedSize(size, size);
}

void VariantImage::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_address = loadableImageAddress(value);
    if (m_address && !NetworkImageCache::instance().image(*m_address))
        NetworkImageCache::instance().load(*m_address, this, [this] { update(); });
    update();
}

void VariantImage::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void VariantImage::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(box, m_radius);
    p.fillPath(shape, QColor(0xFA, 0xFA, 0xFA));
    std::optional<QImage> image;
    if (m_address)
        image = NetworkImageCache::instance().image(*m_address);
    if (image && !image->isNull()) {
        p.save();
        p.setClipPath(shape);
        const QSizeF scaled = QSizeF(image->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        p.drawImage(target, *image);
        p.restore();
    } else {
        const double glyph = std::max(10.0, std::min(width(), height()) * 0.55);
        paintGlyph(p, QRectF(rect()), icons::rounded("image"), theme.colors.onSurfaceVariant, glyph);
    }
    p.setPen(QPen(m_selected ? theme.colors.primary : QColor(0xE0, 0xE0, 0xE0), m_selected ? 3 : 1));
    p.drawPath(shape);
    if (m_selected) {
        const QRectF badge(width() - 22, 4, 18, 18);
        p.setBrush(theme.colors.primary);
        p.setPen(Qt::NoPen);
        p.drawEllipse(badge);
        paintGlyph(p, badge, icons::check(), theme.colors.onPrimary, 14);
    }
}

ColorSwatch::ColorSwatch(int size, double radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    setFixedSize(size, size);
}

void ColorSwatch::setColor(std::optional<std::uint32_t> argb)
{
    m_color = argb;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(box, m_radius);
    p.fillPath(shape, m_color ? QColor::fromRgba(*m_color) : QColor(0xE0, 0xE0, 0xE0));
    p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    p.drawPath(shape);
    if (!m_color && m_icon)
        paintGlyph(p, QRectF(rect()), typeGlyph(VariantOptionType::color), QColor(0x75, 0x75, 0x75), width() * 0.55);
}

QWidget* dialogFrame(QWidget* context, Wording title, QWidget* body, const QList<QWidget*>& actions, int width)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* frame = new DialogSurface;
    frame->setFixedWidth(width + 48);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* heading = new QLabel(frame);
    showWording(heading, std::move(title), context);
    heading->setObjectName(QStringLiteral("variantDialogTitle"));
    heading->setFont(theme.text.titleLarge.withWeight(600).font());
    column->addWidget(heading);
    body->setParent(frame);
    column->addWidget(body, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* action : actions) {
        action->setParent(frame);
        row->addWidget(action);
    }
    column->addLayout(row);
    return frame;
}

Route* openVariantDialog(QWidget* context, QWidget* frame)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        host = OverlayHost::of(context);
    auto* route = new DialogRoute(Route::Options{}, frame);
    route->open(host);
    return route;
}

QLabel* dialogSectionTitle(QWidget* parent, Wording text)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* label = new QLabel(parent);
    showWording(label, std::move(text), parent);
    label->setFont(theme.text.labelMedium.withWeight(600).font());
    const QColor color = theme.colors.onSurfaceVariant.isValid() ? theme.colors.onSurfaceVariant : theme.colors.onSurface;
    label->setStyleSheet(QStringLiteral("color: %1; margin-bottom: 6px;").arg(color.name()));
    return label;
}

QWidget* dialogField(QWidget* parent, Wording label, const char* icon, QWidget* field)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QWidget(box);
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new GlyphView(icons::rounded(icon), theme.colors.onSurfaceVariant, 16, caption));
    auto* text = new QLabel(caption);
    showWording(text, std::move(label), parent);
    text->setFont(theme.text.bodySmall.font());
    row->addWidget(text, 1);
    column->addWidget(caption);
    field->setParent(box);
    column->addWidget(field);
    return box;
}

QPushButton* dialogButton(const QWidget* textsFrom, Wording text, const QString& variant, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    showWording(button, std::move(text), textsFrom);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    return button;
}

QWidget* textButton(QWidget* parent, Wording text, const char* icon, const QColor& color, const QString& objectName)
{
    auto* button = new QPushButton(parent);
    showWording(button, std::move(text), parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    button->setIcon(glyphIcon(icons::rounded(icon), color, 16));
    button->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

void styleChoice(QWidget* button)
{
    const Theme& theme = RootScope::themeOf(button);
    button->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: %2; border-color: %3; }")
                              .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name(),
                                   theme.colors.primary.name()));
}

QCoro::Task<bool> confirmVariantsWizardDelete(QWidget* context, Wording message, Wording title)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* text = new QLabel;
    showWording(text, std::move(message), context);
    text->setObjectName(QStringLiteral("variantsDeleteMessage"));
    text->setWordWrap(true);
    auto* cancel = dialogButton(context, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("variantsDeleteCancel"));
    auto* remove = dialogButton(context, generalWording(&GeneralTexts::deleteLabel), QStringLiteral("filled"),
                                QStringLiteral("variantsDeleteConfirm"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                              .arg(theme.colors.error.name(), theme.colors.onError.name()));
    QWidget* frame = dialogFrame(context, std::move(title), text, {cancel, remove}, 320);
    frame->setObjectName(QStringLiteral("variantsDeleteDialog"));
    Route* route = openVariantDialog(context, frame);
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, frame, [guard] {
        if (guard)
            guard->close(false);
    });
    QObject::connect(remove, &QPushButton::clicked, frame, [guard] {
        if (guard)
            guard->close(true);
    });
    auto result = route->result<bool>();
    const std::optional<bool> answer = co_await result;
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<QString>> showImagePickerDialog(QWidget* context, QStringList productImages)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("imagePickerGrid"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedSize(520, 400);
    auto* grid = new QWidget(scroll);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    constexpr int cell = (520 - 2 * 8 - 12) / 3;
    auto* cancel = dialogButton(context, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("imagePickerCancel"));
    QWidget* frame = dialogFrame(context, wizardWording(&WizardTexts::chooseImage), scroll, {cancel}, 520);
    frame->setObjectName(QStringLiteral("imagePickerDialog"));
    Route* route = openVariantDialog(context, frame);
    QPointer<Route> guard(route);
    for (int i = 0; i < productImages.size(); ++i) {
        auto* tile = new QPushButton(grid);
        tile->setObjectName(QStringLiteral("imagePickerCell%1").arg(i));
        tile->setFixedSize(cell, cell);
        tile->setFlat(true);
        auto* image = new VariantImage(cell, 12, tile);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setValue(productImages[i]);
        const QString url = productImages[i];
        QObject::connect(tile, &QPushButton::clicked, frame, [guard, url] {
            if (guard)
                guard->close(url);
        });
        layout->addWidget(tile, i / 3, i % 3);
    }
    layout->setRowStretch(static_cast<int>((productImages.size() + 2) / 3), 1);
    layout->setColumnStretch(3, 1);
    scroll->setWidget(grid);
    QObject::connect(cancel, &QPushButton::clicked, frame, [guard] {
        if (guard)
            guard->dismiss();
    });
    auto result = route->result<QString>();
    co_return co_await result;
}

}  // namespace selvo::ui::variants
