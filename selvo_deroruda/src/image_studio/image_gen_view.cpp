// The AI image studio screen: top bar, generations sidebar, preview and composer.
#include "selvo_deroruda/src/image_studio/image_gen_view.h"

#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai_kit/composer.h"
#include "selvo_deroruda/src/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/platform/image_cache.h"
#include "selvo_deroruda/src/core/platform/navigation.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/image_studio/template_picker.h"
#include "selvo_deroruda/src/resources/resource_view.h"
#include "selvo_deroruda/src/core/overlay_host.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/widgets/layout_boxes.h"
#include "selvo_deroruda/widgets/selvo_card.h"

#include <cmath>

#include <QDateTime>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kWideFrom = 1200;
constexpr int kSidebarWidth = 250;
constexpr int kLabelledGenerateFrom = 500;

const auto& studioTexts(const QObject* context) { return i18n::translationsOf(context).app().aiImageStudio(); }

// Runs the sheet's action, then closes the sheet if it is still open (its
// arguments live in the coroutine's own frame, not in a closure).
QCoro::Task<> closeAfter(QPointer<Route> route, QCoro::Task<> action)
{
    co_await std::move(action);
    if (route && !route->isCompleted())
        route->dismiss();
}

bool isImageFile(const QString& path)
{
    const QString lower = path.toLower();
    for (const char* ext : {".png", ".jpg", ".jpeg", ".webp", ".gif"})
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

// One row of the sidebar: a 38 × 38 thumbnail (with a progress veil while
// running) and the title, painted; the selected row is tinted.
class SidebarRow final : public QWidget {
public:
    SidebarRow(QString title, std::optional<QString> imageUrl, bool running, bool selected, std::function<void()> onTap)
        : m_title(std::move(title)), m_url(std::move(imageUrl)), m_running(running), m_selected(selected),
          m_onTap(std::move(onTap))
    {
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_url && !m_url->isEmpty() && !m_watching) {
            m_watching = true;
            ImageCache* cache = ImageCache::of(this);
            connect(cache, &ImageCache::loaded, this, [this](const QString& done) {
                if (done == *m_url)
                    update();
            });
            if (!cache->image(*m_url, QSize(38, 38)) && !cache->hasFailed(*m_url))
                cache->load(*m_url);
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.secondaryContainer);
            p.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 12, 12);
        }
        const bool rtl = isRightToLeft();
        const QRectF thumb(rtl ? width() - 8 - 38 : 8, 5, 38, 38);
        QPainterPath clip = roundedRect(thumb, 6);
        p.save();
        p.setClipPath(clip);
        std::optional<QImage> picture;
        if (m_url && !m_url->isEmpty())
            picture = ImageCache::of(this)->image(*m_url, QSize(38, 38));
        if (picture) {
            const QSizeF scaled = QSizeF(picture->size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(thumb.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
        } else {
            p.fillRect(thumb, c.surfaceContainerHighest);
            paintGlyph(p, thumb, icons::rounded("image"), c.onSurfaceVariant, 18);
        }
        if (m_running) {
            QColor veil = c.scrim;
            veil.setAlphaF(0.4);
            p.fillRect(thumb, veil);
            paintGlyph(p, thumb, icons::rounded("progress_activity"), c.onSurface, 20);
        }
        p.restore();
        QFont font = p.font();
        font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
        p.setFont(font);
        p.setPen(c.onSurface);
        const QRectF text = rtl ? QRectF(8, 0, width() - 38 - 28, height()) : QRectF(38 + 20, 0, width() - 38 - 28, height());
        const QString elided = QFontMetrics(font).elidedText(m_title, Qt::ElideRight, int(text.width()));
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), elided);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            QMetaObject::invokeMethod(this, m_onTap, Qt::QueuedConnection);
    }

private:
    QString m_title;
    std::optional<QString> m_url;
    bool m_running;
    bool m_selected;
    std::function<void()> m_onTap;
    bool m_watching = false;
};

// The preview panel: the empty state, or the shown picture (source bytes
// first, then the result's address, then the source's), a processing veil
// while the run goes on. Takes dropped image files.
class PreviewPanel final : public QWidget {
public:
    PreviewPanel(ImageStudioState* state, const std::function<void()>& onSelect) : m_state(state)
    {
        setObjectName(QStringLiteral("studioPreview"));
        setAcceptDrops(true);
        setMinimumHeight(220);
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        m_select = new QPushButton;
        m_select->setObjectName(QStringLiteral("studioSelectImage"));
        m_select->setProperty("variant", QStringLiteral("outlined"));
        connect(m_select, &QPushButton::clicked, this, onSelect);
        column->addSpacing(110);
        column->addWidget(m_select, 0, Qt::AlignHCenter);
        column->addStretch(1);
        // Placed at the physical top left, whatever the reading direction.
        m_tools = new QWidget(this);
        m_tools->setObjectName(QStringLiteral("studioImageTools"));
        auto* row = new QHBoxLayout(m_tools);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(2);
        m_change = toolButton(QStringLiteral("studioChangeImage"), onSelect);
        m_clear = toolButton(QStringLiteral("studioClearImage"), [state] { state->clearImage(); });
        m_edit = toolButton(QStringLiteral("studioEditImage"), [state] { state->openImageEditor(); });
        row->addWidget(m_change);
        row->addWidget(m_clear);
        row->addWidget(m_edit);
        m_tools->setLayoutDirection(Qt::LeftToRight);
    }

    void render()
    {
        const auto& b = studioTexts(this).buttons();
        m_select->setText(b.selectImage());
        m_select->setIcon(glyphIcon(icons::rounded("image"), RootScope::themeOf(this).colors.primary, 18));
        m_select->setVisible(isEmptyState());
        m_tools->setVisible(!isEmptyState());
        m_change->setToolTip(b.changeImage());
        m_change->setIcon(glyphIcon(icons::rounded("add_photo_alternate"), Qt::white, 18));
        m_clear->setToolTip(b.clearImage());
        m_clear->setIcon(glyphIcon(icons::rounded("delete"), Qt::white, 18));
        m_edit->setToolTip(b.editImage());
        m_edit->setIcon(glyphIcon(icons::rounded("edit"), Qt::white, 18));
        m_tools->adjustSize();
        m_tools->move(13, 13);
        if (const auto& bytes = m_state->sourceImageBytes(); bytes && *bytes != m_decodedFrom) {
            m_decodedFrom = *bytes;
            m_decoded = QImage::fromData(*bytes);
        }
        if (const std::optional<QString> url = shownUrl(); url && !m_watched.contains(*url)) {
            m_watched << *url;
            ImageCache* cache = ImageCache::of(this);
            if (m_watched.size() == 1)
                connect(cache, &ImageCache::loaded, this, [this] { update(); });
            if (!cache->image(*url) && !cache->hasFailed(*url))
                cache->load(*url);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath frame = roundedRect(box, 28);
        p.fillPath(frame, theme.isDark() ? c.surfaceContainerLow : c.surfaceBright);
        p.setPen(QPen(c.outlineVariant, 1));
        p.drawPath(frame);
        p.setClipPath(frame);
        const auto& s = studioTexts(this);
        if (isEmptyState()) {
            QColor sparkle = c.primary;
            sparkle.setAlphaF(0.3);
            const QPointF centre = box.center() - QPointF(0, 70);
            paintGlyph(p, QRectF(centre - QPointF(40, 40), QSizeF(80, 80)), icons::rounded("auto_awesome"), sparkle, 80);
            p.setPen(c.onSurface);
            p.setFont(theme.text.titleLarge.font());
            p.drawText(QRectF(box.left(), centre.y() + 44, box.width(), 32), Qt::AlignCenter, s.aiImageStudio());
            p.setPen(c.onSurfaceVariant);
            p.setFont(theme.text.bodyMedium.font());
            p.drawText(QRectF(box.left(), centre.y() + 78, box.width(), 22), Qt::AlignCenter, s.buttons().dropImage());
        } else {
            std::optional<QImage> picture;
            if (m_state->sourceImageBytes())
                picture = m_decoded.isNull() ? std::nullopt : std::optional<QImage>(m_decoded);
            else if (const auto url = shownUrl())
                picture = ImageCache::of(this)->image(*url);
            const QRectF inner = box.adjusted(12, 12, -12, -12);
            if (picture && !picture->isNull()) {
                const QSizeF fitted = QSizeF(picture->size()).scaled(inner.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *picture);
            } else {
                const bool failed = m_state->sourceImageBytes() || (shownUrl() && ImageCache::of(this)->hasFailed(*shownUrl()));
                if (failed) {
                    paintGlyph(p, QRectF(inner.center() - QPointF(32, 52), QSizeF(64, 64)), icons::rounded("broken_image"),
                               c.error, 64);
                    p.setPen(c.error);
                    p.drawText(QRectF(inner.left(), inner.center().y() + 16, inner.width(), 24), Qt::AlignCenter,
                               m_state->sourceImageBytes() ? s.errors().failedToDisplayImage() : s.errors().failedToLoadImage());
                } else {
                    paintGlyph(p, QRectF(inner.center() - QPointF(16, 16), QSizeF(32, 32)),
                               icons::rounded("progress_activity"), c.primary, 28);
                }
            }
            if (m_state->isGenerating()) {
                p.fillRect(box, QColor(0, 0, 0, 138));
                paintGlyph(p, QRectF(box.center() - QPointF(24, 44), QSizeF(48, 48)), icons::rounded("auto_awesome"),
                           Qt::white, 44);
                p.setPen(Qt::white);
                QFont font = p.font();
                font.setPixelSize(16);
                p.setFont(font);
                p.drawText(QRectF(box.left(), box.center().y() + 16, box.width(), 24), Qt::AlignCenter,
                           s.buttons().processingImage());
            }
        }
        if (m_tools->isVisible()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawRoundedRect(QRectF(m_tools->geometry()), 12, 12);
        }
        if (m_dragging) {
            QColor wash = c.primary;
            wash.setAlphaF(0.08);
            p.fillPath(frame, wash);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (droppedFile(event->mimeData())) {
            m_dragging = true;
            update();
            event->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        m_dragging = false;
        update();
    }
    void dropEvent(QDropEvent* event) override
    {
        m_dragging = false;
        update();
        const std::optional<QString> path = droppedFile(event->mimeData());
        if (!path)
            return;
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly))
            m_state->setSourceImage(file.read(25LL * 1024 * 1024));
        event->acceptProposedAction();
    }

private:
    QToolButton* toolButton(const QString& name, std::function<void()> onClick)
    {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setFixedSize(32, 32);
        connect(button, &QToolButton::clicked, this, std::move(onClick));
        return button;
    }
    [[nodiscard]] bool isEmptyState() const
    {
        return !m_state->sourceImageBytes() && !m_state->sourceImageUrl() && !m_state->generatedImageUrl();
    }
    [[nodiscard]] std::optional<QString> shownUrl() const
    {
        if (m_state->generatedImageUrl())
            return m_state->generatedImageUrl();
        return m_state->sourceImageUrl();
    }
    static std::optional<QString> droppedFile(const QMimeData* data)
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1)
            return std::nullopt;
        const QUrl url = data->urls().front();
        if (!url.isLocalFile() || !isImageFile(url.toLocalFile()))
            return std::nullopt;
        return url.toLocalFile();
    }

    ImageStudioState* m_state;
    QPushButton* m_select;
    QWidget* m_tools;
    QToolButton* m_change;
    QToolButton* m_clear;
    QToolButton* m_edit;
    QByteArray m_decodedFrom;
    QImage m_decoded;
    QStringList m_watched;
    bool m_dragging = false;
};

class ImageGenView final : public QWidget {
public:
    ImageGenView(std::optional<QString> generationId, std::optional<QByteArray> bytes, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageGenView"));
        m_state = new ImageStudioState(this, {std::move(generationId), std::move(bytes)}, this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 0, 12, 24);
        column->setSpacing(8);

        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(0, 8, 0, 0);
        m_back = toolButton(QStringLiteral("studioBack"), "arrow_back", [this] { goBack(); });
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("studioTitle"));
        m_undo = toolButton(QStringLiteral("studioUndo"), "undo", [this] { m_state->undo(); });
        bar->addWidget(m_back);
        bar->addWidget(m_title);
        bar->addStretch(1);
        m_export = new QPushButton;
        m_export->setObjectName(QStringLiteral("studioExport"));
        m_export->setProperty("variant", QStringLiteral("tonal"));
        connect(m_export, &QPushButton::clicked, this, [this] { showExport(); });
        bar->addWidget(m_export);
        bar->addWidget(m_undo);
        column->addLayout(bar);

        auto* body = new QHBoxLayout;
        body->setSpacing(12);
        m_sidebar = new QScrollArea;
        m_sidebar->setObjectName(QStringLiteral("studioSidebar"));
        m_sidebar->setFixedWidth(kSidebarWidth);
        m_sidebar->setFrameShape(QFrame::NoFrame);
        m_sidebar->setWidgetResizable(true);
        m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        body->addWidget(m_sidebar);
        auto* chat = new QVBoxLayout;
        chat->setSpacing(12);
        m_preview = new PreviewPanel(m_state, [this] { m_state->pickImageFromLibrary(); });
        chat->addWidget(m_preview, 1);
        m_composerHolder = new QVBoxLayout;
        chat->addLayout(m_composerHolder);
        body->addLayout(chat, 1);
        column->addLayout(body, 1);

        connect(m_state, &ImageStudioState::changed, this, &ImageGenView::render);
        m_state->start();
    }

    [[nodiscard]] ImageStudioState* state() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_built) {
            m_built = true;
            buildSidebar();
            buildComposer();
        }
        render();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_built)
            render();
    }

private:
    QToolButton* toolButton(const QString& name, const char* glyph, std::function<void()> onClick)
    {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setProperty("glyph", QString::fromLatin1(glyph));
        button->setAutoRaise(true);
        button->setFixedSize(40, 40);
        button->setIconSize(QSize(22, 22));
        connect(button, &QToolButton::clicked, this, std::move(onClick));
        return button;
    }

    void goBack()
    {
        Navigation* navigation = Navigation::of(this);
        if (!navigation)
            return;
        if (navigation->canPop())
            navigation->pop();
        else
            navigation->go(QStringLiteral("/stores"));
    }

    [[nodiscard]] bool arabicUi() const
    {
        const RootScope* scope = RootScope::of(this);
        return scope && scope->language() == Language::ar;
    }

    // The export sheet: the file name (".png" added when missing), Download
    // and the gallery toggle; Arabic and English pairs as the platform writes them.
    void showExport()
    {
        const bool ar = arabicUi();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        SelvoCard::Options frame;
        frame.color = c.surfaceContainerHigh;
        auto* card = new SelvoCard(frame);
        card->setObjectName(QStringLiteral("studioExportSheet"));
        card->setFixedWidth(420);
        QVBoxLayout* column = card->contentLayout();
        column->setContentsMargins(20, 18, 20, 16);
        column->setSpacing(12);
        auto* title = new QLabel(ar ? QStringLiteral("اسم الملف") : QStringLiteral("File name"));
        title->setTextFormat(Qt::PlainText);
        column->addWidget(title);
        auto* nameRow = new QHBoxLayout;
        auto* name = new QLineEdit(QStringLiteral("selvo_ai_%1").arg(QDateTime::currentMSecsSinceEpoch()));
        name->setObjectName(QStringLiteral("studioExportName"));
        nameRow->addWidget(name, 1);
        nameRow->addWidget(new QLabel(QStringLiteral(".png")));
        column->addLayout(nameRow);
        auto* actions = new QHBoxLayout;
        auto* download = new QPushButton(ar ? QStringLiteral("تنزيل") : QStringLiteral("Download"));
        download->setObjectName(QStringLiteral("studioExportDownload"));
        download->setProperty("variant", QStringLiteral("filled"));
        const bool published = m_state->isPublished();
        auto* publish = new QPushButton(published ? (ar ? QStringLiteral("إلغاء النشر") : QStringLiteral("Unpublish"))
                                                  : (ar ? QStringLiteral("نشر") : QStringLiteral("Publish")));
        publish->setObjectName(QStringLiteral("studioExportPublish"));
        publish->setProperty("variant", QStringLiteral("outlined"));
        publish->setEnabled(m_state->canPublish());
        actions->addWidget(publish);
        actions->addStretch(1);
        actions->addWidget(download);
        column->addLayout(actions);
        auto* route = new DialogRoute({}, card);
        QPointer<ImageStudioState> state(m_state);
        QPointer<Route> open(route);
        const auto runAndClose = [open](QCoro::Task<> task) { closeAfter(open, std::move(task)); };
        connect(download, &QPushButton::clicked, card, [state, name, runAndClose] {
            if (state)
                runAndClose(state->exportDownload(name->text().trimmed()));
        });
        connect(publish, &QPushButton::clicked, card, [state, published, runAndClose] {
            if (state)
                runAndClose(state->setPublished(!published));
        });
        connect(name, &QLineEdit::returnPressed, download, &QPushButton::click);
        route->open(OverlayHost::rootOf(this));
        name->setFocus();
        name->selectAll();
    }

    [[nodiscard]] bool isWide() const { return window()->width() >= kWideFrom; }

    void buildSidebar()
    {
        ResourceView::Options options;
        options.filterBuilder = [](QWidget* parent) { return new QWidget(parent); };
        options.emptyWidget = [] { return new QWidget; };
        options.itemBuilder = [this](QWidget* parent) { return buildRows(parent); };
        auto* list = new ResourceView(m_state->generationsController(), std::move(options));
        list->setObjectName(QStringLiteral("studioGenerations"));
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(list);
        column->addStretch(1);
        m_sidebar->setWidget(holder);
    }

    [[nodiscard]] bool inProgress(const ImageGeneration& generation) const
    {
        if (generation.isProcessing())
            return true;
        const auto& status = m_state->currentGenerationStatus();
        return m_state->currentGenerationId() == QString::fromStdString(generation.id)
               && (status == QLatin1String("pending") || status == QLatin1String("processing"));
    }

    QWidget* buildRows(QWidget* parent)
    {
        StudioGenerationsController* controller = m_state->generationsController();
        const std::vector<ImageGeneration> items = controller->items().value_or(std::vector<ImageGeneration>{});
        auto* box = new QWidget(parent);
        if (items.empty())
            return box;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        const auto& s = studioTexts(this);
        auto* create = new SidebarRow(s.sidebar().createNew(), std::nullopt, false, !m_state->currentGenerationId(),
                                      [state = QPointer<ImageStudioState>(m_state)] {
                                          if (state)
                                              state->startNewGeneration();
                                      });
        create->setObjectName(QStringLiteral("studioCreateNew"));
        column->addWidget(create);
        std::vector<ImageGeneration> running;
        std::vector<ImageGeneration> rest;
        for (const ImageGeneration& generation : items)
            (inProgress(generation) ? running : rest).push_back(generation);
        const auto addRow = [&](const ImageGeneration& generation, bool isRunning) {
            const QString id = QString::fromStdString(generation.id);
            std::optional<QString> url;
            if (generation.generatedImageUrl)
                url = QString::fromStdString(*generation.generatedImageUrl);
            auto* row = new SidebarRow(generation.displayTitle(), url, isRunning, m_state->currentGenerationId() == id,
                                       [state = QPointer<ImageStudioState>(m_state), id] {
                                           if (state)
                                               state->openGenerationById(id);
                                       });
            row->setObjectName(QStringLiteral("studioGeneration_") + id);
            column->addWidget(row);
        };
        for (const ImageGeneration& generation : running)
            addRow(generation, true);
        if (!running.empty())
            column->addSpacing(4);
        for (const ImageGeneration& generation : rest)
            addRow(generation, false);
        if (std::int64_t(items.size()) < controller->total()) {
            const bool loading = controller->status() == ResourceStatus::loading;
            auto* more = new QPushButton(loading ? s.buttons().processing() : i18n::translationsOf(this).app().loadMore());
            more->setObjectName(QStringLiteral("studioLoadMore"));
            more->setProperty("variant", QStringLiteral("text"));
            more->setEnabled(!loading);
            connect(more, &QPushButton::clicked, controller, [controller] { controller->startLoadMore(); });
            column->addSpacing(8);
            column->addWidget(more, 0, Qt::AlignHCenter);
        }
        return box;
    }

    void buildComposer()
    {
        m_editingShown = m_state->isEditing();
        const auto& s = studioTexts(this);
        ComposerFieldCard::Options options;
        options.document = m_state->prompt();
        options.hintText = m_state->isEditing() ? s.prompt().enterEdits() : s.prompt().enterDescription();
        options.minHeight = 64;
        options.maxHeight = 120;
        options.borderRadius = 28;
        options.contentPadding = QMargins(12, 8, 12, 16);
        AttachmentStrip::Options strip;
        strip.types = AttachmentPresets::imageGen();
        strip.attachments = m_state->attachments();
        strip.onChanged = [state = QPointer<ImageStudioState>(m_state)](std::vector<Attachment> list) {
            if (state)
                state->setAttachments(std::move(list));
        };
        strip.chipSize = 36;
        strip.insets = QMargins(8, 8, 8, 8);
        strip.showRecordButton = true;
        m_strip = new AttachmentStrip(std::move(strip));
        m_strip->setObjectName(QStringLiteral("studioAttachments"));
        options.attachmentStrip = m_strip;

        m_templateControl = new QWidget;
        m_templateControl->setObjectName(QStringLiteral("studioTemplateControl"));
        new QHBoxLayout(m_templateControl);
        m_templateControl->layout()->setContentsMargins(0, 0, 0, 0);
        const std::vector<AIModel> models = unifiedImageModels(this);
        ModelSelector::Options selector;
        selector.models = models;
        selector.selectedId = m_state->selectedModelId();
        selector.tooltip = s.sections().aiModel();
        selector.onChanged = [state = QPointer<ImageStudioState>(m_state)](const QString& id) {
            if (!state)
                return;
            state->setSelectedModelId(id);
            state->clampOptionsForModel(id);
        };
        m_models = new ModelSelector(std::move(selector));
        m_models->setObjectName(QStringLiteral("studioModel"));
        m_ratios = new QToolButton;
        m_ratios->setObjectName(QStringLiteral("studioAspectRatio"));
        m_ratios->setFixedSize(40, 40);
        m_ratios->setPopupMode(QToolButton::InstantPopup);
        m_ratios->setMenu(new QMenu(m_ratios));
        connect(m_ratios->menu(), &QMenu::aboutToShow, this, [this] { fillRatioMenu(); });
        options.leadingActions = {m_templateControl, m_models, m_ratios};

        m_generate = new QPushButton;
        m_generate->setObjectName(QStringLiteral("studioGenerate"));
        m_generate->setProperty("variant", QStringLiteral("filled"));
        connect(m_generate, &QPushButton::clicked, this, [this] {
            m_generate->setFocus();
            m_state->generate();
        });
        options.trailingActions = {m_generate};
        m_composer = new ComposerFieldCard(std::move(options));
        m_composer->setObjectName(QStringLiteral("studioComposer"));
        m_composerHolder->addWidget(m_composer);
        m_templateShown.reset();
        if (!m_state->selectedModelId() && !models.empty()) {
            const QString first = QString::fromStdString(models.front().id);
            QMetaObject::invokeMethod(this, [this, first] {
                if (!m_state->selectedModelId())
                    m_state->setSelectedModelId(first);
            }, Qt::QueuedConnection);
        }
    }

    // The ratios the selected model offers, the current one bold and checked.
    void fillRatioMenu()
    {
        QMenu* menu = m_ratios->menu();
        menu->clear();
        for (ImageAspectRatio ratio : m_state->aspectRatiosForSelectedModel()) {
            QAction* action = menu->addAction(aspectRatioDisplayName(ratio, this));
            action->setObjectName(QStringLiteral("studioRatio_") + aspectRatioLabel(ratio));
            action->setCheckable(true);
            action->setChecked(ratio == m_state->aspectRatio());
            QFont font = action->font();
            font.setBold(action->isChecked());
            action->setFont(font);
            connect(action, &QAction::triggered, this, [this, ratio] {
                m_state->ensureImageModelConfig();
                m_state->setAspectRatio(ratio);
            });
        }
    }

    void renderTemplateControl()
    {
        const std::optional<std::string> chosen =
            m_state->selectedTemplate() ? std::optional<std::string>(m_state->selectedTemplate()->id) : std::nullopt;
        if (m_templateShown && *m_templateShown == chosen)
            return;
        m_templateShown = chosen;
        QLayout* layout = m_templateControl->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const QString tooltip = i18n::translationsOf(this).imagePromptWizard().templateStep().chooseTemplate();
        auto* pick = new QPushButton;
        pick->setObjectName(QStringLiteral("studioTemplatePick"));
        pick->setProperty("variant", QStringLiteral("tonal"));
        pick->setIcon(glyphIcon(icons::rounded("dashboard_customize"), c.onSecondaryContainer, 18));
        pick->setToolTip(tooltip);
        connect(pick, &QPushButton::clicked, this, [this] { showPromptTemplatePicker(m_state, this); });
        layout->addWidget(pick);
        if (!chosen) {
            pick->setFixedSize(40, 40);
            return;
        }
        const QString name = QString::fromStdString(m_state->selectedTemplate()->name);
        pick->setText(pick->fontMetrics().elidedText(name, Qt::ElideRight, 140));
        pick->setFixedHeight(40);
        auto* clear = new QToolButton;
        clear->setObjectName(QStringLiteral("studioTemplateClear"));
        clear->setAutoRaise(true);
        clear->setFixedSize(28, 28);
        clear->setToolTip(studioTexts(this).referenceImages().labelDialog().clear());
        clear->setIcon(glyphIcon(icons::rounded("close"), c.onSurfaceVariant, 16));
        connect(clear, &QToolButton::clicked, this, [this] { m_state->clearTemplate(); });
        layout->addWidget(clear);
    }

    void renderGenerate()
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const bool busy = m_state->isBusy();
        const char* glyph = busy ? "progress_activity" : m_state->isEditing() ? "edit" : "auto_awesome";
        m_generate->setEnabled(!m_state->isSubmitting());
        m_generate->setIcon(glyphIcon(icons::rounded(glyph), c.onPrimary, 18));
        const QString tooltip = m_state->primaryActionTooltip();
        m_generate->setToolTip(tooltip);
        if (window()->width() < kLabelledGenerateFrom) {
            m_generate->setText(QString());
            m_generate->setFixedSize(40, 40);
            return;
        }
        m_generate->setMinimumSize(0, 40);
        m_generate->setMaximumSize(QWIDGETSIZE_MAX, 40);
        const std::optional<double> price = m_state->primaryActionPrice();
        const QString text = m_state->primaryActionText();
        m_generate->setText(price ? text + QStringLiteral("  ") + QString::number(std::llround(*price)) + QLatin1Char(' ')
                                        + i18n::translationsOf(this).app().wallet().dzd()
                                  : text);
    }

    void render()
    {
        if (!m_built)
            return;
        const ColorScheme& c = RootScope::themeOf(this).colors;
        const auto& s = studioTexts(this);
        const bool wide = isWide();
        m_sidebar->setVisible(wide);
        m_back->setVisible(wide);
        m_back->setToolTip(i18n::translationsOf(this).app().general().back());
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), c.onSurface, 22, isRightToLeft()));
        m_title->setText(s.aiImageStudio());
        QFont font = RootScope::themeOf(this).text.titleLarge.font();
        m_title->setFont(font);
        m_export->setVisible(m_state->generatedImageUrl() || m_state->sourceImageUrl());
        m_export->setText(arabicUi() ? QStringLiteral("تصدير") : QStringLiteral("Export"));
        m_export->setIcon(glyphIcon(icons::rounded("ios_share"), c.onSecondaryContainer, 18));
        m_undo->setVisible(!m_state->history().entries().empty());
        m_undo->setEnabled(m_state->canUndo());
        m_undo->setToolTip(s.buttons().undo());
        m_undo->setIcon(glyphIcon(icons::rounded("undo", true), c.onSurface, 22, isRightToLeft()));
        if (m_editingShown != m_state->isEditing() && m_composer && m_composer->field()) {
            m_editingShown = m_state->isEditing();
            m_composer->field()->setHintText(m_editingShown ? s.prompt().enterEdits() : s.prompt().enterDescription());
        }
        if (m_strip->attachments().size() != m_state->attachments().size())
            m_strip->setAttachments(m_state->attachments());
        renderTemplateControl();
        renderGenerate();
        m_ratios->setIcon(glyphIcon(icons::rounded("aspect_ratio"), c.onSurfaceVariant, 20));
        m_ratios->setToolTip(aspectRatioDisplayName(m_state->aspectRatio(), this));
        m_preview->render();
        emit m_state->generationsController()->changed();  // rows show the current generation
    }

    ImageStudioState* m_state;
    QToolButton* m_back;
    QLabel* m_title;
    QToolButton* m_undo;
    QPushButton* m_export = nullptr;
    QScrollArea* m_sidebar;
    PreviewPanel* m_preview;
    QVBoxLayout* m_composerHolder;
    QPointer<ComposerFieldCard> m_composer;
    AttachmentStrip* m_strip = nullptr;
    QWidget* m_templateControl = nullptr;
    ModelSelector* m_models = nullptr;
    QToolButton* m_ratios = nullptr;
    QPushButton* m_generate = nullptr;
    std::optional<std::optional<std::string>> m_templateShown;
    bool m_editingShown = false;
    bool m_built = false;
};

}  // namespace

QWidget* createImageGenView(std::optional<QString> generationId, std::optional<QByteArray> initialImageBytes,
                            QWidget* parent)
{
    return new ImageGenView(std::move(generationId), std::move(initialImageBytes), parent);
}

}  // namespace selvo::ui
