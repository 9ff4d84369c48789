#include "selvo_deroruda/src/shared/media/media_picker_upload_tab.h"

#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const char* pickerKindGlyphName(media::KindIcon kind)
{
    switch (kind) {
    case media::KindIcon::image: return "image";
    case media::KindIcon::video: return "movie";
    case media::KindIcon::audio: return "audio_file";
    case media::KindIcon::document: return "description";
    case media::KindIcon::file: break;
    }
    return "insert_drive_file";
}

QLabel* pickerIconBox(const Glyph& glyph, const Theme& theme, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setFixedSize(40, 40);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(glyphIcon(glyph, theme.colors.primary, 22).pixmap(22, 22));
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(theme.colors.primaryContainer.name()));
    return box;
}

QToolButton* pickerRowButton(const char* glyph, const QString& tip, const QString& name, const Theme& theme,
                             QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(glyphIcon(icons::rounded(glyph), theme.colors.onSurfaceVariant, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    return button;
}

// A 40 x 40 thumbnail of a stored picture, cropped to fill; the kind icon
// until it is here or when it cannot be loaded.
class PickerThumbnail final : public QWidget {
public:
    PickerThumbnail(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setFixedSize(40, 40);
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
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(clip);
        const Theme& theme = RootScope::themeOf(this);
        if (auto image = ImageCache::of(this)->image(m_url, size() * devicePixelRatioF())) {
            const QSizeF scaled = QSizeF(image->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(0, 0), scaled);
            target.moveCenter(QRectF(rect()).center());
            painter.drawImage(target, *image);
            return;
        }
        painter.fillRect(rect(), theme.colors.primaryContainer);
        paintGlyph(painter, QRectF(rect()).adjusted(9, 9, -9, -9), icons::rounded("image"), theme.colors.primary, 22);
    }

private:
    QString m_url;
};

// One uploaded file: tapping toggles its selection; dragging it out offers
// its public address as text.
class PickerFileRow final : public QWidget {
public:
    PickerFileRow(MediaPickerSession* session, FileObject file, QWidget* parent)
        : QWidget(parent), m_session(session), m_file(std::move(file))
    {
        const Theme& theme = RootScope::themeOf(parent);
        const auto& general = storesTexts(parent).app().general();
        const QString name = QString::fromStdString(m_file.name);
        setObjectName(QStringLiteral("mediaPickerFile-") + name);
        setFocusKey(this, QString::fromStdString(m_file.path));  // a deleted file's focus never goes to the next row
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 8, 6);
        if (m_file.isImage())
            row->addWidget(new PickerThumbnail(QString::fromStdString(m_file.url()), this));
        else
            row->addWidget(pickerIconBox(icons::rounded(pickerKindGlyphName(media::kindIconForName(name))), theme, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(this);
        title->setText(elidedInOwnDirection(QFontMetricsF(title->fontMetrics()), name, 260));
        title->setToolTip(name);
        texts->addWidget(title);
        const auto& browser = storesTexts(parent).app().media().browser();
        const QString mime = m_file.mimeType() ? QString::fromStdString(*m_file.mimeType()) : browser.file();
        auto* subtitle = new QLabel(mime + QStringLiteral(" • ") + media::pickerSizeText(m_file.size, browser.unknownSize()), this);
        subtitle->setObjectName(QStringLiteral("mediaPickerFileSubtitle"));
        subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        auto* preview = pickerRowButton("open_in_new", general.preview(), QStringLiteral("mediaPickerPreview"), theme, this);
        connect(preview, &QToolButton::clicked, this, [this] { m_session->preview(m_file); });
        row->addWidget(preview);
        if (m_file.isImage()) {
            auto* edit = pickerRowButton("edit", general.edit(), QStringLiteral("mediaPickerEdit"), theme, this);
            connect(edit, &QToolButton::clicked, this, [this] { m_session->editImage(m_file); });
            row->addWidget(edit);
        }
        if (m_session->isDeleting(m_file)) {
            auto* busy = new SelvoAnimatedLogo(this);
            busy->setObjectName(QStringLiteral("mediaPickerDeleting"));
            busy->setFixedSize(20, 20);
            busy->setToolTip(general.deleting());
            row->addWidget(busy);
        } else {
            auto* remove = pickerRowButton("delete", general.deleteLabel(), QStringLiteral("mediaPickerDelete"), theme, this);
            connect(remove, &QToolButton::clicked, this, [this] { m_session->deleteFile(m_file); });
            row->addWidget(remove);
        }
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("mediaPickerFileCheck"));
        check->setChecked(m_session->isSelected(m_file));
        connect(check, &QCheckBox::clicked, this, [this] { m_session->toggleFileSelection(m_file); });
        row->addWidget(check);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressAt = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressAt || (event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_pressAt.reset();
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(m_file.url()));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressAt && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_pressAt.reset();
            m_session->toggleFileSelection(m_file);
        }
    }

private:
    MediaPickerSession* m_session;
    FileObject m_file;
    std::optional<QPoint> m_pressAt;
};

QWidget* pickerProgressRow(const MediaPickerSession::Upload& upload, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const auto& texts = storesTexts(parent).app().media().browser().upload();
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("mediaPickerProgress-") + upload.name);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(12, 6, 12, 6);
    row->addWidget(pickerIconBox(icons::rounded("upload_file"), theme, widget));
    auto* column = new QVBoxLayout;
    auto* name = new QLabel(widget);
    name->setText(elidedInOwnDirection(QFontMetricsF(name->fontMetrics()), upload.name, 300));
    column->addWidget(name);
    const int percent = media::pickerPercent(upload.fraction);
    auto* bar = new QProgressBar(widget);
    bar->setRange(0, 1000);
    bar->setValue(int(media::clampProgress(upload.fraction) * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    column->addWidget(bar);
    auto* status = new QLabel(QStringLiteral("%1% • ").arg(percent) + texts.uploading(), widget);
    status->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    column->addWidget(status);
    row->addLayout(column, 1);
    auto* trailing = new QLabel(QStringLiteral("%1%").arg(percent), widget);
    trailing->setObjectName(QStringLiteral("mediaPickerProgressPercent"));
    trailing->setFixedWidth(80);
    trailing->setAlignment(Qt::AlignCenter);
    trailing->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(theme.colors.primary.name()));
    row->addWidget(trailing);
    return widget;
}

QFrame* pickerDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(RootScope::themeOf(parent).colors.outlineVariant.name()));
    return line;
}

}  // namespace

MediaPickerUploadTab::MediaPickerUploadTab(MediaPickerSession* session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("mediaPickerUploadTab"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mediaPickerUploadContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    m_icon = new QLabel(content);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("mediaPickerDropTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(RootScope::themeOf(parent).text.titleLarge.font());
    column->addWidget(m_title);
    m_types = new QLabel(content);
    m_types->setObjectName(QStringLiteral("mediaPickerAllowedTypes"));
    m_types->setAlignment(Qt::AlignCenter);
    m_types->setWordWrap(true);
    column->addWidget(m_types);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_upload = new QPushButton(content);
    m_upload->setObjectName(QStringLiteral("mediaPickerUpload"));
    m_upload->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(m_upload);
    m_camera = new QPushButton(content);
    m_camera->setObjectName(QStringLiteral("mediaPickerCamera"));
    m_camera->setProperty("variant", QStringLiteral("outlined"));
    m_camera->setEnabled(false);  // no camera capture on the desktop
    buttons->addWidget(m_camera);
    buttons->addStretch(1);
    column->addLayout(buttons);
    m_card = new QFrame(content);
    m_card->setObjectName(QStringLiteral("mediaPickerUploadsCard"));
    auto* cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(0, 8, 0, 8);
    cardColumn->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 16, 8);
    auto* headerIcon = new QLabel(m_card);
    headerIcon->setPixmap(
        glyphIcon(icons::rounded("cloud_upload"), RootScope::themeOf(parent).colors.primary, 20).pixmap(20, 20));
    header->addWidget(headerIcon);
    m_cardTitle = new QLabel(m_card);
    QFont bold = m_cardTitle->font();
    bold.setBold(true);
    m_cardTitle->setFont(bold);
    header->addWidget(m_cardTitle, 1);
    cardColumn->addLayout(header);
    cardColumn->addWidget(pickerDivider(m_card));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    cardColumn->addLayout(m_rows);
    column->addWidget(m_card);
    column->addStretch(1);
    scroll->setWidget(content);

    UploadZoneOptions zone;
    zone.allowMultiple = true;
    zone.allowedMimeTypes = media::dropMimeTypesFor(session->options().allowedFileTypes);
    if (zone.allowedMimeTypes.isEmpty())
        zone.allowedMimeTypes = {QStringLiteral("application/x-none")};  // no droppable type is allowed
    zone.folder = session->folder();
    m_zone = new UploadZone(scroll, zone, this);
    m_zone->overlayBuilder = [this](QWidget* parent, bool) -> QWidget* {
        auto* box = new QWidget(parent);
        if (!parent)
            return box;  // the zone's inner frame: nothing of its own
        const Theme& theme = RootScope::themeOf(this);
        QColor tint = theme.colors.primaryContainer.isValid() ? theme.colors.primaryContainer : theme.colors.primary;
        tint.setAlphaF(0.6f);
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("background: %1; border: 3px solid %2; border-radius: 12px;")
                               .arg(tint.name(QColor::HexArgb), theme.colors.primary.name()));
        return box;
    };
    QPointer<MediaPickerSession> guarded(session);
    m_zone->onFilesDropped = [guarded](std::vector<DroppedFile> files) -> QCoro::Task<> {
        if (guarded)
            guarded->uploadDropped(std::move(files));
        co_return;
    };
    // A dragged web address is not fetched: the merchant is told so.
    m_zone->onTextDropped = [this](const QString& text) {
        if (!text.startsWith(QLatin1String("http")))
            return;
        const auto& colors = RootScope::themeOf(this).colors;
        SnackBarOptions options;
        options.backgroundColor = colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
        showSnackBar(this, QStringLiteral("URL upload not implemented yet"), options);
    };
    connect(m_zone, &UploadZone::draggingChanged, this, &MediaPickerUploadTab::setDragging);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_zone);

    connect(m_upload, &QPushButton::clicked, this, [this] { m_session->chooseAndUpload(); });
    connect(session, &MediaPickerSession::changed, this, &MediaPickerUploadTab::render);
    retranslate();
}

void MediaPickerUploadTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void MediaPickerUploadTab::setDragging(bool dragging)
{
    m_dragging = dragging;
    retranslate();
}

void MediaPickerUploadTab::retranslate()
{
    const auto& texts = storesTexts(this);
    const auto& browser = texts.app().media().browser();
    const Theme& theme = RootScope::themeOf(this);
    const Glyph glyph = m_dragging ? icons::rounded("file_download") : icons::rounded("cloud_upload");
    m_icon->setPixmap(glyphIcon(glyph, theme.colors.primary, 64).pixmap(64, 64));
    m_title->setText(m_dragging ? browser.releaseToUpload() : browser.dragAndDropFilesHere());
    const auto& types = m_session->options().allowedFileTypes;
    m_types->setVisible(types.has_value());
    if (types)
        m_types->setText(texts.g().labelled(browser.fileTypes().image(), types->join(QStringLiteral(", "))));
    m_camera->setText(browser.camera());
    m_camera->setIcon(glyphIcon(icons::rounded("photo_camera"), theme.colors.outline, 18));
    m_cardTitle->setText(browser.upload().uploadFile());
    render();
}

void MediaPickerUploadTab::render()
{
    const auto& upload = storesTexts(this).app().media().browser().upload();
    const Theme& theme = RootScope::themeOf(this);
    const bool busy = m_session->isUploading();
    m_upload->setEnabled(!busy);
    m_upload->setText(busy ? upload.uploading() : upload.upload());
    m_upload->setIcon(busy ? QIcon() : glyphIcon(icons::rounded("upload"), theme.colors.onPrimary, 18));
    m_card->setStyleSheet(QStringLiteral("#mediaPickerUploadsCard { background: %1; border-radius: 12px; }")
                              .arg(theme.colors.surfaceContainerLow.name()));
    retireLayoutItems(m_rows);
    const auto& progress = m_session->uploadProgress();
    const auto& files = m_session->uploadedFiles();
    m_card->setVisible(!progress.empty() || !files.empty());
    for (const auto& [id, entry] : progress)
        m_rows->addWidget(pickerProgressRow(entry, m_card));
    if (!progress.empty() && !files.empty())
        m_rows->addWidget(pickerDivider(m_card));
    for (const FileObject& file : files)
        m_rows->addWidget(new PickerFileRow(m_session, file, m_card));
}

}  // namespace selvo::ui
