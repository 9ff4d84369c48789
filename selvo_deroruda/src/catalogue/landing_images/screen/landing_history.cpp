// The history list of the landing-page image generator: run cards and
// generation cards painted in one widget, inside the resource view.
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace selvo::ui::landing_images {

namespace {

constexpr int kGap = 8;

// The cards among the rows: all but the loading row at the end.
std::size_t cardCount(const std::vector<LandingHistoryRow>& rows)
{
    return !rows.empty() && std::holds_alternative<LandingHistoryRow::More>(rows.back().item) ? rows.size() - 1
                                                                                               : rows.size();
}
constexpr int kCardHeight = 88;
constexpr int kErrorBoxHeight = 40;
constexpr int kMoreHeight = 56;
constexpr int kTile = 64;
constexpr int kInset = 12;

const auto& voiceTexts(const QObject* context) { return RootScope::translationsOf(context).voiceGen(); }

QString elidedLines(const QFont& font, const QString& text, int width, int lines)
{
    return wrappedInOwnDirection(font, text, width, lines).join(QLatin1Char('\n'));
}

// A small rounded label at `rect`'s start; gives its width.
int paintChip(QPainter& p, QPointF at, const QString& text, const QColor& fill, const QColor& ink, bool rtl,
              const QRectF& outer)
{
    const QFontMetrics metrics(p.font());
    const int width = metrics.horizontalAdvance(text) + 16;
    const QRectF box = mirrored(QRectF(at.x(), at.y(), width, 22), outer, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 11, 11);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
    return width;
}

QString cutTitle(const QString& title, int max)
{
    return title.size() > max ? title.left(max) + QStringLiteral("...") : title;
}

}  // namespace

std::vector<LandingHistoryRow> landingHistoryRows(const std::vector<LandingRunRecord>& tasks,
                                                  const std::vector<ImageGeneration>& loaded, bool hasMore)
{
    std::vector<LandingHistoryRow> rows;
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        rows.push_back({*it});
    for (const ImageGeneration& generation : landingShownGenerations(loaded))
        rows.push_back({generation});
    if (!rows.empty() && hasMore)
        rows.push_back({LandingHistoryRow::More{}});
    return rows;
}

LandingHistoryCanvas::LandingHistoryCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("landingHistoryCanvas"));
    setMouseTracking(true);
    // A click takes the focus too: the menu a card's button opens gives it back here.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusMark", true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(ImageCache::of(this), &ImageCache::loaded, this, [this] { update(); });
}

void LandingHistoryCanvas::setData(Data data)
{
    const bool resized = data.rows.size() != m_data.rows.size();
    m_data = std::move(data);
    // The keys' row follows its card; one that went leaves its place to the
    // next, which shows as current only once a key asks.
    if (const std::size_t count = cardCount(m_data.rows); count > 0 && m_currentKey) {
        std::size_t i = 0;
        while (i < count && rowKey(i) != m_currentKey)
            ++i;
        if (i == count) {
            if (m_currentKey != m_removedByKeys) {
                dropFocusMark(this);  // the Delete's own row hands the mark on to the next
                // A list built anew gets the focus handed over only once shown.
                m_markGone = !hasFocus();
            }
            m_removedByKeys.reset();
        }
    }
    if (const std::optional<std::size_t> at = current()) {
        const std::optional<QString> was = m_currentKey;
        m_currentIndex = *at;
        m_currentKey = rowKey(*at);
        if (onCurrentChanged && m_currentKey && m_currentKey != was)
            onCurrentChanged(*m_currentKey);
    }
    if (resized)
        updateGeometry();
    update();
}

int LandingHistoryCanvas::rowHeight(const LandingHistoryRow& row) const
{
    if (std::holds_alternative<LandingHistoryRow::More>(row.item))
        return kMoreHeight;
    if (const auto* run = std::get_if<LandingRunRecord>(&row.item); run && run->errorMessage)
        return kCardHeight + kErrorBoxHeight;
    return kCardHeight;
}

int LandingHistoryCanvas::heightForWidth(int) const
{
    int height = kGap;
    for (const LandingHistoryRow& row : m_data.rows)
        height += rowHeight(row) + kGap;
    return height;
}

QSize LandingHistoryCanvas::sizeHint() const
{
    return {320, heightForWidth(320)};
}

QRect LandingHistoryCanvas::rowRect(std::size_t index) const
{
    int top = kGap;
    for (std::size_t i = 0; i < index && i < m_data.rows.size(); ++i)
        top += rowHeight(m_data.rows[i]) + kGap;
    const int height = index < m_data.rows.size() ? rowHeight(m_data.rows[index]) : 0;
    return QRect(kGap, top, width() - 2 * kGap, height);
}

QRectF LandingHistoryCanvas::side(const QRectF& rect, const QRectF& outer) const
{
    return mirrored(rect, outer, layoutDirection());
}

QRect LandingHistoryCanvas::menuButtonRect(std::size_t index) const
{
    if (index >= m_data.rows.size())
        return {};
    const auto* generation = std::get_if<ImageGeneration>(&m_data.rows[index].item);
    if (!generation || generation->isProcessing() || generation->generatedImageUrl.value_or(std::string()).empty())
        return {};
    const QRect card = rowRect(index);
    return side(QRectF(card.right() - 40, card.top() + 8, 32, 32), card).toRect();
}

QRect LandingHistoryCanvas::removeButtonRect(std::size_t index) const
{
    if (index >= m_data.rows.size())
        return {};
    const auto* run = std::get_if<LandingRunRecord>(&m_data.rows[index].item);
    if (!run || run->status != LandingRunStatus::failed)
        return {};
    const QRect card = rowRect(index);
    return side(QRectF(card.right() - 40, card.top() + 8, 32, 32), card).toRect();
}

std::optional<std::size_t> LandingHistoryCanvas::rowAt(QPoint point) const
{
    for (std::size_t i = 0; i < m_data.rows.size(); ++i)
        if (rowRect(i).contains(point))
            return i;
    return std::nullopt;
}

std::optional<QString> LandingHistoryCanvas::rowKeyAt(QPoint point) const
{
    const std::optional<std::size_t> index = rowAt(point);
    return index ? rowKey(*index) : std::nullopt;
}

std::optional<QString> LandingHistoryCanvas::rowKey(std::size_t index) const
{
    if (index >= m_data.rows.size())
        return std::nullopt;
    const LandingHistoryRow& row = m_data.rows[index];
    if (const auto* run = std::get_if<LandingRunRecord>(&row.item))
        return QStringLiteral("run:") + run->id;
    if (const auto* generation = std::get_if<ImageGeneration>(&row.item))
        return QStringLiteral("generation:") + QString::fromStdString(generation->id);
    return QStringLiteral("more");
}

void LandingHistoryCanvas::mousePressEvent(QMouseEvent* event)
{
    m_pressedKey = event->button() == Qt::LeftButton ? rowKeyAt(event->position().toPoint()) : std::nullopt;
    event->accept();
}

void LandingHistoryCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const std::optional<std::size_t> index = rowAt(point);
    // Rows that moved under the pointer meanwhile (a refresh, a run ending) take no click.
    const std::optional<QString> pressed = std::exchange(m_pressedKey, std::nullopt);
    if (!index || !pressed || rowKeyAt(point) != pressed)
        return;
    if (*index < cardCount(m_data.rows))
        setCurrentInPlace(*index);  // the keys go on from the card clicked
    const LandingHistoryRow row = m_data.rows[*index];
    if (const auto* run = std::get_if<LandingRunRecord>(&row.item)) {
        if (removeButtonRect(*index).contains(point) && onRemove)
            onRemove(run->id);
        return;
    }
    const auto* generation = std::get_if<ImageGeneration>(&row.item);
    if (!generation)
        return;
    if (menuButtonRect(*index).contains(point)) {
        if (onMenu)
            onMenu(*generation, mapToGlobal(menuButtonRect(*index).bottomLeft()));
        return;
    }
    if (onTap)
        onTap(*generation);
}

// The cards are the keys' rows; the loading row at the end is none.
std::optional<std::size_t> LandingHistoryCanvas::current() const
{
    const std::size_t count = cardCount(m_data.rows);
    if (count == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        if (m_currentKey && rowKey(i) == m_currentKey)
            return i;
    return std::min(m_currentIndex, count - 1);
}

void LandingHistoryCanvas::setCurrent(std::size_t index)
{
    if (!current())
        return;
    setCurrentInPlace(index);
    const QRect card = rowRect(m_currentIndex);
    ensureVisibleAround(this, card.center(), 0, card.height() / 2 + kGap);
}

void LandingHistoryCanvas::setCurrentInPlace(std::size_t index)
{
    m_currentIndex = std::min(index, cardCount(m_data.rows) - 1);
    m_currentKey = rowKey(m_currentIndex);
    setAccessibleName(rowName(m_currentIndex));
    update();
    if (onCurrentChanged && m_currentKey)
        onCurrentChanged(*m_currentKey);
}

QString LandingHistoryCanvas::rowName(std::size_t index) const
{
    const LandingHistoryRow& row = m_data.rows[index];
    const QString generator = generatorTexts(this).imageLandingPageGenerator();
    if (const auto* run = std::get_if<LandingRunRecord>(&row.item))
        return landingRunShortLabel(*run, generator);
    if (const auto* generation = std::get_if<ImageGeneration>(&row.item)) {
        const QString title = generation->displayTitle();
        return title.isEmpty() ? generator : title;
    }
    return {};
}

void LandingHistoryCanvas::keyPressEvent(QKeyEvent* event)
{
    const std::optional<std::size_t> at = current();
    const int page = pageRows(this, rowRect(at.value_or(0)).height());
    if (const std::optional<int> to =
            itemStep(event, at ? int(*at) : -1, int(cardCount(m_data.rows)), 1, layoutDirection(), page)) {
        markFocusForKeys(this);
        setCurrent(std::size_t(*to));
        event->accept();
        return;
    }
    const bool menuKey = isMenuKey(event);
    if (!at || ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier && !menuKey)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool onCard = menuKey || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
                        key == Qt::Key_Delete || key == Qt::Key_Backspace;
    if (onCard && !currentItemShown(this, rowRect(*at))) {
        setCurrent(*at);  // no card showed as current: the next key acts on the one shown
        event->accept();
        return;
    }
    const LandingHistoryRow row = m_data.rows[*at];  // the callbacks may change the rows
    const auto* generation = std::get_if<ImageGeneration>(&row.item);
    const auto* run = std::get_if<LandingRunRecord>(&row.item);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (generation && onTap && !event->isAutoRepeat())
            onTap(*generation);  // what a click on the card opens
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (run && !removeButtonRect(*at).isNull() && onRemove) {
            m_removedByKeys = rowKey(*at);
            onRemove(run->id);
        }
        break;
    default:
        if (!menuKey) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (generation && !menuButtonRect(*at).isNull() && onMenu)
            onMenu(*generation, mapToGlobal(menuButtonRect(*at).bottomLeft()));
        break;
    }
    event->accept();
}

void LandingHistoryCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const bool walkedIn = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (std::exchange(m_markGone, false) && !walkedIn)
        dropFocusMark(this);  // handed over from the list it replaced, whose current card went
    if (const std::optional<std::size_t> at = current(); at && showsFocusMark(this))
        QMetaObject::invokeMethod(this, [this] {  // after the kit's scroll to the canvas's start
            if (const std::optional<std::size_t> now = current(); now && hasFocus())
                setCurrent(*now);
        }, Qt::QueuedConnection);
    update();
}

void LandingHistoryCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void LandingHistoryCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = RootScope::themeOf(this).colors;
    for (std::size_t i = 0; i < m_data.rows.size(); ++i) {
        const QRect card = rowRect(i);
        if (!card.intersects(event->rect()))
            continue;
        const LandingHistoryRow& row = m_data.rows[i];
        if (std::holds_alternative<LandingHistoryRow::More>(row.item)) {
            paintGlyph(p, QRectF(card.center() - QPointF(16, 16), QSizeF(32, 32)), icons::rounded("progress_activity"),
                       c.primary, 28);
            continue;
        }
        if (const auto* run = std::get_if<LandingRunRecord>(&row.item)) {
            paintRun(p, card, *run);
            continue;
        }
        const auto& generation = std::get<ImageGeneration>(row.item);
        const QString key = landingHistoryKey(generation);
        const bool selected = m_data.selectedKey
                              && (*m_data.selectedKey == key || *m_data.selectedKey == QString::fromStdString(generation.id));
        paintGeneration(p, card, generation, selected);
    }
    if (const std::optional<std::size_t> at = current(); at && showsFocusMark(this)) {
        p.setPen(QPen(focusRingColor(this), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(QRectF(rowRect(*at)).adjusted(-3, -3, 3, 3), 19));  // outside a selected card's border
    }
}

void LandingHistoryCanvas::paintRun(QPainter& p, const QRect& card, const LandingRunRecord& run) const
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const bool failed = run.status == LandingRunStatus::failed;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.setPen(Qt::NoPen);
    p.setBrush(failed ? c.errorContainer : c.surfaceContainerHigh);
    p.drawRoundedRect(card, 16, 16);

    const QRectF tile = side(QRectF(card.left() + kInset, card.top() + kInset, kTile, kTile), card);
    p.setBrush(failed ? c.error.lighter(170) : c.primaryContainer);
    p.drawRoundedRect(tile, 14, 14);
    const double progress = landingRunProgress(m_data.elapsed);
    if (run.status == LandingRunStatus::sending) {
        const QRectF ring = tile.adjusted(14, 14, -14, -14);
        p.setPen(QPen(c.outlineVariant, 4));
        p.drawEllipse(ring);
        p.setPen(QPen(c.primary, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 90 * 16, -int(std::lround(progress * 360 * 16)));
    } else {
        paintGlyph(p, tile, icons::rounded(failed ? "error" : "check_circle"), failed ? c.error : c.primary, 28);
    }

    const int textStart = kInset + kTile + 12;
    const int textWidth = card.width() - textStart - (failed ? 48 : kInset);
    const auto& texts = generatorTexts(this);
    p.setFont(theme.text.titleSmall.font());
    p.setPen(failed ? c.onErrorContainer : c.onSurface);
    const QRectF title = side(QRectF(card.left() + textStart, card.top() + kInset, textWidth, 40), card);
    p.drawText(title, Qt::AlignTop | startSide(layoutDirection()),
               elidedLines(p.font(), landingRunShortLabel(run, texts.imageLandingPageGenerator()), textWidth, 2));

    p.setFont(theme.text.labelSmall.font());
    const auto& status = voiceTexts(this).status();
    const QString chip = run.status == LandingRunStatus::sending   ? status.processing()
                         : run.status == LandingRunStatus::failed ? status.failed()
                                                                   : status.done();
    const QPointF chipAt(card.left() + textStart, card.top() + kInset + 42);
    const int chipWidth = paintChip(p, chipAt, chip, failed ? c.error : c.secondaryContainer,
                                    failed ? c.onError : c.onSecondaryContainer, rtl, card);
    if (run.status == LandingRunStatus::sending && m_data.elapsed >= std::chrono::seconds(1)) {
        p.setPen(c.onSurfaceVariant);
        p.drawText(side(QRectF(chipAt.x() + chipWidth + 8, chipAt.y(), 80, 22), card),
                   Qt::AlignVCenter | startSide(layoutDirection()), formatRunDuration(m_data.elapsed));
    }
    if (run.status == LandingRunStatus::completed) {
        p.setPen(c.primary);
        p.drawText(side(QRectF(chipAt.x() + chipWidth + 8, chipAt.y(), 120, 22), card),
                   Qt::AlignVCenter | startSide(layoutDirection()), QStringLiteral("✓ ") + texts.status().ready());
    }
    if (run.status == LandingRunStatus::sending) {
        const QRectF track(card.left() + textStart, card.top() + kCardHeight - 12, textWidth, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(c.outlineVariant);
        p.drawRoundedRect(side(track, card), 2, 2);
        p.setBrush(c.primary);
        p.drawRoundedRect(side(QRectF(track.left(), track.top(), track.width() * progress, 4), card), 2, 2);
    }
    if (run.errorMessage) {
        const QRectF box = side(QRectF(card.left() + kInset, card.top() + kCardHeight - 4, card.width() - 2 * kInset,
                                       kErrorBoxHeight - 8),
                                card);
        p.setPen(Qt::NoPen);
        p.setBrush(c.error.lighter(185));
        p.drawRoundedRect(box, 8, 8);
        p.setPen(c.onErrorContainer);
        p.setFont(theme.text.bodySmall.font());
        // The server's text keeps its own direction (an English reason in an Arabic view).
        p.save();
        p.setLayoutDirection(run.errorMessage->isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        p.drawText(box.adjusted(8, 2, -8, -2), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                   elidedLines(p.font(), *run.errorMessage, int(box.width()) - 16, 2));
        p.restore();
    }
    if (failed) {
        const QRectF button = side(QRectF(card.right() - 40, card.top() + 8, 32, 32), card);
        paintGlyph(p, button, icons::rounded("close"), c.onErrorContainer, 20);
    }
}

void LandingHistoryCanvas::paintGeneration(QPainter& p, const QRect& card, const ImageGeneration& generation,
                                           bool selected)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPainterPath shape = roundedRect(card, 16);
    if (selected)
        paintShadow(p, shape, 4, c.shadow);
    p.setPen(selected ? QPen(c.primary, 1.5) : QPen(c.outlineVariant, 1));
    p.setBrush(selected ? c.primaryContainer : c.surfaceContainerLow);
    p.drawPath(shape);

    const QRectF tile = side(QRectF(card.left() + kInset, card.top() + kInset, kTile, kTile), card);
    const QString url = QString::fromStdString(generation.generatedImageUrl.value_or(std::string()));
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerHighest);
    p.drawRoundedRect(tile, 12, 12);
    if (generation.isProcessing()) {
        paintGlyph(p, tile, icons::rounded("progress_activity"), c.primary, 26);
    } else if (url.isEmpty()) {
        paintGlyph(p, tile, icons::rounded("image"), c.onSurfaceVariant, 26);
    } else {
        ImageCache* cache = ImageCache::of(this);
        const qreal ratio = devicePixelRatioF();
        const QSize wanted(int(kTile * ratio), int(kTile * ratio));
        if (const std::optional<QImage> picture = cache->image(url, wanted)) {
            p.save();
            p.setClipPath(roundedRect(tile, 12));
            // Cover the tile from the top: a landing page's head is its most telling part.
            const QImage& img = *picture;
            const double scale = std::max(tile.width() / img.width(), tile.height() / img.height());
            const QSizeF drawn(img.width() * scale, img.height() * scale);
            p.drawImage(QRectF(tile.center().x() - drawn.width() / 2, tile.top(), drawn.width(), drawn.height()), img);
            p.restore();
        } else {
            if (!cache->hasFailed(url))
                cache->load(url);
            paintGlyph(p, tile, icons::rounded(cache->hasFailed(url) ? "broken_image" : "image"), c.onSurfaceVariant, 26);
        }
    }

    const bool hasMenu = !generation.isProcessing() && !url.isEmpty();
    const int textStart = kInset + kTile + 12;
    const int textWidth = card.width() - textStart - (hasMenu ? 48 : kInset);
    const auto& texts = generatorTexts(this);
    QString title = generation.displayTitle();
    title = title.isEmpty() ? texts.imageLandingPageGenerator() : cutTitle(title, 60);
    p.setFont(theme.text.titleSmall.font());
    p.setPen(c.onSurface);
    p.drawText(side(QRectF(card.left() + textStart, card.top() + kInset, textWidth, 40), card),
               Qt::AlignTop | startSide(layoutDirection()), elidedLines(p.font(), title, textWidth, 2));

    p.setFont(theme.text.labelSmall.font());
    const QPointF chipAt(card.left() + textStart, card.top() + kInset + 42);
    int chipWidth = 0;
    if (generation.isProcessing()) {
        const QString chip = generation.status == std::optional<std::string>("processing")
                                 ? voiceTexts(this).status().processing()
                                 : texts.status().pending();
        chipWidth = paintChip(p, chipAt, chip, c.tertiaryContainer, c.onTertiaryContainer, rtl, card) + 8;
    } else if (!url.isEmpty()) {
        chipWidth = paintChip(p, chipAt, texts.status().ready(), c.secondaryContainer, c.onSecondaryContainer, rtl, card) + 8;
    }
    const QDateTime now = m_data.now.isValid() ? m_data.now : QDateTime::currentDateTimeUtc();
    p.setPen(c.onSurfaceVariant);
    p.drawText(side(QRectF(chipAt.x() + chipWidth, chipAt.y(), 80, 22), card),
               Qt::AlignVCenter | startSide(layoutDirection()),
               shortAgeText(generation.createdAt.value_or(now), now, RootScope::translationsOf(this)));
    if (hasMenu)
        paintGlyph(p, side(QRectF(card.right() - 40, card.top() + 8, 32, 32), card), icons::rounded("more_vert"),
                   c.onSurfaceVariant, 22);
}

// --- section

LandingHistorySection::LandingHistorySection(LandingGenState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("landingHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ResourceView::Options options;
    options.expand = true;
    options.emptyWidget = [] { return createLandingEmptyState(); };
    options.selectableItemBuilder = [this](QWidget* context, ResourceSelectionController) { return buildList(context); };
    auto* view = new ResourceView(state->history(), std::move(options), this);
    view->setObjectName(QStringLiteral("landingHistoryResources"));
    column->addWidget(view);
    connect(state, &LandingGenState::changed, this, &LandingHistorySection::render);
}

QWidget* LandingHistorySection::buildList(QWidget* parent)
{
    auto* box = new QWidget(parent);
    m_stack = new QStackedLayout(box);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("landingHistoryScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas = new LandingHistoryCanvas(scroll);
    m_canvas->setCurrentKey(m_currentKey, m_currentIndex);
    m_canvas->onCurrentChanged = [this](const QString& key) {
        m_currentKey = key;
        m_currentIndex = m_canvas ? m_canvas->current().value_or(0) : 0;
    };
    m_canvas->onTap = [this](const ImageGeneration& g) {
        if (onTap)
            onTap(g);
    };
    m_canvas->onMenu = [this](const ImageGeneration& g, QPoint at) {
        if (onMenu)
            onMenu(g, at);
    };
    m_canvas->onRemove = [this](const QString& id) {
        // Not inside the canvas's own click: the removal repaints it.
        QMetaObject::invokeMethod(this, [this, id] { m_state->removeTask(id); }, Qt::QueuedConnection);
    };
    scroll->setWidget(m_canvas);
    m_stack->addWidget(scroll);
    m_stack->addWidget(createLandingEmptyState(box));
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] { m_state->onHistoryScrolled(bar->maximum() - bar->value()); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] { m_state->onHistoryScrolled(bar->maximum() - bar->value()); });
    render();
    return box;
}

void LandingHistorySection::render()
{
    if (!m_canvas || !m_stack)
        return;
    LandingHistoryController* history = m_state->history();
    const std::vector<ImageGeneration> loaded = history->items().value_or(std::vector<ImageGeneration>());
    LandingHistoryCanvas::Data data;
    data.rows = landingHistoryRows(m_state->tasks(), loaded, history->hasMore());
    data.selectedKey = m_state->selectedHistoryKey();
    data.elapsed = m_state->elapsed();
    data.now = QDateTime::currentDateTimeUtc();
    const bool empty = data.rows.empty();
    m_canvas->setData(std::move(data));
    m_stack->setCurrentIndex(empty ? 1 : 0);
}

namespace {

// Its texts are read once it stands in a view, and again on a language change.
class LandingEmptyState final : public QScrollArea {
public:
    explicit LandingEmptyState(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("landingEmptyState"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(0);
        column->addStretch();
        m_circle = new QLabel;
        m_circle->setFixedSize(96, 96);
        m_circle->setAlignment(Qt::AlignCenter);
        column->addWidget(m_circle, 0, Qt::AlignHCenter);
        column->addSpacing(24);
        m_title = new QLabel;
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        column->addWidget(m_title);
        column->addSpacing(12);
        m_line = new QLabel;
        m_line->setAlignment(Qt::AlignCenter);
        m_line->setWordWrap(true);
        m_line->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_line);
        column->addSpacing(32);
        // The example is the same in every language.
        m_tip = new QLabel(QStringLiteral("\U0001F4A1  <i>Try: \"Premium organic skincare landing page with hero image "
                                          "showing natural ingredients\"</i>"));
        m_tip->setObjectName(QStringLiteral("landingEmptyTip"));
        m_tip->setWordWrap(true);
        m_tip->setLayoutDirection(Qt::LeftToRight);
        m_tip->setAlignment(Qt::AlignCenter);
        m_tip->setContentsMargins(16, 12, 16, 12);
        column->addWidget(m_tip);
        column->addStretch();
        setWidget(page);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        retranslate();
    }
    void changeEvent(QEvent* event) override
    {
        QScrollArea::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            retranslate();
    }

private:
    void retranslate()
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        m_circle->setPixmap(glyphIcon(icons::rounded("dashboard_customize"), c.primary, 44).pixmap(44, 44));
        m_circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 48px;").arg(c.primaryContainer.name()));
        const auto& texts = generatorTexts(this).emptyState();
        m_title->setText(texts.imageLandingPageGenerator());
        m_title->setFont(theme.text.titleLarge.font());
        m_line->setText(texts.generateBeautifulLandingPageImagesFor());
        m_tip->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(c.surfaceContainerHigh.name()));
    }

    QLabel* m_circle;
    QLabel* m_title;
    QLabel* m_line;
    QLabel* m_tip;
};

}  // namespace

QWidget* createLandingEmptyState(QWidget* parent)
{
    return new LandingEmptyState(parent);
}

}  // namespace selvo::ui::landing_images
