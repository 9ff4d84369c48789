#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"

#include "selvo/core/http_client.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_request.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_stations.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using Texts = i18n::Translations;

// The Noest form over one request, replaced by a copy on every edit.
class NoestSendForm final : public QWidget {
public:
    NoestSendForm(Order order, NoestOrderCreateRequest request, bool wide, QWidget* parent)
        : QWidget(parent), m_order(std::move(order)), m_request(std::move(request))
    {
        setObjectName(QStringLiteral("noestSendForm"));
        build(wide);
        render();
    }

    [[nodiscard]] const NoestOrderCreateRequest& request() const { return m_request; }
    [[nodiscard]] const Order& order() const { return m_order; }

    bool check()
    {
        bool ok = true;
        for (auto* field : m_fields)
            ok = field->check() && ok;
        m_submitted = true;
        render();
        return ok && m_request.wilayaId >= 1 && !m_request.commune.empty()
               && (m_request.stopDesk != 1 || (m_request.stationCode && !m_request.stationCode->empty()));
    }

private:
    YalidineTextField* text(YalidineTextField::Options options, std::function<void(const QString&)> apply)
    {
        auto* field = new YalidineTextField(std::move(options));
        connect(field, &YalidineTextField::edited, this, [apply = std::move(apply)](const QString& t) { apply(t); });
        m_fields.push_back(field);
        return field;
    }

    YalidinePickerField* picker(const QString& name, std::function<void(const QString&)> apply)
    {
        auto* field = new YalidinePickerField(name, {});
        connect(field, &YalidinePickerField::chosen, this, [this, apply = std::move(apply)](const QString& value) {
            apply(value);
            render();
        });
        return field;
    }

    void build(bool wide)
    {
        const auto& r = m_request;
        auto* name = text({.name = QStringLiteral("noestClient"), .text = courierText(r.client),
                           .wording = courierWords([](const Texts& t) { return noestTexts(t).customerName(); },
                                                   [](const YalidineRules& c) { return std::vector{c.maxLength(100), c.required()}; })},
                          [this](const QString& t) { m_request.client = t.toStdString(); });
        auto* phone = text({.name = QStringLiteral("noestPhone"), .text = courierText(r.phone), .leftToRight = true,
                            .wording = courierWords([](const Texts& t) { return noestTexts(t).customerPhone(); },
                                                    [](const YalidineRules& c) { return std::vector{c.maxLength(20), c.required()}; })},
                           [this](const QString& t) { m_request.phone = t.toStdString(); });
        auto* phone2 = text({.name = QStringLiteral("noestPhone2"), .text = courierText(r.phone2.value_or("")),
                             .leftToRight = true,
                             .wording = courierWords([](const Texts& t) { return noestTexts(t).additionalPhone(); },
                                                     [](const YalidineRules& c) { return std::vector{optionalMaxLength(c, 20)}; })},
                            [this](const QString& t) { m_request.phone2 = t.toStdString(); });
        auto* address = text({.name = QStringLiteral("noestAddress"), .text = courierText(r.adresse), .lines = 3,
                              .wording = courierWords([](const Texts& t) { return noestTexts(t).customerAddress(); },
                                                      [](const YalidineRules& c) { return std::vector{c.maxLength(255), c.required()}; })},
                             [this](const QString& t) { m_request.adresse = t.toStdString(); });
        m_state = picker(QStringLiteral("noestState"), [this](const QString& value) {
            m_request = noestWithWilaya(m_request, value.toLongLong());
        });
        m_city = picker(QStringLiteral("noestCity"), [this](const QString& value) { m_request.commune = value.toStdString(); });
        // A decimal weight is refused rather than sent as 1.
        auto* weight = text({.name = QStringLiteral("noestWeight"), .text = QString::number(r.poids), .leftToRight = true,
                             .wording = courierWords([](const Texts& t) { return noestTexts(t).weightKg(); },
                                                     [](const YalidineRules& c) { return std::vector{c.required(), c.wholeNumber()}; })},
                            [this](const QString& t) { m_request.poids = yalidineWholeValue(t).value_or(1); });
        auto* amount = text({.name = QStringLiteral("noestAmount"), .text = courierText(formatDouble(r.montant)),
                             .leftToRight = true,
                             .wording = courierWords([](const Texts& t) { return noestTexts(t).totalAmount(); },
                                                     [](const YalidineRules& c) { return std::vector{c.required(), c.numeric()}; })},
                            [this](const QString& t) {
                                bool ok = false;
                                const double value = t.trimmed().toDouble(&ok);
                                m_request.montant = ok ? value : 0;
                            });
        m_orderType = picker(QStringLiteral("noestOrderType"), [this](const QString& value) { m_request.typeId = value.toLongLong(); });
        m_deliveryType = picker(QStringLiteral("noestDeliveryType"), [this](const QString& value) {
            m_request = noestWithStopDesk(m_request, value.toLongLong());
        });
        m_station = picker(QStringLiteral("noestStation"), [this](const QString& value) {
            m_request.stationCode = value.toStdString();
        });
        m_canOpen = new QCheckBox;
        m_canOpen->setObjectName(QStringLiteral("noestCanOpen"));
        m_canOpen->setTristate(true);
        m_canOpen->setCheckState(Qt::PartiallyChecked);
        connect(m_canOpen, &QCheckBox::stateChanged, this, [this](int state) {
            m_request.canOpen = state == Qt::PartiallyChecked ? std::nullopt
                                                               : std::optional<std::int64_t>(state == Qt::Checked ? 1 : 0);
        });
        m_canOpenHint = new QLabel;
        m_canOpenHint->setObjectName(QStringLiteral("noestCanOpenHint"));
        m_canOpenHint->setStyleSheet(
            QStringLiteral("color: %1;").arg(RootScope::themeOf(parentWidget()).colors.onSurfaceVariant.name()));
        showTexts(i18n::translationsOf(parentWidget()));
        onLanguageChange(this, [this] {
            showTexts(i18n::translationsOf(this));
            render();
        });

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(name);
        column->addWidget(courierPair(phone, phone2, wide));
        column->addWidget(address);
        column->addWidget(courierPair(m_state, m_city, wide));
        column->addWidget(courierPair(weight, amount, wide));
        column->addWidget(m_orderType);
        column->addWidget(m_deliveryType);
        column->addWidget(m_station);
        column->addWidget(m_canOpen);
        column->addWidget(m_canOpenHint);
        column->addStretch(1);
    }

    // The texts beside the text fields (which read their own): picker labels
    // and choices, the package switch, the messages under the pickers.
    void showTexts(const Texts& tr)
    {
        const auto& n = noestTexts(tr);
        const auto& kinds = tr.app().integrations().noest();
        m_state->setLabel(n.state());
        m_city->setLabel(n.city());
        m_orderType->setLabel(kinds.orderType());
        m_orderTypes = {{kinds.orderTypes().delivery().title(), kinds.orderTypes().delivery().description()},
                        {kinds.orderTypes().exchange().title(), kinds.orderTypes().exchange().description()},
                        {kinds.orderTypes().pickup().title(), kinds.orderTypes().pickup().description()}};
        m_deliveryType->setLabel(kinds.deliveryType());
        m_deliveryTypes = {{kinds.deliveryTypes().home().title(), kinds.deliveryTypes().home().description()},
                           {kinds.deliveryTypes().desk().title(), kinds.deliveryTypes().desk().description()}};
        m_station->setLabel(n.stationCode());
        m_canOpen->setText(n.canOpenPackage());
        m_canOpenHint->setText(n.specifyIfPackageCanBeOpened());
        m_selectCity = n.selectCity();
        m_required = YalidineRules(tr).requiredText;
    }

    static std::vector<YalidinePickerField::Row> choiceRows(const std::vector<std::pair<QString, QString>>& entries,
                                                            int first, std::int64_t current)
    {
        std::vector<YalidinePickerField::Row> rows;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int value = first + int(i);
            rows.push_back({QString::number(value), entries[i].first + QStringLiteral(" — ") + entries[i].second, {},
                            true, value == current});
        }
        return rows;
    }

    void render()
    {
        const auto& r = m_request;
        std::vector<YalidinePickerField::Row> states;
        QString stateName;
        for (const auto& s : menuStatesOf(this)) {
            const bool on = s.code.toLongLong() == r.wilayaId;
            states.push_back({QString::number(s.code.toLongLong()), s.name.trimmed(), s.code, true, on});
            if (on)
                stateName = s.name.trimmed();
        }
        m_state->setRows(std::move(states));
        m_state->setShown(QStringLiteral("%1").arg(r.wilayaId, 2, 10, QLatin1Char('0')), stateName, false);
        std::vector<YalidinePickerField::Row> cities{{QString(), m_selectCity, {}, true, r.commune.empty()}};
        bool listed = false;
        for (const auto& c : getCitiesByStateCode(QString::number(r.wilayaId))) {
            const bool on = c.name.toStdString() == r.commune;
            listed = listed || on;
            cities.push_back({c.name, c.name, c.code, true, on});
        }
        m_city->setRows(std::move(cities));
        m_city->setShown({}, listed ? courierText(r.commune) : m_selectCity, !listed);
        m_city->setServerMessage(r.commune.empty() ? std::optional(m_required) : std::nullopt);

        m_orderType->setRows(choiceRows(m_orderTypes, 1, r.typeId));
        const auto& type = m_orderTypes[std::size_t(std::clamp<std::int64_t>(r.typeId, 1, 3) - 1)];
        m_orderType->setShown({}, type.first + QStringLiteral(" — ") + type.second, false);
        m_deliveryType->setRows(choiceRows(m_deliveryTypes, 0, r.stopDesk));
        const auto& kind = m_deliveryTypes[r.stopDesk == 1 ? 1 : 0];
        m_deliveryType->setShown({}, kind.first + QStringLiteral(" — ") + kind.second, false);

        m_station->setVisible(r.stopDesk == 1);
        std::vector<YalidinePickerField::Row> stations;
        QString stationText;
        for (const auto& s : getNoestStationsByState(r.wilayaId)) {
            const bool on = r.stationCode && *r.stationCode == s.code;
            const QString label = courierText(s.name) + QStringLiteral(" (") + courierText(s.code) + QStringLiteral(")");
            stations.push_back({courierText(s.code), label + QStringLiteral(" — ") + courierText(s.address), {}, true, on});
            if (on)
                stationText = label;
        }
        m_station->setRows(std::move(stations));
        m_station->setShown({}, stationText, stationText.isEmpty());
        const bool stationMissing = !r.stationCode || r.stationCode->empty();
        m_station->setServerMessage(m_submitted && stationMissing ? std::optional(m_required) : std::nullopt);
    }

    Order m_order;
    NoestOrderCreateRequest m_request;
    std::vector<YalidineTextField*> m_fields;
    YalidinePickerField* m_state = nullptr;
    YalidinePickerField* m_city = nullptr;
    YalidinePickerField* m_orderType = nullptr;
    YalidinePickerField* m_deliveryType = nullptr;
    YalidinePickerField* m_station = nullptr;
    QCheckBox* m_canOpen = nullptr;
    QLabel* m_canOpenHint = nullptr;
    std::vector<std::pair<QString, QString>> m_orderTypes;
    std::vector<std::pair<QString, QString>> m_deliveryTypes;
    QString m_required;
    QString m_selectCity;
    bool m_submitted = false;
};

}  // namespace

QString& noestDialogBaseUrl()
{
    static QString base;
    return base;
}

QCoro::Task<> showSendToNoestDialog(QWidget* context, Order order, Store store)
{
    if (!context)
        co_return;
    using Noest = i18n::TranslationsAppOrdersDialogsNoestAr;
    const CourierFailureTexts texts{sectionText(noestTexts, &Noest::error), sectionText(noestTexts, &Noest::unknownError),
                                    sectionText(noestTexts, &Noest::orderSentToNoestSuccessfully)};
    if (!store.integrations.noest) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.app().orders().dialogs().noest().unknownError();
        });
        co_return;
    }
    // One client per dialog: no platform base, no bearer; the service keeps a reference.
    std::shared_ptr<HttpClient> client = makeNoestClient(noestDialogBaseUrl());
    auto service = std::make_shared<NoestDeliveryService>(*store.integrations.noest, *client);
    auto* form = new NoestSendForm(order, buildNoestRequest(order), !isCompact(context), context->window());
    QPointer<NoestSendForm> formGuard(form);
    FormDialog::Options o;
    o.title = [](const Texts& t) { return noestTexts(t).sendToNoest(); };
    o.fields = form;
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.validate = [formGuard] { return formGuard && formGuard->check(); };
    o.onSubmit = [formGuard, client, service, texts]() -> QCoro::Task<std::any> {
        if (!formGuard)
            co_return std::any(true);
        const Order order = formGuard->order();
        const NoestOrderCreateRequest request = formGuard->request();
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(formGuard);
        std::exception_ptr failure;
        try {
            co_await service->send(order, request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            told.showSuccess(texts.sent);
            co_return std::any(true);
        }
        const SendFailure sorted = sortSendFailure(failure);
        if (sorted.kind == SendFailureKind::other)
            qCWarning(courierSendLog).noquote() << "Unexpected error:" << courierText(describeDeliveryError(failure));
        reportCourierFailure(told, sorted, texts);
        co_return std::any(true);
    };
    openCourierFormPanel(context, std::move(o), QStringLiteral("noest"));
}

}  // namespace selvo::ui
