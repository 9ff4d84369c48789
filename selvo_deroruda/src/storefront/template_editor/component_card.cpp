#include "selvo_deroruda/src/storefront/template_editor/component_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QFontMetricsF>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStaticText>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

CardPicture::CardPicture(QString url, QSize size, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_images(this, [this](const QString& loaded) {
          if (loaded == m_url)
              update();
      })
{
    setObjectName(QStringLiteral("componentCardPicture"));
    // A width of 0 stretches across the card.
    if (size.width() > 0)
        setFixedSize(size);
    else
        setFixedHeight(size.height());
}

void CardPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()), 6);
    p.fillPath(shape, RootScope::themeOf(this).colors.surfaceContainerHighest);
    ImageCache* cache = m_images.cache();
    if (const std::optional<QImage> image = cache->image(m_url, size())) {
        p.setClipPath(shape);
        p.drawImage(rect(), *image);
    } else {
        cache->load(m_url);
    }
}

QString cardDisplayName(const std::optional<QString>& title, const QString& name)
{
    const QString trimmed = title ? title->trimmed() : QString();
    return trimmed.isEmpty() ? name : trimmed;
}

QString cardName(const TemplateEditorController& controller, const TemplateComponent& node)
{
    const Json definition = controller.componentSchemasJson()[node.type];
    const Json name = definition.isObject() ? definition["name"] : Json();
    return name.isString() && !name.value().get<std::string>().empty() ? text(name.value().get<std::string>())
                                                                       : text(node.type);
}

std::optional<QString> cardImageUrl(const TemplateEditorController& controller, const TemplateComponent& node)
{
    Json url;
    if (node.type == "image")
        url = node.props["src"];
    else if (const Json definition = controller.componentSchemasJson()[node.type]; definition.isObject())
        url = definition["imageUrl"];
    if (!url.isString() || !canvas::isLoadablePictureUrl(url.value().get<std::string>()))
        return std::nullopt;
    return text(url.value().get<std::string>());
}

namespace {

long long cardsMade = 0;

// The kit's icon buttons are 38 × 38 circles; a compact card's are 32 × 32.
constexpr int kButtonSize = 38;
constexpr int kCompactButtonSize = 32;
constexpr int kMargin = 6;
constexpr int kColumnSpacing = 4;
constexpr int kHandleWidth = 30;

// Below this much room for the name (or its whole width when shorter) the
// actions take a line of their own.
constexpr int kNameRoomWanted = 56;

QSize itemSize(const QWidget* widget)
{
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

const char* glyphOf(ComponentCard::Action action, bool compact)
{
    switch (action) {
    case ComponentCard::Action::aiEdit:
        return "auto_awesome";
    case ComponentCard::Action::duplicate:
        return "content_copy";
    case ComponentCard::Action::remove:
        return compact ? "close" : "delete";
    }
    return "";
}

constexpr ComponentCard::Action kActions[] = {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate,
                                              ComponentCard::Action::remove};

// For screen readers: the card is a button named by its display name, and
// each painted action a button of its own inside it.
class CardActionAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardActionAccessible(ComponentCard* card, ComponentCard::Action action) : m_card(card), m_action(action) {}
    [[nodiscard]] bool isValid() const override { return m_card && m_card->hasAction(m_action); }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return m_card ? m_card->window()->windowHandle() : nullptr; }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_card); }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return m_card && (t == QAccessible::Name || t == QAccessible::Description) ? m_card->actionName(m_action)
                                                                                      : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!m_card)
            return {};
        const QRect box = m_card->actionRect(m_action);
        return {m_card->mapToGlobal(box.topLeft()), box.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (m_card && name == pressAction())
            m_card->trigger(m_action);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ComponentCard> m_card;
    ComponentCard::Action m_action;
};

class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(ComponentCard* card) : QAccessibleWidget(card, QAccessible::Button) {}
    ~CardAccessible() override
    {
        for (const QAccessible::Id id : m_ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? card()->displayName() : QAccessibleWidget::text(t);
    }
    [[nodiscard]] int childCount() const override { return QAccessibleWidget::childCount() + int(shown().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<ComponentCard::Action> actions = shown();
        if (index - widgets >= int(actions.size()))
            return nullptr;
        const ComponentCard::Action action = actions[std::size_t(index - widgets)];
        QAccessible::Id& id = m_ids[int(action)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CardActionAccessible(card(), action));
        return QAccessible::accessibleInterface(id);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<ComponentCard::Action> actions = shown();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (m_ids[int(actions[i])] && QAccessible::accessibleInterface(m_ids[int(actions[i])]) == child)
                return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = card()->mapFromGlobal(QPoint(x, y));
        if (const std::optional<ComponentCard::Action> action = card()->actionAt(local)) {
            const std::vector<ComponentCard::Action> actions = shown();
            for (std::size_t i = 0; i < actions.size(); ++i)
                if (actions[i] == *action)
                    return child(QAccessibleWidget::childCount() + int(i));
        }
        return QAccessibleWidget::childAt(x, y);
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            if (const std::function<void()> tap = card()->fields().onTap)
                tap();
    }

private:
    [[nodiscard]] ComponentCard* card() const { return static_cast<ComponentCard*>(widget()); }
    [[nodiscard]] std::vector<ComponentCard::Action> shown() const
    {
        std::vector<ComponentCard::Action> out;
        for (const ComponentCard::Action action : kActions)
            if (card()->hasAction(action))
                out.push_back(action);
        return out;
    }
    mutable QAccessible::Id m_ids[3] = {0, 0, 0};
};

QAccessibleInterface* cardAccessibleFactory(const QString&, QObject* object)
{
    if (auto* card = qobject_cast<ComponentCard*>(object))
        return new CardAccessible(card);
    return nullptr;
}

}  // namespace

// The card's boxes at the current width with the name as shown.
struct ComponentCard::Parts final : CardParts {
    QString shownName;
};

int cardNameMargin(bool compact)
{
    return compact ? 8 : 4;
}

QFont cardNameFont(const Theme& theme, bool compact)
{
    return (compact ? theme.text.bodySmall.withWeight(500) : theme.text.labelMedium.withWeight(600)).font();
}

CardParts layOutCard(const CardShape& shape, int width, Qt::LayoutDirection direction)
{
    const bool compact = shape.compact;
    const int button = compact ? kCompactButtonSize : kButtonSize;
    const int rowSpacing = compact ? 0 : 4;
    const int nameMargin = cardNameMargin(compact);
    CardParts parts;
    parts.width = width;
    const int inner = std::max(0, width - 2 * kMargin);
    int y = kMargin;
    if (shape.hasImage) {
        parts.preview = QRect(kMargin, y, inner, compact ? 48 : 72);
        y += parts.preview.height() + kColumnSpacing;
    }

    // The row's fixed parts, in reading order.
    int x = kMargin;
    int rowHeight = shape.nameHeight;
    const auto fixed = [&](QRect& slot, QSize size) {
        slot = QRect(x, 0, size.width(), size.height());
        x += size.width() + rowSpacing;
        rowHeight = std::max(rowHeight, size.height());
    };
    if (shape.prefix)
        fixed(parts.prefix, *shape.prefix);
    if (shape.leading)
        fixed(parts.leading, *shape.leading);
    else if (shape.hasImage)
        fixed(parts.leading, compact ? QSize(32, 32) : QSize(48, 60));
    else
        fixed(parts.leading, QSize(kHandleWidth, compact ? 16 : 18));
    int actionsWidth = 0;
    for (const bool offered : shape.actions)
        if (offered)
            actionsWidth += button + rowSpacing;
    const int wanted = std::min(shape.nameAdvance, kNameRoomWanted) + 2 * nameMargin;
    const int rowEnd = kMargin + inner;
    parts.wrapped = actionsWidth > 0 && rowEnd - x - actionsWidth < wanted;
    const int nameEnd = parts.wrapped ? rowEnd : rowEnd - actionsWidth;
    parts.name = QRect(x, 0, std::max(0, nameEnd - x), shape.nameHeight);
    if (!parts.wrapped && actionsWidth > 0)
        rowHeight = std::max(rowHeight, button);
    // Everything centred on the row's height.
    const auto centre = [&](QRect& slot) {
        if (!slot.isNull() || slot.width() > 0)
            slot.moveTop(y + (rowHeight - slot.height()) / 2);
    };
    centre(parts.prefix);
    centre(parts.leading);
    parts.name.setHeight(rowHeight);
    parts.name.moveTop(y);
    if (!shape.leading && !shape.hasImage) {
        parts.leading.setHeight(rowHeight);
        parts.leading.moveTop(y);
    }
    y += rowHeight;
    // The actions: at the row's end, or on a line of their own at the end side.
    int actionX = rowEnd - actionsWidth + rowSpacing;
    int actionY = y - rowHeight + (rowHeight - button) / 2;
    if (parts.wrapped) {
        actionY = y + kColumnSpacing;
        y = actionY + button;
    }
    for (int i = 0; i < 3; ++i)
        if (shape.actions[i]) {
            parts.actions[i] = QRect(actionX, actionY, button, button);
            actionX += button + rowSpacing;
        }
    if (shape.childHeight) {
        y += kColumnSpacing;
        parts.child = QRect(kMargin, y, inner, std::max(0, shape.childHeight(inner)));
        y += parts.child.height();
    }
    parts.height = y + kMargin;

    // Right to left: the same boxes seen in a mirror.
    if (direction == Qt::RightToLeft) {
        const QRectF outer(0, 0, width, parts.height);
        for (QRect* slot : {&parts.preview, &parts.prefix, &parts.leading, &parts.name, &parts.actions[0],
                            &parts.actions[1], &parts.actions[2], &parts.child})
            if (!slot->isNull())
                *slot = mirrored(QRectF(*slot), outer, Qt::RightToLeft).toRect();
    }
    return parts;
}

int arrowStop(int index, int count, int key, Qt::LayoutDirection direction)
{
    if ((key != Qt::Key_Right && key != Qt::Key_Left) || count <= 0)
        return index;
    const bool forward = (key == Qt::Key_Right) != (direction == Qt::RightToLeft);
    return (index + (forward ? 1 : count - 1)) % count;
}

QString cardShownName(const QFontMetrics& metrics, const QString& name, int advance, const CardParts& parts, bool compact)
{
    const int room = std::max(0, parts.name.width() - 2 * cardNameMargin(compact));
    // The elider would cut a fraction of a pixel off what fits.
    return advance <= room ? name : elidedInOwnDirection(QFontMetricsF(metrics), name, room);
}

void paintOutlined(QPainter& p, CornerShape shape, const QRectF& outer, double outerRadius, const QRectF& inner,
                   double innerRadius, int band, const QColor& fill, const QColor& line)
{
    const double a = line.alphaF();
    const QColor over = QColor::fromRgbF(float(line.redF() * a + fill.redF() * (1 - a)),
                                         float(line.greenF() * a + fill.greenF() * (1 - a)),
                                         float(line.blueF() * a + fill.blueF() * (1 - a)), fill.alphaF());
    const int top = int(std::ceil(outer.top())) + band;
    const int bottom = int(std::floor(outer.bottom())) - band;
    if (fill.alpha() < 255 || bottom - top < 2 * band) {
        p.fillPath(shape(outer, outerRadius), over);
        p.fillPath(shape(inner, innerRadius), fill);
        return;
    }
    // Each band as the corners of a box just tall enough to have the same corners, clipped to the band.
    const QRect whole = outer.toAlignedRect();
    const double tall = 2.0 * band + 2;
    const auto cut = [&](const QRectF& box, bool atTop) {
        return atTop ? QRectF(box.left(), box.top(), box.width(), tall)
                     : QRectF(box.left(), box.bottom() - tall, box.width(), tall);
    };
    for (const bool atTop : {true, false}) {
        const QRect strip = atTop ? QRect(QPoint(whole.left(), whole.top()), QPoint(whole.right(), top - 1))
                                  : QRect(QPoint(whole.left(), bottom), QPoint(whole.right(), whole.bottom()));
        p.save();
        p.setClipRect(strip, Qt::IntersectClip);
        p.fillPath(shape(cut(outer, atTop), outerRadius), over);
        p.fillPath(shape(cut(inner, atTop), innerRadius), fill);
        p.restore();
    }
    // The sides: the outline over whole pixels up to the inside's edge, the inside laid over them.
    const double height = bottom - top;
    p.fillRect(QRectF(outer.left(), top, std::ceil(inner.left()) - outer.left(), height), over);
    p.fillRect(QRectF(std::floor(inner.right()), top, outer.right() - std::floor(inner.right()), height), over);
    p.fillRect(QRectF(inner.left(), top, inner.width(), height), fill);
}

namespace {

// A glyph's picture: glyph, colour, size, direction and pixel ratio.
struct GlyphKey final {
    QString text;
    int set = 0;
    QRgb color = 0;
    int pixelSize = 0;
    bool mirror = false;
    qreal ratio = 1;
    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.set, key.color, key.pixelSize, key.mirror, key.ratio);
}

}  // namespace

void drawCachedLine(QPainter& p, const QRectF& rect, Qt::Alignment alignment, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    struct Key final {
        QString text;
        QFont font;
        Qt::LayoutDirection direction;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash final {
        size_t operator()(const Key& key) const { return qHashMulti(0, key.text, key.font, int(key.direction)); }
    };
    static std::unordered_map<Key, QStaticText, KeyHash> lines;
    const Key key{text, font, p.layoutDirection()};
    auto found = lines.find(key);
    if (found == lines.end()) {
        if (lines.size() >= 4096)
            lines.clear();
        QStaticText line(text);
        QTextOption option;
        option.setTextDirection(key.direction);
        option.setWrapMode(QTextOption::NoWrap);
        line.setTextOption(option);
        line.setPerformanceHint(QStaticText::AggressiveCaching);
        line.prepare(QTransform(), font);
        found = lines.emplace(key, std::move(line)).first;
    }
    const QFontMetricsF metrics(font);
    const double width = found->second.size().width();
    const Qt::Alignment horizontal = QStyle::visualAlignment(key.direction, alignment) & Qt::AlignHorizontal_Mask;
    const double x = horizontal & Qt::AlignRight     ? rect.right() - width
                     : horizontal & Qt::AlignHCenter ? rect.left() + (rect.width() - width) / 2
                                                     : rect.left();
    const double lineHeight = metrics.ascent() + metrics.descent();
    const double y = alignment & Qt::AlignTop      ? rect.top()
                     : alignment & Qt::AlignBottom ? rect.bottom() - lineHeight
                                                   : rect.top() + (rect.height() - lineHeight) / 2;
    p.setFont(font);
    p.drawStaticText(QPointF(x, y), found->second);
}

void paintCachedGlyph(QPainter& p, const QRectF& rect, const Glyph& glyph, const QColor& color, int pixelSize)
{
    if (glyph.isNull())
        return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const bool mirror = glyph.mirrorInRtl && p.layoutDirection() == Qt::RightToLeft;
    const int side = pixelSize * 3 / 2 + 2;
    const GlyphKey key{glyph.text, int(glyph.set), color.rgba(), pixelSize, mirror, ratio};
    static QHash<GlyphKey, QPixmap> pictures;
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        QPixmap picture(QSize(side, side) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter paint(&picture);
        paintGlyph(paint, QRectF(0, 0, side, side), glyph, color, pixelSize, mirror);
        paint.end();
        found = pictures.insert(key, picture);
    }
    p.drawPixmap(QPointF(std::round(rect.center().x() - side / 2.0), std::round(rect.center().y() - side / 2.0)), *found);
}

void paintCard(QPainter& p, const Theme& theme, const QRect& box, const CardParts& at, const CardLook& look)
{
    p.save();
    p.translate(box.topLeft());
    const QRect rect(0, 0, box.width(), box.height());
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = look.compact ? 8 : 12;
    paintOutlined(p, roundedRect, QRectF(rect), radius + 0.5, QRectF(rect).adjusted(1, 1, -1, -1), radius - 0.5,
                  int(std::ceil(radius)) + 2, look.selected ? theme.colors.primaryContainer : theme.colors.surfaceContainer,
                  look.selected ? theme.colors.primary : withOpacity(theme.dividerColor, 0.2));
    // Only a picture reaches the rounded corners; everything else sits inside the margins.
    if (look.imageUrl)
        p.setClipPath(roundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius), Qt::IntersectClip);

    const auto picture = [&](const QRect& frameBox) {
        const QPainterPath frame = roundedRect(QRectF(frameBox), 6);
        p.fillPath(frame, theme.colors.surfaceContainerHighest);
        if (!look.images || !look.imageUrl)
            return;
        if (const std::optional<QImage> image = look.images->image(*look.imageUrl, frameBox.size())) {
            p.save();
            p.setClipPath(frame, Qt::IntersectClip);
            p.drawImage(frameBox, *image);
            p.restore();
        } else {
            look.images->load(*look.imageUrl);  // once: a running or failed fetch is not asked again
        }
    };
    if (look.imageUrl)
        picture(at.preview);
    const int iconSize = look.compact ? 16 : 18;
    if (look.paintLeading) {
        if (look.imageUrl)
            picture(at.leading);
        else
            paintCachedGlyph(p, QRectF(at.leading), icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, iconSize);
    }

    const int nameMargin = cardNameMargin(look.compact);
    p.setPen(look.nameColor);
    p.setLayoutDirection(look.direction);
    drawCachedLine(p, QRectF(at.name.adjusted(nameMargin, 0, -nameMargin, 0)), Qt::AlignLeft | Qt::AlignVCenter,
                   look.shownName, look.nameFont);

    for (int i = 0; i < 3; ++i) {
        if (at.actions[i].isNull())
            continue;
        const ComponentCard::Action action = kActions[i];
        const QRectF button(at.actions[i]);
        if (look.hovered == i || look.pressed == i) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(theme.colors.onSurface, look.pressed == i ? 0.12 : 0.08));
            p.drawEllipse(button);
        }
        const QColor colour = action == ComponentCard::Action::aiEdit   ? theme.colors.tertiary
                              : action == ComponentCard::Action::remove ? theme.colors.error
                                                                        : theme.colors.onSurfaceVariant;
        paintCachedGlyph(p, button, icons::rounded(glyphOf(action, look.compact)), colour, iconSize);
    }
    if (look.focused) {
        // Where the keyboard is: the action's circle, or the card's outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.colors.primary, 2));
        if (look.focusedAction >= 0 && !at.actions[look.focusedAction].isNull())
            p.drawEllipse(QRectF(at.actions[look.focusedAction]).adjusted(1, 1, -1, -1));
        else
            p.drawPath(roundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius));
    }
    p.restore();
}

long long ComponentCard::madeCount()
{
    return cardsMade;
}

ComponentCard::ComponentCard(ComponentCardFields fields, QWidget* parent)
    : QWidget(parent), m_fields(std::move(fields)), m_images(this, [this](const QString& loaded) {
          if (m_fields.imageUrl == loaded)
              update();
      })
{
    ++cardsMade;
    static const bool accessible = [] {
        QAccessible::installFactory(cardAccessibleFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("componentCard"));
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusMark", true);  // its outline and its action's ring are the mark
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget* part : {m_fields.prefix, m_fields.leading, m_fields.child})
        if (part)
            part->setParent(this);
    followImage();
    placeWidgets();
}

ComponentCard::~ComponentCard() = default;

void ComponentCard::setFields(ComponentCardFields fields)
{
    fields.controller = m_fields.controller;
    fields.compact = m_fields.compact;
    fields.leading = m_fields.leading;
    fields.prefix = m_fields.prefix;
    fields.child = m_fields.child;
    const bool relayout = fields.name != m_fields.name || fields.title != m_fields.title
                          || fields.imageUrl != m_fields.imageUrl || bool(fields.onAiEdit) != bool(m_fields.onAiEdit)
                          || bool(fields.onDelete) != bool(m_fields.onDelete)
                          || bool(fields.onDuplicate && fields.onCopyToPage)
                                 != bool(m_fields.onDuplicate && m_fields.onCopyToPage);
    const bool repaint = relayout || fields.isSelected != m_fields.isSelected;
    m_fields = std::move(fields);
    if (m_duplicate)
        m_duplicate->setActions(m_fields.onDuplicate, m_fields.onCopyToPage);
    if (relayout) {
        followImage();
        invalidateParts();
        updateGeometry();
        placeWidgets();
    }
    if (repaint)
        update();
}

void ComponentCard::followImage()
{
    if (m_fields.imageUrl)
        m_images.cache()->load(*m_fields.imageUrl);
}

bool ComponentCard::hasAction(Action action) const
{
    switch (action) {
    case Action::aiEdit:
        return bool(m_fields.onAiEdit);
    case Action::duplicate:
        return m_fields.onDuplicate && m_fields.onCopyToPage;
    case Action::remove:
        return bool(m_fields.onDelete);
    }
    return false;
}

QString ComponentCard::actionName(Action action) const
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    switch (action) {
    case Action::aiEdit:
        return t.aiEdit();
    case Action::duplicate:
        return t.duplicate();
    case Action::remove:
        return t.deleteComponent();
    }
    return {};
}

CardParts ComponentCard::partsFor(int width) const
{
    if (m_nameAdvance < 0)
        m_nameAdvance = nameMetrics().horizontalAdvance(displayName());
    CardShape shape{.compact = m_fields.compact,
                    .hasImage = m_fields.imageUrl.has_value(),
                    .nameAdvance = m_nameAdvance,
                    .nameHeight = nameMetrics().height()};
    if (m_fields.prefix)
        shape.prefix = itemSize(m_fields.prefix);
    if (m_fields.leading)
        shape.leading = itemSize(m_fields.leading);
    for (int i = 0; i < 3; ++i)
        shape.actions[i] = hasAction(kActions[i]);
    if (QWidget* child = m_fields.child)
        shape.childHeight = [child](int inner) {
            return child->hasHeightForWidth() ? child->heightForWidth(inner) : itemSize(child).height();
        };
    return layOutCard(shape, width, layoutDirection());
}

const ComponentCard::Parts& ComponentCard::parts() const
{
    if (!m_parts || m_parts->width != width()) {
        auto parts = std::make_unique<Parts>();
        static_cast<CardParts&>(*parts) = partsFor(width());
        // The name is cut only for the width shown, never for a layout's question.
        parts->shownName = cardShownName(nameMetrics(), displayName(), m_nameAdvance, *parts, m_fields.compact);
        const_cast<ComponentCard*>(this)->m_parts = std::move(parts);
    }
    return *m_parts;
}

const QFontMetrics& ComponentCard::nameMetrics() const
{
    if (!m_nameFont) {
        m_nameFont = cardNameFont(RootScope::themeOf(this), m_fields.compact);
        m_metrics.emplace(*m_nameFont);
    }
    return *m_metrics;
}

QRect ComponentCard::actionRect(Action action) const
{
    return parts().actions[int(action)];
}

QRect ComponentCard::nameRect() const
{
    return parts().name;
}

QString ComponentCard::shownName() const
{
    return parts().shownName;
}

std::optional<ComponentCard::Action> ComponentCard::actionAt(QPoint point) const
{
    for (const Action action : kActions)
        if (hasAction(action) && actionRect(action).contains(point))
            return action;
    return std::nullopt;
}

QSize ComponentCard::sizeHint() const
{
    const int button = m_fields.compact ? kCompactButtonSize : kButtonSize;
    if (m_nameAdvance < 0)
        m_nameAdvance = nameMetrics().horizontalAdvance(displayName());
    int width = 2 * kMargin + m_nameAdvance + 16 + kHandleWidth;
    for (QWidget* part : {m_fields.prefix, m_fields.leading})
        if (part)
            width += itemSize(part).width();
    for (const Action action : kActions)
        if (hasAction(action))
            width += button + 4;
    if (m_fields.child)
        width = std::max(width, itemSize(m_fields.child).width() + 2 * kMargin);
    return {width, heightForWidth(width)};
}

QSize ComponentCard::minimumSizeHint() const
{
    // The name may shrink to nothing and the actions wrap: the leading parts stay.
    int width = 2 * kMargin + kHandleWidth + 20;
    for (QWidget* part : {m_fields.prefix, m_fields.leading})
        if (part)
            width += itemSize(part).width();
    if (m_fields.child)
        width = std::max(width, m_fields.child->minimumSizeHint().width() + 2 * kMargin);
    // The height at the natural width: layouts that give less width ask heightForWidth,
    // and ones that only read hints must not get the wrapped height of the narrowest card.
    return {width, sizeHint().height()};
}

int ComponentCard::heightForWidth(int width) const
{
    if (m_parts && m_parts->width == width)
        return m_parts->height;
    if (m_asked.first != width)
        m_asked = {width, partsFor(width).height};
    return m_asked.second;
}

void ComponentCard::invalidateParts()
{
    m_parts.reset();
    m_asked = {-1, 0};
    m_nameAdvance = -1;
}

void ComponentCard::placeWidgets()
{
    const Parts& at = parts();
    if (m_fields.prefix)
        m_fields.prefix->setGeometry(at.prefix);
    if (m_fields.leading)
        m_fields.leading->setGeometry(at.leading);
    if (m_fields.child)
        m_fields.child->setGeometry(at.child);
    if (m_duplicate)
        m_duplicate->setGeometry(at.actions[int(Action::duplicate)]);
}

void ComponentCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeWidgets();
}

bool ComponentCard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A view inside changed its size: lay out again and tell the parent.
        invalidateParts();
        updateGeometry();
        placeWidgets();
        update();
        return true;
    case QEvent::Show: {
        // Views inside may have changed while the card was hidden.
        const int before = m_parts ? m_parts->height : -1;
        invalidateParts();
        placeWidgets();
        if (before >= 0 && parts().height != before)
            updateGeometry();
        break;
    }
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_nameFont.reset();
        m_metrics.reset();
        invalidateParts();
        placeWidgets();
        update();
        break;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const std::optional<Action> action = actionAt(help->pos()))
            tip = actionName(*action);
        else if (nameRect().contains(help->pos()))
            tip = displayName();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void ComponentCard::paintEvent(QPaintEvent*)
{
    const Parts& at = parts();
    (void)nameMetrics();
    QPainter p(this);
    paintCard(p, RootScope::themeOf(this), rect(), at,
              {.selected = m_fields.isSelected,
               .compact = m_fields.compact,
               .imageUrl = m_fields.imageUrl,
               .images = m_images.cache(),
               .paintLeading = m_fields.leading == nullptr,
               .shownName = at.shownName,
               .nameFont = *m_nameFont,
               .nameColor = palette().color(QPalette::WindowText),
               .hovered = m_hovered ? int(*m_hovered) : -1,
               .pressed = m_pressed ? int(*m_pressed) : -1,
               .focused = showsFocusMark(this),
               .focusedAction = m_focused && hasAction(*m_focused) && showsFocusMark(this) ? int(*m_focused) : -1,
               .direction = layoutDirection()});
}

void ComponentCard::keyPressEvent(QKeyEvent* event)
{
    std::vector<std::optional<Action>> stops{std::nullopt};
    for (const Action action : kActions)
        if (hasAction(action))
            stops.push_back(action);
    const auto at = std::find(stops.begin(), stops.end(), m_focused);
    const int index = at == stops.end() ? 0 : int(at - stops.begin());
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        m_focused = stops[std::size_t(arrowStop(index, int(stops.size()), event->key(), layoutDirection()))];
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_focused)
            trigger(*m_focused);
        else if (const std::function<void()> tap = m_fields.onTap)
            tap();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ComponentCard::focusOutEvent(QFocusEvent* event)
{
    m_focused.reset();
    update();
    QWidget::focusOutEvent(event);
}

void ComponentCard::setHovered(std::optional<Action> action)
{
    if (action == m_hovered)
        return;
    m_hovered = action;
    setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ComponentCard::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(actionAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ComponentCard::leaveEvent(QEvent* event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void ComponentCard::mousePressEvent(QMouseEvent* event)
{
    // A button takes its press; elsewhere the press goes on to what holds the card.
    m_pressed = event->button() == Qt::LeftButton ? actionAt(event->position().toPoint()) : std::nullopt;
    if (!m_pressed)
        return QWidget::mousePressEvent(event);
    event->accept();
    update();
}

void ComponentCard::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<Action> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (pressed) {
        event->accept();
        update();
        if (actionAt(at) == pressed)
            trigger(*pressed);
        return;
    }
    if (!rect().contains(at) || !m_fields.onTap)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    const std::function<void()> tap = m_fields.onTap;  // the tap may rebuild the canvas around this card
    tap();
}

void ComponentCard::trigger(Action action)
{
    if (!hasAction(action))
        return;
    switch (action) {
    case Action::aiEdit:
        if (const std::function<void()> edit = m_fields.onAiEdit)
            edit();
        break;
    case Action::duplicate:
        openOrCloseDuplicateMenu();
        break;
    case Action::remove:
        // A copy: deleting changes the canvas around this card.
        if (const std::function<void()> remove = m_fields.onDelete)
            remove();
        break;
    }
}

DuplicateMenuAnchor* ComponentCard::duplicateMenu() const
{
    return m_duplicate;
}

void ComponentCard::openOrCloseDuplicateMenu()
{
    if (m_duplicate && m_duplicate->menuController()->isOpen()) {
        m_duplicate->menuController()->close();
        return;
    }
    if (!m_duplicate) {
        m_duplicate = new DuplicateMenuAnchor(m_fields.controller, m_fields.onDuplicate, m_fields.onCopyToPage, this);
        connect(m_duplicate, &DuplicateMenuAnchor::finished, this, [this] {
            // Closed and gone from the window: the anchor goes too, until the next opening.
            if (m_duplicate && !m_duplicate->menuController()->isOpen()) {
                m_duplicate->deleteLater();
                m_duplicate = nullptr;
            }
        });
        m_duplicate->setGeometry(parts().actions[int(Action::duplicate)]);
        m_duplicate->show();
    }
    m_duplicate->menuController()->open();
}

DuplicateMenuAnchor::DuplicateMenuAnchor(TemplateEditorController* controller, std::function<void()> onDuplicateInPlace,
                                         std::function<void(const std::string&, const std::string&)> onCopyToPage,
                                         QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_inPlace(std::move(onDuplicateInPlace)),
      m_copyToPage(std::move(onCopyToPage)),
      m_menu(new MenuController(this))
{
    setObjectName(QStringLiteral("duplicateMenuAnchor"));
    // The card under it keeps drawing and taking the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* spot = new QWidget;
    spot->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The entries are made when the menu opens: one empty holder until then.
    auto* holder = new QWidget;
    holder->setFixedSize(0, 0);
    m_menuView = new Menu(spot, holder, m_menu, this);
    m_menuView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_menuView->setContentBuilder([this](QWidget*, QWidget* content) {
        QWidget* built = buildContent();
        built->layout()->addWidget(content);
        return built;
    });
    m_menuView->setAlignment(MenuAlignment::bottomRight);
    row->addWidget(m_menuView);
    connect(m_menu, &MenuController::changed, this, [this] {
        if (m_menu->isOpen())
            return;
        OverlayEntry* entry = m_menuView->overlayEntry();
        if (!entry) {
            emit finished();
            return;
        }
        if (entry == m_watchedEntry)
            return;
        m_watchedEntry = entry;
        connect(entry, &QObject::destroyed, this, [this] {
            if (!m_menu->isOpen())
                emit finished();
        });
    });
}

void DuplicateMenuAnchor::setActions(std::function<void()> onDuplicateInPlace,
                                     std::function<void(const std::string&, const std::string&)> onCopyToPage)
{
    m_inPlace = std::move(onDuplicateInPlace);
    m_copyToPage = std::move(onCopyToPage);
}

namespace {

// The menu's ground, painted rather than filled: an auto-filled (opaque)
// widget inside the menu's scaled panel makes Qt skip the panel when it
// repaints the window, so the open menu would never show.
class DuplicateMenuSurface final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        QFrame::paintEvent(event);
    }
};

}  // namespace

QWidget* DuplicateMenuAnchor::buildContent()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
    auto* content = new DuplicateMenuSurface;
    content->setObjectName(QStringLiteral("duplicateMenu"));
    content->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    // Every entry and heading starts at one inset (the sections of a page one step further in).
    constexpr int kInset = 12;
    constexpr int kIndent = 12;
    const auto entry = [&](const QString& label, const QString& name, std::function<void()> run, int indent = 0) {
        auto* button = new QPushButton(label, content);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("text"));
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px %1px; }").arg(kInset));
        if (run)
            connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
                m_menu->close();
                if (run)
                    run();
            });
        else
            button->setEnabled(false);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(indent, 0, 0, 0);  // the kit mirrors it right to left
        row->addWidget(button);
        column->addLayout(row);
        return button;
    };
    const auto heading = [&](const QString& label, const QString& name, const QFont& font, int top) {
        auto* title = new StartLabel(label, content);
        title->setObjectName(name);
        title->setFont(font);
        title->setContentsMargins(kInset, top, kInset, 2);
        column->addWidget(title);
    };
    entry(t.inPlace(), QStringLiteral("duplicateInPlace"), [this] {
        if (const std::function<void()> inPlace = m_inPlace)
            inPlace();
    });
    heading(t.toPage(), QStringLiteral("duplicateToPage"), theme.text.labelSmall.font(), 6);
    const std::vector<std::string> pages = m_controller ? m_controller->otherPageIdsForDuplicate() : std::vector<std::string>{};
    if (pages.empty())
        entry(t.noOtherPages(), QStringLiteral("duplicateNoOtherPages"), nullptr);
    for (const std::string& pageId : pages) {
        const auto* pageSchema = m_controller->schema().pages.find(pageId);
        heading(pageSchema && !pageSchema->name.empty() ? text(pageSchema->name) : text(pageId),
                QStringLiteral("duplicatePage-") + text(pageId), theme.text.labelMedium.withWeight(600).font(), 4);
        for (const template_doc::SectionTarget& target : m_controller->sectionTargetsForPage(pageId))
            entry(text(target.label), QStringLiteral("duplicateTo-") + text(pageId + "." + target.sectionKey),
                  [this, pageId, key = target.sectionKey] {
                      if (const auto copy = m_copyToPage)
                          copy(pageId, key);
                  },
                  kIndent);
    }
    return content;
}

CatalogueCardFrame::CatalogueCardFrame(QString objectName, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, m_onTap);
}

void CatalogueCardFrame::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    p.fillPath(shape, theme.colors.surfaceContainer);
    p.setPen(QPen(withOpacity(theme.dividerColor, 0.2), 1));
    p.drawPath(shape);
}

void CatalogueCardFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return QWidget::mouseReleaseEvent(event);
    const std::function<void()> tap = m_onTap;  // the tap may delete the card
    if (tap)
        tap();
}

void addCatalogueNames(QBoxLayout* column, const QString& name, const QString& id, QWidget* card)
{
    const Theme& theme = RootScope::themeOf(card);
    // One line each, cut at the text's own end where the tile is narrow.
    auto* nameLabel = new FittedLabel(1, name, card);
    nameLabel->setFont(theme.text.bodyMedium.withSize(13).withWeight(600).font());
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(nameLabel);
    auto* idLabel = new FittedLabel(1, id, card);
    idLabel->setFont(theme.text.bodySmall.font());
    idLabel->setForegroundRole(QPalette::PlaceholderText);
    idLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(idLabel);
}

}  // namespace selvo::ui
