#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo/core/http_types.h"
#include "selvo/core/model/both_changed.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "selvo_deroruda/src/settings/shipping/store_shipping_rates_page.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

std::vector<const CourierDescriptor*> copyableCarriers(const std::vector<CourierDescriptor>& couriers,
                                                      const StoreIntegrations& integrations)
{
    std::vector<const CourierDescriptor*> out;
    for (const CourierDescriptor& courier : couriers)
        if (courier.fees.place > 0 && courier.fees.fetch && courier.fees.connected && courier.fees.connected(integrations))
            out.push_back(&courier);
    std::stable_sort(out.begin(), out.end(),
                     [](const CourierDescriptor* a, const CourierDescriptor* b) { return a->fees.place < b->fees.place; });
    return out;
}

ShippingMethodCreate methodCreateOf(const QString& storeId, const QString& name, ShippingRatesTable rates)
{
    ShippingMethodCreate create;
    create.name = name.toStdString();
    create.storeId = storeId.toStdString();
    create.rates = std::move(rates);
    create.status = ShippingMethodStatus::published;
    create.policy = ShippingMethodPolicy::private_;
    return create;
}

QCoro::Task<ShippingMethod> createMethodOnce(ShippingCallsRef calls, LostMethodCreate lost, ShippingMethodCreate body)
{
    auto look = [calls](std::string id) -> QCoro::Task<std::optional<ShippingMethod>> {
        try {
            auto finding = calls->findMethod(QString::fromStdString(id));
            ShippingMethod found = co_await std::move(finding);
            co_return found;
        } catch (const HttpException& e) {
            if (e.statusCode() != 404)
                throw;
        }
        co_return std::nullopt;
    };
    // The earlier id while its create is unknown, so the server holds it under one id at most.
    std::string id = lost->key ? *lost->key : QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    body.id = id;
    auto write = [calls, body] { return calls->createMethod(body); };
    auto creating = writeOnce<ShippingMethod>(std::move(lost), std::move(id), look, write);
    co_return co_await std::move(creating);
}

ShippingMethodUpdate methodUpdateOf(const ShippingMethod& opened, const QString& name, const RateTexts& shown,
                                    const ShippingMethod& fresh)
{
    // Only what this form edits: the logos and the policy stay as the server has them.
    ShippingMethodUpdate update;
    if (name.toStdString() != opened.name)
        update.name = name.toStdString();
    update.rates = ratesOver(rateTextsOf(opened.rates), shown, fresh.rates);
    update.status = ShippingMethodStatus::published;
    return update;
}

std::optional<MethodChangedMeanwhile> methodChangedMeanwhile(const ShippingMethod& opened, const QString& name,
                                                            const RateTexts& shown, const ShippingMethod& fresh)
{
    const bool nameBoth = selvo::model::changedOnBoth(opened.name, name.toStdString(), fresh.name);
    const RateTexts stored = rateTextsOf(fresh.rates);
    RateCellsChangedMeanwhile rates = rateCellsChangedMeanwhile(rateTextsOf(opened.rates), shown, stored);
    if (!nameBoth && rates.cells.empty())
        return std::nullopt;
    ShippingMethod told = opened;
    if (nameBoth)
        told.name = fresh.name;
    told.rates = ratesTableOf(rates.base);
    Wording wording = [nameBoth, cells = std::move(rates.cells), storedName = QString::fromStdString(fresh.name),
                       stored](const i18n::Translations& t) {
        std::vector<NamedRateCell> named;
        if (nameBoth)
            named.push_back({"name", t.settingsView().shippingMethods().shippingMethodName(), storedName});
        for (NamedRateCell& cell : namedRateCells(cells, stored, t))
            named.push_back(std::move(cell));
        return fieldsChangedText(named, t);
    };
    return MethodChangedMeanwhile{std::move(told), std::move(wording)};
}

ShippingMethodForm::ShippingMethodForm(ReraviriStoresBloc* stores, ShippingCallsRef calls, QString storeId,
                                       std::optional<ShippingMethod> method, Saved onSaved, QWidget* parent)
    : QWidget(parent), m_stores(stores), m_calls(std::move(calls)), m_storeId(std::move(storeId)), m_method(std::move(method)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("shippingMethodForm"));
    setAutoFillBackground(true);
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    const RatesSaveBar bar = addRatesSaveBar(this, column, QStringLiteral("method"));
    m_title = bar.title;
    m_reset = bar.reset;
    m_save = bar.save;
    connect(m_reset, &QPushButton::clicked, this, &ShippingMethodForm::reset);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    m_alertText = new QLabel;
    m_alertText->setObjectName(QStringLiteral("methodAlertText"));
    m_alertText->setTextFormat(Qt::PlainText);
    m_alertText->setWordWrap(true);
    m_alert = new AlertCard({.icon = icons::rounded("error"), .color = theme.colors.error, .subtitle = m_alertText}, this);
    m_alert->setObjectName(QStringLiteral("methodAlert"));
    m_alert->hide();
    column->addWidget(m_alert);

    auto* nameCard = new SelvoCard(this);
    nameCard->contentLayout()->setContentsMargins(16, 12, 16, 12);
    m_nameTitle = new QLabel(nameCard);
    m_nameTitle->setFont(theme.text.titleSmall.withWeight(600).font());
    m_nameSubtitle = new QLabel(nameCard);
    m_nameSubtitle->setWordWrap(true);
    m_name = new QLineEdit(m_method ? QString::fromStdString(m_method->name) : QString(), nameCard);
    m_name->setObjectName(QStringLiteral("methodName"));
    nameCard->contentLayout()->addWidget(m_nameTitle);
    nameCard->contentLayout()->addWidget(m_nameSubtitle);
    nameCard->contentLayout()->addWidget(m_name);
    column->addWidget(nameCard);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { save(); });

    m_editor = new RatesEditor(RatesEditorKind::shippingMethod,
                               rateTextsOf(m_method ? m_method->rates : ShippingRatesTable{}), this);
    m_menuButton = new BusyButton({}, icons::rounded("more_vert"));
    m_menuButton->setObjectName(QStringLiteral("carrierMenuButton"));
    m_menuButton->setProperty("variant", QStringLiteral("filled"));
    showTip(m_menuButton, [](const i18n::Translations& t) { return t.settingsView().shippingMethods().editPricesForAllStates(); },
            this);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("carrierMenu"));
    opensMenuUnder(m_menuButton, m_menu, [this] { rebuildMenu(); });
    m_editor->setTrailingAction(m_menuButton);
    column->addWidget(m_editor, 1);
    retranslate();
    rebuildMenu();
}

QSize ShippingMethodForm::sizeHint() const
{
    return {860, 900};
}

void ShippingMethodForm::rebuildMenu()
{
    m_menu->clear();
    const Theme& theme = RootScope::themeOf(this);
    QAction* fill = m_menu->addAction(glyphIcon(icons::rounded("edit_note"), theme.colors.primary, 20),
                                      i18n::translationsOf(this).settingsView().messages().fillAllWithValue());
    fill->setObjectName(QStringLiteral("fillAllEntry"));
    connect(fill, &QAction::triggered, this, [this] { m_editor->fillAll(); });
    const std::optional<Store> store = m_stores ? m_stores->state().store : std::nullopt;
    if (!store)
        return;
    for (const CourierDescriptor* courier : copyableCarriers(registeredCouriers(this), store->integrations)) {
        const QString key = QString::fromStdString(courier->key);
        QAction* entry = m_menu->addAction(
            glyphIcon(icons::rounded("local_shipping"), courier->logo.brand.value_or(theme.colors.onSurface), 20),
            i18n::translationsOf(this).settingsView().shippingMethods().copyFrom(courier->name));
        entry->setObjectName(QStringLiteral("copyFrom-") + key);
        connect(entry, &QAction::triggered, this, [this, key = courier->key] { copyFrom(key); });
    }
}

QCoro::Task<> ShippingMethodForm::copyFrom(std::string courier)
{
    // One copy at a time: the running one keeps its busy mark until it ends.
    if (m_copying || !m_stores || !m_stores->state().store)
        co_return;
    const Store store = *m_stores->state().store;
    const std::vector<const CourierDescriptor*> copyable = copyableCarriers(registeredCouriers(this), store.integrations);
    const auto carrier = std::find_if(copyable.begin(), copyable.end(),
                                      [&](const CourierDescriptor* c) { return c->key == courier; });
    if (carrier == copyable.end())
        co_return;
    const auto fetch = (*carrier)->fees.fetch;
    const QString name = (*carrier)->name;
    QPointer<ShippingMethodForm> guard(this);
    m_copying = true;
    m_menuButton->setBusy(true);
    std::exception_ptr failure;
    FeeTable fees;
    try {
        auto task = fetch(store);
        fees = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_copying = false;
    m_menuButton->setBusy(false);
    if (failure) {
        showErrorSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) {
            return t.app().general().error() + u'\n' + why.in(t);
        });
        co_return;
    }
    RatesTableModel* model = m_editor->model();
    model->setTexts(withFees(model->texts(), fees), true);
    showInfoSnackBar(this, [name](const i18n::Translations& t) {
        return t.settingsView().shippingMethods().pricesCopiedFrom(name);
    });
}

void ShippingMethodForm::reset()
{
    m_editor->model()->setTexts(rateTextsOf(m_method ? m_method->rates : ShippingRatesTable{}), true);
}

QCoro::Task<> ShippingMethodForm::save()
{
    if (m_status == FutureStatus::inProgress)
        co_return;
    RatesTableModel* model = m_editor->model();
    if (firstInvalidCell(model->texts())) {
        model->setTexts(model->texts(), true);
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.shippingPrices().fixInvalidPrices();
        });
        co_return;
    }
    QPointer<ShippingMethodForm> guard(this);
    m_status = FutureStatus::inProgress;
    m_alert->hide();
    model->setServerError(std::nullopt);
    m_save->setBusy(true);
    m_editor->setBusy(true);
    const RateTexts shown = model->texts();
    const QString name = m_name->text();
    const bool created = !m_method;
    const Saved onSaved = m_onSaved;  // the store's list takes the method also when the form went meanwhile
    const OutcomePlace told(this);      // closed meanwhile, the form tells how it ended over the window
    const bool waited = co_await ClockDelay{RootScope::clockOf(this), milliseconds(1000), this};
    if (!waited || !guard)
        co_return;
    std::exception_ptr failure;
    std::optional<ShippingMethod> saved;
    try {
        if (m_method) {
            // The method as the server holds it now: a rate or name written elsewhere meanwhile stays.
            const ShippingMethod opened = *m_method;
            const QString id = QString::fromStdString(opened.id);
            const ShippingCallsRef calls = m_calls;  // the form may go while the read runs
            auto finding = calls->findMethod(id);
            const ShippingMethod fresh = co_await std::move(finding);
            if (std::optional<MethodChangedMeanwhile> both = methodChangedMeanwhile(opened, name, shown, fresh)) {
                if (guard)
                    m_method = std::move(both->base);
                throw WordedFailure(std::move(both->wording));
            }
            ShippingMethodUpdate body = methodUpdateOf(opened, name, shown, fresh);
            auto task = calls->updateMethod(std::move(body), id);
            saved = co_await std::move(task);
        } else {
            auto task = createMethodOnce(m_calls, m_lostCreate, methodCreateOf(m_storeId, name, ratesTableOf(shown)));
            saved = co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !told.stands()) {
        if (!failure && onSaved)
            onSaved(*saved, created);
        if (!told.get())  // the window went, its texts with it
            co_return;
        if (failure)
            told.showError([why = failureWording(failure)](const i18n::Translations& in) {
                return in.shippingPrices().errorUpdatingPrices() + u'\n' + why.in(in);
            });
        else
            told.showSuccess([](const i18n::Translations& in) { return in.shippingPrices().pricesUpdated(); });
        co_return;
    }
    m_save->setBusy(false);
    m_editor->setBusy(false);
    if (failure) {
        showFailure(failure);
        co_return;
    }
    m_status = FutureStatus::success;
    if (m_method) {
        // The next save updates the same method from what it holds now: what
        // the save laid in from elsewhere is shown, so it is not sent back.
        m_editor->model()->takeStored(rateTextsOf(m_method->rates), rateTextsOf(saved->rates));
        if (m_name->text() == QString::fromStdString(m_method->name))
            m_name->setText(QString::fromStdString(saved->name));
        m_method = *saved;
    }
    showSuccessSnackBar(this, [](const i18n::Translations& t) {
        return t.shippingPrices().pricesUpdated();
    });
    if (onSaved)
        onSaved(*saved, created);
    if (created && guard)
        if (Route* route = Route::of(this))
            route->close(std::any(*saved));
}

void ShippingMethodForm::showFailure(const std::exception_ptr& failure)
{
    m_status = FutureStatus::error;
    const Wording why = failureWording(failure);
    m_editor->model()->setServerError(validationOf(failure));
    showCheckMessage(m_alertText, why, this);
    m_alert->show();
    showErrorSnackBar(this, [why](const i18n::Translations& t) {
        return t.shippingPrices().errorUpdatingPrices() + u'\n' + why.in(t);
    });
}

void ShippingMethodForm::retranslate()
{
    const auto& t = i18n::translationsOf(this);
    const auto& m = t.settingsView().shippingMethods();
    m_title->setText(m_method ? m.editShippingMethod() : m.addShippingMethod());
    m_save->setText(t.app().general().save());
    m_reset->setToolTip(t.app().general().reset());
    m_nameTitle->setText(m.shippingMethodName());
    m_nameSubtitle->setText(m.thisNameWillBeUsedTo());
    m_name->setPlaceholderText(m.shippingMethodName());
}

void ShippingMethodForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

}  // namespace selvo::ui
