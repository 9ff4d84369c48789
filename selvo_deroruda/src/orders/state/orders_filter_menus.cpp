// The choice menus of the orders filter bar, built from the current store.
#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/orders/state/status_looks.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace selvo::ui {

namespace {

// A filled circle in a fixed colour.
class ChoiceColorDot final : public QWidget {
public:
    ChoiceColorDot(QColor color, int diameter) : m_color(color) { setFixedSize(diameter, diameter); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_color;
};

QColor argbColor(std::int64_t argb)
{
    return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(argb)));
}

// The leading part of an entry: a mark, then a check when it is the current choice.
QWidget* choiceLeading(QWidget* mark, bool checked, QColor checkColor)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(mark);
    if (checked) {
        auto* check = new GlyphView(icons::check(), checkColor, 18);
        check->setObjectName(QStringLiteral("choiceCheck"));
        row->addWidget(check);
    }
    return box;
}

QColor statusColor(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return QColor(0xFF9E9E9E);
    case OrderStatus::pending: return QColor(0xFFFF9800);
    case OrderStatus::review: return QColor(0xFF009688);
    case OrderStatus::accepted: return QColor(0xFF4CAF50);
    case OrderStatus::processing: return QColor(0xFF2196F3);
    case OrderStatus::completed: return QColor(0xFF4CAF50);
    case OrderStatus::cancelled: return QColor(0xFFF44336);
    }
    return QColor(0xFF9E9E9E);
}

struct ChoiceEntry {
    QString name;          // objectName suffix
    QWidget* leading;
    QString text;
    std::function<void()> onChoose;
    bool disabled = false;
};

QAction* choiceAction(const ChoiceEntry& entry, QObject* parent)
{
    auto* row = new FilterMenuRow(entry.leading, entry.text, {}, entry.disabled);
    auto* action = new FilterMenuRowAction(row, parent);
    action->setObjectName(QStringLiteral("choice_") + entry.name);
    action->setEnabled(!entry.disabled);
    if (entry.onChoose)
        QObject::connect(action, &QAction::triggered, action, entry.onChoose);
    return action;
}

}  // namespace

QList<QAction*> OrdersSmartFilterBar::choiceMenu(const QString& key, QWidget* context)
{
    QList<QAction*> out;
    const Store* store = currentStore();
    if (!store)
        return out;
    const Theme& theme = RootScope::themeOf(context);
    const QColor textColor = theme.colors.onSurface;
    const FilterConfigProvider& provider = ordersFilterConfigProvider(context);
    const auto keyIcon = [&](const QString& k, QColor color) {
        return new GlyphView(icons::rounded(provider.getIcon(k).toLatin1().constData()), color, 18);
    };
    const OrderListFilters current = m_inputs.filters;
    QPointer<OrdersSmartFilterBar> self(this);
    const auto pick = [self](OrderListFilters next) {
        return [self, next = std::move(next)] {
            if (self)
                self->choose(next);
        };
    };
    const auto add = [&](ChoiceEntry entry) { out.append(choiceAction(entry, nullptr)); };

    if (key == QLatin1String("tag")) {
        for (const CustomOrderTag& tag : customOrderTags(store->metadata)) {
            const QString name = QString::fromStdString(tag.name);
            add({QStringLiteral("tag_") + name, new ChoiceColorDot(argbColor(tag.color), 15), name,
                 pick(chooseTag(current, tag))});
        }
    } else if (key == QLatin1String("member")) {
        add({QStringLiteral("admin"), keyIcon(key, textColor), QStringLiteral("[ADMIN]"),
             pick(chooseMember(current, ownerAsMember(*store, localDateTimeOf(scopeWallClock(context)))))});
        for (const auto& [userId, member] : store->members)
            add({QStringLiteral("member_") + QString::fromStdString(member.userId), keyIcon(key, textColor),
                 QString::fromStdString(member.name), pick(chooseMember(current, member))});
    } else if (key == QLatin1String("shippingState")) {
        const AlgeriaScript script = builderLanguage(context) == Language::ar ? AlgeriaScript::arabic : AlgeriaScript::latin;
        const QList<StateRecord> states = getAllStates(script);
        for (int i = 0; i < states.size(); ++i)
            add({QStringLiteral("state_%1").arg(i + 1), keyIcon(key, textColor), states[i].name,
                 pick(chooseWilaya(current, i))});
    } else if (key == QLatin1String("deliveryService")) {
        for (const CourierFilterChoice& courier : m_inputs.couriers)
            add({QString::fromStdString(courier.service.key), keyIcon(key, textColor), courier.name,
                 pick(chooseDeliveryService(current, courier.service))});
    } else if (key == QLatin1String("deliveryStatus")) {
        for (const DeliveryStatus status : {DeliveryStatus::pending, DeliveryStatus::delivering,
                                            DeliveryStatus::delivered, DeliveryStatus::returned}) {
            const QString wire = QString::fromUtf8(wireString(status).data());
            const StatusLook look = lookOf(status);
            add({wire, new GlyphView(look.icon, look.color, 18), statusText(ordersTexts(context), status),
                 pick(chooseDeliveryStatus(current, status))});
        }
    } else if (key == QLatin1String("paymentStatus")) {
        for (const PaymentStatus status : {PaymentStatus::unpaid, PaymentStatus::paid, PaymentStatus::received}) {
            const QString wire = QString::fromUtf8(wireString(status).data());
            const StatusLook look = lookOf(status);
            add({wire, new GlyphView(look.icon, look.color, 18), statusText(ordersTexts(context), status),
                 pick(choosePaymentStatus(current, status))});
        }
    } else if (key == QLatin1String("source")) {
        for (const QString& source : knownOrderSources())
            add({source, keyIcon(key, textColor), getSourceName(source), pick(chooseSource(current, source.toStdString()))});
    } else if (key == QLatin1String("status")) {
        for (const auto& entry : EnumTable<OrderStatus>::entries) {
            const auto status = *enumFromWire<OrderStatus>(entry.wire);
            const QColor color = statusColor(status);
            const QString wire = QString::fromUtf8(entry.wire.data(), qsizetype(entry.wire.size()));
            add({wire, choiceLeading(new GlyphView(icons::rounded("circle"), color, 16), current.status == status, color),
                 wire, pick(chooseStatus(current, status))});
        }
    } else if (key == QLatin1String("customStatus")) {
        const std::vector<CustomStatusMapping> mappings = enabledCustomStatuses(*store);
        if (mappings.empty()) {
            add({QStringLiteral("noCustomStatuses"), keyIcon(key, theme.colors.onSurfaceVariant),
                 ordersTexts(context).ordersView().filterBar().noCustomStatuses(), {}, true});
        }
        for (const CustomStatusMapping& mapping : mappings) {
            QWidget* mark = mapping.color ? static_cast<QWidget*>(new ChoiceColorDot(argbColor(*mapping.color), 20))
                                          : keyIcon(key, textColor);
            const QString name = QString::fromStdString(mapping.name);
            QString text = name.toHtmlEscaped();
            if (mapping.code && !mapping.code->empty())
                text += QStringLiteral("<br><span style=\"font-size:12px; color:%1\">%2</span>")
                            .arg(withOpacity(textColor, 0.6).name(QColor::HexArgb),
                                 QString::fromStdString(*mapping.code).toHtmlEscaped());
            add({QStringLiteral("custom_") + name,
                 choiceLeading(mark, current.customStatus == mapping.name, theme.colors.primary), text,
                 pick(chooseCustomStatus(current, mapping.name))});
        }
    }
    return out;
}

}  // namespace selvo::ui
