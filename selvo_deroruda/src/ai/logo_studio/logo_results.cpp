// The logo studio's two dispatches, the busy view, and the results with
// their actions.
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_wizard.h"

#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_generation_controller.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_texts.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_wizard_parts.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvo::ui::logo_studio {

namespace {

constexpr qint64 kLogoBytesMax = 50LL * 1024 * 1024;

// A generated picture from the image cache, fitted without cropping.
class LogoImageView final : public QWidget {
public:
    LogoImageView(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("logoImage"));
        setMinimumHeight(240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(300);
        ImageCache* cache = ImageCache::of(this);
        connect(cache, &ImageCache::loaded, this, [this](const QString& url) {
            if (url == m_url)
                update();
        });
        cache->load(m_url);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const std::optional<QImage> image = ImageCache::of(this)->image(m_url);
        if (!image || image->isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(theme.colors.surfaceContainerHighest, 0.6));
            painter.drawPath(roundedRect(QRectF(rect()), 12));
            return;
        }
        QSizeF size = image->size();
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setClipPath(roundedRect(box, 12));
        painter.drawImage(box, *image);
    }

private:
    QString m_url;
};

QPushButton* actionButton(QWidget* parent, const QString& text, const char* name, const char* variant, const char* icon)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    if (icon) {
        const Theme& theme = RootScope::themeOf(parent);
        const QColor color = QLatin1String(variant) == QLatin1String("filled") ? theme.colors.onPrimary : theme.colors.primary;
        button->setIcon(glyphIcon(icons::rounded(icon), color, 18));
    }
    return button;
}

}  // namespace

// --- dispatches ---

QCoro::Task<> LogoStudioWizardView::dispatchPrimaryGeneration()
{
    if (brandStem(m_answers.logoName, m_answers.brief).trimmed().isEmpty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().enterLogoOrBrandName();
        });
        m_stepIndex = int(WizardStepId::brand);
        render();
        co_return;
    }
    if (enabledPaletteArgb(m_answers.palette).empty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().turnOnAtLeastOneBrand();
        });
        m_stepIndex = int(WizardStepId::colors);
        render();
        co_return;
    }
    QPointer<LogoStudioWizardView> guard(this);
    // The slot is known before the request leaves, so no answer finds it empty.
    m_pendingSlot = GenerationSlot::primary;
    m_lastShownError.reset();
    auto submitting = m_generation->submitGenerateLogo(mainLogoRequest(m_answers));
    const auto result = co_await std::move(submitting);
    if (!guard || result.superseded)
        co_return;
    if (result.success) {
        showSuccessSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().logoGenerationStarted();
        });
        m_lastShownError.reset();
    } else {
        m_pendingSlot.reset();
        if (result.error)
            showErrorSnackBar(this, *result.error);
        else
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().stores().views().aiTools().logoStudioScreen().failedToStartGeneration();
            });
    }
    render();
}

QCoro::Task<> LogoStudioWizardView::dispatchIconGeneration()
{
    if (enabledPaletteArgb(m_answers.palette).empty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().turnOnAtLeastOneBrand();
        });
        co_return;
    }
    QPointer<LogoStudioWizardView> guard(this);
    m_pendingSlot = GenerationSlot::icon;
    m_lastShownError.reset();
    auto submitting = m_generation->submitGenerateLogo(iconVariantRequest(m_answers));
    const auto result = co_await std::move(submitting);
    if (!guard || result.superseded)
        co_return;
    if (result.success) {
        showSuccessSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().logoGenerationStarted();
        });
        m_lastShownError.reset();
    } else {
        m_pendingSlot.reset();
        if (result.error)
            showErrorSnackBar(this, *result.error);
        else
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().stores().views().aiTools().logoStudioScreen().failedToStartGeneration();
            });
    }
    render();
}

void LogoStudioWizardView::restartBriefFromResults()
{
    m_primaryUrl.reset();
    m_iconUrl.reset();
    m_previousStepIndex = m_stepIndex;
    m_stepIndex = int(WizardStepId::refs);
    m_lastShownError.reset();
    m_pendingSlot.reset();
    m_generation->resetOutcome();  // also abandons a running icon variant
    render();
}

// --- busy view ---

QWidget* LogoStudioWizardView::buildBusyBody()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("logoBusyBody"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 0);
    m_busyPlaceholder = new LogoGeneratingPlaceholder({}, std::chrono::milliseconds(1200), page);
    column->addWidget(m_busyPlaceholder);
    return page;
}

void LogoStudioWizardView::renderBusy()
{
    const auto& scr = logoTexts(this);
    m_busyPlaceholder->setLabel(m_pendingSlot == GenerationSlot::icon
                                    ? scr.renderingAppIconVariant()
                                    : scr.generatingLogo() + QLatin1Char('\n') + scr.refiningCurvesAndContrast());
}

// --- results ---

QWidget* LogoStudioWizardView::buildResults()
{
    m_results = new QWidget;
    m_results->setObjectName(QStringLiteral("logoResults"));
    auto* column = new QVBoxLayout(m_results);
    column->setContentsMargins(0, 8, 0, 0);
    return m_results;
}

void LogoStudioWizardView::renderResults()
{
    // Rebuilt only when what it shows changed; the old content goes later, as
    // its button may be the one being clicked.
    const bool iconRunning = m_generation->busy() && m_pendingSlot == GenerationSlot::icon;
    const QString signature = QStringList{m_primaryUrl.value_or(QString()), m_iconUrl.value_or(QString()),
                                          iconRunning ? QStringLiteral("1") : QString(),
                                          m_generation->busy() ? QStringLiteral("b") : QString(),
                                          m_planAppIcon ? QStringLiteral("p") : QString()}
                                  .join(QLatin1Char('|'));
    if (m_results->property("signature").toString() == signature && m_results->layout()->count() > 0)
        return;
    m_results->setProperty("signature", signature);
    auto* column = static_cast<QVBoxLayout*>(m_results->layout());
    retireLayoutItems(column);
    auto* content = new QWidget(m_results);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    const auto& scr = logoTexts(this);
    if (iconRunning)
        list->addWidget(new LogoGeneratingPlaceholder(scr.renderingAppIconVariant(), std::chrono::milliseconds(1200), content));

    const QString primary = m_primaryUrl.value_or(QString());
    list->addWidget(new LogoImageView(primary, content));
    auto* actions = new QWidget(content);
    auto* flow = new FlowLayout(actions, 8, 8);
    const auto add = [&](QWidget* host, FlowLayout* into, const QString& text, const char* name, const char* variant,
                         const char* icon, std::function<void()> run) {
        QPushButton* button = actionButton(host, text, name, variant, icon);
        connect(button, &QPushButton::clicked, this, std::move(run));
        into->addWidget(button);
        return button;
    };
    add(actions, flow, scr.download(), "logoDownload", "filled", "download", [this, primary] { downloadUrl(primary); });
    add(actions, flow, scr.share(), "logoShare", "tonal", "share", [this, primary] { shareUrl(primary); });
    add(actions, flow, scr.copyLink(), "logoCopyLink", "tonal", "link", [this, primary] { copyUrl(primary); });
    add(actions, flow, scr.setAsStoreLogo(), "logoSetStoreLogo", "tonal", "storefront",
        [this, primary] { applyUrl(primary, false); });
    add(actions, flow, scr.editInImageStudio(), "logoEditInStudio", "tonal", "edit",
        [this, primary] { routeImageStudio(primary); });
    list->addWidget(actions);

    const QString icon = m_iconUrl.value_or(QString()).trimmed();
    if (!icon.isEmpty()) {
        auto* heading = new QLabel(scr.appIcon(), content);
        heading->setObjectName(QStringLiteral("logoAppIconHeading"));
        heading->setFont(RootScope::themeOf(this).text.titleMedium.withWeight(700).font());
        list->addSpacing(8);
        list->addWidget(heading);
        list->addWidget(new LogoImageView(icon, content));
        auto* iconActions = new QWidget(content);
        auto* iconFlow = new FlowLayout(iconActions, 8, 8);
        add(iconActions, iconFlow, scr.download(), "logoIconDownload", "filled", "download",
            [this, icon] { downloadUrl(icon); });
        add(iconActions, iconFlow, scr.share(), "logoIconShare", "tonal", "share", [this, icon] { shareUrl(icon); });
        add(iconActions, iconFlow, scr.setAsStoreIcon(), "logoSetStoreIcon", "tonal", "storefront",
            [this, icon] { applyUrl(icon, true); });
        list->addWidget(iconActions);
    } else if (m_planAppIcon) {
        auto* generate = actionButton(content, scr.generateIconVariant(), "logoGenerateIcon", "tonal", "apps");
        generate->setEnabled(!m_generation->busy());
        connect(generate, &QPushButton::clicked, this, [this] { dispatchIconGeneration(); });
        list->addWidget(generate, 0, Qt::AlignLeading);
    }
    auto* edit = actionButton(content, scr.editBriefing(), "logoEditBriefing", "text", "arrow_back");
    connect(edit, &QPushButton::clicked, this, [this] { restartBriefFromResults(); });
    list->addWidget(edit, 0, Qt::AlignLeading);
    column->addWidget(content);
}

// --- actions ---

QCoro::Task<std::optional<QByteArray>> LogoStudioWizardView::loadBytes(QString url)
{
    try {
        auto fetching = fetchGeneratedImage(std::move(url), ImageFetchLimits{.maxBytes = kLogoBytesMax});
        std::optional<QByteArray> bytes = co_await std::move(fetching);
        if (bytes && bytes->isEmpty())
            bytes.reset();
        co_return bytes;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> LogoStudioWizardView::downloadUrl(QString url)
{
    QPointer<LogoStudioWizardView> guard(this);
    const QString base = logoFileBase(m_answers.logoName);
    auto loading = loadBytes(std::move(url));
    const std::optional<QByteArray> bytes = co_await std::move(loading);
    if (!guard)
        co_return;
    if (!bytes) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().logoStudioScreen().failedToStartGeneration();
        });
        co_return;
    }
    try {
        auto saving = saveExportedImageBytes(this, *bytes, mimeTypeForImageExtension(QStringLiteral("png")),
                                             QStringLiteral("png"), base);
        co_await std::move(saving);
        if (guard)
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.app().stores().views().aiTools().logoStudioScreen().download();
            });
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().stores().views().aiTools().logoStudioScreen().failedToStartGeneration();
            });
    }
}

QCoro::Task<> LogoStudioWizardView::shareUrl(QString url)
{
    QPointer<LogoStudioWizardView> guard(this);
    const QString name = logoFileBase(m_answers.logoName) + QStringLiteral("_selvo_logo.png");
    auto loading = loadBytes(url);
    const std::optional<QByteArray> bytes = co_await std::move(loading);
    if (!guard)
        co_return;
    SharePlugin* sharing = SharePlugin::of(this);
    bool shared = false;
    if (bytes) {
        try {
            auto task = sharing->share(this, SharedFile{*bytes, mimeTypeForImageExtension(QStringLiteral("png")), name}, url);
            co_await std::move(task);
            shared = true;
        } catch (const std::exception&) {
        }
    }
    if (!shared && guard) {
        try {
            auto task = SharePlugin::of(this)->share(this, std::nullopt, url);
            co_await std::move(task);
        } catch (const std::exception&) {
        }
    }
}

void LogoStudioWizardView::copyUrl(const QString& url)
{
    UrlLauncher::of(this)->copyText(url);
    showSuccessSnackBar(this, [](const i18n::Translations& t) {
        return t.app().stores().views().aiTools().logoStudioScreen().linkCopied();
    });
}

QCoro::Task<> LogoStudioWizardView::applyUrl(QString url, bool asIcon)
{
    QPointer<LogoStudioWizardView> guard(this);
    auto picking = showStorePicker(this);
    const std::optional<Store> store = co_await std::move(picking);
    if (!guard || !store)
        co_return;
    StoreUpdate update;
    (asIcon ? update.iconUrl : update.logoUrl) = url.toStdString();
    try {
        auto saving = StoreWriteQueue::of(this).send(store->id, std::move(update));
        co_await std::move(saving);
        if (!guard)
            co_return;
        if (auto* stores = ReraviriStoresBloc::of(this))
            stores->add(reraviri_stores_event::Load{});
        showSuccessSnackBar(this, [asIcon](const i18n::Translations& t) {
            const auto& logo = t.app().stores().views().aiTools().logoStudioScreen();
            return asIcon ? logo.logoSetAsStoreIcon() : logo.logoSetAsStoreLogo();
        });
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().stores().views().aiTools().logoStudioScreen().failedToStartGeneration();
            });
    }
}

QCoro::Task<> LogoStudioWizardView::routeImageStudio(QString url)
{
    QPointer<LogoStudioWizardView> guard(this);
    auto loading = loadBytes(std::move(url));
    const std::optional<QByteArray> bytes = co_await std::move(loading);
    if (!guard || !bytes)
        co_return;
    if (Navigation* navigation = Navigation::of(this))
        navigation->go(QStringLiteral("/tools/imageGen"), *bytes);
}

}  // namespace selvo::ui::logo_studio
