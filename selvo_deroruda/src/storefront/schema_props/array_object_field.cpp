#include "selvo_deroruda/src/storefront/schema_props/array_object_field.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr std::chrono::milliseconds kItemFade{160};

QToolButton* arrayIconButton(const char* glyph, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(28, 28);
    button->setIconSize(QSize(16, 16));
    button->setIcon(glyphIcon(icons::rounded(glyph), RootScope::themeOf(parent).colors.onSurfaceVariant, 16));
    return button;
}

// A card's header: chevron, drag handle, title, and the remove button. A tap
// asks for the other open state; the handle drags at the first movement, a
// long press anywhere on the header drags too.
class ArrayItemHeader final : public QWidget {
public:
    ArrayItemHeader(QWidget* card, bool compact, QWidget* parent) : QWidget(parent), m_card(card), m_compact(compact)
    {
        setObjectName(QStringLiteral("arrayItemHeader"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(compact ? 40 : 34);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 2, 0);
        row->addStretch(1);
        m_remove = arrayIconButton("close", QString(), this);
        m_remove->setObjectName(QStringLiteral("arrayItemRemove"));
        row->addWidget(m_remove);
    }
    QToolButton* removeButton() const { return m_remove; }
    void setTitle(const QString& title)
    {
        m_title = title;
        update();
    }
    const QString& title() const { return m_title; }
    void setOpen(bool open)
    {
        m_open = open;
        update();
    }
    std::function<void()> onToggle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF all(rect());
        paintGlyph(painter, mirrored(chevronRect(), all, layoutDirection()), icons::rounded(m_open ? "expand_less" : "expand_more"),
                   theme.colors.onSurfaceVariant, 18);
        paintGlyph(painter, mirrored(handleRect(), all, layoutDirection()), icons::rounded("drag_indicator"),
                   theme.colors.onSurfaceVariant, 18);
        QFont font = theme.text.bodyMedium.withWeight(600).font();
        font.setPixelSize(m_compact ? 15 : 13);
        painter.setFont(font);
        painter.setPen(theme.colors.onSurface);
        const QRectF text = mirrored(QRectF(56, 0, std::max(0, width() - 56 - 34), height()), all, layoutDirection());
        painter.drawText(text, int(Qt::AlignVCenter) | int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft)),
                         elidedInOwnDirection(QFontMetricsF(font), m_title, int(text.width())));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        m_moved = false;
        m_pressGlobal = event->globalPosition().toPoint();
        m_onHandle = mirrored(handleRect().adjusted(-4, -8, 4, 8), QRectF(rect()), layoutDirection())
                         .contains(event->position());
        m_longPress = RootScope::clockOf(this)->start(std::chrono::milliseconds(kLongPressMs), false, this, [this] {
            if (m_pressed && !m_moved)
                startDrag(m_pressGlobal);
        });
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return;
        const QPoint at = event->globalPosition().toPoint();
        if (ReorderableColumn* column = enclosingReorderableColumn(m_card); column && column->isDragging()) {
            column->dragTo(at);
            return;
        }
        if ((at - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        m_moved = true;
        m_longPress.reset();
        if (m_onHandle) {
            startDrag(m_pressGlobal);
            if (ReorderableColumn* column = enclosingReorderableColumn(m_card))
                column->dragTo(at);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return QWidget::mouseReleaseEvent(event);
        m_pressed = false;
        m_longPress.reset();
        if (ReorderableColumn* column = enclosingReorderableColumn(m_card); column && column->isDragging()) {
            column->endDrag(true);
            return;
        }
        if (!m_moved && rect().contains(event->position().toPoint()) && onToggle)
            onToggle();
    }

private:
    QRectF chevronRect() const { return {6, (height() - 20) / 2.0, 20, 20}; }
    QRectF handleRect() const { return {30, (height() - 20) / 2.0, 20, 20}; }
    void startDrag(QPoint globalPos)
    {
        ReorderableColumn* column = enclosingReorderableColumn(m_card);
        if (!column || column->isDragging())
            return;
        column->beginDrag(int(column->items().indexOf(m_card)), globalPos);
    }

    QWidget* m_card;
    bool m_compact;
    QToolButton* m_remove = nullptr;
    QString m_title;
    bool m_open = true;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_onHandle = false;
    QPoint m_pressGlobal;
    std::unique_ptr<ClockTimer> m_longPress;
};

// One card: header, divider, and the body that fades in and out with the open state.
class ArrayItemCard final : public QFrame {
public:
    ArrayItemCard(std::uint64_t key, bool compact, QWidget* parent) : QFrame(parent), key(key)
    {
        setObjectName(QStringLiteral("arrayItemCard_%1").arg(key));
        const Theme& theme = RootScope::themeOf(parent);
        setStyleSheet(QStringLiteral("#arrayItemCard_%1 { border: 1px solid %2; border-radius: 8px; }")
                          .arg(key)
                          .arg(theme.colors.outlineVariant.name()));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        header = new ArrayItemHeader(this, compact, this);
        column->addWidget(header);
        divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
        body = new QWidget(this);
        body->setObjectName(QStringLiteral("arrayItemBody"));
        fields = new QVBoxLayout(body);
        fields->setContentsMargins(10, 8, 10, 10);
        fields->setSpacing(10);
        column->addWidget(body);
        fade = new Animation(RootScope::clockOf(parent), kItemFade, Curve::easeInOut, this);
        effect = new QGraphicsOpacityEffect(body);
        effect->setOpacity(1);
        effect->setEnabled(false);
        body->setGraphicsEffect(effect);
        fade->setRaw(1);
        QObject::connect(fade, &Animation::changed, this, [this] { effect->setOpacity(fade->value()); });
        QObject::connect(fade, &Animation::completed, this, [this] { effect->setEnabled(false); });
        QObject::connect(fade, &Animation::dismissed, this, [this] {
            body->hide();
            divider->hide();
            effect->setEnabled(false);
        });
    }
    void setOpen(bool open, bool animate)
    {
        setProperty("open", open);
        header->setOpen(open);
        if (!animate) {
            fade->setRaw(open ? 1 : 0);
            body->setVisible(open);
            divider->setVisible(open);
            return;
        }
        effect->setEnabled(true);
        if (open) {
            body->show();
            divider->show();
            fade->forward();
        } else {
            fade->reverse();
        }
    }

    std::uint64_t key;
    ArrayItemHeader* header = nullptr;
    QFrame* divider = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* fields = nullptr;
    Animation* fade = nullptr;
    QGraphicsOpacityEffect* effect = nullptr;
};

OrderedJson listValue(const Json& list) { return list.isArray() ? list.value() : OrderedJson::array(); }

}  // namespace

Json arrayItemDefaults(const Json& itemsSchema)
{
    OrderedJson defaults = OrderedJson::object();
    const Json fields = itemsSchema.isObject() ? itemsSchema["propsSchema"] : Json();
    if (!fields.isObject())
        return Json(std::move(defaults));
    for (auto it = fields->begin(); it != fields->end(); ++it)
        if (it->is_object())
            if (const auto found = it->find("default"); found != it->end() && !found->is_null())
                defaults[it.key()] = *found;
    return Json(std::move(defaults));
}

Json arrayItemValueAt(const Json& list, std::size_t index, const Json& itemsSchema)
{
    if (list.isArray() && index < list.size() && list.at(index).isObject())
        return list.at(index);
    return arrayItemDefaults(itemsSchema);
}

Json arrayWithItemField(const Json& list, std::size_t index, const Json& itemsSchema, const std::string& key,
                        const std::optional<Json>& value)
{
    OrderedJson next = listValue(list);
    OrderedJson item = arrayItemValueAt(list, index, itemsSchema).value();
    if (value)
        item[key] = value->value();
    else
        item.erase(key);
    if (index < next.size())
        next[index] = std::move(item);
    else
        next.push_back(std::move(item));
    return Json(std::move(next));
}

Json arrayMoved(const Json& list, std::size_t from, std::size_t to)
{
    OrderedJson next = listValue(list);
    if (from >= next.size())
        return Json(std::move(next));
    std::vector<OrderedJson> items(next.begin(), next.end());
    moveItem(items, int(from), int(to));
    return Json(OrderedJson(items));
}

ArrayObjectField::ArrayObjectField(QString label, Json itemsSchema, Json list, std::function<void(Json)> onChanged,
                                   PropertyField::RequestAiCode onRequestAiCode, bool compact, int depth, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_itemsSchema(std::move(itemsSchema)),
      m_list(list.isArray() ? std::move(list) : Json::array()), m_onChanged(std::move(onChanged)),
      m_onRequestAiCode(std::move(onRequestAiCode)), m_compact(compact), m_depth(depth), m_keys(m_list.size())
{
    setObjectName(QStringLiteral("arrayObjectField"));
    const auto& t = builderTranslations(parent ? parent : this).templateEditor();
    auto* trailing = new QWidget(this);
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    m_toggleAll = arrayIconButton("unfold_less", t.collapseAll(), trailing);
    m_toggleAll->setObjectName(QStringLiteral("arrayToggleAll"));
    connect(m_toggleAll, &QToolButton::clicked, this, &ArrayObjectField::toggleAll);
    buttons->addWidget(m_toggleAll);
    auto* addButton = arrayIconButton("add", t.addItem(), trailing);
    addButton->setObjectName(QStringLiteral("arrayAddItem"));
    connect(addButton, &QToolButton::clicked, this, &ArrayObjectField::add);
    buttons->addWidget(addButton);

    m_cardsBox = new QWidget(this);
    m_cardsLayout = new QVBoxLayout(m_cardsBox);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QLabel(t.noItems(), m_cardsBox);
    empty->setObjectName(QStringLiteral("propertyNoItems"));
    empty->setForegroundRole(QPalette::PlaceholderText);
    m_cardsLayout->addWidget(empty);
    m_column = new ReorderableColumn(m_cardsBox);
    m_column->setObjectName(QStringLiteral("arrayItems"));
    m_column->setSpacing(8);
    m_column->onReorder = [this](int from, int to) { reorder(std::size_t(from), std::size_t(to)); };
    m_cardsLayout->addWidget(m_column);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditorFieldShell(m_label, trailing, m_cardsBox, this));
    rebuildCards();
}

bool ArrayObjectField::isOpen(std::size_t index) const
{
    return index < m_keys.expanded().size() ? m_keys.expanded()[index] : m_allOpen;
}

std::optional<std::size_t> ArrayObjectField::indexOfKey(std::uint64_t key) const
{
    const auto& keys = m_keys.keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return i;
    return std::nullopt;
}

void ArrayObjectField::report()
{
    if (m_onChanged)
        m_onChanged(m_list);
}

void ArrayObjectField::add()
{
    OrderedJson next = m_list.value();
    next.push_back(arrayItemDefaults(m_itemsSchema).value());
    m_list = Json(std::move(next));
    m_keys.add();
    rebuildCards();
    report();
}

void ArrayObjectField::remove(std::size_t index)
{
    if (index >= m_list.size())
        return;
    OrderedJson next = m_list.value();
    next.erase(next.begin() + std::ptrdiff_t(index));
    m_list = Json(std::move(next));
    m_keys.remove(index);
    rebuildCards();
    report();
}

void ArrayObjectField::reorder(std::size_t from, std::size_t dropPosition)
{
    if (from >= m_list.size())
        return;
    m_list = arrayMoved(m_list, from, dropPosition);
    m_keys.move(from, std::min(std::size_t(reorderTarget(int(from), int(dropPosition))), m_list.size() - 1));
    rebuildCards();
    report();
}

void ArrayObjectField::setOpen(std::size_t index, bool open)
{
    m_keys.setExpanded(index, open);
    const auto& items = m_column->items();
    if (index < std::size_t(items.size()))
        static_cast<ArrayItemCard*>(items[qsizetype(index)])->setOpen(open, true);
}

void ArrayObjectField::toggleAll()
{
    m_allOpen = !m_allOpen;
    m_keys.setAllExpanded(m_allOpen);
    const auto& t = builderTranslations(this).templateEditor();
    m_toggleAll->setToolTip(m_allOpen ? t.collapseAll() : t.expandAll());
    m_toggleAll->setIcon(glyphIcon(icons::rounded(m_allOpen ? "unfold_less" : "unfold_more"),
                                   RootScope::themeOf(this).colors.onSurfaceVariant, 16));
    for (QWidget* item : m_column->items())
        static_cast<ArrayItemCard*>(item)->setOpen(m_allOpen, true);
}

void ArrayObjectField::rebuildCards()
{
    const auto& t = builderTranslations(this).templateEditor();
    // Cards are kept by their item's identity, so their fields follow moves.
    std::map<std::uint64_t, QWidget*> existing;
    for (QWidget* item : m_column->items())
        existing[static_cast<ArrayItemCard*>(item)->key] = item;
    QList<QWidget*> cards;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const std::uint64_t key = m_keys.keys()[i];
        auto found = existing.find(key);
        auto* card = static_cast<ArrayItemCard*>(found != existing.end() ? found->second : buildCard(i));
        card->header->setTitle(m_label + QStringLiteral(" · ") + t.item(int(i + 1)));
        card->setOpen(isOpen(i), false);
        cards.push_back(card);
    }
    m_column->setItems(cards);
    m_column->setVisible(!cards.isEmpty());
    m_cardsBox->findChild<QLabel*>(QStringLiteral("propertyNoItems"))->setVisible(cards.isEmpty());
}

QWidget* ArrayObjectField::buildCard(std::size_t index)
{
    const std::uint64_t key = m_keys.keys()[index];
    auto* card = new ArrayItemCard(key, m_compact, m_column);
    const auto& t = builderTranslations(this).templateEditor();
    card->header->removeButton()->setToolTip(t.remove());
    QPointer<ArrayObjectField> self(this);
    connect(card->header->removeButton(), &QToolButton::clicked, this, [this, key] {
        if (const auto at = indexOfKey(key))
            remove(*at);
    });
    card->header->onToggle = [this, key] {
        if (const auto at = indexOfKey(key))
            setOpen(*at, !isOpen(*at));
    };
    const Json fields = m_itemsSchema.isObject() ? m_itemsSchema["propsSchema"] : Json();
    if (!fields.isObject())
        return card;
    const Json value = arrayItemValueAt(m_list, index, m_itemsSchema);
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        if (!it->is_object())
            continue;  // not a field definition
        const std::string member = it.key();
        const Json current = value.contains(member) ? value[member] : Json();
        card->fields->addWidget(new PropertyField(
            QString::fromStdString(member), Json(*it), current.isNull() ? std::nullopt : std::optional(current),
            [this, key, member](std::optional<Json> changed) {
                const auto at = indexOfKey(key);
                if (!at)
                    return;
                m_list = arrayWithItemField(m_list, *at, m_itemsSchema, member, changed);
                report();
            },
            PropertyField::Extras{.onRequestAiCode = m_onRequestAiCode, .compact = m_compact, .depth = m_depth + 1},
            card->body));
    }
    return card;
}

}  // namespace selvo::ui
