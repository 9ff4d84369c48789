#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/store_shipping_rates_page.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// A plain surface of a given size hint around a screen shown in a dialog.
class DialogSurface final : public QWidget {
public:
    DialogSurface(QWidget* child, QSize hint) : m_hint(hint)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, RootScope::themeOf(child).colors.surface);
        setPalette(palette);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 8);
        column->addWidget(child);
    }
    [[nodiscard]] QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

Route* openDialog(QWidget* context, QWidget* content, milliseconds animation = milliseconds(150))
{
    OverlayHost* host = OverlayHost::of(context);
    Route::Options options;
    options.enter = options.exit = animation;
    auto* route = new DialogRoute(options, content, QMargins(24, 24, 24, 24));
    route->open(host);
    return route;
}

QCoro::Task<> runDelete(QPointer<QWidget> context, QPointer<Route> route, QPointer<BusyButton> button,
                        DeleteConfirmation confirmation)
{
    if (!button || button->isBusy())
        co_return;
    button->setBusy(true);
    try {
        auto task = confirmation.remove();
        co_await std::move(task);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (button)
            button->setBusy(false);
        if (!context)
            co_return;
        // The dialog stays open for another try; the refusal is told over it.
        showErrorSnackBar(context, [why = failureWording(failure)](const i18n::Translations& t) {
            return t.app().general().error() + u'\n' + why.in(t);
        });
        co_return;
    }
    if (context && confirmation.onDeleted)
        confirmation.onDeleted(context);
    if (route)
        route->close(std::any(true));
}

}  // namespace

void showShippingMethodDialog(QWidget* context, ShippingCallsRef calls, const QString& storeId,
                              std::optional<ShippingMethod> shippingMethod)
{
    QPointer<ReraviriStoresBloc> stores = ReraviriStoresBloc::of(context);
    auto onSaved = [stores](const ShippingMethod& method, bool created) {
        if (!stores)
            return;
        if (created)
            stores->add(reraviri_stores_event::AddShippingMethod{method});
        else
            stores->add(reraviri_stores_event::EditShippingMethod{method});
    };
    // Built inside the window so it reads the texts and theme of its scope.
    QWidget* window = OverlayHost::of(context)->window();
    auto* form = new ShippingMethodForm(stores, std::move(calls), storeId, std::move(shippingMethod), std::move(onSaved), window);
    auto* route = openDialog(context, form);
    route->setObjectName(QStringLiteral("shippingMethodDialog"));
}

void showDefaultShippingMethodDialog(QWidget* context)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context);
    const QString storeId = stores && stores->state().store ? QString::fromStdString(stores->state().store->id) : QString();
    QWidget* window = OverlayHost::of(context)->window();
    auto* page = createStoreShippingRatesPage(storeId, window);
    auto* route = openDialog(context, new DialogSurface(page, QSize(900, 900)), milliseconds(200));
    route->setObjectName(QStringLiteral("defaultRatesDialog"));
}

void showDeleteConfirmation(QWidget* context, DeleteConfirmation confirmation)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* cancel = new QPushButton;
    cancel->setObjectName(confirmation.objectPrefix + QStringLiteral("Cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* remove = new BusyButton(QString(), icons::rounded("delete"));
    remove->setObjectName(confirmation.objectPrefix + QStringLiteral("Confirm"));
    remove->setProperty("variant", QStringLiteral("filled"));
    showWording(remove, kitWording(&KitTexts::deleteLabel), context);
    QLabel* message = makeDialogMessage(confirmation.message, confirmation.objectPrefix + QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    // A delete is answered from its button only: never by an Enter meant for something else.
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("delete"), confirmation.title, theme.colors.error,
                                               confirmation.objectPrefix + QStringLiteral("Title")),
                                  message, {cancel, remove}, DialogEnter::pressesFocused);
    route->setObjectName(confirmation.objectPrefix + QStringLiteral("Dialog"));
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, route, [guard] {
        if (guard)
            guard->dismiss();
    });
    QPointer<QWidget> where(context);
    QPointer<BusyButton> button(remove);
    // A question already answered otherwise (Escape, Cancel, a click beside it) deletes nothing as it fades.
    QObject::connect(remove, &QPushButton::clicked, route, [where, guard, button, confirmation] {
        if (guard && !guard->isCompleted())
            runDelete(where, guard, button, confirmation);
    });
}

void showDeleteShippingMethodDialog(QWidget* context, ShippingCallsRef calls, const ShippingMethod& shippingMethod)
{
    const QString id = QString::fromStdString(shippingMethod.id);
    showDeleteConfirmation(
        context,
        {.title = [](const i18n::Translations& t) { return t.settingsView().shippingMethods().deleteShippingMethod(); },
         .message = [](const i18n::Translations& t) { return t.settingsView().shippingMethods().confirmDeleteThisMethod(); },
         .objectPrefix = QStringLiteral("deleteMethod"),
         .remove = [calls, id] { return calls->removeMethod(id); },
         .onDeleted =
             [id](QWidget* where) {
                 if (auto* stores = ReraviriStoresBloc::of(where))
                     stores->add(reraviri_stores_event::RemoveShippingMethod{id});
                 showInfoSnackBar(where, [](const i18n::Translations& t) {
                     return t.settingsView().shippingMethods().shippingMethodDeleted();
                 });
             }});
}

}  // namespace selvo::ui
