// The studio's export sheet.
#include "selvo_deroruda/src/ai/image_studio/studio_export_sheet.h"

#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontMetricsF>
#include <QAbstractButton>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using ExportTexts = i18n::TranslationsAppAiImageStudioExportSheetAr;

// One text of the sheet, read in the language shown at the time.
Wording exportText(const QString& (ExportTexts::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.app().aiImageStudio().exportSheet().*text)(); };
}

// Runs the tile's action, then closes the sheet if it is still open; a
// failure that escapes the action leaves it open.
QCoro::Task<> closeAfter(QPointer<Route> route, QCoro::Task<> action)
{
    co_await std::move(action);
    if (route && !route->isCompleted())
        route->dismiss();
}

// An action tile: icon, title and subtitle, each on one line; drawn at 45 %
// when disabled.
class ActionTile final : public QAbstractButton {
public:
    ActionTile(const char* glyph, Wording title, Wording subtitle, bool enabled)
        : m_glyph(glyph), m_title(std::move(title)), m_subtitle(std::move(subtitle))
    {
        setEnabled(enabled);
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setProperty("ownFocusMark", true);  // the focus mark is painted here
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        showTip(this, m_title);
    }
    [[nodiscard]] QSize sizeHint() const override { return {200, 64}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(roundedRect(box, 16), underMouse() && isEnabled() ? c.surfaceContainerHighest : c.surfaceContainer);
        if (showsFocusMark(this)) {
            p.setPen(QPen(c.primary, 1.5));
            p.drawPath(roundedRect(box, 16));
        }
        const bool rtl = isRightToLeft();
        const QRectF icon(rtl ? width() - 14 - 36 : 14, (height() - 36) / 2.0, 36, 36);
        p.fillPath(roundedRect(icon, 12), c.primaryContainer);
        paintGlyph(p, icon, icons::rounded(m_glyph), c.onPrimaryContainer, 20);
        const QRectF text(rtl ? 10 : 60, 10, width() - 70, height() - 20);
        QFont title = theme.text.titleSmall.font();
        p.setFont(title);
        p.setPen(c.onSurface);
        p.drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignLeading | Qt::AlignVCenter,
                   elidedInOwnDirection(QFontMetricsF(title), m_title.in(RootScope::translationsOf(this)), int(text.width())));
        QFont sub = theme.text.bodySmall.font();
        p.setFont(sub);
        p.setPen(c.onSurfaceVariant);
        p.drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2),
                   Qt::AlignLeading | Qt::AlignVCenter,
                   elidedInOwnDirection(QFontMetricsF(sub), m_subtitle.in(RootScope::translationsOf(this)), int(text.width())));
    }
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            update();
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    const char* m_glyph;
    Wording m_title;
    Wording m_subtitle;
};

// The 72 × 72 preview: the source bytes, else the address's picture, else a glyph.
class ExportPreview final : public QWidget {
public:
    ExportPreview(std::optional<QByteArray> bytes, std::optional<QString> url) : m_url(std::move(url))
    {
        setFixedSize(72, 72);
        if (bytes)
            m_image = QImage::fromData(*bytes);
        if (m_image.isNull() && m_url) {
            ImageCache* cache = ImageCache::of(this);
            connect(cache, &ImageCache::loaded, this, [this](const QString& done) {
                if (done == *m_url)
                    update();
            });
            if (!cache->image(*m_url, size()) && !cache->hasFailed(*m_url))
                cache->load(*m_url);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        p.setClipPath(roundedRect(box, 14));
        p.fillRect(box, c.surfaceContainerHighest);
        QImage shown = m_image;
        if (shown.isNull() && m_url)
            shown = ImageCache::of(this)->image(*m_url, size()).value_or(QImage());
        if (!shown.isNull()) {
            const QSizeF scaled = QSizeF(shown.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), shown);
        } else {
            const bool failed = m_url && ImageCache::of(this)->hasFailed(*m_url);
            paintGlyph(p, box, icons::rounded(failed ? "broken_image" : "image"), c.onSurfaceVariant, 28);
        }
    }

private:
    QImage m_image;
    std::optional<QString> m_url;
};

QLabel* plainLabel(const QString& text, const TextStyle& style, const QColor& color)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* wordingLabel(Wording text, const TextStyle& style, const QColor& color, const QWidget* textsFrom)
{
    QLabel* label = plainLabel(QString(), style, color);
    showWording(label, std::move(text), textsFrom);
    return label;
}

}  // namespace

QString exportModelName(const QWidget* context, const ImageStudioState& state, const i18n::Translations& texts)
{
    const std::optional<QString>& id = state.selectedModelId();
    if (id && !id->isEmpty()) {
        for (const AIModel& model : unifiedImageModels(context))
            if (QString::fromStdString(model.id) == *id)
                return QString::fromStdString(model.name);
        return *id;
    }
    return texts.app().aiImageStudio().exportSheet().unknownModel();
}

void showStudioExportSheet(ImageStudioState* state, QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    const ColorScheme& c = theme.colors;
    const std::optional<QString> url = state->exportImageUrl();
    const bool canCopyLink = url && !url->isEmpty();
    const bool canDownload = (state->sourceImageBytes() && !state->sourceImageBytes()->isEmpty()) || canCopyLink;
    const bool published = state->isPublished();

    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("studioExportSheet"));
    auto* outer = new QHBoxLayout(sheet);
    outer->setContentsMargins(12, 0, 12, 12);
    SelvoCard::Options frame;
    frame.color = c.surfaceContainerLow;
    frame.radius = 28;
    auto* card = new SelvoCard(frame);
    card->setMaximumWidth(560);
    outer->addStretch(1);
    outer->addWidget(card, 100);
    outer->addStretch(1);
    QVBoxLayout* column = card->contentLayout();
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    column->addWidget(new ButtomSheetHandler, 0, Qt::AlignHCenter);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new ExportPreview(state->sourceImageBytes(),
                                        state->sourceImageBytes() ? std::nullopt : url));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addStretch(1);
    titles->addWidget(wordingLabel(exportText(&ExportTexts::title), theme.text.titleLarge, c.onSurface, context));
    auto* subtitle = wordingLabel(exportText(&ExportTexts::subtitle), theme.text.bodyMedium, c.onSurfaceVariant, context);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    titles->addStretch(1);
    header->addLayout(titles, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("studioExportClose"));
    close->setAutoRaise(true);
    close->setFixedSize(36, 36);
    showTip(close, exportText(&ExportTexts::close), context);
    close->setIcon(glyphIcon(icons::rounded("close"), c.onSurfaceVariant, 20));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(wordingLabel(exportText(&ExportTexts::fileName), theme.text.labelLarge, c.onSurfaceVariant, context));
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLineEdit(QStringLiteral("selvo_ai_%1").arg(QDateTime::currentMSecsSinceEpoch()));
    name->setObjectName(QStringLiteral("studioExportName"));
    nameRow->addWidget(name, 1);
    auto* suffix = plainLabel(QStringLiteral(".png"), theme.text.bodyLarge, c.onSurfaceVariant);
    suffix->setLayoutDirection(Qt::LeftToRight);
    nameRow->addWidget(suffix);
    column->addLayout(nameRow);

    auto* share = new ActionTile("ios_share", exportText(&ExportTexts::share), exportText(&ExportTexts::shareHint),
                                 canDownload || canCopyLink);
    share->setObjectName(QStringLiteral("studioExportShare"));
    auto* download = new ActionTile("download", exportText(&ExportTexts::download), exportText(&ExportTexts::downloadHint),
                                    canDownload);
    download->setObjectName(QStringLiteral("studioExportDownload"));
    auto* copy = new ActionTile("link", exportText(&ExportTexts::copyLink), exportText(&ExportTexts::copyLinkHint),
                                canCopyLink);
    copy->setObjectName(QStringLiteral("studioExportCopyLink"));
    auto* publish = new ActionTile(published ? "visibility_off" : "public",
                                   exportText(published ? &ExportTexts::unpublish : &ExportTexts::publish),
                                   exportText(published ? &ExportTexts::unpublishHint : &ExportTexts::publishHint),
                                   state->canPublish());
    publish->setObjectName(QStringLiteral("studioExportPublish"));
    auto* tiles = new QGridLayout;
    tiles->setSpacing(10);
    tiles->addWidget(share, 0, 0);
    tiles->addWidget(download, 0, 1);
    tiles->addWidget(copy, 1, 0);
    tiles->addWidget(publish, 1, 1);
    column->addLayout(tiles);

    column->addWidget(wordingLabel(exportText(&ExportTexts::details), theme.text.titleSmall, c.onSurface, context));
    auto* detail = new QHBoxLayout;
    detail->addWidget(wordingLabel(exportText(&ExportTexts::model), theme.text.bodyMedium, c.onSurfaceVariant, context));
    detail->addStretch(1);
    auto* model = plainLabel(QString(), theme.text.bodyMedium, c.onSurface);
    model->setObjectName(QStringLiteral("studioExportModel"));
    model->setMaximumWidth(320);
    showInLanguage(model, context, [model, context, state = QPointer<ImageStudioState>(state)](const i18n::Translations& texts) {
        if (state)
            model->setText(elidedInOwnDirection(QFontMetricsF(model->fontMetrics()), exportModelName(context, *state, texts), 320));
    });
    detail->addWidget(model);
    column->addLayout(detail);

    auto* route = new SheetRoute({}, sheet, 0.88);
    QPointer<ImageStudioState> guard(state);
    QPointer<Route> open(route);
    const QString generationId = state->currentGenerationId().value_or(QString());
    const auto typed = [name] { return name->text().trimmed(); };
    QObject::connect(close, &QToolButton::clicked, route, &Route::dismiss);
    QObject::connect(share, &QAbstractButton::clicked, sheet, [guard, open, typed] {
        if (guard)
            closeAfter(open, guard->exportShare(typed()));
    });
    QObject::connect(download, &QAbstractButton::clicked, sheet, [guard, open, typed] {
        if (guard)
            closeAfter(open, guard->exportDownload(typed()));
    });
    QObject::connect(copy, &QAbstractButton::clicked, sheet, [guard, open] {
        if (guard)
            guard->exportCopyLink();
        if (open && !open->isCompleted())
            open->dismiss();
    });
    QObject::connect(publish, &QAbstractButton::clicked, sheet, [guard, open, published, generationId] {
        // Bound to the generation shown when the sheet opened.
        if (guard && guard->currentGenerationId().value_or(QString()) == generationId)
            closeAfter(open, guard->setPublished(!published));
    });
    QObject::connect(name, &QLineEdit::returnPressed, download, &QAbstractButton::click);
    route->open(OverlayHost::rootOf(context));
    name->setFocus();
    name->selectAll();
}

}  // namespace selvo::ui
