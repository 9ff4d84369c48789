// The edit dialog of an order line with its variant, offer and add-on selectors.
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"

#include "selvo/products/product.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_form_rules.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

QPushButton* selectorChip(const QString& text, bool chosen, const QString& name)
{
    auto* chip = new QPushButton(text);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setChecked(chosen);
    chip->setProperty("variant", chosen ? "tonal" : "outlined");
    if (chosen) {
        QFont font = chip->font();
        font.setBold(true);
        chip->setFont(font);
    }
    return chip;
}

QWidget* selectorHeader(const char* glyph, const QString& title, const QStringList& badges)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(glyphIcon(icons::rounded(glyph), QColor(0x44, 0x44, 0x44), 18).pixmap(18, 18));
    layout->addWidget(icon);
    auto* label = new QLabel(title);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label, 1);
    for (const auto& badge : badges) {
        auto* b = new QLabel(badge);
        b->setObjectName(QStringLiteral("selectorBadge"));
        layout->addWidget(b);
    }
    return row;
}

// The start of `path` that names options level by level from `level` down.
std::vector<std::string> pathWithin(const ProductVariant* level, const std::vector<std::string>& path)
{
    std::vector<std::string> kept;
    for (const auto& name : path) {
        if (!level)
            break;
        const auto option = std::find_if(level->options.begin(), level->options.end(),
                                         [&](const ProductVariantOption& o) { return o.name == name; });
        if (option == level->options.end())
            break;
        kept.push_back(name);
        level = option->child.get();
    }
    return kept;
}

// One variant level and, under the selected option, the level below.
void addVariantLevel(QVBoxLayout* into, const ProductVariant& variant, const std::vector<std::string>& path,
                     const std::function<void(std::vector<std::string>)>& report, int depth)
{
    std::optional<std::size_t> selected;
    if (!path.empty())
        for (std::size_t i = 0; i < variant.options.size(); ++i)
            if (variant.options[i].name == path.front()) {
                selected = i;
                break;
            }
    const std::vector<std::string> childPath = path.size() >= 2 ? std::vector<std::string>(path.begin() + 1, path.end())
                                                                : std::vector<std::string>{};
    QStringList badges;
    if (selected)
        badges << QString::fromStdString(variant.options[*selected].name);
    into->addWidget(selectorHeader("tune", QString::fromStdString(variant.name), badges));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 6, 6);
    for (std::size_t i = 0; i < variant.options.size(); ++i) {
        const auto& option = variant.options[i];
        auto* chip = selectorChip(QString::fromStdString(option.name), selected == i,
                                  QStringLiteral("variantOption_%1_%2").arg(depth).arg(i));
        flow->addWidget(chip);
        const bool isSelected = selected == i;
        const std::string name = option.name;
        // The choices below go along only as far as the new option has them.
        const std::vector<std::string> below = pathWithin(option.child.get(), childPath);
        QObject::connect(chip, &QPushButton::clicked, chip, [report, isSelected, name, below] {
            if (isSelected) {
                report({});
                return;
            }
            std::vector<std::string> next{name};
            next.insert(next.end(), below.begin(), below.end());
            report(next);
        });
    }
    into->addWidget(chips);
    if (selected && variant.options[*selected].child) {
        const std::string name = variant.options[*selected].name;
        addVariantLevel(into, *variant.options[*selected].child, childPath,
                        [report, name](std::vector<std::string> below) {
                            if (below.empty()) {
                                report({});
                                return;
                            }
                            below.insert(below.begin(), name);
                            report(below);
                        },
                        depth + 1);
    }
}

std::vector<std::string> splitVariantPath(const std::optional<std::string>& path)
{
    std::vector<std::string> out;
    if (!path || path->empty())
        return out;
    for (const auto& part : QString::fromStdString(*path).split(QLatin1Char('/')))
        out.push_back(part.toStdString());
    return out;
}

std::string joinVariantPath(const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? "/" : "") + names[i];
    return out;
}

double addonExtraAmount(const List<ProductAddon>& addons, const OrderedMap<Number>& chosen)
{
    double extra = 0;
    for (const auto& [title, quantity] : chosen.entries())
        for (const auto& addon : addons)
            if (addon.title == title) {
                if (addon.price)
                    extra += addon.price->toDouble() * quantity.toDouble();
                break;
            }
    return extra;
}

// The dialog's content: the selectors over a working copy of the line.
class OrderItemEditContent final : public QWidget {
public:
    OrderItemEditContent(OrderItem item, std::function<bool(const OrderItem&)> done,
                         std::function<void(const OrderItem&)> addAgain)
        : m_working(std::move(item)), m_done(std::move(done)), m_addAgain(std::move(addAgain))
    {
        setObjectName(QStringLiteral("orderItemEditDialog"));
        setMinimumWidth(380);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 16);
        m_body = new QWidget;
        m_bodyLayout = new QVBoxLayout(m_body);
        m_bodyLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_body);
        m_goneText = new QLabel;
        m_goneText->setObjectName(QStringLiteral("itemEditGone"));
        m_goneText->setWordWrap(true);
        m_goneText->hide();
        showWording(m_goneText, [](const i18n::Translations& t) {
            return t.createOrUpdateOrderForm().items().removedMeanwhile();
        }, this);
        column->addWidget(m_goneText);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = new QPushButton;
        m_cancel->setObjectName(QStringLiteral("itemEditCancel"));
        m_cancel->setProperty("variant", "text");
        m_save = new QPushButton;
        m_save->setObjectName(QStringLiteral("itemEditSave"));
        m_save->setProperty("variant", "filled");
        showWording(m_cancel, kitWording(&KitTexts::cancel), this);
        showWording(m_save, [this, save = kitWording(&KitTexts::save)](const i18n::Translations& t) {
            return m_gone ? t.createOrUpdateOrderForm().items().addAgain() : save.in(t);
        }, this);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_save);
        column->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        connect(m_save, &QPushButton::clicked, this, [this] {
            const OrderItem item = m_working;
            QPointer<OrderItemEditContent> self(this);
            if (m_gone) {
                if (m_addAgain)
                    m_addAgain(item);
            } else if (m_done && !m_done(item)) {
                // The line went meanwhile: told here, the choices kept to add again.
                if (self)
                    showGone();
                return;
            }
            if (self)
                if (Route* route = Route::of(this))
                    route->dismiss();
        });
        m_status = Status::loading;
        onLanguageChange(this, [this] { rebuild(); });
    }

    void showEvent(QShowEvent*) override { rebuild(); }

    QCoro::Task<> lookUp(std::function<QCoro::Task<Product>(QString)> lookup)
    {
        QPointer<OrderItemEditContent> guard(this);
        const QString id = QString::fromStdString(m_working.productId);
        try {
            if (!lookup)
                throw std::runtime_error("no product lookup");
            Product product = co_await lookup(id);
            if (!guard)
                co_return;
            m_product = std::move(product);
            m_status = Status::ready;
        } catch (const std::exception& error) {
            if (!guard)
                co_return;
            m_error = QString::fromUtf8(error.what());
            m_status = Status::failed;
        }
        rebuild();
    }

private:
    enum class Status { loading, ready, failed };

    void showGone()
    {
        m_gone = true;
        m_goneText->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
        m_goneText->show();
        m_save->setText(orderFormTexts(this).createOrUpdateOrderForm().items().addAgain());
        m_save->setVisible(bool(m_addAgain));
    }

    void change(const std::function<void(OrderItem&)>& edit)
    {
        m_working = m_working.copyWith(edit);
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    }

    void rebuild()
    {
        retireLayoutItems(m_bodyLayout);
        if (m_status == Status::loading) {
            auto* logo = new SelvoAnimatedLogo;
            logo->setFixedSize(30, 30);
            m_bodyLayout->addWidget(logo, 0, Qt::AlignCenter);
            return;
        }
        if (m_status == Status::failed) {
            auto* text = new QLabel(orderFormTexts(this).createOrUpdateOrderForm().items().loadError(m_error));
            text->setObjectName(QStringLiteral("itemEditError"));
            text->setWordWrap(true);
            m_bodyLayout->addWidget(text);
            return;
        }
        if (!m_product) {
            auto* missing = new QLabel(orderFormTexts(this).createOrUpdateOrderForm().items().productNotFound());
            missing->setObjectName(QStringLiteral("itemEditNotFound"));
            m_bodyLayout->addWidget(missing);
            return;
        }
        const Product& product = *m_product;
        if (product.variant) {
            auto* card = new SelvoCard;
            auto* inner = new QVBoxLayout;
            card->contentLayout()->addLayout(inner);
            card->contentLayout()->setContentsMargins(12, 12, 12, 12);
            addVariantLevel(inner, *product.variant, splitVariantPath(m_working.variantPath),
                            [this](std::vector<std::string> path) {
                                change([&](OrderItem& i) { i.variantPath = joinVariantPath(path); });
                            },
                            0);
            m_bodyLayout->addWidget(card);
        }
        const bool offers = product.offers && !product.offers->empty();
        const bool addons = product.addons && !product.addons->empty();
        if (offers)
            addOffers(*product.offers);
        if (addons)
            addAddons(*product.addons);
        if (!product.variant && !offers && !addons) {
            auto* none = new QLabel(orderFormTexts(this).createOrUpdateOrderForm().items().productHasNoOptions());
            none->setObjectName(QStringLiteral("itemEditNoOptions"));
            none->setWordWrap(true);
            m_bodyLayout->addWidget(none);
        }
    }

    void addOffers(const List<ProductOffer>& offers)
    {
        const ProductOffer* selected = nullptr;
        for (const auto& offer : offers)
            if (m_working.offerCode && offer.code == *m_working.offerCode) {
                selected = &offer;
                break;
            }
        QStringList badges;
        if (selected)
            badges << QString::fromStdString(selected->title);
        m_bodyLayout->addWidget(selectorHeader("local_offer", orderFormTexts(this).createOrUpdateOrderForm().items().offers(), badges));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6, 6);
        int index = 0;
        for (const auto& offer : offers) {
            const bool chosen = selected && selected->code == offer.code;
            auto* chip = selectorChip(QString::fromStdString(offer.title), chosen, QStringLiteral("offer_%1").arg(index++));
            flow->addWidget(chip);
            connect(chip, &QPushButton::clicked, this, [this, offer, chosen] {
                change([&](OrderItem& i) {
                    i.offerCode = chosen ? std::string() : offer.code;
                    i.offerName = chosen ? std::string() : offer.title;
                });
            });
        }
        m_bodyLayout->addWidget(chips);
    }

    void addAddons(const List<ProductAddon>& addons)
    {
        const OrderedMap<Number> chosen = m_working.addons.value_or(OrderedMap<Number>{});
        QStringList badges;
        if (!chosen.empty())
            badges << orderFormTexts(this).createOrUpdateOrderForm().items().chosenCount(int(chosen.size()));
        if (const double extra = addonExtraAmount(addons, chosen); extra > 0)
            badges << QStringLiteral("+") + QString::number(extra);
        m_bodyLayout->addWidget(selectorHeader("add_circle", orderFormTexts(this).createOrUpdateOrderForm().items().addons(), badges));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6, 6);
        int index = 0;
        for (const auto& addon : addons) {
            const Number* quantity = chosen.find(addon.title);
            const double q = quantity ? quantity->toDouble() : 0;
            QString text = QString::fromStdString(addon.title);
            if (q > 0)
                text += QStringLiteral("  x") + QString::number(q);
            auto* chip = selectorChip(text, q > 0, QStringLiteral("addon_%1").arg(index++));
            flow->addWidget(chip);
            // The chip shows the line's quantity, not the press: a cancelled dialog changes nothing.
            connect(chip, &QPushButton::clicked, this, [this, chip, addon, q] {
                chip->setChecked(q > 0);
                askAddonQuantity(addon, heldAddonQuantity(q, addon.max ? std::optional(addon.max->toDouble()) : std::nullopt));
            });
        }
        m_bodyLayout->addWidget(chips);
    }

    void askAddonQuantity(const ProductAddon& addon, int start)
    {
        auto value = std::make_shared<int>(start);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        if (addon.subtitle)
            column->addWidget(new QLabel(QString::fromStdString(*addon.subtitle)));
        if (addon.price) {
            auto* price = new QLabel;
            showWording(price, [amount = QString::number(addon.price->toDouble())](const i18n::Translations& t) {
                return t.createOrUpdateOrderForm().items().priceValue(amount);
            }, this);
            column->addWidget(price, 0, Qt::AlignCenter);
        }
        auto* stepper = new QHBoxLayout;
        auto* minus = new QPushButton(QStringLiteral("−"));
        minus->setObjectName(QStringLiteral("addonDecrease"));
        auto* shown = new QLabel(QString::number(start));
        shown->setObjectName(QStringLiteral("addonQuantity"));
        auto* plus = new QPushButton(QStringLiteral("+"));
        plus->setObjectName(QStringLiteral("addonIncrease"));
        stepper->addWidget(minus);
        stepper->addWidget(shown, 0, Qt::AlignCenter);
        stepper->addWidget(plus);
        column->addLayout(stepper);
        if (addon.min || addon.max) {
            auto* limits = new QLabel;
            const std::optional<QString> least = addon.min ? std::optional(QString::number(addon.min->toDouble())) : std::nullopt;
            const std::optional<QString> most = addon.max ? std::optional(QString::number(addon.max->toDouble())) : std::nullopt;
            showWording(limits, [least, most](const i18n::Translations& t) {
                QStringList parts;
                if (least)
                    parts << t.createOrUpdateOrderForm().items().minimumValue(*least);
                if (most)
                    parts << t.createOrUpdateOrderForm().items().maximumValue(*most);
                return parts.join(QStringLiteral(" | "));
            }, this);
            column->addWidget(limits);
        }
        const std::optional<double> max = addon.max ? std::optional<double>(addon.max->toDouble()) : std::nullopt;
        auto* cancel = new QPushButton;
        cancel->setProperty("variant", "text");
        showWording(cancel, kitWording(&KitTexts::cancel), this);
        auto* save = new QPushButton;
        save->setObjectName(QStringLiteral("addonSave"));
        save->setProperty("variant", "filled");
        showWording(save, kitWording(&KitTexts::save), this);
        // Enter keeps the quantity, also once a stepper button at its end has
        // handed the focus on to Cancel.
        markMainAction(save);
        auto refresh = [=] {
            shown->setText(QString::number(*value));
            minus->setEnabled(*value > 0);
            plus->setEnabled(heldAddonQuantity(*value + 1.0, max) > *value);
        };
        refresh();
        connect(minus, &QPushButton::clicked, body, [=] {
            *value = std::max(0, *value - 1);
            refresh();
        });
        connect(plus, &QPushButton::clicked, body, [=] {
            *value = heldAddonQuantity(*value + 1.0, max);
            refresh();
        });
        const Theme& theme = RootScope::themeOf(this);
        Route* route = showIconDialog(this, makeTitleRow(icons::rounded("add_circle"), QString::fromStdString(addon.title),
                                                         theme.colors.primary, QStringLiteral("addonTitle")),
                                      body, {cancel, save});
        QPointer<Route> routeGuard(route);
        QPointer<OrderItemEditContent> guard(this);
        connect(cancel, &QPushButton::clicked, body, [routeGuard] {
            if (routeGuard)
                routeGuard->dismiss();
        });
        connect(save, &QPushButton::clicked, body, [=] {
            if (guard)
                guard->setAddonQuantity(addon, *value);
            if (routeGuard)
                routeGuard->dismiss();
        });
    }

    void setAddonQuantity(const ProductAddon& addon, double q)
    {
        std::vector<std::pair<std::string, Number>> entries;
        if (m_working.addons)
            for (const auto& entry : m_working.addons->entries())
                if (entry.first != addon.title)
                    entries.push_back(entry);
        if (q > 0) {
            if (addon.max)
                q = std::clamp(q, 0.0, addon.max->toDouble());
            if (addon.min && q > 0)
                q = std::floor(std::max(q, addon.min->toDouble()));
            q = heldAddonQuantity(q, std::nullopt);
            // Keep the entry's place when it was already chosen.
            std::vector<std::pair<std::string, Number>> placed;
            bool put = false;
            if (m_working.addons)
                for (const auto& entry : m_working.addons->entries()) {
                    if (entry.first == addon.title) {
                        placed.emplace_back(addon.title, Number(static_cast<long long>(q)));
                        put = true;
                    } else {
                        placed.push_back(entry);
                    }
                }
            if (!put)
                placed.emplace_back(addon.title, Number(static_cast<long long>(q)));
            entries = std::move(placed);
        }
        change([&](OrderItem& i) { i.addons = OrderedMap<Number>(entries); });
    }

    OrderItem m_working;
    std::function<bool(const OrderItem&)> m_done;
    std::function<void(const OrderItem&)> m_addAgain;
    bool m_gone = false;  // the line was removed meanwhile
    QLabel* m_goneText = nullptr;
    std::optional<Product> m_product;
    QString m_error;
    Status m_status;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};

}  // namespace

void showOrderItemEditDialog(QWidget* context, const OrderItem& item,
                             std::function<QCoro::Task<Product>(QString)> productLookup,
                             std::function<bool(const OrderItem&)> done, std::function<void(const OrderItem&)> addAgain)
{
    auto* content = new OrderItemEditContent(item, std::move(done), std::move(addAgain));
    // The dialog's surface: the content alone has none.
    auto* card = new SelvoCard;
    card->setObjectName(QStringLiteral("orderItemEditCard"));
    card->contentLayout()->setContentsMargins(0, 0, 0, 0);
    card->contentLayout()->addWidget(content);
    auto* route = new DialogRoute({}, card);
    route->open(OverlayHost::rootOf(context));
    content->lookUp(std::move(productLookup));
}

}  // namespace selvo::ui
