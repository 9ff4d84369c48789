#include "selvo_deroruda/src/orders/orders_list/toolbar/quick_filters.h"

#include "selvo/orders/custom_order_tag.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/orders_date_range.h"
#include "selvo_deroruda/src/orders/state/orders_filter_button.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/orders/state/status_looks.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_picker_sheet.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui {

using namespace orders_toolbar;

namespace {

constexpr int kChipHeight = 38;
constexpr int kEntriesShownAtOnce = 10;

// A label's text colour, set only when it changes (a style sheet would
// re-polish the label at every paint).
void setInk(QLabel* label, const QColor& ink)
{
    if (label->palette().color(QPalette::WindowText) == ink)
        return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ink);
    label->setPalette(pal);
}

// A 20 px leading icon: a glyph, or a filled circle (with a letter for logos).
class LeadingIcon final : public QWidget {
    Q_OBJECT
public:
    LeadingIcon(Glyph glyph, QColor color, int size = 20) : m_glyph(std::move(glyph)), m_color(color)
    {
        setFixedSize(size, size);
    }
    void setInk(const QColor& color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }
    static LeadingIcon* circle(QColor color, int size, QString letter = {})
    {
        auto* icon = new LeadingIcon({}, color, size);
        icon->m_letter = std::move(letter);
        return icon;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_color.isValid() ? m_color : RootScope::themeOf(this).colors.onSurface;
        if (!m_glyph.isNull()) {
            paintGlyph(p, rect(), m_glyph, color, height(), layoutDirection() == Qt::RightToLeft);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (!m_letter.isEmpty()) {
            QFont f = font();
            f.setPixelSize(height() / 2 + 1);
            f.setBold(true);
            p.setFont(f);
            p.setPen(textColor(color));
            p.drawText(rect(), Qt::AlignCenter, m_letter);
        }
    }

private:
    Glyph m_glyph;
    QColor m_color;
    QString m_letter;
};

// One entry of a filter menu: leading icon and text; choosing it closes the
// menu, then runs the action.
class QuickMenuEntry final : public QWidget {
public:
    QuickMenuEntry(QWidget* leading, const QString& text, std::function<void()> action, bool checked = false,
                   const QString& subtitle = {})
        : m_action(std::move(action))
    {
        setObjectName(QStringLiteral("quickFilterEntry"));
        setMinimumHeight(40);
        setMinimumWidth(200);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        row->addWidget(leading);
        if (checked) {
            auto* check = new LeadingIcon(icons::thin(57730), {}, 18);
            check->setObjectName(QStringLiteral("entryCheck"));
            m_check = check;
            row->addWidget(check);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_label = new QLabel(text);
        m_label->setObjectName(QStringLiteral("entryText"));
        texts->addWidget(m_label);
        if (!subtitle.isEmpty()) {
            auto* sub = new QLabel(subtitle);
            QFont f = sub->font();
            f.setPixelSize(11);
            sub->setFont(f);
            m_subtitle = sub;
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        if (!m_action)
            setEnabled(false);
    }
    [[nodiscard]] QString text() const { return m_label->text(); }
    void choose()
    {
        if (!isEnabled() || !m_action)
            return;
        if (MenuController* controller = Menu::controllerOf(this))
            controller->close();
        m_action();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& cs = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled())
            p.fillPath(roundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 8), withOpacity(cs.onSurface, 0.08));
        const QColor ink = isEnabled() ? cs.onSurface : withOpacity(cs.onSurface, 0.38);
        // Latin names in a right-to-left menu still start at the start edge.
        const Qt::Alignment side = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
        m_label->setAlignment(side);
        if (m_subtitle)
            m_subtitle->setAlignment(side);
        setInk(m_label, ink);
        if (m_subtitle)
            setInk(m_subtitle, withOpacity(cs.onSurface, 0.6));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choose();
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QWidget::event(e);
    }

private:
    std::function<void()> m_action;
    QLabel* m_label;
    QLabel* m_subtitle = nullptr;
    QWidget* m_check = nullptr;
};

QWidget* emptyControl(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedSize(0, 0);
    return w;
}

// The menu button of one key: the icon button or, while set, the chip; both
// open the same entries.
QWidget* menuControl(const QString& key, const Glyph& icon, const QString& tooltip, QList<QWidget*> entries,
                     bool active, const Glyph& chipIcon, const QString& chipLabel, std::function<void()> onClear,
                     QWidget* parent)
{
    OrdersViewFilterButton::Options o;
    o.icon = icon;
    o.tooltip = tooltip;
    if (entries.size() > kEntriesShownAtOnce) {
        // A long list (the 58 wilayas) scrolls inside the menu.
        auto* column = new QWidget;
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        for (QWidget* entry : entries)
            lines->addWidget(entry);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("quickFilterScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setWidget(column);
        scroll->viewport()->setAutoFillBackground(false);
        column->setAutoFillBackground(false);
        scroll->setFixedSize(column->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width(),
                             kEntriesShownAtOnce * 40);
        entries = {scroll};
    }
    o.menuEntries = std::move(entries);
    o.active = active;
    o.activeBuilder = [chipIcon, chipLabel, onClear](MenuController* controller) -> QWidget* {
        return new ActiveFilterChip(chipIcon, chipLabel, [controller] { controller->toggle(); }, onClear);
    };
    auto* button = new OrdersViewFilterButton(std::move(o), parent);
    button->setObjectName(QStringLiteral("filterChip_") + key);
    return button;
}

QColor rgb(unsigned value) { return QColor::fromRgb(value); }

QWidget* sourceIcon(const QString& source)
{
    // Logos are drawn as a coloured disc with the initial until the images ship.
    if (source == QLatin1String("meta"))
        return LeadingIcon::circle(rgb(0x1877F2), 20, QStringLiteral("f"));
    if (source == QLatin1String("instagram"))
        return LeadingIcon::circle(rgb(0xC13584), 20, QStringLiteral("I"));
    if (source == QLatin1String("tiktok"))
        return LeadingIcon::circle(rgb(0x111111), 20, QStringLiteral("T"));
    if (source == QLatin1String("google"))
        return new LeadingIcon(icons::thin(58002), rgb(0x2196F3));
    if (source == QLatin1String("youtube"))
        return new LeadingIcon(icons::thin(58620), rgb(0xF44336));
    if (source == QLatin1String("direct"))
        return new LeadingIcon(icons::thin(58086), {});
    return new LeadingIcon(icons::thin(57992), {});
}

// Hands the control's result to the screen after the current event: the
// control that asked is rebuilt by it.
std::function<void(OrderListFilters)> later(QWidget* context, std::function<void(OrderListFilters)> update)
{
    QPointer<QWidget> guard(context);
    return [guard, update = std::move(update)](OrderListFilters next) {
        if (!guard || !update)
            return;
        QMetaObject::invokeMethod(
            guard.data(), [guard, update, next = std::move(next)] {
                if (guard)
                    update(next);
            },
            Qt::QueuedConnection);
    };
}

// The product chip's picker, the product picked going into the filters. Its
// arguments live in its own frame: the chip that started it may be made again
// (and freed) while the picker is open.
QCoro::Task<> pickProductFilter(QPointer<QWidget> context,
                                std::function<QCoro::Task<std::optional<Product>>(QWidget*)> pickProduct,
                                std::function<void(OrderListFilters)> update, OrderListFilters filters)
{
    if (!context || !pickProduct)
        co_return;
    auto picking = pickProduct(context.data());
    const std::optional<Product> product = co_await std::move(picking);
    if (!product)
        co_return;
    filters.product = *product;
    update(std::move(filters));
}

QWidget* dateFilter(const QuickFilterEnv& env, QWidget* parent);

template <class E>
QWidget* enumMenu(const QString& key, const Glyph& icon, const QString& tooltip, const std::optional<E>& current,
                  std::initializer_list<E> values, const std::function<OrderListFilters(E)>& write,
                  const std::function<void(OrderListFilters)>& update, const OrderListFilters& filters,
                  QWidget* parent)
{
    QList<QWidget*> entries;
    for (const E value : values) {
        const StatusLook look = lookOf(value);
        entries.append(new QuickMenuEntry(new LeadingIcon(look.icon, look.color), statusText(ordersTexts(parent), value),
                                          [update, write, value] { update(write(value)); }));
    }
    const StatusLook chip = current ? lookOf(*current) : StatusLook{};
    return menuControl(key, icon, tooltip, std::move(entries), current.has_value(), chip.icon,
                       current ? statusText(ordersTexts(parent), *current) : QString(),
                       [update, filters, key] { update(clearFilterKey(filters, key)); }, parent);
}

}  // namespace

ActiveFilterChip::ActiveFilterChip(const Glyph& icon, const QString& label, std::function<void()> onPress,
                                   std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_onPress(std::move(onPress))
{
    setObjectName(QStringLiteral("activeFilterChip"));
    setFixedHeight(kChipHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 2, 0);
    row->setSpacing(6);
    auto* lead = new LeadingIcon(icon, {}, 18);
    lead->setObjectName(QStringLiteral("chipIcon"));
    row->addWidget(lead);
    m_label = new QLabel(label);
    m_label->setObjectName(QStringLiteral("chipLabel"));
    QFont f = m_label->font();
    f.setPixelSize(12);
    m_label->setFont(f);
    row->addWidget(m_label);
    auto* clear = new FilterIconButton(icons::close(), [](const ColorScheme& c) { return c.error; }, 16, 30);
    clear->setObjectName(QStringLiteral("chipClear"));
    row->addWidget(clear);
    m_clear = clear;
    connect(clear, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    setCursor(Qt::PointingHandCursor);
    // A Tab stop that Space and Enter open, its clear right after it.
    tapOnKeys(this, [this] {
        if (const std::function<void()> press = m_onPress)
            press();
    });
    setProperty("focusRadius", kChipHeight / 2.0);
}

QString ActiveFilterChip::label() const { return m_label->text(); }

void ActiveFilterChip::paintEvent(QPaintEvent*)
{
    const ColorScheme& cs = RootScope::themeOf(this).colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0), cs.secondaryContainer);
    const QColor ink = withOpacity(cs.onSecondaryContainer, 0.8);
    setInk(m_label, ink);
    if (auto* icon = findChild<LeadingIcon*>(QStringLiteral("chipIcon")))
        icon->setInk(ink);
}

void ActiveFilterChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPress)
        m_onPress();
}

QWidget* buildFilterByKey(const QString& key, const QuickFilterEnv& env, QWidget* parent)
{
    const i18n::Translations& t = ordersTexts(parent);
    const auto& labels = t.ordersView().filters();
    const OrderListFilters& f = env.filters;
    const auto update = later(parent, env.update);
    const auto clear = [update, f, key] { update(clearFilterKey(f, key)); };

    if (key == QLatin1String("date"))
        return dateFilter(env, parent);

    if (key == QLatin1String("status")) {
        QList<QWidget*> entries;
        for (const OrderStatus s : {OrderStatus::draft, OrderStatus::pending, OrderStatus::review,
                                    OrderStatus::accepted, OrderStatus::processing, OrderStatus::completed,
                                    OrderStatus::cancelled})
            entries.append(new QuickMenuEntry(new LeadingIcon(icons::regular(orders_list::orderStatusIcon(s)),
                                                              orderStatusColor(s)),
                                              orderStatusText(t, s), [update, f, s] { update(withStatus(f, s)); }));
        return menuControl(key, icons::thin(57924), labels.orderStatusFilter(), std::move(entries),
                           f.status.has_value(),
                           f.status ? icons::regular(orders_list::orderStatusIcon(*f.status)) : Glyph{},
                           f.status ? orderStatusText(t, *f.status) : QString(), clear, parent);
    }

    if (key == QLatin1String("customStatus")) {
        if (!env.store || !env.store->configs || env.store->configs->customStatusMappings.empty())
            return emptyControl(parent);
        std::vector<CustomStatusMapping> mappings(env.store->configs->customStatusMappings.begin(),
                                                  env.store->configs->customStatusMappings.end());
        QList<QWidget*> entries;
        for (const CustomStatusMapping& m : mappings) {
            QWidget* lead = m.color ? static_cast<QWidget*>(LeadingIcon::circle(argbColor(*m.color), 20))
                                    : new LeadingIcon(icons::thin(57738), {});
            entries.append(new QuickMenuEntry(lead, QString::fromStdString(m.name),
                                              [update, f, name = m.name] { update(chooseCustomStatus(f, name)); },
                                              f.customStatus == m.name, QString::fromStdString(m.code.value_or(""))));
        }
        return menuControl(key, icons::thin(58006), labels.customStatusFilter(), std::move(entries),
                           f.customStatus.has_value(), icons::thin(58006),
                           f.customStatus ? customStatusChipLabel(mappings, *f.customStatus) : QString(), clear,
                           parent);
    }

    if (key == QLatin1String("source")) {
        QList<QWidget*> entries;
        for (const QString& source : knownOrderSources())
            entries.append(new QuickMenuEntry(sourceIcon(source), sourceDisplayName(source),
                                              [update, f, s = source.toStdString()] { update(withSource(f, s)); }));
        const bool active = f.source || (f.sources && !f.sources->empty());
        return menuControl(key, icons::thin(57992), t.ordersView().filterBuilder().fields().source(),
                           std::move(entries), active, icons::thin(57992), active ? sourceChipLabel(f) : QString(),
                           clear, parent);
    }

    if (key == QLatin1String("paymentStatus"))
        return enumMenu<PaymentStatus>(
            key, icons::thin(57810), labels.paymentStatusFilter(), f.paymentStatus,
            {PaymentStatus::unpaid, PaymentStatus::paid, PaymentStatus::received},
            [f](PaymentStatus s) { return choosePaymentStatus(f, s); }, update, f, parent);

    if (key == QLatin1String("deliveryStatus"))
        return enumMenu<DeliveryStatus>(
            key, icons::thin(57558), labels.deliveryStatusFilter(), f.deliveryStatus,
            {DeliveryStatus::pending, DeliveryStatus::delivering, DeliveryStatus::delivered, DeliveryStatus::returned},
            [f](DeliveryStatus s) { return chooseDeliveryStatus(f, s); }, update, f, parent);

    if (key == QLatin1String("deliveryService")) {
        QList<QWidget*> entries;
        for (const CourierFilterChoice& c : env.couriers) {
            const QString name = localCourierName(c, t);
            entries.append(new QuickMenuEntry(LeadingIcon::circle(c.chip, 20, name.left(1).toUpper()), name,
                                              [update, f, v = c.service] { update(chooseDeliveryService(f, v)); }));
        }
        const CourierFilterChoice* chosen =
            f.deliveryService ? findCourierChoice(env.couriers, f.deliveryService->key) : nullptr;
        return menuControl(key, icons::thin(58774), labels.deliveryServiceFilter(), std::move(entries),
                           f.deliveryService.has_value(), icons::thin(58774),
                           chosen ? localCourierName(*chosen, t) : QString(), clear, parent);
    }

    if (key == QLatin1String("shippingState")) {
        QList<QWidget*> entries;
        for (int i = 1; i <= 58; ++i)
            entries.append(new QuickMenuEntry(new LeadingIcon(icons::thin(58134), {}),
                                              i18n::wilayaName(t.state(), QString::number(i)),
                                              [update, f, i] { update(withWilaya(f, i)); }));
        return menuControl(key, icons::thin(58134), labels.stateFilter(), std::move(entries),
                           f.shippingState.has_value(), icons::thin(58134),
                           f.shippingState ? wilayaChipLabel(*f.shippingState, t.state()) : QString(), clear, parent);
    }

    if (key == QLatin1String("product")) {
        QPointer<QWidget> context(parent);
        auto pick = [context, pickProduct = env.pickProduct, update, f] { pickProductFilter(context, pickProduct, update, f); };
        if (f.product) {
            auto* chip = new ActiveFilterChip(icons::thin(57818),
                                              cutChipLabel(QString::fromStdString(f.product->name)),
                                              [pick] { pick(); }, clear, parent);
            chip->setObjectName(QStringLiteral("filterChip_product"));
            return chip;
        }
        auto* button = new FilterIconButton(icons::thin(57818), [](const ColorScheme& c) { return c.onSurfaceVariant; },
                                            20, 36, parent);
        button->setObjectName(QStringLiteral("filterChip_product"));
        button->setToolTip(labels.productFilter());
        QObject::connect(button, &QAbstractButton::clicked, button, [pick] { pick(); });
        return button;
    }

    if (key == QLatin1String("member")) {
        QList<QWidget*> entries;
        const Store* store = env.store;
        std::function<void()> admin;
        if (store)
            admin = [update, f, owner = ownerAsMember(*store, localDateTimeOf(QDateTime::currentDateTime()))] {
                update(chooseMember(f, owner));
            };
        entries.append(new QuickMenuEntry(new LeadingIcon(icons::thin(58562), {}), QStringLiteral("[ADMIN]"), admin));
        if (store)
            for (const auto& [id, member] : store->members)
                entries.append(new QuickMenuEntry(new LeadingIcon(icons::thin(58562), {}),
                                                  QString::fromStdString(member.name),
                                                  [update, f, m = member] { update(chooseMember(f, m)); }));
        return menuControl(key, icons::thin(58562), labels.confirmedByFilter(), std::move(entries),
                           f.member.has_value(), icons::thin(58562),
                           f.member ? QString::fromStdString(f.member->name) : QString(), clear, parent);
    }

    if (key == QLatin1String("tag")) {
        QList<QWidget*> entries;
        std::vector<CustomOrderTag> tags;
        if (env.store) {
            try {
                const List<CustomOrderTag> list = customOrderTags(env.store->metadata);
                tags.assign(list.begin(), list.end());
            } catch (const std::exception&) {
                // Unreadable tags: an empty menu.
            }
        }
        for (const CustomOrderTag& tag : tags)
            entries.append(new QuickMenuEntry(LeadingIcon::circle(argbColor(tag.color), 15),
                                              QString::fromStdString(tag.name),
                                              [update, f, tag] { update(chooseTag(f, tag)); }));
        return menuControl(key, icons::thin(58488), labels.tagsFilter(), std::move(entries), f.tag.has_value(),
                           icons::thin(58488), f.tag ? QString::fromStdString(f.tag->name) : QString(), clear, parent);
    }

    return emptyControl(parent);
}

namespace {

QDateTime nowOf(const QuickFilterEnv& env) { return env.now ? env.now() : QDateTime::currentDateTime(); }

// The compact sheet: the date-range content in a draggable sheet on the root
// overlay; a report closes the sheet first, then the filters follow.
void openDateSheet(QWidget* context, const OrderListFilters& filters,
                   const std::function<void(OrderListFilters)>& update)
{
    auto route = std::make_shared<QPointer<Route>>();
    OrdersViewDateRangeContent::Options o;
    if (filters.createdAfter)
        o.initialStart = qDateTimeOf(*filters.createdAfter);
    if (filters.createdBefore)
        o.initialEnd = qDateTimeOf(*filters.createdBefore);
    o.onChanged = [route, filters, update](std::optional<DateTimeRange> range) {
        if (*route && !(*route)->isCompleted())
            (*route)->dismiss();
        update(chooseDateRange(filters, range));
    };
    auto* content = new OrdersViewDateRangeContent(std::move(o));
    Route::Options ro;
    ro.enter = milliseconds(250);
    ro.exit = milliseconds(200);
    auto* sheet = new SheetRoute(ro, new DatePickerSheet(content), 1.0);
    sheet->setObjectName(QStringLiteral("ordersDateSheetRoute"));
    *route = sheet;
    sheet->open(OverlayHost::rootOf(context));
}

QWidget* dateFilter(const QuickFilterEnv& env, QWidget* parent)
{
    const i18n::Translations& t = ordersTexts(parent);
    const OrderListFilters& f = env.filters;
    const auto update = later(parent, env.update);
    const bool active = f.createdAfter || f.createdBefore;
    std::optional<QDateTime> after;
    std::optional<QDateTime> before;
    if (f.createdAfter)
        after = qDateTimeOf(*f.createdAfter);
    if (f.createdBefore)
        before = qDateTimeOf(*f.createdBefore);
    const QString label = dateFilterLabel(after, before, nowOf(env), t);
    const auto clear = [update, f] { update(f.clearDates()); };
    const Glyph calendar = icons::rounded("calendar_month");

    if (env.screenWidth < kDatePopupFrom) {
        QPointer<QWidget> context(parent);
        const auto open = [context, f, update] {
            if (context)
                openDateSheet(context, f, update);
        };
        QWidget* control = nullptr;
        if (active) {
            control = new ActiveFilterChip(calendar, label, open, clear, parent);
        } else {
            auto* button = new FilterIconButton(calendar, [](const ColorScheme& c) { return c.onSurfaceVariant; }, 20,
                                                36, parent);
            button->setObjectName(QStringLiteral("filterIconButton"));
            button->setToolTip(t.ordersView().filters().dateFilter());
            QObject::connect(button, &QAbstractButton::clicked, button, open);
            control = button;
        }
        control->setObjectName(QStringLiteral("filterChip_date"));
        return control;
    }

    // Wide: the pop-up under the anchor, a raised card around the content.
    auto controllerOf = std::make_shared<QPointer<MenuController>>();
    OrdersViewDateRangeContent::Options o;
    o.initialStart = after;
    o.initialEnd = before;
    o.onChanged = [controllerOf, f, update](std::optional<DateTimeRange> range) {
        if (*controllerOf)
            (*controllerOf)->close();
        update(chooseDateRange(f, range));
    };
    auto* content = new OrdersViewDateRangeContent(std::move(o));
    content->setFixedWidth(360);
    QWidget* control = menuControl(QStringLiteral("date"), calendar, t.ordersView().filters().dateFilter(), {content},
                                   active, calendar, label, clear, parent);
    *controllerOf = static_cast<OrdersViewFilterButton*>(control)->controller();
    return control;
}

}  // namespace

}  // namespace selvo::ui

#include "quick_filters.moc"
