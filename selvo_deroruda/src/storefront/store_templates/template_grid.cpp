#include "selvo_deroruda/src/storefront/store_templates/template_grid.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_templates.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace selvo::ui::store_templates {

namespace {

constexpr double kGap = 14;
constexpr double kRatio = 0.64;  // width : height

QString gridStr(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

}  // namespace

TemplateGrid::TemplateGrid(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("templatesGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusMark", true);
    connect(ImageCache::of(this), &ImageCache::loaded, this, [this] { update(); });
}

void TemplateGrid::setContent(std::vector<StoreTemplate> shown, std::optional<std::string> link,
                              std::optional<std::string> installingId, bool loading, int columns)
{
    m_shown = std::move(shown);
    m_link = std::move(link);
    m_installingId = std::move(installingId);
    m_loading = loading;
    m_columns = std::max(1, columns);
    // The keys' tile follows its template; one that went leaves its place to
    // the next, which shows as current only once a key asks.
    if (!m_loading && m_currentId &&
        std::none_of(m_shown.begin(), m_shown.end(), [&](const StoreTemplate& t) { return t.id == *m_currentId; }))
        dropFocusMark(this);
    if (const int at = current(); at >= 0) {
        m_currentIndex = at;
        m_currentId = m_shown[std::size_t(at)].id;
    }
    updateGeometry();
    update();
}

int TemplateGrid::skeletonCount() const { return m_loading ? std::clamp(m_columns, 2, 6) : 0; }

double TemplateGrid::tileWidth(int width) const
{
    const int columns = m_loading ? skeletonCount() : m_columns;
    return (width - kGap * (columns - 1)) / columns;
}

int TemplateGrid::heightForWidth(int width) const
{
    const int count = m_loading ? skeletonCount() : int(m_shown.size());
    const int columns = m_loading ? skeletonCount() : m_columns;
    if (count == 0)
        return 0;
    const int rows = (count + columns - 1) / columns;
    return int(rows * tileWidth(width) / kRatio + (rows - 1) * kGap) + 2;
}

QSize TemplateGrid::sizeHint() const { return {600, heightForWidth(600)}; }

QRectF TemplateGrid::tileRect(int index) const
{
    const int columns = m_loading ? skeletonCount() : m_columns;
    const double w = tileWidth(width());
    const double h = w / kRatio;
    const QRectF ltr((index % columns) * (w + kGap), (index / columns) * (h + kGap), w, h);
    return mirrored(ltr, QRectF(rect()), layoutDirection());
}

QRectF TemplateGrid::actionRect(int index) const
{
    const QRectF tile = tileRect(index);
    return QRectF(tile.left() + 12, tile.bottom() - 12 - 38, tile.width() - 24, 38);
}

QRectF TemplateGrid::detailsRect(int index) const
{
    const QRectF tile = tileRect(index);
    const QRectF ltr(tile.right() - 12 - 34, tile.top() + 12, 34, 34);
    return mirrored(ltr, tile, layoutDirection());
}

bool TemplateGrid::isActive(const StoreTemplate& t) const { return m_link && *m_link == t.id; }

void TemplateGrid::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_loading) {
        for (int i = 0; i < skeletonCount(); ++i)
            paintSkeleton(p, tileRect(i));
        return;
    }
    for (int i = 0; i < int(m_shown.size()); ++i)
        if (tileRect(i).intersects(QRectF(event->rect())))
            paintTile(p, i);
    if (const int at = current(); at >= 0 && showsFocusMark(this))
        paintItemFocusMark(p, tileRect(at), kCardBorderRadius, this, squircle);
}

int TemplateGrid::current() const
{
    if (m_loading || m_shown.empty())
        return -1;
    for (int i = 0; i < int(m_shown.size()); ++i)
        if (m_currentId && m_shown[std::size_t(i)].id == *m_currentId)
            return i;
    return std::min(m_currentIndex, int(m_shown.size()) - 1);
}

void TemplateGrid::setCurrent(int index)
{
    if (m_loading || m_shown.empty())
        return;
    setCurrentInPlace(index);
    const QRectF tile = tileRect(current());
    ensureVisibleAround(this, tile.center().toPoint(), int(tile.width() / 2), int(tile.height() / 2) + 8);
}

void TemplateGrid::setCurrentInPlace(int index)
{
    const int at = std::clamp(index, 0, int(m_shown.size()) - 1);
    m_currentIndex = at;
    m_currentId = m_shown[std::size_t(at)].id;
    nameCurrent();
    update();
}

void TemplateGrid::nameCurrent()
{
    const int at = current();
    setAccessibleName(at >= 0 ? QString::fromStdString(m_shown[std::size_t(at)].title) : QString());
}

void TemplateGrid::runAction(const StoreTemplate& item) const
{
    if (m_installingId && *m_installingId == item.id)
        return;  // disabled while it installs
    const Actions actions = m_actions;
    if (isActive(item)) {
        if (actions.customize)
            actions.customize();
    } else if (actions.install) {
        actions.install(item);
    }
}

// The tile's buttons as a menu under its action button: details, then Install or Customize.
void TemplateGrid::openActionsMenu(int index)
{
    const auto& t = RootScope::translationsOf(this).templates();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const StoreTemplate item = m_shown[std::size_t(index)];
    const bool active = isActive(item);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("templateTileMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* details = menu->addAction(glyphIcon(icons::rounded("info"), c.onSurfaceVariant, 18), t.themeDetails());
    details->setObjectName(QStringLiteral("templateTileDetails"));
    connect(details, &QAction::triggered, this, [this, item] {
        if (m_actions.openDetails)
            m_actions.openDetails(item);
    });
    QAction* action = menu->addAction(glyphIcon(icons::rounded(active ? "tune" : "download"), c.onSurfaceVariant, 18),
                                      active ? t.actions().customize() : t.actions().install());
    action->setObjectName(QStringLiteral("templateTileAction"));
    action->setEnabled(!(m_installingId && *m_installingId == item.id));
    connect(action, &QAction::triggered, this, [this, item] { runAction(item); });
    const QRectF button = actionRect(index);
    menu->popup(mapToGlobal(QPointF(layoutDirection() == Qt::RightToLeft ? button.right() - menu->sizeHint().width()
                                                                          : button.left(),
                                    button.bottom())
                                .toPoint()));
}

void TemplateGrid::keyPressEvent(QKeyEvent* event)
{
    const int at = current();
    const int page = pageRows(this, int(tileRect(std::max(at, 0)).height()));
    if (const std::optional<int> to = itemStep(event, at, int(m_shown.size()), m_columns, layoutDirection(), page)) {
        markFocusForKeys(this);
        setCurrent(*to);
    } else if (at >= 0 && (isMenuKey(event) || isRunKey(event)) && !currentItemShown(this, tileRect(at))) {
        setCurrent(at);  // no tile showed as current: the next key acts on the one shown
    } else if (at >= 0 && isMenuKey(event)) {
        openActionsMenu(at);
    } else if (at >= 0 && isRunKey(event)) {
        if (!event->isAutoRepeat() && m_actions.openDetails && !(m_installingId && *m_installingId == m_shown[std::size_t(at)].id))
            m_actions.openDetails(m_shown[std::size_t(at)]);  // what a click on the tile opens
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TemplateGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (const int at = current(); at >= 0 && showsFocusMark(this))
        setCurrent(at);  // in view, and named
    update();
}

void TemplateGrid::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TemplateGrid::paintSkeleton(QPainter& p, const QRectF& rect) const
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const QPainterPath shape = squircle(rect, kCardBorderRadius);
    p.fillPath(shape, c.surfaceContainerLow);
    const QRectF upper(rect.left(), rect.top(), rect.width(), rect.height() * 13 / 20);
    QLinearGradient fade(upper.topLeft(), upper.bottomRight());
    fade.setColorAt(0, c.surfaceContainerHigh);
    fade.setColorAt(1, c.surfaceContainer);
    p.save();
    p.setClipPath(shape);
    p.fillRect(upper, fade);
    p.restore();
    p.setPen(QPen(c.primary, 2));
    p.drawArc(QRectF(upper.center() - QPointF(9, 9), QSizeF(18, 18)), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerHighest);
    const double inner = rect.width() - 24;
    const auto line = [&](double y, double fraction, double height) {
        p.drawRoundedRect(mirrored(QRectF(rect.left() + 12, y, inner * fraction, height), rect, layoutDirection()), 6, 6);
    };
    line(upper.bottom() + 14, 0.7, 12);
    line(upper.bottom() + 34, 0.92, 12);
    line(rect.bottom() - 12 - 38, 1, 38);
}

void TemplateGrid::paintTile(QPainter& p, int index) const
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const auto& t = RootScope::translationsOf(this).templates();
    const StoreTemplate& item = m_shown[std::size_t(index)];
    const bool active = isActive(item);
    const bool installing = m_installingId && *m_installingId == item.id;
    QRectF tile = tileRect(index);
    p.save();
    if (installing) {  // shrunk while it installs
        p.translate(tile.center());
        p.scale(0.98, 0.98);
        p.translate(-tile.center());
    }
    const QPainterPath shape = squircle(tile, kCardBorderRadius);
    p.save();
    p.setClipPath(shape);
    const QString url = gridStr(item.imageUrl);
    ImageCache* cache = ImageCache::of(this);
    std::optional<QImage> image;
    if (!url.isEmpty() && isFetchableImageUrl(QUrl(url))) {
        image = cache->image(url, tile.size().toSize());
        if (!image && !cache->hasFailed(url))
            cache->load(url);
    }
    if (image) {
        const QSizeF scaled = QSizeF(image->size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(tile.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *image);
    } else {
        QLinearGradient placeholder(tile.topLeft(), tile.bottomRight());
        placeholder.setColorAt(0, c.primaryContainer);
        placeholder.setColorAt(1, c.tertiaryContainer);
        p.fillRect(tile, placeholder);
        paintGlyph(p, QRectF(tile.left(), tile.top(), tile.width(), tile.height() * 0.55), icons::rounded("palette"),
                   c.onPrimaryContainer, 40);
    }
    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0.35, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 200));
    p.fillRect(tile, shade);
    p.restore();
    p.setPen(QPen(active ? c.primary : withOpacity(c.outline, 0.3), active ? 2.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const Qt::LayoutDirection dir = layoutDirection();
    // The glass badge at the top start corner.
    const QString badge = active ? t.active() : gridStr(item.category);
    if (!badge.isEmpty()) {
        const QFont font = theme.text.labelMedium.withWeight(600).font();
        const double w = std::min(tile.width() - 70, QFontMetricsF(font).horizontalAdvance(badge) + 50);
        const QRectF pill = mirrored(QRectF(tile.left() + 12, tile.top() + 14, w, 28), tile, dir);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(pill, 14, 14);
        const QRectF icon = mirrored(QRectF(tile.left() + 20, tile.top() + 20, 16, 16), tile, dir);
        paintGlyph(p, icon, icons::rounded(active ? "check_circle" : "sell"), Qt::white, 14);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(mirrored(QRectF(tile.left() + 40, tile.top() + 14, w - 36, 28), tile, dir),
                   Qt::AlignVCenter | Qt::AlignLeading, elidedInOwnDirection(QFontMetricsF(font), badge, w - 44));
    }
    const QRectF details = detailsRect(index);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, installing ? 120 : 220));
    p.drawEllipse(details);
    paintGlyph(p, details, icons::rounded("info"), QColor(30, 30, 30), 18);

    // The foot: title, subtitle, tags, button (from the bottom up).
    const QRectF button = actionRect(index);
    const double inner = tile.width() - 24;
    double y = button.top() - 10;
    const QFont tagFont = theme.text.labelSmall.font();
    if (!item.tags.empty()) {
        y -= 22;
        double x = 0;
        for (std::size_t i = 0; i < item.tags.size() && i < 4; ++i) {
            const QString tag = QString::fromStdString(item.tags[i]);
            const double whole = QFontMetricsF(tagFont).horizontalAdvance(tag) + 16;
            const double w = std::min(inner - x, whole);
            if (w < whole && w < 48)  // no stub of a tag: a few letters and the ellipsis, or none
                break;
            const QRectF pill = mirrored(QRectF(tile.left() + 12 + x, y, w, 20), tile, dir);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 50));
            p.drawRoundedRect(pill, 10, 10);
            p.setPen(Qt::white);
            p.setFont(tagFont);
            p.drawText(pill, Qt::AlignCenter, elidedInOwnDirection(QFontMetricsF(tagFont), tag, w - 10));
            x += w + 6;
        }
        y -= 8;
    }
    const QString subtitle = gridStr(item.subtitle);
    const QFont subFont = theme.text.bodySmall.font();
    if (!subtitle.isEmpty()) {
        const double h = std::min(QFontMetricsF(subFont).lineSpacing() * 2,
                                  QFontMetricsF(subFont).boundingRect(QRectF(0, 0, inner, 500), Qt::TextWordWrap, subtitle).height());
        y -= h;
        p.setFont(subFont);
        p.setPen(QColor(255, 255, 255, 215));
        drawWrappedText(p, QRectF(tile.left() + 12, y, inner, h), Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, subtitle);
        y -= 4;
    }
    const QFont titleFont = theme.text.titleSmall.withWeight(700).font();
    const QString title = QString::fromStdString(item.title);
    const double th = std::min(QFontMetricsF(titleFont).lineSpacing() * 2,
                               QFontMetricsF(titleFont).boundingRect(QRectF(0, 0, inner, 500), Qt::TextWordWrap, title).height());
    p.setFont(titleFont);
    p.setPen(Qt::white);
    drawWrappedText(p, QRectF(tile.left() + 12, y - th, inner, th), Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, title);

    p.setPen(Qt::NoPen);
    p.setBrush(active ? c.secondaryContainer : c.primary);
    if (installing)
        p.setOpacity(0.7);
    p.drawRoundedRect(button, 19, 19);
    p.setOpacity(1);
    const QString label = active ? t.actions().customize() : t.actions().install();
    const QColor ink = active ? c.onSecondaryContainer : c.onPrimary;
    const QFont labelFont = theme.text.labelLarge.withWeight(600).font();
    const double lw = QFontMetricsF(labelFont).horizontalAdvance(label);
    // Icon then label as one centred group, the icon at the reading side.
    const double groupLeft = button.center().x() - (18 + 8 + lw) / 2;
    const QRectF iconLtr(groupLeft, button.center().y() - 9, 18, 18);
    const QRectF labelLtr(groupLeft + 26, button.top(), lw + 2, button.height());
    const QRectF iconRect = mirrored(iconLtr, button, dir);
    if (installing) {
        p.setPen(QPen(ink, 2));
        p.drawArc(iconRect.adjusted(1, 1, -1, -1), 90 * 16, 270 * 16);
    } else {
        paintGlyph(p, iconRect, icons::rounded(active ? "tune" : "download"), ink, 18);
    }
    p.setFont(labelFont);
    p.setPen(ink);
    p.drawText(mirrored(labelLtr, button, dir), Qt::AlignCenter, label);
    p.restore();
}

std::optional<std::string> TemplateGrid::templateAt(QPointF at) const
{
    if (m_loading)
        return std::nullopt;
    for (int i = 0; i < int(m_shown.size()); ++i)
        if (tileRect(i).contains(at))
            return m_shown[std::size_t(i)].id;
    return std::nullopt;
}

void TemplateGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressedId = event->button() == Qt::LeftButton ? templateAt(event->position()) : std::nullopt;
    event->accept();
}

void TemplateGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_loading || event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // A reload that moved the tiles meanwhile puts another template under the pointer: not that one.
    const std::optional<std::string> pressed = std::exchange(m_pressedId, std::nullopt);
    if (!pressed || templateAt(at) != pressed)
        return;
    for (int i = 0; i < int(m_shown.size()); ++i) {
        if (!tileRect(i).contains(at))
            continue;
        const StoreTemplate item = m_shown[std::size_t(i)];
        if (m_installingId && *m_installingId == item.id)
            return;  // disabled while it installs
        setCurrentInPlace(i);  // the keys go on from the tile clicked
        const Actions actions = m_actions;
        if (actionRect(i).contains(at))
            runAction(item);
        else if (actions.openDetails)
            actions.openDetails(item);
        return;
    }
}

}  // namespace selvo::ui::store_templates
