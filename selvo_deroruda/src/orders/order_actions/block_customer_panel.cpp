#include "selvo_deroruda/src/orders/order_actions/block_customer_panel.h"

#include "selvo/core/http_types.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace selvo::ui {

namespace {

bool blockOptionActive(const std::optional<SecurityOption>& option)
{
    return option && option->active;
}

bool blockNotBlank(const std::optional<std::string>& text)
{
    return text && !QString::fromStdString(*text).trimmed().isEmpty();
}

struct BlockPanelState final {
    bool ip = false, phone = false, fingerprint = false;
    int ttlSeconds = 86400;
    bool submitting = false;
};

}  // namespace

std::optional<std::string> readDeviceFingerprint(const Order& order)
{
    try {
        if (order.claims && order.claims->contains("security")) {
            const Json security = (*order.claims)["security"];
            if (security.isObject() && security.contains("deviceFingerprint") && security["deviceFingerprint"].isString())
                return security["deviceFingerprint"].value().get<std::string>();
        }
        if (order.metadata.contains("deviceFingerprint") && order.metadata["deviceFingerprint"].isString())
            return order.metadata["deviceFingerprint"].value().get<std::string>();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<BlockPossibilities> blockPossibilities(const Order& order, const Store& store)
{
    const auto& security = store.integrations.security;
    if (!security || !security->active || !security->options)
        return std::nullopt;
    const SecurityOptions& options = *security->options;
    BlockPossibilities p;
    p.ipOption = blockOptionActive(options.ip);
    p.phoneOption = blockOptionActive(options.phone);
    p.fingerprintOption = blockOptionActive(options.fingerprint);
    const bool hasIp = blockNotBlank(order.customerIp);
    p.hasPhone = blockNotBlank(order.customerPhone);
    const std::optional<std::string> fingerprint = readDeviceFingerprint(order);
    p.canBlockIp = p.ipOption && hasIp;
    p.canBlockPhone = p.phoneOption && p.hasPhone && hasIp;
    p.canBlockFingerprint = p.fingerprintOption && fingerprint && !fingerprint->empty();
    return p;
}

Json blockRequestBody(const std::string& orderId, bool ip, bool phone, bool fingerprint, int ttlSeconds)
{
    return Json::object({{"orderId", Json(orderId)},
                         {"blockIp", Json(ip)},
                         {"blockPhone", Json(phone)},
                         {"blockFingerprint", Json(fingerprint)},
                         {"ttlSeconds", Json(ttlSeconds)}});
}

std::string blockFailureMessage(const Json& body, const std::string& fallback)
{
    if (!body.isObject())
        return fallback;
    if (body.contains("message") && body["message"].isString())
        return body["message"].value().get<std::string>();
    if (body.contains("errors") && body["errors"].isArray() && body["errors"].size() > 0) {
        const Json first = body["errors"].at(0);
        if (first.isObject() && first.contains("message") && first["message"].isString())
            return first["message"].value().get<std::string>();
    }
    return fallback;
}

namespace {

class BlockCustomerPanelView final : public QWidget {
public:
    BlockCustomerPanelView(QWidget* caller, std::string storeId, std::string orderId, BlockPossibilities can,
                           BlockCustomerCall block)
        : m_caller(caller), m_storeId(std::move(storeId)), m_orderId(std::move(orderId)), m_block(std::move(block))
    {
        setObjectName(QStringLiteral("blockCustomerPanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);
        auto* header = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(glyphIcon(icons::rounded("block"), RootScope::themeOf(caller).colors.primary, 26).pixmap(26, 26));
        auto* title = new QLabel;
        QFont bold = title->font();
        bold.setPixelSize(18);
        bold.setBold(true);
        title->setFont(bold);
        header->addWidget(icon);
        header->addWidget(title, 1);
        column->addLayout(header);
        auto* explain = new WrappedLabel;
        column->addWidget(explain);

        using Texts = i18n::TranslationsOrdersViewSecurityBlockAr;
        const auto notAvailable = [](const Texts& t) { return t.notAvailableForThisOrder(); };
        const auto needsIp = [hasPhone = can.hasPhone](const Texts& t) {
            return hasPhone ? t.orderMustIncludeCustomerIpTo() : t.notAvailableForThisOrder();
        };
        std::vector<std::function<void(const Texts&)>> options;
        options.push_back(addOption(column, QStringLiteral("blockIp"), &Texts::ipAddress, can.ipOption, can.canBlockIp,
                                    notAvailable, &m_state.ip));
        options.push_back(addOption(column, QStringLiteral("blockPhone"), &Texts::phoneNumber, can.phoneOption,
                                    can.canBlockPhone, needsIp, &m_state.phone));
        options.push_back(addOption(column, QStringLiteral("blockFingerprint"), &Texts::deviceFingerprint,
                                    can.fingerprintOption, can.canBlockFingerprint, notAvailable, &m_state.fingerprint));

        auto* durationLabel = new QLabel;
        column->addWidget(durationLabel);
        m_duration = new QComboBox;
        m_duration->setObjectName(QStringLiteral("blockDuration"));
        for (const int ttl : {3600, 21600, 86400, 259200, 604800})
            m_duration->addItem(QString(), ttl);
        m_duration->setCurrentIndex(2);
        connect(m_duration, &QComboBox::currentIndexChanged, this,
                [this](int i) { m_state.ttlSeconds = m_duration->itemData(i).toInt(); });
        column->addWidget(m_duration);
        column->addStretch(1);

        auto* actions = new QHBoxLayout;
        m_cancel = new QPushButton;
        m_cancel->setObjectName(QStringLiteral("blockCancel"));
        m_cancel->setProperty("variant", QStringLiteral("outlined"));
        m_apply = new QPushButton;
        m_apply->setObjectName(QStringLiteral("applyBlock"));
        m_apply->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(m_cancel, 1);
        actions->addWidget(m_apply, 1);
        column->addLayout(actions);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        connect(m_apply, &QPushButton::clicked, this, [this] { submit(); });
        showInLanguage(this, caller, [=, this](const i18n::Translations& texts) {
            const Texts& t = texts.ordersView().securityBlock();
            title->setText(t.blockCustomer());
            explain->setText(t.usesSameCooldownKeysAsCheckout());
            for (const auto& option : options)
                option(t);
            durationLabel->setText(t.blockDuration());
            const QString durations[] = {t.n1Hour(), t.n6Hours(), t.n24Hours(), t.n3Days(), t.n7Days()};
            for (int i = 0; i < m_duration->count(); ++i)
                m_duration->setItemText(i, durations[i]);
            m_cancel->setText(texts.ordersView().cancel());
            m_applyText = t.applyBlock();
            refresh();
        });
    }

private:
    // Adds an option's box (and, when it cannot be chosen, the note saying why);
    // gives what shows its texts.
    template <typename Texts, typename Note>
    std::function<void(const Texts&)> addOption(QVBoxLayout* column, const QString& name,
                                                const QString& (Texts::*title)() const, bool active, bool possible,
                                                Note impossible, bool* flag)
    {
        auto* box = new QCheckBox;
        box->setObjectName(name);
        box->setEnabled(active && possible);
        column->addWidget(box);
        QLabel* note = nullptr;
        if (!active || !possible) {
            note = new WrappedLabel;
            note->setObjectName(name + QStringLiteral("Note"));
            note->setIndent(24);
            column->addWidget(note);
        }
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            *flag = on;
            refresh();
        });
        return [box, note, title, active, impossible](const Texts& t) {
            box->setText((t.*title)());
            if (note)
                note->setText(active ? impossible(t) : t.optionDisabledInSecuritySettings());
        };
    }

    void refresh()
    {
        const bool any = m_state.ip || m_state.phone || m_state.fingerprint;
        m_apply->setEnabled(any && !m_state.submitting);
        m_apply->setText(m_state.submitting ? QStringLiteral("…") : m_applyText);
        m_cancel->setEnabled(!m_state.submitting);
    }

    QCoro::Task<> submit()
    {
        if (!(m_state.ip || m_state.phone || m_state.fingerprint) || m_state.submitting)
            co_return;
        m_state.submitting = true;
        refresh();
        QPointer<BlockCustomerPanelView> guard(this);
        QPointer<QWidget> caller = m_caller;
        Json body = blockRequestBody(m_orderId, m_state.ip, m_state.phone, m_state.fingerprint, m_state.ttlSeconds);
        // The server's words, else the kit's wording (never a status line).
        std::optional<Wording> failure;
        try {
            auto sending = m_block(QString::fromStdString(m_storeId), std::move(body));
            co_await std::move(sending);
        } catch (const HttpException& e) {
            const std::string said = blockFailureMessage(e.body(), std::string());
            failure = said.empty() ? failureWording(std::current_exception()) : Wording(QString::fromStdString(said));
        } catch (const std::exception&) {
            failure = failureWording(std::current_exception());
        }
        if (!failure) {
            if (guard) {
                if (Route* route = Route::of(guard))
                    route->dismiss();
            }
            if (caller)
                showSuccessSnackBar(caller, [](const i18n::Translations& t) {
                    return t.ordersView().securityBlock().customerBlockApplied();
                });
            co_return;
        }
        if (caller)
            showErrorSnackBar(caller, [why = *failure](const i18n::Translations& t) {
                return i18n::fillTokens(t.ordersView().securityBlock().couldNotApplyBlock(), {{u"error", why.in(t)}});
            });
        if (guard) {
            m_state.submitting = false;
            refresh();
        }
    }

    QPointer<QWidget> m_caller;
    std::string m_storeId;
    std::string m_orderId;
    BlockCustomerCall m_block;
    BlockPanelState m_state;
    QComboBox* m_duration = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QString m_applyText;
};

}  // namespace

QCoro::Task<> showSecurityBlockCustomerPanel(QWidget* context, const Order& order, const Store& store,
                                             BlockCustomerCall block)
{
    const std::optional<BlockPossibilities> can = blockPossibilities(order, store);
    if (!can)
        co_return;
    if (!can->any()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().securityBlock().notAvailableForThisOrder();
        });
        co_return;
    }
    auto* view = new BlockCustomerPanelView(context, store.id, order.id, *can, std::move(block));
    StandardPanelContent::Options options;
    auto* content = new StandardPanelContent(view, options);
    co_await showPanel<std::any>(context, content, PanelOptions{});
}

}  // namespace selvo::ui
