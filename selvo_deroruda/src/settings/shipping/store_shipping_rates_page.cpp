#include "selvo_deroruda/src/settings/shipping/store_shipping_rates_page.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "selvo_deroruda/src/settings/shipping/store_gate.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <string>

namespace selvo::ui {

StoreShippingRatesView::StoreShippingRatesView(ReraviriStoresBloc* stores, Store store, QWidget* parent)
    : QWidget(parent),
      m_writer(new store_settings::StoreSettingsWriter(this, stores, QString::fromStdString(store.id))),
      m_stores(stores),
      m_store(std::move(store)),
      m_loaded(rateTextsOf(m_store.defaultShippingRates))
{
    setObjectName(QStringLiteral("storeShippingRatesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 0);
    column->setSpacing(8);

    const RatesSaveBar bar = addRatesSaveBar(this, column, QStringLiteral("rates"));
    m_title = bar.title;
    m_reset = bar.reset;
    m_save = bar.save;
    connect(m_reset, &QPushButton::clicked, this, &StoreShippingRatesView::reset);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    m_editor = new RatesEditor(RatesEditorKind::storeDefaults, m_loaded, this);
    m_editor->setTrailingAction(makeFillAllButton(m_editor));
    column->addWidget(m_editor, 1);
    // Rates written elsewhere (the change notices name them; the holder has
    // them, a realtime event a turn later) reach the fields the user left alone.
    if (stores)
        connect(stores, &ReraviriStoresBloc::stateChanged, this, [this](const ReraviriStoresState& state) {
            if (state.store && state.store->id == m_store.id)
                takeStoredRates();
        });
    m_changes.follow(ChangeFilter{.resource = QStringLiteral("stores"), .storeId = QString::fromStdString(m_store.id)},
                     [this](const std::vector<ChangeNotice>&) { takeStoredRates(); });
    retranslate();
}

void StoreShippingRatesView::reset()
{
    m_loaded = rateTextsOf(m_store.defaultShippingRates);
    m_editor->model()->setTexts(m_loaded, true);
}

void StoreShippingRatesView::takeStoredRates()
{
    if (m_stores)
        m_store = latestStore(m_stores.data(), m_store);
    const RateTexts stored = rateTextsOf(m_store.defaultShippingRates);
    if (stored == m_loaded)
        return;
    const RateTexts shown = m_editor->model()->texts();
    m_editor->model()->takeStored(m_loaded, stored);
    m_loaded = heardRates(m_loaded, shown, stored);
}

QCoro::Task<> StoreShippingRatesView::save()
{
    if (m_status == FutureStatus::inProgress)
        co_return;
    RatesTableModel* model = m_editor->model();
    if (firstInvalidCell(model->texts())) {
        // Unreadable text would be stored as "not offered".
        model->setTexts(model->texts(), true);
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.shippingPrices().fixInvalidPrices(); });
        co_return;
    }
    QPointer<StoreShippingRatesView> guard(this);
    m_status = FutureStatus::inProgress;
    model->setServerError(std::nullopt);
    m_save->setBusy(true);
    const RateTexts loaded = m_loaded;
    const RateTexts shown = model->texts();
    // What the next save compares with when this one is told of a teammate's change.
    auto told = std::make_shared<std::optional<RateTexts>>();
    const bool waited = co_await ClockDelay{RootScope::clockOf(this), milliseconds(1000), this};
    if (!waited || !guard)
        co_return;
    std::exception_ptr failure;
    try {
        // Rates written elsewhere during the wait or while the write waits its turn stay;
        // one typed here that was set otherwise there is told, not written over.
        auto task = m_writer->write([loaded, shown, told](const Store& store) -> std::optional<StoreUpdate> {
            const RateTexts stored = rateTextsOf(store.defaultShippingRates);
            RateCellsChangedMeanwhile both = rateCellsChangedMeanwhile(loaded, shown, stored);
            if (!both.cells.empty()) {
                std::set<std::string> keys;
                for (const auto& [row, column] : both.cells)
                    keys.insert(std::to_string(row) + '/' + std::to_string(column));
                *told = std::move(both.base);
                throw store_settings::FieldsChangedMeanwhile(
                    std::move(keys), [cells = std::move(both.cells), stored](const i18n::Translations& t) {
                        return fieldsChangedText(namedRateCells(cells, stored, t), t);
                    });
            }
            StoreUpdate update;
            update.defaultShippingRates = ratesOver(loaded, shown, store.defaultShippingRates);
            return update;
        });
        const bool sent = co_await std::move(task);
        if (!guard)
            co_return;
        m_status = sent ? FutureStatus::success : FutureStatus::initial;
        if (sent)
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.app().dashboard().sections().shipping().pricesUpdatedSuccessfully();
            });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_save->setBusy(false);
    if (!failure)
        co_return;
    if (*told)
        m_loaded = std::move(**told);
    m_status = FutureStatus::error;
    model->setServerError(validationOf(failure));
    showErrorSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) {
        return t.app().dashboard().sections().shipping().errorOccurredWhileUpdatingPrices() + u'\n' + why.in(t);
    });
}

void StoreShippingRatesView::retranslate()
{
    const auto& t = i18n::translationsOf(this);
    m_title->setText(t.app().dashboard().sections().shipping().shippingPrices());
    m_save->setText(t.app().general().save());
    m_reset->setToolTip(t.app().general().reset());
}

void StoreShippingRatesView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

QWidget* createStoreShippingRatesPage(const QString& storeId, QWidget* parent)
{
    return new StoreGate(storeId, [](ReraviriStoresBloc* stores, const Store& store, QWidget* gate) -> QWidget* {
        return new StoreShippingRatesView(stores, store, gate);
    }, parent);
}

}  // namespace selvo::ui
