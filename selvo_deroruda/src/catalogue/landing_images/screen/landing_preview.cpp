// The preview of a landing-page image: the panel of the wide layouts, the
// sheet of narrow screens and the download, share and open actions.
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_preview.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/image_studio/studio_loader.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::landing_images {

namespace {


// Generated pictures are tall; a page can be a few megabytes, never fifty.
ImageFetchLimits imageLimits()
{
    ImageFetchLimits limits;
    limits.maxBytes = 50LL * 1024 * 1024;
    limits.maxRedirects = 5;
    return limits;
}

// Fetches the picture behind the blocking loader and hands its bytes to
// `use`; a missing picture and every failure end in the error snack bar.
using ImageUse = std::function<QCoro::Task<>(QPointer<QWidget> guard, QByteArray bytes, BlockingLoader& loader)>;
QCoro::Task<> withFetchedImage(QWidget* context, QString url, ImageUse use)
{
    QPointer<QWidget> guard(context);
    if (!guard)
        co_return;
    BlockingLoader loader(context);
    std::optional<Wording> failure;
    try {
        auto fetching = fetchGeneratedImage(url, imageLimits());
        const std::optional<QByteArray> bytes = co_await std::move(fetching);
        if (!guard)
            co_return;
        if (!bytes) {
            failure = generatorTexts(guard).errors().failedToLoadImage();
        } else {
            auto using_ = use(guard, *bytes, loader);
            co_await std::move(using_);
        }
    } catch (const std::exception&) {
        failure = [why = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.imageLandingPageGen().errors().error(why.in(t));
        };
    }
    loader.close();
    if (failure && guard)
        showErrorSnackBar(guard, *failure);
}

}  // namespace

QCoro::Task<> downloadLandingImage(QWidget* context, QString url, QString nameHint)
{
    auto running = withFetchedImage(context, std::move(url),
                                    // outlives the call: withFetchedImage's loader, which awaits this
                                    [nameHint](QPointer<QWidget> guard, QByteArray bytes, BlockingLoader& loader) -> QCoro::Task<> {
        const QString base = landingExportFileBase(nameHint, QDateTime::currentMSecsSinceEpoch());
        auto saving = saveExportedImageBytes(guard, bytes, QStringLiteral("image/png"), QStringLiteral("png"), base);
        const std::optional<QString> path = co_await std::move(saving);
        loader.close();
        if (!guard)
            co_return;
        if (path)
            showSuccessSnackBar(guard, [](const i18n::Translations& t) {
                return t.imageLandingPageGen().success().imageSavedSuccessfully();
            });
        else
            showErrorSnackBar(guard, [](const i18n::Translations& t) {
                return t.imageLandingPageGen().errors().failedToSaveImage();
            });
    });
    co_await std::move(running);
}

QCoro::Task<> shareLandingImage(QWidget* context, QString url, QString nameHint)
{
    auto running = withFetchedImage(context, url,
                                    [nameHint, url](QPointer<QWidget> guard, QByteArray bytes, BlockingLoader& loader) -> QCoro::Task<> {
        std::optional<SharedFile> file;
        if (!bytes.isEmpty())
            file = SharedFile{bytes, QStringLiteral("image/png"),
                              landingExportFileBase(nameHint, QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png")};
        // The sheet is the platform's; the loader makes way for it.
        loader.close();
        auto sharing = SharePlugin::of(guard)->share(guard, std::move(file), url);
        co_await std::move(sharing);
        if (guard)
            showSuccessSnackBar(guard, [](const i18n::Translations& t) {
                return t.imageLandingPageGen().success().sharedSuccessfully();
            });
    });
    co_await std::move(running);
}

void launchLandingImageUrl(QWidget* context, const QString& url)
{
    const Wording failed = [](const i18n::Translations& t) {
        return t.imageLandingPageGen().errors().failedToOpenUrl();
    };
    if (!isOpenableImageUrl(url))
        showErrorSnackBar(context, failed);
    else
        openLinkOrTell(context, QUrl(url), {.external = true, .failure = failed});
}

// --- the picture

class LandingPreviewImage::Picture final : public QWidget {
public:
    Picture(LandingPreviewImage* owner, int bottomMargin) : m_owner(owner), m_bottom(bottomMargin)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QImage& image = m_owner->m_image;
        if (image.isNull() || image.width() == 0)
            return 240 + m_bottom;
        return int(double(width) * image.height() / image.width()) + m_bottom;
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const QImage& image = m_owner->m_image;
        if (!image.isNull()) {
            p.drawImage(QRectF(0, 0, width(), heightForWidth(width()) - m_bottom), image);
            return;
        }
        const QRectF area(0, 0, width(), height() - m_bottom);
        if (m_owner->hasFailed()) {
            paintGlyph(p, QRectF(area.center() - QPointF(24, 40), QSizeF(48, 48)), icons::rounded("error"), c.error, 40);
            p.setPen(c.error);
            p.setFont(theme.text.bodyMedium.font());
            p.drawText(QRectF(0, area.center().y() + 24, width(), 24), Qt::AlignCenter,
                       generatorTexts(this).preview().failedToLoadImage());
            return;
        }
        paintGlyph(p, QRectF(area.center() - QPointF(16, 16), QSizeF(32, 32)), icons::rounded("progress_activity"),
                   c.primary, 28);
    }

private:
    LandingPreviewImage* m_owner;
    int m_bottom;
};

LandingPreviewImage::LandingPreviewImage(QString url, int bottomMargin, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_picture(new Picture(this, bottomMargin))
{
    setObjectName(QStringLiteral("landingPreviewImage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_picture);
    scroll->viewport()->setAutoFillBackground(false);
    m_picture->setAutoFillBackground(false);
    column->addWidget(scroll);
    ImageCache* cache = ImageCache::of(this);
    connect(cache, &ImageCache::loaded, this, [this](const QString& url) {
        if (url == m_url)
            refresh();
    });
    refresh();
    if (m_image.isNull() && !cache->hasFailed(m_url))
        cache->load(m_url);
}

bool LandingPreviewImage::hasFailed() const
{
    return m_image.isNull() && ImageCache::of(this)->hasFailed(m_url);
}

void LandingPreviewImage::refresh()
{
    if (const std::optional<QImage> image = ImageCache::of(this)->image(m_url))
        m_image = *image;
    m_picture->updateGeometry();
    m_picture->update();
}

// --- actions row

LandingPreviewActions::LandingPreviewActions(QString url, QString nameHint, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("landingPreviewActions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    const auto& t = generatorTexts(this).actions();
    struct Entry {
        const char* name;
        QString text;
        std::function<void()> run;
    };
    QPointer<QWidget> self(this);
    const Entry entries[] = {
        {"landingPreviewShare", t.share(), [self, url, nameHint] { if (self) (void)shareLandingImage(self, url, nameHint); }},
        {"landingPreviewDownload", t.download(),
         [self, url, nameHint] { if (self) (void)downloadLandingImage(self, url, nameHint); }},
        {"landingPreviewOpen", t.openUrl(), [self, url] { if (self) launchLandingImageUrl(self, url); }},
    };
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(entry.text);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, entry.run);
        row->addWidget(button, 1);
    }
}

// --- panel

LandingPreviewPanel::LandingPreviewPanel(LandingGenState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("landingPreviewPanel"));
    m_stack = new QStackedLayout(this);
    auto* messageBox = new QWidget;
    auto* messageColumn = new QVBoxLayout(messageBox);
    messageColumn->setContentsMargins(24, 24, 24, 24);
    messageColumn->addStretch();
    m_icon = new QLabel;
    m_icon->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_icon);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("landingPreviewMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(RootScope::themeOf(this).text.titleMedium.font());
    messageColumn->addWidget(m_message);
    m_detail = new QLabel;
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    messageColumn->addWidget(m_detail);
    messageColumn->addStretch();
    m_imageBox = new QWidget;
    new QVBoxLayout(m_imageBox);
    m_imageBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(messageBox);
    m_stack->addWidget(m_imageBox);
    connect(state, &LandingGenState::changed, this, &LandingPreviewPanel::render);
    render();
}

void LandingPreviewPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = RootScope::themeOf(this).colors;
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surfaceContainerLow);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius, kCardBorderRadius);
}

void LandingPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFade();
}

void LandingPreviewPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shownKey.clear();
    render();
}

void LandingPreviewPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_shownKey.clear();
        render();
    }
}

void LandingPreviewPanel::placeFade()
{
    if (!m_fade)
        return;
    const QWidget* image = m_fade->parentWidget();
    m_fade->setGeometry(0, image->height() - 100, image->width(), 100);
    m_fade->raise();
}

bool LandingPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_fade && watched == m_fade->parentWidget())
        placeFade();
    return QWidget::eventFilter(watched, event);
}

void LandingPreviewPanel::render()
{
    const auto& t = generatorTexts(this).preview();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const auto message = [&](const char* glyph, const QString& title, const QString& detail) {
        m_icon->setPixmap(glyphIcon(icons::rounded(glyph), c.onSurfaceVariant, 48).pixmap(48, 48));
        m_message->setText(title);
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
        m_stack->setCurrentIndex(0);
    };
    const std::optional<QString>& selected = m_state->selectedPreviewUrl();
    if (!selected) {
        m_shown = Shown::empty;
        m_shownKey.clear();
        message("image", t.previewWillAppearHere(), t.clickOnGenerationToPreview());
        return;
    }
    const std::vector<ImageGeneration> loaded = m_state->history()->items().value_or(std::vector<ImageGeneration>());
    const ImageGeneration* generation = landingGenerationFor(loaded, *selected);
    const QString url = generation ? QString::fromStdString(generation->generatedImageUrl.value_or(std::string())) : QString();
    if (!generation || url.isEmpty()) {
        m_shown = generation && generation->isProcessing() ? Shown::generating : Shown::notAvailable;
        m_shownKey.clear();
        if (m_shown == Shown::generating)
            message("progress_activity", t.generating(), {});
        else
            message("image", t.previewNotAvailable(), {});
        return;
    }
    const QString key = url + QLatin1Char('|') + QString::fromStdString(generation->status.value_or(std::string()));
    m_shown = Shown::image;
    m_stack->setCurrentWidget(m_imageBox);
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    QLayout* layout = m_imageBox->layout();
    retireLayoutItems(layout);
    m_fade = nullptr;  // went with the old picture
    auto* image = new LandingPreviewImage(url, 0, m_imageBox);
    layout->addWidget(image);
    // A fade into the card colour along the bottom of the picture; it takes no input.
    m_fade = new QWidget(image);
    m_fade->setObjectName(QStringLiteral("landingPreviewFade"));
    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette;
    QLinearGradient fade(0, 0, 0, 100);
    QColor clear = c.surfaceContainerLow;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, c.surfaceContainerLow);
    palette.setBrush(QPalette::Window, fade);
    m_fade->setPalette(palette);
    m_fade->setAutoFillBackground(true);
    image->installEventFilter(this);
    if (!generation->isProcessing())
        layout->addWidget(new LandingPreviewActions(url, generation->displayTitle(), m_imageBox));
    QMetaObject::invokeMethod(this, [this] { placeFade(); }, Qt::QueuedConnection);
    m_fade->show();
}

// --- sheet

namespace {

// 90 % of the window high, whatever its picture's height.
class PreviewSheet final : public QWidget {
public:
    explicit PreviewSheet(int height) : m_height(height) {}
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
    [[nodiscard]] QSize sizeHint() const override { return {400, m_height}; }

private:
    int m_height;
};

}  // namespace

void showLandingPreviewSheet(QWidget* context, LandingGenState* state, const QString& url, const QString& title)
{
    auto* sheet = new PreviewSheet(int(context->window()->height() * 0.9));
    sheet->setObjectName(QStringLiteral("landingPreviewSheet"));
    sheet->setAutoFillBackground(true);
    auto* route = new SheetRoute(Route::Options{}, sheet, 0.9);
    route->setObjectName(QStringLiteral("landingPreviewSheetRoute"));
    route->open(OverlayHost::rootOf(context));
    // Filled once it stands in the window: texts, theme and pictures come from there.
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(12, 8, 12, 0);
    auto* header = new QHBoxLayout;
    auto* close = new QToolButton(sheet);
    close->setObjectName(QStringLiteral("landingPreviewSheetClose"));
    close->setAutoRaise(true);
    close->setFixedSize(40, 40);
    close->setIconSize(QSize(22, 22));
    close->setIcon(glyphIcon(icons::rounded("close"), RootScope::themeOf(sheet).colors.onSurface, 22));
    showTip(close, [](const i18n::Translations& in) { return in.app().general().close(); }, sheet);
    header->addWidget(close);
    auto* name = new QLabel(sheet);
    if (title.isEmpty())
        showWording(name,
                    [](const i18n::Translations& in) { return in.imageLandingPageGen().imageLandingPageGenerator(); },
                    sheet);
    else
        name->setText(title.size() > 40 ? title.left(40) + QStringLiteral("...") : title);
    name->setObjectName(QStringLiteral("landingPreviewSheetTitle"));
    name->setFont(RootScope::themeOf(sheet).text.titleMedium.font());
    header->addWidget(name, 1);
    const std::vector<ImageGeneration> loaded = state->history()->items().value_or(std::vector<ImageGeneration>());
    QDateTime created = QDateTime::currentDateTimeUtc();
    for (const ImageGeneration& g : loaded)
        if (QString::fromStdString(g.generatedImageUrl.value_or(std::string())) == url && g.createdAt)
            created = *g.createdAt;
    auto* age = new QLabel(sheet);
    const QDateTime opened = QDateTime::currentDateTimeUtc();
    showInLanguage(age, sheet, [age, created, opened](const i18n::Translations&) {
        age->setText(shortAgeText(created, opened, RootScope::translationsOf(age)));
    });
    age->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(age);
    column->addLayout(header);
    column->addWidget(new LandingPreviewImage(url, 100, sheet), 1);
    QObject::connect(close, &QToolButton::clicked, route, [route] {
        if (!route->isCompleted())
            route->dismiss();
    });
}

}  // namespace selvo::ui::landing_images
