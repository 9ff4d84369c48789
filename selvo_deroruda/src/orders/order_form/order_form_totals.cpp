// The totals strip under the order items and its final-amount dialogs.
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/core/http_types.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

namespace selvo::ui {

namespace {

constexpr auto kNumericMessage = "Value must be numeric.";

QString numericMessage(const QObject* view)
{
    switch (RootScope::of(view) ? RootScope::of(view)->language() : Language::en) {
    case Language::ar: return QStringLiteral("القيمة المدخلة ليست رقما.");
    case Language::fr: return QStringLiteral("La valeur doit être numérique.");
    default: return QString::fromLatin1(kNumericMessage);
    }
}

QString totalsNumber(const std::optional<Number>& number)
{
    return number ? plainDecimalText(number) : QStringLiteral("0");
}

class TotalsPanel final : public QWidget {
public:
    TotalsPanel(OrderFormState& state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        setObjectName(QStringLiteral("totalsPanel"));
        m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_row->setContentsMargins(0, 0, 0, 0);
        auto* left = new QWidget;
        auto* leftRow = new QHBoxLayout(left);
        leftRow->setContentsMargins(0, 0, 0, 0);
        auto* leftTexts = new QVBoxLayout;
        m_itemsTotal = new QLabel;
        m_itemsTotal->setObjectName(QStringLiteral("itemsTotal"));
        QFont bold = m_itemsTotal->font();
        bold.setBold(true);
        m_itemsTotal->setFont(bold);
        m_shipping = new QLabel;
        m_shipping->setObjectName(QStringLiteral("shippingLine"));
        m_discount = new QLabel;
        m_discount->setObjectName(QStringLiteral("discountLine"));
        leftTexts->addWidget(m_itemsTotal);
        leftTexts->addWidget(m_shipping);
        leftTexts->addWidget(m_discount);
        leftRow->addLayout(leftTexts, 1);
        // The recalculate button: the animated logo in place of its icon while busy.
        m_recalculate = new QToolButton;
        m_recalculate->setObjectName(QStringLiteral("recalculateButton"));
        showTip(m_recalculate, [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().pricing().recalculatePrice(); }, this);
        m_recalculate->setAutoRaise(true);
        m_recalculate->setIcon(glyphIcon(icons::rounded("calculate"), RootScope::themeOf(this).colors.primary, 22));
        m_busyLogo = new SelvoAnimatedLogo;
        m_busyLogo->setObjectName(QStringLiteral("recalculateProgress"));
        m_busyLogo->setFixedSize(20, 20);
        m_busyLogo->hide();
        leftRow->addWidget(m_recalculate);
        leftRow->addWidget(m_busyLogo);
        connect(m_recalculate, &QToolButton::clicked, this, [this] { recalculate(); });

        auto* right = new QWidget;
        auto* rightRow = new QHBoxLayout(right);
        rightRow->setContentsMargins(0, 0, 0, 0);
        auto* rightTexts = new QVBoxLayout;
        m_final = new QLabel;
        m_final->setObjectName(QStringLiteral("finalTotal"));
        QFont large = m_final->font();
        large.setPixelSize(22);
        large.setBold(true);
        m_final->setFont(large);
        m_finalCaption = new QLabel;
        m_finalCaption->setObjectName(QStringLiteral("finalTotalCaption"));
        m_finalError = new QLabel;
        m_finalError->setObjectName(QStringLiteral("finalTotalError"));
        m_finalError->hide();
        rightTexts->addWidget(m_final);
        rightTexts->addWidget(m_finalCaption);
        rightTexts->addWidget(m_finalError);
        rightRow->addLayout(rightTexts, 1);
        m_delete = new QToolButton;
        m_delete->setObjectName(QStringLiteral("deleteFinalAmount"));
        m_delete->setAutoRaise(true);
        m_delete->setIcon(glyphIcon(icons::rounded("delete"), RootScope::themeOf(this).colors.error, 20));
        m_edit = new QToolButton;
        m_edit->setObjectName(QStringLiteral("editFinalAmount"));
        m_edit->setAutoRaise(true);
        m_edit->setIcon(glyphIcon(icons::rounded("edit"), RootScope::themeOf(this).colors.primary, 20));
        rightRow->addWidget(m_delete);
        rightRow->addWidget(m_edit);
        connect(m_edit, &QToolButton::clicked, this, [this] { editFinalAmount(); });
        connect(m_delete, &QToolButton::clicked, this, [this] { confirmRemoval(); });
        m_row->addWidget(left, 1);
        m_row->addWidget(right, 1);
        connect(&state, &OrderFormState::changed, this, [this] { render(); });
        onLanguageChange(this, [this] { render(); });
        render();
    }

    bool validate()
    {
        const bool ok = readManualTotal(m_state.values().manualTotal).kind != ManualTotal::Kind::invalid;
        m_finalError->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
        setErrorLine(m_finalError, ok ? std::nullopt : std::optional<QString>(numericMessage(this)));
        return ok;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_row->setDirection(width() >= 500 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

private:
    [[nodiscard]] QString currencySymbol() const
    {
        return m_state.store() ? storeCurrencySymbol(m_state.store()->configs, orderFormTexts(this)) : QString();
    }

    void render()
    {
        const auto& t = orderFormTexts(this);
        const auto& v = m_state.values();
        const auto& order = m_state.order();
        // The items' sum is the subtotal: the order's one total is the large figure beside it.
        m_itemsTotal->setText(t.g().labelled(t.app().orders().fields().subtotal().label(),
                                             twoDecimals(itemsTotals(v.items).amount)));
        std::optional<Number> shipping = order ? order->shippingPrice
                                               : (m_state.lastPricing() ? m_state.lastPricing()->shippingPrice : std::nullopt);
        m_shipping->setText(t.g().labelled(t.app().general().shipping(), totalsNumber(shipping)));
        const auto& given = m_state.givenOrder();
        const bool discount = given && given->discount.toDouble() > 0;
        m_discount->setVisible(discount);
        if (discount)
            m_discount->setText(t.g().labelled(t.app().orders().fields().discount().label(),
                                               plainDecimalText(given->discount)));
        const QString manual = v.manualTotal.trimmed();
        std::optional<Number> total = order ? std::optional<Number>(order->total)
                                            : (m_state.lastPricing() ? std::optional<Number>(m_state.lastPricing()->calculatedTotal)
                                                                     : std::nullopt);
        m_final->setText((manual.isEmpty() ? totalsNumber(total) : manual) + QLatin1Char(' ') + currencySymbol());
        m_final->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.primary.name()));
        QString caption = t.app().orders().fields().total().label();
        if (!v.manualTotal.isEmpty())
            caption += QStringLiteral(" (") + t.app().general().edit() + QStringLiteral("*)");
        m_finalCaption->setText(caption);
        m_delete->setVisible(!v.manualTotal.isEmpty());
        if (!m_finalError->isHidden())
            validate();
    }

    void setBusy(bool busy)
    {
        m_recalculate->setVisible(!busy);
        m_recalculate->setEnabled(!busy);
        m_busyLogo->setVisible(busy);
    }

    QCoro::Task<> recalculate()
    {
        if (m_state.values().shippingState.isEmpty()) {
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.createOrUpdateOrderForm().shipping().selectStateFirst();
            });
            co_return;
        }
        QPointer<TotalsPanel> guard(this);
        setBusy(true);
        try {
            auto recalculating = m_state.recalculateNow();
            const std::optional<OrderPricing> applied = co_await std::move(recalculating);
            if (!guard)
                co_return;
            if (!applied) {  // the lines changed meanwhile: their own price follows
                setBusy(false);
                co_return;
            }
            const OrderPricing pricing = *applied;
            showInfoSnackBar(this, [subtotal = plainDecimalText(pricing.subtotal),
                                    shipping = totalsNumber(pricing.shippingPrice),
                                    total = plainDecimalText(pricing.calculatedTotal)](const i18n::Translations& t) {
                const QString line = t.createOrUpdateOrderForm().pricing().priceSummary(
                    subtotal, shipping, total, dinarSymbol(t));
                return t.createOrUpdateOrderForm().pricing().pricesUpdated() + QLatin1Char('\n') + line;
            });
        } catch (const HttpException& error) {
            if (guard) {
                const Json body = error.body();
                const bool hasMessage = body.isObject() && body["message"].isString();
                if (hasMessage)
                    showErrorSnackBar(this, QString::fromStdString(body["message"]->get<std::string>()));
                else
                    showErrorSnackBar(this, [](const i18n::Translations& t) {
                        return t.createOrUpdateOrderForm().errors().serverConnectionError();
                    });
            }
        } catch (const std::exception&) {
            if (guard)
                showErrorSnackBar(this, failureWording(std::current_exception()));
        }
        if (guard)
            setBusy(false);
    }

    void editFinalAmount()
    {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel;
        showWording(caption, [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().pricing().finalAmount(); },
                    this);
        column->addWidget(caption);
        auto* field = new QLineEdit(m_state.values().manualTotal);
        field->setObjectName(QStringLiteral("finalAmountField"));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        column->addWidget(field);
        auto* message = new QLabel;
        message->setObjectName(QStringLiteral("finalAmountMessage"));
        message->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
        column->addWidget(message);
        const auto check = [field, message] {
            setErrorLine(message, readManualTotal(field->text()).kind == ManualTotal::Kind::number
                                      ? std::nullopt
                                      : std::optional<QString>(numericMessage(message)));
        };
        check();
        connect(field, &QLineEdit::textChanged, body, check);
        onLanguageChange(message, check);
        auto* cancel = new QPushButton;
        cancel->setObjectName(QStringLiteral("finalAmountCancel"));
        cancel->setProperty("variant", "text");
        showWording(cancel, kitWording(&KitTexts::cancel), this);
        auto* save = new QPushButton;
        save->setObjectName(QStringLiteral("finalAmountSave"));
        save->setProperty("variant", "filled");
        showWording(save, kitWording(&KitTexts::save), this);
        const Wording title = [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().pricing().editFinalAmount(); };
        Route* route = showIconDialog(this, makeTitleRow(icons::rounded("payments"), title,
                                                         RootScope::themeOf(this).colors.primary, QStringLiteral("finalAmountTitle")),
                                      body, {cancel, save});
        askBeforeLeavingTypedEdits(body);
        QPointer<Route> routeGuard(route);
        QPointer<TotalsPanel> guard(this);
        connect(cancel, &QPushButton::clicked, body, [routeGuard] {
            if (routeGuard)
                routeGuard->requestDismiss();
        });
        connect(save, &QPushButton::clicked, body, [routeGuard, guard, field] {
            const QString text = field->text();
            if (guard)
                guard->m_state.edit([&](OrderFormValues& v) { v.manualTotal = text; });
            if (routeGuard)
                routeGuard->dismiss();
        });
    }

    void confirmRemoval()
    {
        QLabel* message = makeDialogMessage(
            [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().pricing().finalAmountWillBeRemovedAnd(); });
        auto* cancel = new QPushButton;
        cancel->setProperty("variant", "text");
        showWording(cancel, kitWording(&KitTexts::cancel), this);
        auto* remove = new QPushButton;
        remove->setObjectName(QStringLiteral("finalAmountDelete"));
        remove->setProperty("variant", "filled");
        showWording(remove, kitWording(&KitTexts::deleteLabel), this);
        const Wording title = [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().pricing().confirmDelete(); };
        Route* route = showIconDialog(this, makeTitleRow(icons::rounded("delete"), title,
                                                         RootScope::themeOf(this).colors.error, QStringLiteral("finalAmountDeleteTitle")),
                                      message, {cancel, remove});
        QPointer<Route> routeGuard(route);
        QPointer<TotalsPanel> guard(this);
        connect(cancel, &QPushButton::clicked, message, [routeGuard] {
            if (routeGuard)
                routeGuard->dismiss();
        });
        connect(remove, &QPushButton::clicked, message, [routeGuard, guard] {
            if (guard) {
                guard->m_state.edit([](OrderFormValues& v) { v.manualTotal.clear(); });
                guard->m_state.triggerRecalculate();
            }
            if (routeGuard)
                routeGuard->dismiss();
        });
    }

    OrderFormState& m_state;
    QBoxLayout* m_row;
    QLabel* m_itemsTotal;
    QLabel* m_shipping;
    QLabel* m_discount;
    QToolButton* m_recalculate;
    SelvoAnimatedLogo* m_busyLogo;
    QLabel* m_final;
    QLabel* m_finalCaption;
    QLabel* m_finalError;
    QToolButton* m_delete;
    QToolButton* m_edit;
};

}  // namespace

QWidget* createTotalsPanel(OrderFormState& state, QWidget* parent)
{
    return new TotalsPanel(state, parent);
}

bool validateTotals(QWidget* panel)
{
    auto* totals = dynamic_cast<TotalsPanel*>(panel);
    return !totals || totals->validate();
}

}  // namespace selvo::ui
