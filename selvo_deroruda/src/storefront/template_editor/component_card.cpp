#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card_metrics.h"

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

#include <QAccessible>
#include <QBoxLayout>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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

QSize itemSize(const QWidget* widget)
{
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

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
        for (const ComponentCard::Action action : card_metrics::kActions)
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
        shape.actions[i] = hasAction(card_metrics::kActions[i]);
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
    for (const Action action : card_metrics::kActions)
        if (hasAction(action) && actionRect(action).contains(point))
            return action;
    return std::nullopt;
}

QSize ComponentCard::sizeHint() const
{
    const int button = m_fields.compact ? card_metrics::kCompactButtonSize : card_metrics::kButtonSize;
    if (m_nameAdvance < 0)
        m_nameAdvance = nameMetrics().horizontalAdvance(displayName());
    int width = 2 * card_metrics::kMargin + m_nameAdvance + 16 + card_metrics::kHandleWidth;
    for (QWidget* part : {m_fields.prefix, m_fields.leading})
        if (part)
            width += itemSize(part).width();
    for (const Action action : card_metrics::kActions)
        if (hasAction(action))
            width += button + 4;
    if (m_fields.child)
        width = std::max(width, itemSize(m_fields.child).width() + 2 * card_metrics::kMargin);
    return {width, heightForWidth(width)};
}

QSize ComponentCard::minimumSizeHint() const
{
    // The name may shrink to nothing and the actions wrap: the leading parts stay.
    int width = 2 * card_metrics::kMargin + card_metrics::kHandleWidth + 20;
    for (QWidget* part : {m_fields.prefix, m_fields.leading})
        if (part)
            width += itemSize(part).width();
    if (m_fields.child)
        width = std::max(width, m_fields.child->minimumSizeHint().width() + 2 * card_metrics::kMargin);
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
    for (const Action action : card_metrics::kActions)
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