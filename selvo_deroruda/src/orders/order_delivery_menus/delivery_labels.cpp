// Shared pieces of the delivery menus and the label actions (bulk and row).
#include "selvo/core/errors.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_card/order_card_marks.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace selvo::ui::delivery_menus {

namespace {

QString errorTokenText(const QString& pattern, const QString& error)
{
    return i18n::fillTokens(pattern, {{u"error", error}});
}

using LabelsText = const QString& (*)(const i18n::Translations&);

// Opens a label document in the browser. When nothing can open it the bar
// says why (after `refused`, when given) and offers to save the PDF instead.
// Both lines are read in the language the bar shows in.
void openLabel(const QPointer<QWidget>& context, const QUrl& url, LabelsText refused, bool external = true)
{
    if (!context)
        return;
    const Wording why = unopenedLinkWording(url);
    const Wording told = !refused ? why : Wording([refused, why](const i18n::Translations& t) {
        return refused(t) + QLatin1Char('\n') + why.in(t);
    });
    if (!isWebUrl(url)) {
        showErrorSnackBar(context, refused ? Wording([refused](const i18n::Translations& t) { return refused(t); }) : why);
        return;
    }
    const QString name = url.fileName().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? url.fileName()
                                                                                             : QStringLiteral("label.pdf");
    openLinkOrTell(context, url, {.external = external, .failure = told, .action = savePdfAction(context, url, name)});
}

// Why a label has no address, when there is something to say.
void tellMissing(const QPointer<QWidget>& context, const CourierLabel& label)
{
    if (!context || label.missing.isEmpty())
        return;
    if (label.notice)
        showInfoSnackBar(context, label.missing);
    else
        showErrorSnackBar(context, label.missing);
}

// The failure under `pattern`'s words, both read in the language the bar shows in.
void reportLabelFailure(const QPointer<QWidget>& context, const std::exception_ptr& failure, LabelsText pattern)
{
    if (failure && context)
        showErrorSnackBar(context, [pattern, why = deliveryFailureWording(failure, QStringLiteral("\n"))](
                                       const i18n::Translations& t) { return errorTokenText(pattern(t), why.in(t)); });
}

}  // namespace

std::optional<Store> currentStore(const QWidget* context)
{
    const ReraviriStoresBloc* stores = context ? ReraviriStoresBloc::of(context) : nullptr;
    return stores ? stores->state().store : std::nullopt;
}

std::optional<Store> MenusHost::store() const
{
    std::optional<Store> current = currentStore(m_context);
    if (current && !m_env.storeId.isEmpty() && current->id != m_env.storeId.toStdString())
        return std::nullopt;
    return current;
}

const i18n::Translations& menuTexts(const QWidget* context) { return ordersTexts(context); }

QIcon courierLogo(const QWidget* context, std::string_view key)
{
    const ColorScheme& cs = RootScope::themeOf(context).colors;
    const CourierRegistry* registry = CourierRegistry::of(context);
    const CourierDescriptor* courier = registry ? registry->find(key) : nullptr;
    const CourierLogoLook look = courier ? courier->logo : CourierLogoLook{};
    if (look.mark.isEmpty())
        return glyphIcon(look.glyph ? icons::thin(look.glyph) : icons::rounded("local_shipping"), cs.onSurfaceVariant, 20);
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // A logo without a brand colour takes the text colour (it reads in dark mode too).
    paintSilhouette(painter, QRectF(2, 2, 36, 36), QStringLiteral(":/selvo/order_card/%1.svg").arg(look.mark),
                    look.brand.value_or(cs.onSurface));
    painter.end();
    picture.setDevicePixelRatio(2);
    return QIcon(picture);
}

bool openWebAddress(QWidget* context, const QUrl& url, bool external)
{
    if (!context || !isWebUrl(url))
        return false;
    return openLinkOrTell(context, url, {.external = external});
}

const CourierDescriptor* courierOf(const QWidget* context, std::string_view key)
{
    const CourierRegistry* registry = CourierRegistry::of(context);
    return registry ? registry->find(key) : nullptr;
}

QCoro::Task<> printBulkLabels(QPointer<QWidget> context, OrderRefs selected, std::optional<OrderRefs> visible,
                              std::string key, std::optional<Store> store)
{
    const CourierDescriptor* courier = courierOf(context, key);
    if (!courier || !courier->labels.fetchMany)
        co_return;
    const auto fetchMany = courier->labels.fetchMany;
    const std::vector<Order> orders = plainOrders(selectedOrdersWith(courier->menus.linkId, selected, visible));
    const LabelsText failedToOpen = [](const i18n::Translations& in) -> const QString& {
        return in.ordersView().labels().failedToOpenLabelsPleaseTry();
    };
    const LabelsText errorPattern = [](const i18n::Translations& in) -> const QString& {
        return in.ordersView().labels().errorLoadingLabels();
    };
    std::exception_ptr failure;
    try {
        auto fetching = fetchMany(context, orders, std::move(store));
        const CourierLabel label = co_await std::move(fetching);
        if (label.url)
            openLabel(context, *label.url, failedToOpen);
        else
            tellMissing(context, label);
    } catch (...) {
        failure = std::current_exception();
    }
    reportLabelFailure(context, failure, errorPattern);
}

namespace {

// The loading panel of a row's label; the action does not wait for it.
QPointer<Route> openLabelLoadingPanel(QWidget* context)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("labelLoadingPanel"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    auto* logo = new SelvoAnimatedLogo(body);
    logo->setFixedSize(40, 40);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    auto* label = new QLabel(body);
    label->setAlignment(Qt::AlignCenter);
    showWording(label, [](const i18n::Translations& t) { return t.ordersView().loadingLabel(); }, context);
    column->addWidget(label);
    StandardPanelContent::Options o;
    auto* content = new StandardPanelContent(body, o);
    return QPointer<Route>(openPanel(context, content));
}

}  // namespace

QCoro::Task<> printRowLabel(QPointer<QWidget> context, std::string key, Order order, Store store)
{
    const CourierDescriptor* courier = courierOf(context, key);
    if (!courier || !courier->labels.fetch)
        co_return;
    const CourierLabels labels = courier->labels;
    const LabelsText failedToOpen = labels.quiet ? LabelsText{} : [](const i18n::Translations& in) -> const QString& {
        return in.ordersView().labels().failedToOpenLabelPleaseTry();
    };
    const LabelsText errorPattern = [](const i18n::Translations& in) -> const QString& {
        return in.ordersView().labels().errorLoadingLabel();
    };
    QPointer<Route> panel;
    if (labels.wait == CourierLabels::Wait::panel)
        panel = openLabelLoadingPanel(context);
    else if (labels.wait == CourierLabels::Wait::notice)
        showSuccessSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().loadingLabel();
        });
    std::exception_ptr failure;
    try {
        auto fetching = labels.fetch(context, std::move(order), std::move(store));
        const CourierLabel label = co_await std::move(fetching);
        if (context && panel)
            panel->dismiss();
        if (label.url)
            openLabel(context, *label.url, failedToOpen, labels.external);
        else
            tellMissing(context, label);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && context && panel)
        panel->dismiss();
    if (!labels.quiet)
        reportLabelFailure(context, failure, errorPattern);
}

}  // namespace selvo::ui::delivery_menus
