#include "selvo_deroruda/src/catalogue/product_editor/shipping_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_cubit.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_settings_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const ReraviriStoresState* storesState(const QObject* view)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(view);
    return stores ? &stores->state() : nullptr;
}

QToolButton* rowButton(QWidget* parent, const QString& name, const char* icon, const QColor& color)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 18));
    return button;
}

using ChosenId = std::optional<std::string> ProductEditorValues::*;

// One choice of a panel: a radio button with its line and row buttons, standing
// for `value` (none: the store's default), checked while it is the model's `chosen`.
QWidget* choiceRow(QWidget* parent, QButtonGroup* group, const QString& name, Wording title, Wording line,
                   const ProductEditorModel& model, ChosenId chosen, const std::optional<std::string>& value,
                   std::function<void()> onChosen, QList<QWidget*> buttons)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* radio = new QRadioButton(row);
    showInLanguage(radio, parent, [radio, title = std::move(title), line = std::move(line)](const i18n::Translations& t) {
        const QString under = line.in(t);
        radio->setText(under.isEmpty() ? title.in(t) : title.in(t) + QStringLiteral("\n") + under);
    });
    radio->setObjectName(name + QStringLiteral("Radio"));
    if (value)
        radio->setProperty("choiceId", QString::fromStdString(*value));
    radio->setChecked(model.values().*chosen == value);
    group->addButton(radio);
    QObject::connect(radio, &QRadioButton::toggled, row, [onChosen = std::move(onChosen)](bool on) {
        if (on)
            onChosen();
    });
    layout->addWidget(radio, 1);
    for (QWidget* button : buttons) {
        button->setParent(row);
        layout->addWidget(button);
    }
    return row;
}

// Keeps the checked row of `group` on the model's choice, which a fresh copy of
// the product or a deletion elsewhere may change while the panel is open: a
// stale mark would make a click on the row the user wants do nothing.
void followChoice(QButtonGroup* group, const ProductEditorModel& model, ChosenId chosen)
{
    QObject::connect(&model, &ProductEditorModel::changed, group, [group, &model, chosen] {
        const std::optional<std::string>& id = model.values().*chosen;
        QAbstractButton* mark = nullptr;
        for (QAbstractButton* button : group->buttons()) {
            const QVariant value = button->property("choiceId");
            if (value.isValid() ? id && value.toString().toStdString() == *id : !id)
                mark = button;
        }
        if (mark == group->checkedButton())
            return;
        if (mark) {
            const QSignalBlocker quiet(mark);
            mark->setChecked(true);
            return;
        }
        group->setExclusive(false);  // none of the rows is the choice
        QAbstractButton* checked = group->checkedButton();
        const QSignalBlocker quiet(checked);
        checked->setChecked(false);
        group->setExclusive(true);
    });
}

// Asks, deletes through `remove`, then says it is done (or shows the failure).
// `removed` runs after a deletion while `context` is still shown.
QCoro::Task<> confirmAndDelete(QWidget* context, Wording title, Wording message, Wording done,
                               std::function<QCoro::Task<>()> remove, std::function<void()> removed = {})
{
    QPointer<QWidget> guard(context);
    auto asking = askToConfirm(context, std::move(title), std::move(message),
                               [](const i18n::Translations& t) { return t.g().cancel(); },
                               [](const i18n::Translations& t) { return t.g().deleteLabel(); }, true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    try {
        co_await remove();
        if (!guard)
            co_return;
        if (removed)
            removed();
        showInfoSnackBar(guard, done);
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(guard, failureWording(std::current_exception()));
    }
}

// Fills `list` with the price rows: a loader, the rows, the empty text, or the
// failure with "Retry".
class PricesList final : public QWidget {
public:
    PricesList(ProductEditorModel& model, ShippingPricesCallsRef calls, QWidget* parent)
        : QWidget(parent), m_model(model), m_calls(calls), m_cubit(new ShippingPricesListCubit(model.storeId(), std::move(calls), this))
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // Its own list: creates, edits and deletes anywhere reach it through the streams.
        connect(m_cubit, &ShippingPricesListCubit::stateChanged, this, [this] { render(); });
        render();
        m_cubit->load();
    }

private:
    void render()
    {
        retireLayoutItems(m_layout);
        using Texts = i18n::Translations;
        const Theme& theme = RootScope::themeOf(this);
        if (m_group)
            m_group->deleteLater();
        auto* group = m_group = new QButtonGroup(this);
        followChoice(group, m_model, &ProductEditorValues::shippingPriceId);
        m_layout->addWidget(choiceRow(this, group, QStringLiteral("priceDefault"),
                                      [](const Texts& t) {
                                          return t.merchantStoreProductsCreateView().sections().useStoreDefaultShippingPrice();
                                      },
                                      [](const Texts& t) {
                                          return t.merchantStoreProductsCreateView().sections().storeShippingPriceWillBeUsed();
                                      },
                                      m_model, &ProductEditorValues::shippingPriceId,
                                      std::nullopt,
                                      [this] { m_model.edit([](ProductEditorValues& v) { v.shippingPriceId.reset(); }); },
                                      {}));
        const ShippingPricesListState& state = m_cubit->state();
        const std::vector<ShippingPrice> prices = allPrices(state);
        const bool loading = std::holds_alternative<ShippingPricesListInitialState>(state) ||
                             std::holds_alternative<ShippingPricesListLoadingState>(state);
        const auto* failed = std::get_if<ShippingPricesListErrorState>(&state);
        if (loading && prices.empty()) {
            auto* loading = new QLabel(this);
            showWording(loading, [](const Texts& t) { return t.g().loading(); });
            loading->setObjectName(QStringLiteral("pricesLoading"));
            m_layout->addWidget(loading);
            return;
        }
        if (failed && prices.empty()) {
            auto* error = new QLabel(this);
            error->setTextFormat(Qt::PlainText);
            showWording(error, failed->shown);
            error->setObjectName(QStringLiteral("pricesError"));
            error->setWordWrap(true);
            QPalette palette = error->palette();
            palette.setColor(QPalette::WindowText, theme.colors.error);
            error->setPalette(palette);
            m_layout->addWidget(error);
            auto* retry = new QPushButton(this);
            showWording(retry, [](const Texts& t) { return t.merchantStoreProductsCreateView().editor().retry(); });
            retry->setObjectName(QStringLiteral("pricesRetry"));
            connect(retry, &QPushButton::clicked, this, [this] { m_cubit->load(); });
            m_layout->addWidget(retry, 0, Qt::AlignLeading);
            return;
        }
        if (prices.empty()) {
            auto* empty = new QLabel(this);
            showWording(empty, [](const Texts& t) { return t.merchantStoreProductsCreateView().sections().noShippingPricesAddedYet(); });
            empty->setObjectName(QStringLiteral("pricesEmpty"));
            m_layout->addWidget(empty);
            return;
        }
        for (const ShippingPrice& price : prices) {
            const std::string id = price.id;
            auto* edit = rowButton(this, QStringLiteral("priceEdit"), "edit", theme.colors.primary);
            connect(edit, &QToolButton::clicked, this,
                    [this, price] { showShippingPriceDialog(this, m_model.storeId(), price); });
            auto* remove = rowButton(this, QStringLiteral("priceDelete"), "delete", theme.colors.error);
            connect(remove, &QToolButton::clicked, this, [this, id] { confirmDelete(QString::fromStdString(id)); });
            const bool published = price.status == ShippingPriceStatus::published;
            const Wording status = [published](const Texts& t) {
                const auto& prices = t.shippingPrices();
                return prices.statusLabel(published ? prices.status().published() : prices.status().draft());
            };
            m_layout->addWidget(choiceRow(this, group, QStringLiteral("price-") + QString::fromStdString(id),
                                          QString::fromStdString(price.name), status, m_model,
                                          &ProductEditorValues::shippingPriceId, id,
                                          [this, id] { m_model.edit([&id](ProductEditorValues& v) { v.shippingPriceId = id; }); },
                                          {edit, remove}));
        }
    }

    void confirmDelete(QString id)
    {
        confirmAndDelete(this,
                         [](const i18n::Translations& t) {
                             return t.merchantStoreProductsCreateView().editor().deleteShippingPrice();
                         },
                         [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().editor().deleteThisPrice(); },
                         [](const i18n::Translations& t) {
                             return t.merchantStoreProductsCreateView().editor().shippingPriceDeleted();
                         },
                         [calls = m_calls, id] { return calls->removePrice(id); });
    }

    ProductEditorModel& m_model;
    ShippingPricesCallsRef m_calls;
    ShippingPricesListCubit* m_cubit;
    QButtonGroup* m_group = nullptr;
    QVBoxLayout* m_layout;
};

}  // namespace

ShippingCard::ShippingCard(ProductEditorModel& model, ProductEditorCallsRef calls, QWidget* parent)
    : QWidget(parent), m_model(model), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("shippingCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard({.onTap = [this] { openPanel(); }}, this);
    card->setCursor(Qt::PointingHandCursor);
    card->contentLayout()->setContentsMargins(16, 12, 16, 12);
    card->contentLayout()->setSpacing(2);
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("shippingCardTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle = new QLabel(card);
    m_subtitle->setObjectName(QStringLiteral("shippingCardSubtitle"));
    // Wraps like the other side cards' lines: a plain label was cut at the column's edge.
    m_subtitle->setWordWrap(true);
    card->contentLayout()->addWidget(m_title);
    card->contentLayout()->addWidget(m_subtitle);
    outer->addWidget(card);
    connect(&m_model, &ProductEditorModel::changed, this, &ShippingCard::render);
    if (auto* stores = ReraviriStoresBloc::of(this))
        connect(stores, &ReraviriStoresBloc::stateChanged, this, &ShippingCard::render);
    render();
}

bool ShippingCard::showsPrices() const
{
    const ReraviriStoresState* state = storesState(this);
    return state && state->store && state->store->configs && state->store->configs->selectedCountry;
}

void ShippingCard::render()
{
    const auto& t = editorTexts(this);
    const ProductEditorValues& v = m_model.values();
    if (showsPrices()) {
        const auto& sections = t.merchantStoreProductsCreateView().sections();
        m_title->setText(sections.shippingPrices());
        m_subtitle->setText(v.shippingPriceId ? sections.customShippingPrice() : sections.useStoreDefaultShippingPrice());
        return;
    }
    const auto& method = t.app().products().sections().shippingMethod();
    m_title->setText(method.shippingMethod());
    if (!v.shippingMethodId) {
        m_subtitle->setText(method.defaultPrices());
        return;
    }
    QString name = QString::fromStdString(*v.shippingMethodId);
    if (const ReraviriStoresState* state = storesState(this); state && state->shippingMethods)
        for (const ShippingMethod& m : *state->shippingMethods)
            if (m.id == *v.shippingMethodId) {
                name = QString::fromStdString(m.name);
                break;
            }
    m_subtitle->setText(name);
}

QCoro::Task<> ShippingCard::openPanel()
{
    using Texts = i18n::Translations;
    const Theme& theme = RootScope::themeOf(this);
    auto* content = new QWidget;
    content->setObjectName(showsPrices() ? QStringLiteral("shippingPricePanel") : QStringLiteral("shippingMethodPanel"));
    auto* column = new QVBoxLayout(content);
    auto* add = new QPushButton(content);
    showWording(add, [](const Texts& t) { return t.merchantStoreProductsCreateView().editor().add(); }, this);
    add->setObjectName(QStringLiteral("shippingAdd"));
    add->setProperty("variant", QStringLiteral("filled"));
    column->addWidget(add);
    if (showsPrices()) {
        connect(add, &QPushButton::clicked, content, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->push(QStringLiteral("/stores/") + m_model.storeId() + QStringLiteral("/shipping-prices/new"));
        });
        column->addWidget(new PricesList(m_model, m_calls->shippingPrices, content));
    } else {
        const QString storeId = m_model.storeId();
        const ShippingCallsRef calls = m_calls->shippingMethods;
        connect(add, &QPushButton::clicked, content,
                [content, calls, storeId] { showShippingMethodDialog(content, calls, storeId); });
        auto* group = new QButtonGroup(content);
        followChoice(group, m_model, &ProductEditorValues::shippingMethodId);
        auto* editDefault = rowButton(content, QStringLiteral("methodDefaultEdit"), "edit", theme.colors.primary);
        connect(editDefault, &QToolButton::clicked, content, [content] { showDefaultShippingMethodDialog(content); });
        column->addWidget(choiceRow(content, group, QStringLiteral("methodDefault"),
                                    [](const Texts& t) { return t.app().products().sections().shippingMethod().defaultPrices(); },
                                    {}, m_model,
                                    &ProductEditorValues::shippingMethodId, std::nullopt,
                                    [this] { m_model.edit([](ProductEditorValues& v) { v.shippingMethodId.reset(); }); },
                                    {editDefault}));
        const ReraviriStoresState* state = storesState(this);
        if (state && state->shippingMethods)
            for (const ShippingMethod& m : *state->shippingMethods) {
                const std::string id = m.id;
                auto* edit = rowButton(content, QStringLiteral("methodEdit"), "edit", theme.colors.primary);
                connect(edit, &QToolButton::clicked, content,
                        [content, calls, storeId, m] { showShippingMethodDialog(content, calls, storeId, m); });
                auto* remove = rowButton(content, QStringLiteral("methodDelete"), "delete", theme.colors.error);
                connect(remove, &QToolButton::clicked, content,
                        [content, calls, m] { showDeleteShippingMethodDialog(content, calls, m); });
                column->addWidget(choiceRow(content, group, QStringLiteral("method-") + QString::fromStdString(id),
                                            QString::fromStdString(m.name), {}, m_model,
                                            &ProductEditorValues::shippingMethodId, id,
                                            [this, id] { m_model.edit([&id](ProductEditorValues& v) { v.shippingMethodId = id; }); },
                                            {edit, remove}));
            }
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* panel = new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .frosted = false});
    co_await showPanel<bool>(this, panel);
}

// Texts are read again once the part is in the window (built before it is placed).
void ShippingCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

void ShippingCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

}  // namespace selvo::ui
