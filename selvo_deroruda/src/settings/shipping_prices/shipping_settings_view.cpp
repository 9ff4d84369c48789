#include "selvo_deroruda/src/settings/shipping_prices/shipping_settings_view.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/stores/store_configs.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/store_gate.h"
#include "selvo_deroruda/src/settings/shipping/store_shipping_rates_page.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_editor_rules.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_cubit.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLoggingCategory>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QPainterPath>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcShippingSettings, "selvo.ui.shippingSettings")

QLabel* plainLabel(const QString& text, QWidget* parent, bool dim = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (dim) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, RootScope::themeOf(parent).colors.onSurfaceVariant);
        label->setPalette(palette);
    }
    return label;
}

QToolButton* toolButton(QWidget* parent, const char* icon, const QColor& color, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 20));
    return button;
}

// An icon, a title and a grey line, with trailing widgets.
// A price's logo from the image cache, the shipping mark while there is none.
class PriceLogo final : public QWidget {
public:
    PriceLogo(std::optional<QString> url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("priceLogo"));
        setProperty("url", m_url.value_or(QString()));
        setFixedSize(32, 32);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_asked || !m_url)
            return;
        m_asked = true;
        ImageCache* cache = ImageCache::of(this);
        connect(cache, &ImageCache::loaded, this, [this](const QString& loaded) {
            if (loaded == m_url)
                update();
        });
        cache->load(*m_url);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_url)
            if (const auto image = ImageCache::of(this)->image(*m_url, size() * devicePixelRatioF())) {
                QPainterPath clip;
                clip.addRoundedRect(QRectF(rect()), 6, 6);
                p.setClipPath(clip);
                p.drawImage(QRectF(rect()), *image);
                return;
            }
        paintGlyph(p, QRectF(rect()).adjusted(4, 4, -4, -4), icons::rounded("local_shipping", true),
                   RootScope::themeOf(this).colors.onSurfaceVariant, 24, isRightToLeft());
    }

private:
    std::optional<QString> m_url;
    bool m_asked = false;
};

QWidget* row(QWidget* parent, const char* icon, const QString& title, const QString& subtitle, QList<QWidget*> trailing = {},
             QWidget* leading = nullptr)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(8, 6, 8, 6);
    if (leading) {
        leading->setParent(widget);
        layout->addWidget(leading);
    } else {
        auto* glyph = new QLabel(widget);
        glyph->setPixmap(glyphIcon(icons::rounded(icon), theme.colors.onSurfaceVariant, 24).pixmap(24, 24));
        layout->addWidget(glyph);
    }
    auto* texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, widget));
    if (!subtitle.isEmpty())
        texts->addWidget(plainLabel(subtitle, widget, true));
    layout->addLayout(texts, 1);
    for (QWidget* w : trailing) {
        w->setParent(widget);
        layout->addWidget(w);
    }
    return widget;
}

}  // namespace

void showShippingPriceDialog(QWidget* context, const QString& storeId, const std::optional<ShippingPrice>& shippingPrice)
{
    if (Navigation* navigation = Navigation::of(context))
        navigation->push(QStringLiteral("/stores/") + storeId + QStringLiteral("/shipping-prices/")
                         + (shippingPrice ? QString::fromStdString(shippingPrice->id) : QStringLiteral("new")));
}

void showDeleteShippingPriceDialog(QWidget* context, ShippingPricesCallsRef calls, const ShippingPrice& shippingPrice)
{
    const QString id = QString::fromStdString(shippingPrice.id);
    showDeleteConfirmation(
        context, {.title = [](const i18n::Translations& t) { return t.shippingPrices().deleteShippingPrice(); },
                  .message = [](const i18n::Translations& t) { return t.shippingPrices().confirmDeleteThisPrice(); },
                  .objectPrefix = QStringLiteral("deletePrice"),
                  .remove = [calls, id] { return calls->removePrice(id); },
                  .onDeleted =
                      [](QWidget* where) {
                          showInfoSnackBar(where, [](const i18n::Translations& t) {
                              return t.shippingPrices().shippingPriceDeleted();
                          });
                      }});
}

ShippingSettingsView::ShippingSettingsView(ReraviriStoresBloc* stores, ShippingPricesCallsRef calls, QString storeId,
                                           QWidget* parent)
    : QWidget(parent), m_stores(stores), m_storeId(std::move(storeId)),
      m_writer(new store_settings::StoreSettingsWriter(this, stores, m_storeId)),
      m_cubit(new ShippingPricesListCubit(m_storeId, std::move(calls), this))
{
    setObjectName(QStringLiteral("shippingSettingsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 16);
    m_body = new QWidget(holder);
    m_body->setMaximumWidth(600);
    new QVBoxLayout(m_body);
    centre->addWidget(m_body, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    connect(m_cubit, &ShippingPricesListCubit::stateChanged, this, [this] {
        if (const auto* error = std::get_if<ShippingPricesListErrorState>(&m_cubit->state()))
            qCWarning(lcShippingSettings).noquote() << "Shipping prices error:" << QString::fromStdString(error->error);
        render();
    });
    if (stores)
        connect(stores, &ReraviriStoresBloc::stateChanged, this, &ShippingSettingsView::render);
    render();
    m_cubit->load();
}

ShippingSettingsView::~ShippingSettingsView()
{
    m_cubit->close();
}

void ShippingSettingsView::render()
{
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    retireLayoutItems(column);
    const Theme& theme = RootScope::themeOf(this);
    auto* title = new QLabel(i18n::translationsOf(this).settingsView().shippingMethods().shippingDelivery(), m_body);
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    column->addWidget(title);
    const Store* store = m_stores && m_stores->state().store ? &*m_stores->state().store : nullptr;
    auto* card = new SelvoCard(m_body);
    card->contentLayout()->setContentsMargins(8, 8, 8, 8);
    const bool prices = store && store->configs && store->configs->selectedCountry;
    card->contentLayout()->addWidget(prices ? pricesSection(card) : legacySection(card));
    column->addWidget(card);
    column->addStretch();
}

QWidget* ShippingSettingsView::pricesSection(QWidget* parent)
{
    const auto& t = i18n::translationsOf(this);
    const auto& p = t.shippingPrices();
    const Theme& theme = RootScope::themeOf(this);
    const Store& store = *m_stores->state().store;
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("shippingPricesSection"));
    auto* column = new QVBoxLayout(section);
    auto* add = new QPushButton(glyphIcon(icons::rounded("add"), theme.colors.primary, 18), t.app().general().add(), section);
    add->setObjectName(QStringLiteral("addShippingPrice"));
    add->setProperty("variant", QStringLiteral("text"));
    // Off until the list is in: a price added blind may repeat one the store has.
    add->setEnabled(pagesOf(m_cubit->state()) != nullptr);
    const QString storeId = QString::fromStdString(store.id);
    connect(add, &QPushButton::clicked, this, [this, storeId] { showShippingPriceDialog(this, storeId); });
    auto* refresh = toolButton(section, "refresh", theme.colors.primary, QStringLiteral("refreshShippingPrices"), p.refresh());
    connect(refresh, &QToolButton::clicked, this, [this] { m_cubit->load(); });
    column->addWidget(row(section, "add", t.app().general().add(), p.addNewShippingPrice(), {add, refresh}));

    const ShippingPricesListState& state = m_cubit->state();
    const std::vector<ShippingPrice> all = allPrices(state);
    if (all.empty()) {
        if (std::holds_alternative<ShippingPricesListLoadingState>(state)
            || std::holds_alternative<ShippingPricesListInitialState>(state)) {
            auto* loading = new SelvoAnimatedLogo(section);
            loading->setObjectName(QStringLiteral("shippingPricesLoading"));
            column->addWidget(loading, 0, Qt::AlignHCenter);
        } else if (const auto* error = std::get_if<ShippingPricesListErrorState>(&state)) {
            auto* retry = new QPushButton(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 18), p.retry(), section);
            retry->setObjectName(QStringLiteral("retryShippingPrices"));
            retry->setProperty("variant", QStringLiteral("filled"));
            connect(retry, &QPushButton::clicked, this, [this] { m_cubit->load(); });
            QWidget* block = row(section, "error", p.errorLoadingShippingPrices(), error->shown.in(t), {retry});
            block->setObjectName(QStringLiteral("shippingPricesError"));
            column->addWidget(block);
        } else {
            QWidget* empty = row(section, "local_shipping", p.noShippingPricesAddedYet(), p.pressAddToAddNewShipping());
            empty->setObjectName(QStringLiteral("noShippingPrices"));
            column->addWidget(empty);
        }
        return section;
    }
    if (const auto* error = std::get_if<ShippingPricesListErrorState>(&state))
        column->addWidget(new RefreshFailedLine(error->shown, [this] { m_cubit->load(); }, section));
    for (const ShippingPrice& price : all) {
        const bool isDefault = store.shippingPriceId == price.id;
        const bool busy = m_selecting == price.id;
        const QString status = price.status == ShippingPriceStatus::draft ? p.status().draft() : p.status().published();
        QString subtitle = p.statusLabel(status);
        if (isDefault)
            subtitle = p.statusSetAsDefault(status);
        auto* choose = new BusyButton(isDefault ? p.selected() : p.select(), {});
        choose->setObjectName(QStringLiteral("selectPrice-") + QString::fromStdString(price.id));
        choose->setProperty("variant", isDefault ? QStringLiteral("outlined") : QStringLiteral("filled"));
        choose->setBusy(busy);
        choose->setEnabled(!busy);
        if (!isDefault)
            connect(choose, &QPushButton::clicked, this, [this, price] { select(price); });
        auto* edit = toolButton(section, "edit", theme.colors.primary, QStringLiteral("editPrice"), p.edit());
        edit->setEnabled(!busy);
        connect(edit, &QToolButton::clicked, this, [this, storeId, price] { showShippingPriceDialog(this, storeId, price); });
        auto* remove = toolButton(section, "delete", theme.colors.error, QStringLiteral("deletePrice"), p.deleteLabel());
        remove->setEnabled(!busy);
        connect(remove, &QToolButton::clicked, this, [this, price] { showDeleteShippingPriceDialog(this, m_cubit->calls(), price); });
        QWidget* line = row(section, "local_shipping", QString::fromStdString(price.name), subtitle, {choose, edit, remove},
                            new PriceLogo(shipping_prices::logoAddress(price), nullptr));
        line->setObjectName(QStringLiteral("priceRow-") + QString::fromStdString(price.id));
        setFocusKey(line, QString::fromStdString(price.id));  // a deleted price's focus never goes to the next one
        column->addWidget(line);
    }
    return section;
}

QWidget* ShippingSettingsView::legacySection(QWidget* parent)
{
    const auto& p = i18n::translationsOf(this).shippingPrices();
    const auto& t = i18n::translationsOf(this);
    const Theme& theme = RootScope::themeOf(this);
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("legacyShippingSection"));
    auto* column = new QVBoxLayout(section);
    column->addWidget(row(section, "local_shipping", p.shippingMethodsLegacySystem(), p.traditionalShippingMethods()));
    auto* add = new QPushButton(glyphIcon(icons::rounded("add"), theme.colors.primary, 18), t.app().general().add(), section);
    add->setObjectName(QStringLiteral("addLegacyMethod"));
    add->setProperty("variant", QStringLiteral("text"));
    const ReraviriStoresState* state = m_stores ? &m_stores->state() : nullptr;
    const QString storeId = state && state->store ? QString::fromStdString(state->store->id) : m_storeId;
    connect(add, &QPushButton::clicked, this,
            [this, storeId] { showShippingMethodDialog(this, m_cubit->calls()->methods, storeId); });
    column->addWidget(row(section, "add", t.app().general().add(), p.traditionalShippingMethods(), {add}));
    const std::vector<ShippingMethod> methods = state && state->shippingMethods ? *state->shippingMethods
                                                                                : std::vector<ShippingMethod>{};
    if (methods.empty())
        column->addWidget(row(section, "local_shipping", p.noShippingMethodsAddedYet(), p.useAddButtonInAppBar()));
    const QString symbol = state && state->store ? storeCurrencySymbol(state->store->configs, t) : QString();
    for (const ShippingMethod& method : methods) {
        auto* edit = toolButton(section, "edit", theme.colors.primary, QStringLiteral("editLegacyMethod"), p.edit());
        connect(edit, &QToolButton::clicked, this,
                [this, storeId, method] { showShippingMethodDialog(this, m_cubit->calls()->methods, storeId, method); });
        auto* remove = toolButton(section, "delete", theme.colors.error, QStringLiteral("deleteLegacyMethod"), p.deleteLabel());
        connect(remove, &QToolButton::clicked, this,
                [this, method] { showDeleteShippingMethodDialog(this, m_cubit->calls()->methods, method); });
        column->addWidget(row(section, "local_shipping", QString::fromStdString(method.name),
                              i18n::translationsOf(this).g().labelled(p.delivery(), QString::fromStdString(method.forks.toString()) + symbol),
                              {edit, remove}));
    }
    return section;
}

QCoro::Task<> ShippingSettingsView::select(ShippingPrice price)
{
    QPointer<ShippingSettingsView> guard(this);
    m_selecting = price.id;
    render();
    try {
        auto task = m_writer->write([id = price.id](const Store&) -> std::optional<StoreUpdate> {
            StoreUpdate update;
            update.shippingPriceId = id;
            return update;
        });
        const bool sent = co_await std::move(task);
        if (guard && sent) {
            if (m_stores)
                m_stores->add(reraviri_stores_event::RefreshCurrentStore{});
            showInfoSnackBar(this, [named = QString::fromStdString(price.name)](const i18n::Translations& t) {
                return t.shippingPrices().setAsDefaultShippingPrice(named);
            });
        }
    } catch (...) {
        if (guard)
            showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                return t.shippingPrices().errorDuringUpdate(why.in(t));
            });
    }
    if (!guard)
        co_return;
    if (m_selecting == price.id)
        m_selecting.reset();
    render();
}

void ShippingSettingsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

namespace {

// Chooses the screen of /shipping_rates again on every state of the holder.
class ShippingRatesRoute final : public QWidget {
public:
    ShippingRatesRoute(QString storeId, ShippingPricesCallsRef calls, bool settingsOnly, QWidget* parent)
        : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls)), m_settingsOnly(settingsOnly)
    {
        setObjectName(QStringLiteral("shippingRatesRoute"));
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
        if (m_settingsOnly) {
            // A settings page: back to the index (or what pushed it), Escape too.
            auto* bar = new QWidget(this);
            auto* row = new QHBoxLayout(bar);
            row->setContentsMargins(8, 8, 8, 0);
            row->addWidget(addBackArrow(this, bar, QStringLiteral("shippingSettingsBack")));
            row->addStretch(1);
            layout()->addWidget(bar);
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_stores && (m_stores = ReraviriStoresBloc::of(this)))
            connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { choose(); });
        choose();
    }

private:
    enum class Choice { none, loading, rates, settings };

    void choose()
    {
        const ReraviriStoresState* state = m_stores ? &m_stores->state() : nullptr;
        Choice next = Choice::loading;
        if (state && state->store && QString::fromStdString(state->store->id) == m_storeId)
            next = m_settingsOnly || (state->store->configs && state->store->configs->selectedCountry) ? Choice::settings
                                                                                                        : Choice::rates;
        if (next == m_choice)
            return;
        m_choice = next;
        delete m_content;
        if (next == Choice::loading)
            m_content = new SelvoAnimatedLogo(this);
        else if (next == Choice::rates)
            m_content = createStoreShippingRatesPage(m_storeId, this);
        else
            m_content = new ShippingSettingsView(m_stores, m_calls, m_storeId, this);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_content, 1, next == Choice::loading ? Qt::AlignCenter : Qt::Alignment());
        m_content->show();
    }

    QString m_storeId;
    ShippingPricesCallsRef m_calls;
    bool m_settingsOnly;
    QPointer<ReraviriStoresBloc> m_stores;
    Choice m_choice = Choice::none;
    QPointer<QWidget> m_content;
};

}  // namespace

QWidget* createShippingRatesRoute(const QString& storeId, ShippingPricesCallsRef calls, QWidget* parent)
{
    return new ShippingRatesRoute(storeId, std::move(calls), false, parent);
}

QWidget* createShippingSettingsRoute(const QString& storeId, ShippingPricesCallsRef calls, QWidget* parent)
{
    return new ShippingRatesRoute(storeId, std::move(calls), true, parent);
}

}  // namespace selvo::ui
