// The attachment strip of the AI composers: add menu, suggestions and chips.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <map>

namespace selvo::ui {

namespace {

constexpr auto kPendingPrefix = "pending://";

// A round tool button of the strip's chip size: the application's style gives
// tool buttons 38 px, which the strip's row of chip height cuts.
QString roundButtonStyle(int size, const QColor& background = {})
{
    return QStringLiteral("QToolButton { border: none; padding: 0; border-radius: %1px; min-width: %2px; max-width: %2px;"
                          " min-height: %2px; max-height: %2px;%3 }")
        .arg(size / 2)
        .arg(size)
        .arg(background.isValid() ? QStringLiteral(" background: %1;").arg(background.name()) : QString());
}

bool isWebAddress(const QString& value)
{
    return value.startsWith(QLatin1String("http://")) || value.startsWith(QLatin1String("https://"));
}

// The 16 px close mark at the end of a chip; texts and colours of `context`'s window.
QToolButton* chipRemoveButton(QWidget* chip, const QWidget* context)
{
    auto* remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("chipRemove"));
    remove->setAutoRaise(true);
    remove->setIcon(glyphIcon(icons::close(), RootScope::themeOf(context).colors.onSurfaceVariant, 16));
    remove->setIconSize(QSize(16, 16));
    remove->setFixedSize(24, 24);
    remove->setToolTip(aiKitTranslations(context).app().aiImageStudio().attachments().remove());
    remove->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0px; border-radius: 12px; background: transparent; }"));
    return remove;
}

// The picture or icon at the start of a chip.
class ChipLeading final : public QWidget {
public:
    ChipLeading(const Attachment& attachment, const QString& kindId, int size, bool faded, QWidget* parent)
        : QWidget(parent), m_value(QString::fromStdString(attachment.value)), m_kindId(kindId), m_size(size),
          m_faded(faded)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_thumbnail = attachment.kind == AttachmentKind::image || isWebAddress(m_value);
        setFixedSize(m_thumbnail ? size + 8 : size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        QColor iconColor = theme.colors.onSurfaceVariant.isValid() ? theme.colors.onSurfaceVariant
                                                                   : theme.colors.onSurface;
        if (m_faded)
            iconColor = withOpacity(iconColor, 0.55);
        const QRectF square = mirrored(QRectF(0, 0, m_size, m_size), rect(), layoutDirection());
        if (!m_thumbnail) {
            paintGlyph(p, square, icons::rounded(iconName()), iconColor, 20);
            return;
        }
        if (m_value.startsWith(QLatin1String(kPendingPrefix))) {
            paintGlyph(p, square, icons::rounded("cloud_upload"), iconColor, 20);
            return;
        }
        ImageCache* cache = ImageCache::of(this);
        const std::optional<QImage> image = cache->image(m_value, QSize(m_size, m_size) * devicePixelRatioF());
        if (!image) {
            if (cache->hasFailed(m_value))
                paintGlyph(p, square, icons::rounded("broken_image"), iconColor, 20);
            else
                startLoading(cache);
            return;
        }
        p.setOpacity(m_faded ? 0.68 : 1.0);
        p.setClipPath(roundedRect(square, 18));
        const QSizeF scaled = QSizeF(image->size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(square.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        p.drawImage(target, *image);
    }

private:
    // The cache is the one of the window the chip is painted in.
    void startLoading(ImageCache* cache)
    {
        if (m_cache != cache) {
            m_cache = cache;
            connect(cache, &ImageCache::loaded, this, [this](const QString& url) {
                if (url == m_value)
                    update();
            });
        }
        cache->load(m_value);
    }

    [[nodiscard]] const char* iconName() const
    {
        if (m_kindId == QLatin1String("product"))
            return "shopping_bag";
        if (m_kindId == QLatin1String("store"))
            return "store";
        if (m_kindId == QLatin1String("audio"))
            return "audiotrack";
        return "link";
    }

    QString m_value;
    QString m_kindId;
    int m_size;
    bool m_faded;
    bool m_thumbnail = false;
    QPointer<ImageCache> m_cache;
};

// One attachment (with a remove button) or one suggestion (dashed, faded).
class AttachmentChip final : public QWidget {
public:
    AttachmentChip(const Attachment& attachment, const QString& kindId, int size, bool suggestion,
                   std::function<void()> onTap, std::function<void()> onRemove, QWidget* parent)
        : QWidget(parent), m_size(size), m_suggestion(suggestion), m_onTap(std::move(onTap))
    {
        setObjectName(suggestion ? QStringLiteral("suggestionChip") : QStringLiteral("attachmentChip"));
        setFixedHeight(size);
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, [this] {
            if (m_onTap)
                QMetaObject::invokeMethod(this, m_onTap, Qt::QueuedConnection);
        });
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 8, 0);
        row->setSpacing(0);
        row->addWidget(new ChipLeading(attachment, kindId, size, suggestion, this));
        const Theme& theme = RootScope::themeOf(parent);
        QFont font = theme.text.labelMedium.font();
        font.setItalic(suggestion);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("chipLabel"));
        label->setFont(font);
        showInLanguage(label, parent, [this, label, attachment, font, suggestion](const i18n::Translations& texts) {
            const QString text = AttachmentStrip::chipLabel(attachment, texts);
            label->setText(elidedInOwnDirection(QFontMetricsF(font), text, 140));
            if (suggestion)
                setToolTip(text);
        });
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QColor ink = theme.colors.onSurface;
        if (suggestion)
            ink = withOpacity(ink, 0.62);
        label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4); background: transparent;")
                                 .arg(ink.red())
                                 .arg(ink.green())
                                 .arg(ink.blue())
                                 .arg(ink.alpha()));
        row->addWidget(label);
        if (suggestion)
            return;
        row->addSpacing(4);
        auto* remove = chipRemoveButton(this, parent);
        // Queued: the owner may rebuild the strip, and so delete this chip, from the change.
        connect(remove, &QToolButton::clicked, this, std::move(onRemove), Qt::QueuedConnection);
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& colors = RootScope::themeOf(this).colors;
        const double radius = std::min<double>(m_size, height()) / 2.0;
        if (m_suggestion) {
            p.fillPath(roundedRect(QRectF(rect()), radius), withOpacity(colors.surfaceContainerHighest, 0.2));
            paintDashedBorder(p, withOpacity(colors.outline, 0.34), radius);
            return;
        }
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
        p.fillPath(shape, colors.surfaceContainer);
        p.setPen(QPen(colors.outline, 1));
        p.drawPath(shape);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            QMetaObject::invokeMethod(this, m_onTap, Qt::QueuedConnection);  // the owner may rebuild the strip
    }

private:
    // Dashes of 4.5 with gaps of 3.5 along the rounded outline, 1.2 wide.
    void paintDashedBorder(QPainter& p, const QColor& color, double radius) const
    {
        if (width() <= 0 || height() <= 0)
            return;
        const QRectF box(0.6, 0.6, std::max(0.0, width() - 1.2), std::max(0.0, height() - 1.2));
        QPen pen(color, 1.2);
        pen.setDashPattern({4.5 / 1.2, 3.5 / 1.2});
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(box, radius));
    }

    int m_size;
    bool m_suggestion;
    std::function<void()> m_onTap;
};

// An audio attachment: play or pause, the label (tap to relabel), remove; the
// play position fills the chip from behind.
class AudioAttachmentChip final : public QWidget {
public:
    AudioAttachmentChip(AttachmentStrip* strip, const Attachment& attachment, int size, std::function<void()> onToggle,
                        std::function<void()> onLabel, std::function<void()> onRemove)
        : QWidget(strip), m_strip(strip), m_url(QString::fromStdString(attachment.value)), m_size(size)
    {
        setObjectName(QStringLiteral("audioChip"));
        setFixedHeight(size);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 8, 0);
        row->setSpacing(0);
        m_play = new QToolButton(this);
        m_play->setObjectName(QStringLiteral("audioChipPlay"));
        m_play->setFixedSize(size, size);
        m_play->setIconSize(QSize(22, 22));
        m_play->setAutoRaise(true);
        m_play->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(m_play, &QToolButton::clicked, this, std::move(onToggle), Qt::QueuedConnection);
        row->addWidget(m_play);
        const Theme& theme = RootScope::themeOf(strip);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("chipLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(theme.text.labelMedium.font());
        showInLanguage(label, strip, [label, attachment](const i18n::Translations& texts) {
            label->setText(elidedInOwnDirection(QFontMetricsF(label->font()), AttachmentStrip::chipLabel(attachment, texts), 100));
        });
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme.colors.onSurface.name()));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_onLabel = std::move(onLabel);
        tapOnKeys(label, [this] {
            if (m_onLabel)
                QMetaObject::invokeMethod(this, m_onLabel, Qt::QueuedConnection);
        });
        row->addWidget(label);
        row->addSpacing(4);
        auto* remove = chipRemoveButton(this, strip);
        connect(remove, &QToolButton::clicked, this, std::move(onRemove), Qt::QueuedConnection);
        row->addWidget(remove, 0, Qt::AlignVCenter);
        refresh();
    }

    [[nodiscard]] bool isActive() const { return m_strip && m_strip->activeAudioUrl() == m_url; }

    void refresh()
    {
        const Theme& theme = RootScope::themeOf(this);
        m_play->setIcon(glyphIcon(icons::rounded(isActive() ? "pause" : "play_arrow"), theme.colors.primary, 22));
        const auto& recording = aiKitTranslations(this).app().stores().views().aiTools().recordAudioDialog();
        m_play->setToolTip(isActive() ? recording.pause() : recording.play());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& colors = RootScope::themeOf(this).colors;
        const double radius = std::min<double>(m_size, height()) / 2.0;
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
        p.fillPath(shape, colors.surfaceContainer);
        p.save();
        p.setClipPath(shape);
        p.fillRect(rect(), withOpacity(colors.surfaceContainerHighest, 0.5));
        const double filled = m_strip ? m_strip->audioProgress(m_url) : 0.0;
        if (filled > 0) {
            QRectF bar(0, 0, width() * filled, height());
            p.fillRect(mirrored(bar, QRectF(rect()), layoutDirection()), withOpacity(colors.primary, 0.35));
        }
        p.restore();
        p.setPen(QPen(colors.outline, 1));
        p.drawPath(shape);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_onLabel
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(this, m_onLabel, Qt::QueuedConnection);  // the owner may rebuild the strip
        return QWidget::eventFilter(watched, event);
    }

private:
    QPointer<AttachmentStrip> m_strip;
    std::function<void()> m_onLabel;
    QString m_url;
    int m_size;
    QToolButton* m_play = nullptr;
};

QString extensionForAudio(const QString& lower)
{
    if (lower.contains(QLatin1String(".m4a")))
        return QStringLiteral("m4a");
    if (lower.contains(QLatin1String(".mp3")))
        return QStringLiteral("mp3");
    if (lower.contains(QLatin1String(".wav")))
        return QStringLiteral("wav");
    return QStringLiteral("audio");
}

QString mimeTypeForAudioUrl(const QString& url)
{
    const QString lower = url.toLower();
    if (lower.contains(QLatin1String(".wav")))
        return QStringLiteral("audio/wav");
    if (lower.contains(QLatin1String(".m4a")))
        return QStringLiteral("audio/mp4");
    if (lower.contains(QLatin1String(".mp3")))
        return QStringLiteral("audio/mpeg");
    return {};
}

}  // namespace

QString AttachmentStrip::chipLabel(const Attachment& attachment, const i18n::Translations& texts)
{
    const QString label = QString::fromStdString(attachment.label.value_or(std::string()));
    if (!label.trimmed().isEmpty())
        return label;
    const auto& kinds = texts.app().aiImageStudio().attachments();
    switch (attachment.kind) {
    case AttachmentKind::audio: return kinds.kindAudio();
    case AttachmentKind::image: return kinds.kindImage();
    case AttachmentKind::product: return kinds.kindProduct();
    case AttachmentKind::store: return kinds.kindStore();
    case AttachmentKind::url: return kinds.kindUrl();
    }
    return kinds.kindAttachment();
}

bool AttachmentStrip::listContains(const std::vector<Attachment>& list, const Attachment& attachment)
{
    return std::any_of(list.begin(), list.end(), [&](const Attachment& entry) {
        return entry.kind == attachment.kind && entry.value == attachment.value;
    });
}

AttachmentStrip::AttachmentStrip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("attachmentStrip"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(m_options.insets);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("attachmentStripScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(m_options.chipSize);
    outer->addWidget(scroll);

    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("attachmentStripRow"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    scroll->setWidget(m_row);

    m_addButton = new QToolButton(m_row);
    m_addButton->setObjectName(QStringLiteral("attachmentAddButton"));
    m_addButton->setFixedSize(m_options.chipSize, m_options.chipSize);
    m_addButton->setIconSize(QSize(22, 22));
    m_addButton->setStyleSheet(roundButtonStyle(m_options.chipSize));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("attachmentAddMenu"));
    for (std::size_t i = 0; i < m_options.types.size(); ++i) {
        const AttachmentKindOption& kind = m_options.types[i];
        if (m_options.showRecordButton && kind.label == QLatin1String("Record"))
            continue;  // the record button stands for it
        const Theme& theme = RootScope::themeOf(parent ? parent : this);
        QAction* action = m_menu->addAction(glyphIcon(icons::rounded(kind.icon.toUtf8().constData()),
                                                      theme.colors.onSurfaceVariant, 20),
                                            kind.label);
        action->setObjectName(QStringLiteral("attachmentKind_") + (kind.entry.isEmpty() ? kind.id : kind.entry));
        action->setData(qulonglong(i));  // its kind, whose text render() reads in the window's language
        connect(
            action, &QAction::triggered, this,
            [this, i] {
                if (i < m_options.types.size())
                    add(m_options.types[i]);
            },
            Qt::QueuedConnection);
    }
    opensMenuUnder(m_addButton, m_menu, {}, 4);
    if (m_options.showRecordButton) {
        m_recordButton = new QToolButton(m_row);
        m_recordButton->setObjectName(QStringLiteral("attachmentRecordButton"));
        m_recordButton->setFixedSize(m_options.chipSize, m_options.chipSize);
        m_recordButton->setIconSize(QSize(20, 20));
        connect(m_recordButton, &QToolButton::clicked, this, &AttachmentStrip::record);
    }
    // No player until the first play: making one starts the media backend.
    setFixedHeight(m_options.chipSize + m_options.insets.top() + m_options.insets.bottom());
    render();
}

AttachmentStrip::~AttachmentStrip()
{
    disposeAudioPlayer();
    for (const QString& path : std::as_const(m_downloadedFiles))
        QFile::remove(path);
}

void AttachmentStrip::setAttachments(std::vector<Attachment> attachments)
{
    m_options.attachments = std::move(attachments);
    render();
}

void AttachmentStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

bool AttachmentStrip::event(QEvent* event)
{
    // Built before it was placed in a window, the strip reads the window's theme and texts once there.
    if (event->type() == QEvent::Polish && !m_polished) {
        m_polished = true;
        render();
    }
    return QWidget::event(event);
}

void AttachmentStrip::render()
{
    while (m_rowLayout->count() > 0) {
        QLayoutItem* item = m_rowLayout->takeAt(0);
        if (QWidget* widget = item->widget(); widget && widget != m_addButton && widget != m_recordButton)
            widget->deleteLater();
        delete item;
    }
    const Theme& theme = RootScope::themeOf(this);
    m_addButton->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onSurfaceVariant, 22));
    m_addButton->setToolTip(aiKitTranslations(this).app().aiImageStudio().attachments().addAttachment());
    for (QAction* action : m_menu->actions())
        if (const std::size_t i = action->data().toULongLong(); i < m_options.types.size() && m_options.types[i].text)
            action->setText(m_options.types[i].text(this));
    m_rowLayout->addWidget(m_addButton);
    if (m_recordButton) {
        m_recordButton->setIcon(glyphIcon(icons::rounded("mic"), QColor(Qt::white), 20));
        m_recordButton->setToolTip(aiKitTranslations(this).merchantStoreProductsCreateView().modifiers().holdToRecord());
        m_recordButton->setStyleSheet(roundButtonStyle(m_options.chipSize, theme.colors.primary));
        m_rowLayout->addWidget(m_recordButton);
    }

    // Of kinds sharing an id, the last one decides the chip's icon.
    std::map<QString, QString> kindIds;
    for (const AttachmentKindOption& kind : m_options.types)
        kindIds[kind.id] = kind.id;
    const auto kindIdOf = [&](const Attachment& attachment) {
        const auto found = kindIds.find(QString::fromUtf8(attachment.typeId().data(), qsizetype(attachment.typeId().size())));
        return found == kindIds.end() ? QString() : found->second;
    };

    for (const Attachment& suggestion : m_options.suggestions) {
        if (listContains(m_options.attachments, suggestion))
            continue;
        m_rowLayout->addWidget(new AttachmentChip(
            suggestion, kindIdOf(suggestion), m_options.chipSize, true, [this, suggestion] { addSuggestion(suggestion); },
            {}, this));
    }
    for (std::size_t i = 0; i < m_options.attachments.size(); ++i) {
        const Attachment& attachment = m_options.attachments[i];
        if (attachment.kind == AttachmentKind::audio) {
            const QString url = QString::fromStdString(attachment.value);
            auto* chip = new AudioAttachmentChip(
                this, attachment, m_options.chipSize, [this, url] { toggleAudioPlayPause(url); },
                [this, i] { editLabel(i); }, [this, i] { remove(i); });
            chip->setProperty("index", int(i));
            m_rowLayout->addWidget(chip);
            continue;
        }
        auto* chip = new AttachmentChip(
            attachment, kindIdOf(attachment), m_options.chipSize, false, [this, i] { editLabel(i); },
            [this, i] { remove(i); }, this);
        chip->setProperty("index", int(i));
        m_rowLayout->addWidget(chip);
    }
    m_rowLayout->addStretch(1);
}

void AttachmentStrip::report(std::vector<Attachment> list)
{
    auto onChanged = m_options.onChanged;  // the owner may rebuild, and so delete, the strip
    if (onChanged)
        onChanged(std::move(list));
}

QCoro::Task<> AttachmentStrip::add(const AttachmentKindOption& kind)
{
    auto pick = kind.onPick;
    if (!pick)
        co_return;
    QPointer<AttachmentStrip> guard(this);
    auto picking = pick(this);
    std::vector<Attachment> picked = co_await std::move(picking);
    if (!guard || picked.empty())
        co_return;
    std::vector<Attachment> list = m_options.attachments;
    list.insert(list.end(), picked.begin(), picked.end());
    report(std::move(list));
}

void AttachmentStrip::addSuggestion(const Attachment& suggestion)
{
    if (listContains(m_options.attachments, suggestion))
        return;
    std::vector<Attachment> list = m_options.attachments;
    list.push_back(suggestion);
    report(std::move(list));
}

void AttachmentStrip::remove(std::size_t index)
{
    if (index >= m_options.attachments.size())
        return;
    if (m_player && !m_activeAudioUrl.isEmpty()
        && QString::fromStdString(m_options.attachments[index].value) == m_activeAudioUrl) {
        m_player->stop();
        resetAudio();
    }
    std::vector<Attachment> list = m_options.attachments;
    list.erase(list.begin() + std::ptrdiff_t(index));
    report(std::move(list));
}

QCoro::Task<> AttachmentStrip::editLabel(std::size_t index)
{
    if (index >= m_options.attachments.size())
        co_return;
    const Attachment edited = m_options.attachments[index];
    QPointer<AttachmentStrip> guard(this);
    const QString current = QString::fromStdString(edited.label.value_or(std::string()));
    auto asking = showAttachmentLabelDialog(this, current);
    const std::optional<QString> label = co_await std::move(asking);
    if (!guard || !label)
        co_return;
    // The owner's list may have changed meanwhile: the label goes to the chip
    // edited, where it is now, and to no other.
    std::vector<Attachment> list = m_options.attachments;
    const auto same = [&edited](const Attachment& a) { return a.kind == edited.kind && a.value == edited.value; };
    const auto at = index < list.size() && same(list[index]) ? list.begin() + std::ptrdiff_t(index)
                                                              : std::find_if(list.begin(), list.end(), same);
    if (at == list.end())
        co_return;
    *at = at->copyWith(label->toStdString());
    report(std::move(list));
}

void AttachmentStrip::record()
{
    QPointer<AttachmentStrip> guard(this);
    showRecordOverlay(QSize(m_options.chipSize, m_options.chipSize), m_recordButton,
                      [guard](std::optional<std::vector<Attachment>> recorded) {
                          if (!guard || !recorded || recorded->empty())
                              return;
                          std::vector<Attachment> list = guard->m_options.attachments;
                          list.insert(list.end(), recorded->begin(), recorded->end());
                          guard->report(std::move(list));
                      });
}

std::unique_ptr<AudioPlayer> AttachmentStrip::newPlayer()
{
    return m_options.playerFactory ? m_options.playerFactory() : createAudioPlayer(this);
}

double AttachmentStrip::audioProgress(const QString& url) const
{
    if (url != m_activeAudioUrl || m_activeAudioUrl.isEmpty() || !m_durationMs || *m_durationMs < 1)
        return 0.0;
    return std::clamp(double(m_positionMs) / double(*m_durationMs), 0.0, 1.0);
}

void AttachmentStrip::resetAudio(bool keepDuration)
{
    m_activeAudioUrl.clear();
    m_positionMs = 0;
    if (!keepDuration)
        m_durationMs.reset();
    audioChanged();
}

void AttachmentStrip::audioChanged()
{
    // The chips are plain widgets to the meta-object system: find them by name.
    for (QWidget* widget : m_row->findChildren<QWidget*>(QStringLiteral("audioChip"), Qt::FindDirectChildrenOnly))
        if (auto* chip = dynamic_cast<AudioAttachmentChip*>(widget))
            chip->refresh();
}

void AttachmentStrip::attachAudioListeners()
{
    AudioPlayer* player = m_player.get();
    if (!player)
        return;
    connect(player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        m_positionMs = ms;
        audioChanged();
    });
    connect(player, &AudioPlayer::durationChanged, this, [this](qint64 ms) {
        m_durationMs = ms;
        audioChanged();
    });
    connect(player, &AudioPlayer::completed, this, [this] { resetAudio(true); });
    connect(player, &AudioPlayer::errorOccurred, this, [this](const QString& message) {
        resetAudio();
        showErrorSnackBar(this, [named = message](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().recordAudioDialog().playbackError(named);
        });
    });
}

void AttachmentStrip::disposeAudioPlayer()
{
    if (m_player)
        m_player->disconnect(this);
    m_player.reset();
}

QCoro::Task<std::optional<QString>> AttachmentStrip::localPathForRemoteAudio(QString url)
{
    const QString lower = url.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        co_return std::nullopt;
    const QString path = QDir::tempPath() + QStringLiteral("/play_%1_%2.%3")
                                                .arg(QDateTime::currentMSecsSinceEpoch())
                                                .arg(qHash(url))
                                                .arg(extensionForAudio(lower));
    QPointer<AttachmentStrip> guard(this);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await fetchGeneratedImage(url);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (!bytes || !guard)
        co_return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        co_return std::nullopt;
    m_downloadedFiles.push_back(path);
    co_return path;
}

QCoro::Task<> AttachmentStrip::toggleAudioPlayPause(QString url)
{
    QPointer<AttachmentStrip> guard(this);
    try {
        if (url == m_activeAudioUrl && m_player) {
            if (m_player->isPlaying()) {
                m_player->pause();
            } else {
                if (m_player->isCompleted())
                    m_player->seek(0);
                m_player->play();
            }
            audioChanged();
            co_return;
        }
        disposeAudioPlayer();
        resetAudio();
        m_player = newPlayer();
        attachAudioListeners();
        AudioPlayer* player = m_player.get();
        const std::optional<QString> local = co_await localPathForRemoteAudio(url);
        if (!guard || m_player.get() != player)
            co_return;  // gone, or another chip started meanwhile
        const QString mime = mimeTypeForAudioUrl(url);
        player->setSource(local ? QUrl::fromLocalFile(*local) : QUrl(url), mime);
        player->play();
        m_activeAudioUrl = url;
        m_positionMs = 0;
        m_durationMs.reset();
        audioChanged();
        seedDurationAndPosition(url);
    } catch (const std::exception&) {
        if (!guard)
            co_return;
        resetAudio();
        showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().recordAudioDialog().playbackFailed(why.in(t));
        });
    }
}

QCoro::Task<> AttachmentStrip::seedDurationAndPosition(QString url)
{
    if (!m_player || url != m_activeAudioUrl)
        co_return;
    if (const std::optional<qint64> duration = m_player->durationMs(); duration && *duration >= 1)
        m_durationMs = duration;
    if (const std::optional<qint64> position = m_player->positionMs())
        m_positionMs = *position;
    audioChanged();
}

}  // namespace selvo::ui
