#include "selvo_deroruda/src/shell/dashboard/onboarding_steps.h"

#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcOnboardingSteps, "selvo.onboarding", QtInfoMsg)

namespace {

QColor tertiaryOr(const Theme& theme)
{
    return theme.colors.tertiary.isValid() ? theme.colors.tertiary : theme.colors.secondary;
}

// A step without an editor of its own: its name in a dashed box.
QWidget* placeholderCard(const QString& name, QWidget* parent)
{
    auto* card = new QLabel(name, parent);
    card->setObjectName(QStringLiteral("placeholder-") + name);
    card->setAlignment(Qt::AlignCenter);
    card->setMinimumHeight(64);
    card->setStyleSheet(QStringLiteral("QLabel { border: 1px dashed palette(mid); border-radius: 14px; padding: 12px;"
                                       " font-weight: 600; }"));
    return card;
}

QWidget* column(QWidget* parent, const std::vector<QString>& names, int spacing)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(spacing);
    for (const QString& name : names)
        layout->addWidget(placeholderCard(name, box));
    layout->addStretch(1);
    return box;
}

// A step whose editor the installed factory builds; its name in a dashed box
// without one.
QWidget* editorStep(OnboardingStep step, QWidget* parent)
{
    const RootScope* scope = RootScope::of(parent);
    const auto* editors = scope ? scope->holder<OnboardingStepEditors>() : nullptr;
    QWidget* editor = editors && editors->create ? editors->create(step, nullptr) : nullptr;
    if (!editor) {
        const QString name = step == OnboardingStep::language   ? QStringLiteral("ModularLanguagesWidget")
                             : step == OnboardingStep::country  ? QStringLiteral("ModularCountriesWidget")
                             : step == OnboardingStep::currency ? QStringLiteral("ModularCurrenciesWidget")
                                                                : QStringLiteral("ModularMembersWidget");
        return column(parent, {name}, 16);
    }
    QWidget* box = column(parent, {}, 16);
    static_cast<QVBoxLayout*>(box->layout())->insertWidget(0, editor);
    return box;
}

// The closing page: the celebration mark and the three quick actions.
QWidget* completionContent(const Store& store, std::function<void()> closePanel, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("completionStep"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(12);
    const Theme& theme = RootScope::themeOf(parent);
    auto* mark = new QLabel(box);
    mark->setFixedSize(100, 100);
    {
        QPixmap picture(QSize(100, 100) * box->devicePixelRatioF());
        picture.setDevicePixelRatio(box->devicePixelRatioF());
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 100, 100);
        gradient.setColorAt(0, withOpacity(theme.colors.primary, 0.15));
        gradient.setColorAt(1, withOpacity(tertiaryOr(theme), 0.10));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QRectF(0, 0, 100, 100));
        paintGlyph(p, QRectF(0, 0, 100, 100), icons::rounded("celebration"), theme.colors.primary, 48);
        p.end();
        mark->setPixmap(picture);
    }
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    const QString storeId = QString::fromStdString(store.id);
    const QString publicUrl = QString::fromStdString(store.getPublicUrl());
    QPointer<QWidget> self(box);
    auto pushAfterClose = [self, closePanel](const QString& location) {
        QPointer<Navigation> navigation(self ? Navigation::of(self) : nullptr);
        if (closePanel)
            closePanel();
        if (navigation)
            navigation->push(location);
    };
    auto* create = new QuickActionCard(icons::rounded("add_box"), dashboardText(box, DashboardText::createProduct),
                                       dashboardText(box, DashboardText::createProductHint), theme.colors.primary,
                                       [pushAfterClose, storeId] {
                                           pushAfterClose(QStringLiteral("/stores/") + storeId + QStringLiteral("/products/create"));
                                       },
                                       box);
    create->setObjectName(QStringLiteral("quickActionCreateProduct"));
    auto* preview = new QuickActionCard(
        icons::rounded("storefront"), dashboardText(box, DashboardText::previewStore),
        dashboardText(box, DashboardText::previewStoreHint), tertiaryOr(theme),
        [self, closePanel, publicUrl] {
            if (!self)
                return;
            QPointer<UrlLauncher> launcher(UrlLauncher::of(self));
            QPointer<QWidget> anchor(self->window());
            const QString error = dashboardText(self, DashboardText::error);
            if (closePanel)
                closePanel();
            if (launcher && !launcher->launch(QUrl(publicUrl)) && anchor)
                showSnackBar(anchor, error);
        },
        box);
    preview->setObjectName(QStringLiteral("quickActionPreviewStore"));
    auto* pixels = new QuickActionCard(icons::rounded("analytics"), dashboardText(box, DashboardText::addPixels),
                                       dashboardText(box, DashboardText::addPixelsHint), theme.colors.secondary,
                                       [pushAfterClose, storeId] {
                                           pushAfterClose(QStringLiteral("/stores/") + storeId + QStringLiteral("/integrations"));
                                       },
                                       box);
    pixels->setObjectName(QStringLiteral("quickActionAddPixels"));
    layout->addWidget(create);
    layout->addWidget(preview);
    layout->addWidget(pixels);
    layout->addStretch(1);
    return box;
}

}  // namespace

StepIcon::StepIcon(Glyph icon, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_color(std::move(color))
{
    setObjectName(QStringLiteral("stepIcon"));
    setFixedSize(50, 50);
}

void StepIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 50, 50);
    gradient.setColorAt(0, withOpacity(m_color, 0.15));
    gradient.setColorAt(1, withOpacity(m_color, 0.05));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QRectF(0, 0, 50, 50));
    paintGlyph(p, QRectF(0, 0, 50, 50), m_icon, m_color, 30, layoutDirection() == Qt::RightToLeft);
}

QuickActionCard::QuickActionCard(Glyph icon, QString title, QString subtitle, QColor color, std::function<void()> onTap,
                                 QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_color(std::move(color))
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, [this] { trigger(); });
    setFixedHeight(72);
}

void QuickActionCard::trigger()
{
    if (m_onTap)
        m_onTap();
}

void QuickActionCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF outer(rect());
    const QColor fill = theme.colors.surfaceContainerLow.isValid() ? theme.colors.surfaceContainerLow : theme.colors.surface;
    p.fillPath(roundedRect(outer, 16), fill);
    const QRectF square = mirrored(QRectF(8 + 4, (height() - 48) / 2.0, 48, 48), outer, direction);
    p.fillPath(roundedRect(square, 12), withOpacity(m_color, 0.10));
    paintGlyph(p, square, m_icon, m_color, 24);
    const QRectF text = mirrored(QRectF(12 + 48 + 16, 12, width() - 76 - 44, height() - 24), outer, direction);
    const int align = startSide(direction);
    p.setPen(theme.colors.onSurface);
    p.setFont(theme.text.titleSmall.withWeight(600).font());
    p.drawText(text.adjusted(0, 0, 0, -text.height() / 2), align | Qt::AlignBottom,
               elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_title, int(text.width())));
    p.setPen(theme.colors.onSurfaceVariant);
    p.setFont(theme.text.bodySmall.font());
    p.drawText(text.adjusted(0, text.height() / 2 + 2, 0, 0), align | Qt::AlignTop,
               elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_subtitle, int(text.width())));
    const QRectF chevron = mirrored(QRectF(width() - 36, (height() - 24) / 2.0, 24, 24), outer, direction);
    paintGlyph(p, chevron, icons::rounded("chevron_right", true), theme.colors.onSurfaceVariant, 22,
               direction == Qt::RightToLeft);
}

void QuickActionCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

BrandingStepContent::BrandingStepContent(Store store, QWidget* parent)
    : QWidget(parent)
    , m_store(latestStore(parent, store))  // a logo saved on an earlier visit of the step shows
{
    setObjectName(QStringLiteral("brandingStep"));
    if (m_store.logoUrl && !m_store.logoUrl->empty())
        m_logoUrl = QString::fromStdString(*m_store.logoUrl);
    m_storedLogo = m_logoUrl ? std::optional<std::string>(m_logoUrl->toStdString()) : std::nullopt;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    ImageFieldOptions logo;
    logo.initialUrl = m_logoUrl;
    logo.allowCompression = true;
    logo.quality = 80;
    logo.maxWidth = 300;
    logo.maxHeight = 200;
    logo.aspectRatio = 2.0;
    logo.aiAspectRatio = QStringLiteral("21:9");
    m_slot = new ImagePickerAndUploader(logo, this);
    m_slot->setObjectName(QStringLiteral("brandingImageSlot"));
    m_slot->setFixedWidth(300);
    layout->addWidget(m_slot, 0, Qt::AlignHCenter);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("brandingSaving"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(120, 4);
    m_progress->hide();
    layout->addWidget(m_progress, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_slot, &ImagePickerAndUploader::uploaded, this, [this](const QString& url) {
        m_logoUrl = url;
        saveImages();
    });
    connect(m_slot, &ImagePickerAndUploader::removed, this, [this] {
        m_logoUrl.reset();
        saveImages();
    });
}

void BrandingStepContent::setSaving(bool saving)
{
    m_saving = std::max(0, m_saving + (saving ? 1 : -1));
    if (!saving)
        m_saving = 0;  // whichever save finishes first clears it
    m_progress->setVisible(m_saving > 0);
}

QCoro::Task<> BrandingStepContent::saveImages()
{
    const std::optional<std::string> logo = m_logoUrl ? std::optional<std::string>(m_logoUrl->toStdString()) : std::nullopt;
    // Compared with what the store holds now, not with the logo the step opened
    // with: a logo put back after another one was saved is saved too.
    if (m_storedLogo && *m_storedLogo == logo)
        co_return;
    m_storedLogo = logo;
    QPointer<BrandingStepContent> guard(this);
    setSaving(true);
    StoreUpdate update;
    update.logoUrl = logo;
    if (!logo)
        update.setToNull = {"logoUrl"};
    std::exception_ptr failure;
    try {
        auto saving = StoreWriteQueue::of(this).send(m_store.id, std::move(update));
        co_await std::move(saving);
        qCInfo(lcOnboardingSteps) << "images saved";
    } catch (const std::exception& e) {
        qCWarning(lcOnboardingSteps) << "Failed to save images:" << e.what();
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        m_storedLogo.reset();  // unknown: the next choice is sent whatever it is
        showErrorSnackBar(guard, failureWording(failure));
    }
    guard->setSaving(false);
}

Glyph stepGlyph(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::branding:
        return icons::rounded("palette");
    case OnboardingStep::language:
        return icons::rounded("translate");
    case OnboardingStep::country:
        return icons::rounded("public");
    case OnboardingStep::currency:
        return icons::rounded("payments");
    case OnboardingStep::members:
        return icons::rounded("group");
    case OnboardingStep::deliveryService:
        return icons::rounded("local_shipping", true);
    case OnboardingStep::complete:
        break;
    }
    return icons::rounded("celebration");
}

QColor stepColor(OnboardingStep step, const QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    switch (step) {
    case OnboardingStep::branding:
    case OnboardingStep::country:
    case OnboardingStep::deliveryService:
        return theme.colors.tertiary;
    case OnboardingStep::currency:
        return theme.colors.secondary;
    case OnboardingStep::language:
    case OnboardingStep::members:
    case OnboardingStep::complete:
        break;
    }
    return theme.colors.primary;
}

QWidget* createStepContent(OnboardingStep step, const Store& store, std::function<void()> closePanel, QWidget* parent)
{
    switch (step) {
    case OnboardingStep::branding:
        return new BrandingStepContent(store, parent);
    case OnboardingStep::language:
    case OnboardingStep::country:
    case OnboardingStep::currency:
    case OnboardingStep::members:
        return editorStep(step, parent);
    case OnboardingStep::deliveryService: {
        // The hub's shipping cards in its order, those the guide offers.
        QWidget* box = column(parent, {}, 16);
        auto* layout = static_cast<QVBoxLayout*>(box->layout());
        int at = 0;
        for (QWidget* card : courierCards(box, store, CourierCard::Section::shipping, true))
            layout->insertWidget(at++, card);
        return box;
    }
    case OnboardingStep::complete:
        break;
    }
    return completionContent(store, std::move(closePanel), parent);
}

}  // namespace selvo::ui
