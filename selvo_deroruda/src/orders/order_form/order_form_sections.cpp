// The section card and the shipping section of the order form.
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"

#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace selvo::ui {

namespace {

// Opens or closes its section on a press.
class SectionHeaderArea final : public QWidget {
public:
    explicit SectionHeaderArea(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

template <class M>
QString localisedName(const M& model)
{
    if (model.locales)
        if (const std::string* ar = model.locales->find("ar"); ar && !ar->empty())
            return QString::fromStdString(*ar);
    return QString::fromStdString(model.name);
}

// How a shipping type reads on its card.
QString shippingTypeText(const i18n::Translations& t, ShippingType type)
{
    const auto& shipping = t.createOrUpdateOrderForm().shipping();
    switch (type) {
    case ShippingType::pickup: return shipping.toOffice();
    case ShippingType::store: return shipping.toStore();
    default: return shipping.toHome();
    }
}

// A field's caption, on the field's start side.
QLabel* shippingLabel(const QString& text)
{
    auto* label = new StartLabel(text);
    label->setWordWrap(true);
    return label;
}

QLabel* shippingError(const OrderFormState& state, const QString& key, QWidget* view)
{
    auto* label = new QLabel;
    label->setObjectName(key + QStringLiteral("Error"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(view).colors.error.name()));
    setErrorLine(label, state.errorMessageOf(key));
    return label;
}

// The part of the shipping section that follows the geography and tables.
class ShippingGeoArea final : public QWidget {
public:
    ShippingGeoArea(OrderFormState& state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        setObjectName(QStringLiteral("shippingGeoArea"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(&state, &OrderFormState::changed, this, [this] { refresh(); });
    }

    // Rebuilds when what it shows changed: the values and lists it reads.
    void refresh()
    {
        const QString values = valuesKey();
        if (m_built && values == m_shownValues && m_shownCountries == m_state.countries() &&
            m_shownStates == m_state.states() && m_shownCities == m_state.cities() &&
            m_shownPrices == m_state.shippingPriceList())
            return;
        m_built = true;
        m_shownValues = values;
        m_shownCountries = m_state.countries();
        m_shownStates = m_state.states();
        m_shownCities = m_state.cities();
        m_shownPrices = m_state.shippingPriceList();
        rebuild();
    }

private:
    [[nodiscard]] QString valuesKey() const
    {
        const auto& v = m_state.values();
        return QStringList{v.shippingCountry, v.shippingState, v.shippingCity, QString::number(int(v.shippingType)),
                           m_state.selectedShippingPriceId().value_or(QString()),
                           QString::number(m_state.selectedShippingPrice().has_value()),
                           QString::number(m_state.saveError().has_value()), QString::number(int(layoutDirection()))}
            .join(QLatin1Char('|'));
    }

    // The control of `name` the build before showed, cut from the area's
    // signals to be filled again, else a new one: a rebuild keeps the focus and
    // the typing in every control it shows again.
    template <class W>
    W* control(const QString& name)
    {
        m_used.insert(name);
        if (const auto kept = m_controls.find(name); kept != m_controls.end() && kept->second) {
            if (auto* widget = qobject_cast<W*>(kept->second.data())) {
                disconnect(widget, nullptr, this, nullptr);
                return widget;
            }
            kept->second->deleteLater();
        }
        auto* widget = new W;
        widget->setObjectName(name);
        m_controls[name] = widget;
        return widget;
    }

    void clear()
    {
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            if (QWidget* widget = item->widget(); widget && !m_controls.contains(widget->objectName()))
                widget->deleteLater();
            delete item;
        }
    }

    // The controls this build no longer shows go; the focus one held moves on.
    void dropUnused()
    {
        for (auto it = m_controls.begin(); it != m_controls.end();) {
            if (m_used.contains(it->first)) {
                ++it;
                continue;
            }
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            it = m_controls.erase(it);
        }
    }

    void rebuild()
    {
        clear();
        m_used.clear();
        const auto& t = orderFormTexts(this);
        addPricePicker(t);
        const auto enabled = m_state.enabledCountries();
        if (!enabled.empty())
            addCountryPicker(t, enabled);
        const auto& v = m_state.values();
        if (usesBuiltInGeography(enabled, v.shippingCountry, v.shippingCity))
            addBuiltInGeography(t);
        else
            addReferenceGeography(t);
        addShippingTypes(t);
        dropUnused();
    }

    // A drop-down of the area, emptied to be filled.
    QComboBox* combo(const QString& name)
    {
        auto* box = control<QComboBox>(name);
        box->clear();
        return box;
    }

    void addPricePicker(const i18n::Translations& t)
    {
        const auto& ids = m_state.shippingPriceIds();
        if (!ids || ids->size() < 2)
            return;
        const auto& list = m_state.shippingPriceList();
        if (!list || list->phase == PendingList<ShippingPrice>::Phase::waiting) {
            m_layout->addWidget(shippingLabel(QStringLiteral("…")));
            return;
        }
        if (list->items.empty())
            return;
        m_layout->addWidget(shippingLabel(t.createOrUpdateOrderForm().shipping().shippingPrice()));
        auto* box = combo(QStringLiteral("shippingPricePicker"));
        box->setToolTip(t.createOrUpdateOrderForm().shipping().selectShippingPriceToDetermineAvailable());
        box->addItem(QString(), QString());
        for (const auto& price : list->items)
            box->addItem(QString::fromStdString(price.name), QString::fromStdString(price.id));
        const int current = box->findData(m_state.selectedShippingPriceId().value_or(QString()));
        box->setCurrentIndex(current > 0 ? current : 0);
        connect(box, &QComboBox::activated, this, [this, box](int) {
            const QString id = box->currentData().toString();
            if (!id.isEmpty())
                m_state.chooseShippingPrice(id);
        });
        m_layout->addWidget(box);
    }

    void addCountryPicker(const i18n::Translations& t, const std::vector<QString>& enabled)
    {
        const auto& countries = m_state.countries();
        if (!countries || countries->phase == PendingList<Country>::Phase::waiting) {
            m_layout->addWidget(shippingLabel(QStringLiteral("…")));
            return;
        }
        std::vector<const Country*> entries;
        for (const auto& country : countries->items) {
            const QString code = QString::fromStdString(country.code).toUpper();
            if (std::find(enabled.begin(), enabled.end(), code) == enabled.end())
                continue;
            if (const auto& price = m_state.selectedShippingPrice(); price && !price->prices.find(code.toStdString()))
                continue;
            entries.push_back(&country);
        }
        if (entries.empty())
            return;
        m_layout->addWidget(shippingLabel(t.createOrUpdateOrderForm().shipping().country()));
        auto* box = combo(QStringLiteral("countryPicker"));
        const QString current = m_state.values().shippingCountry.toUpper();
        if (!current.isEmpty())
            box->addItem(t.ordersView().ui().cancelSelection(), QStringLiteral("__cancel"));
        int selected = -1;
        for (const Country* country : entries) {
            const QString code = QString::fromStdString(country->code).toUpper();
            if (code == current)
                selected = box->count();
            box->addItem(localisedName(*country), code);
        }
        if (selected < 0 && !current.isEmpty()) {
            selected = box->count();
            box->addItem(current, current);
        }
        box->setCurrentIndex(selected);
        connect(box, &QComboBox::activated, this, [this, box](int) {
            const QString code = box->currentData().toString();
            if (code == QLatin1String("__cancel"))
                m_state.cancelCountry();
            else
                m_state.chooseCountry(code);
        });
        m_layout->addWidget(box);
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingCountry"), this));
    }

    void addBuiltInGeography(const i18n::Translations& t)
    {
        const auto& v = m_state.values();
        m_layout->addWidget(shippingLabel(t.app().orders().fields().shippingState().label()));
        auto* wilaya = combo(QStringLiteral("wilayaPicker"));
        bool stateIsNumber = false;
        const int stateNumber = v.shippingState.trimmed().toInt(&stateIsNumber);
        for (const auto& state : getAllStates())
            wilaya->addItem(state.code + QStringLiteral("  ") + state.name, state.code.toInt());
        wilaya->setCurrentIndex(stateIsNumber ? wilaya->findData(stateNumber) : -1);
        connect(wilaya, &QComboBox::activated, this, [this, wilaya](int) { m_state.chooseWilaya(wilaya->currentData().toInt()); });
        m_layout->addWidget(wilaya);
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingState"), this));

        m_layout->addWidget(shippingLabel(t.app().orders().fields().shippingCity().label()));
        auto* commune = combo(QStringLiteral("communePicker"));
        const auto communes = getCitiesByStateCode(v.shippingState.trimmed());
        for (const auto& city : communes)
            commune->addItem(city.code + QStringLiteral("  ") + city.name, city.code.toInt());
        int selected = -1;
        if (!v.shippingCity.isEmpty() && !v.shippingState.isEmpty()) {
            bool cityIsNumber = false;
            const int position = v.shippingCity.trimmed().toInt(&cityIsNumber);
            if (cityIsNumber)
                selected = commune->findData(position);
            else
                for (const auto& city : communes)
                    if (city.name == v.shippingCity)
                        selected = commune->findData(city.code.toInt());
        }
        commune->setCurrentIndex(selected);
        connect(commune, &QComboBox::activated, this, [this, commune](int) { m_state.chooseCommune(commune->currentData().toInt()); });
        m_layout->addWidget(commune);
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingCity"), this));
    }

    void addReferenceGeography(const i18n::Translations& t)
    {
        const auto& v = m_state.values();
        const QString country = v.shippingCountry.toUpper();
        m_layout->addWidget(shippingLabel(t.app().orders().fields().shippingState().label()));
        const auto& states = m_state.states();
        if (!states) {
            QPointer<ShippingGeoArea> guard(this);
            QMetaObject::invokeMethod(this, [guard, country] {
                if (guard && !guard->m_state.states())
                    guard->m_state.loadStates(country);
            }, Qt::QueuedConnection);
        }
        if (!states || states->phase == PendingList<State>::Phase::waiting) {
            m_layout->addWidget(shippingLabel(QStringLiteral("…")));
        } else if (states->phase == PendingList<State>::Phase::failed) {
            addPlainField(QStringLiteral("shippingStateText"), v.shippingState, [this](const QString& text) {
                m_state.edit([&](OrderFormValues& x) { x.shippingState = text; });
                m_state.triggerRecalculate();  // the shipping price follows the state typed
            });
        } else {
            std::vector<const State*> kept;
            const auto& price = m_state.selectedShippingPrice();
            const auto* served = price ? price->prices.find(country.toStdString()) : nullptr;
            for (const auto& state : states->items)
                if (!served || served->find(state.code))
                    kept.push_back(&state);
            auto* box = combo(QStringLiteral("statePicker"));
            if (!v.shippingState.isEmpty())
                box->addItem(t.ordersView().ui().cancelSelection(), QStringLiteral("__cancel"));
            int selected = -1;
            for (const State* state : kept) {
                if (QString::fromStdString(state->code) == v.shippingState)
                    selected = box->count();
                box->addItem(localisedName(*state), QString::fromStdString(state->code));
            }
            if (selected < 0 && !v.shippingState.isEmpty()) {
                selected = box->count();
                box->addItem(v.shippingState, v.shippingState);
            }
            box->setCurrentIndex(selected);
            connect(box, &QComboBox::activated, this, [this, box, country](int) {
                const QString code = box->currentData().toString();
                if (code == QLatin1String("__cancel"))
                    m_state.cancelState();
                else
                    m_state.chooseState(country, code);
            });
            m_layout->addWidget(box);
            // Cities of a state matched after the states arrived.
            if (selected >= 0 && !m_state.cities() && m_state.citiesStateCode() != v.shippingState) {
                QPointer<ShippingGeoArea> guard(this);
                const QString code = v.shippingState;
                QMetaObject::invokeMethod(this, [guard, country, code] {
                    if (guard && guard->m_state.citiesStateCode() != code && guard->m_state.values().shippingState == code)
                        guard->m_state.loadCities(country, code);
                }, Qt::QueuedConnection);
            }
        }
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingState"), this));
        if (v.shippingState.isEmpty())
            return;
        m_layout->addWidget(shippingLabel(t.app().orders().fields().shippingCity().label()));
        const auto& cities = m_state.cities();
        if (!cities || cities->phase == PendingList<City>::Phase::waiting) {
            m_layout->addWidget(shippingLabel(QStringLiteral("…")));
        } else if (cities->phase == PendingList<City>::Phase::failed) {
            addPlainField(QStringLiteral("shippingCityText"), v.shippingCity,
                          [this](const QString& text) { m_state.edit([&](OrderFormValues& x) { x.shippingCity = text; }); });
        } else {
            auto* box = combo(QStringLiteral("cityPicker"));
            const QString city = v.shippingCity.trimmed();
            if (!city.isEmpty())
                box->addItem(t.ordersView().ui().cancelSelection(), QStringLiteral("__cancel"));
            int selected = -1;
            for (const auto& entry : cities->items) {
                if (QString::fromStdString(entry.name) == city)
                    selected = box->count();
                box->addItem(localisedName(entry), QString::fromStdString(entry.name));
            }
            if (selected < 0 && !city.isEmpty()) {
                selected = box->count();
                box->addItem(city, city);
            }
            box->setCurrentIndex(selected);
            connect(box, &QComboBox::activated, this, [this, box](int) {
                const QString name = box->currentData().toString();
                m_state.chooseCity(name == QLatin1String("__cancel") ? QString() : name);
            });
            m_layout->addWidget(box);
        }
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingCity"), this));
    }

    void addPlainField(const QString& name, const QString& text, std::function<void(const QString&)> onEdit)
    {
        auto* field = control<QLineEdit>(name);
        if (!field->hasFocus() && field->text() != text)
            field->setText(text);
        connect(field, &QLineEdit::textEdited, this, std::move(onEdit));
        m_layout->addWidget(field);
    }

    void addShippingTypes(const i18n::Translations& t)
    {
        m_layout->addWidget(shippingLabel(t.app().orders().fields().shippingType().label()));
        m_layout->addWidget(shippingError(m_state, QStringLiteral("shippingType"), this));
        auto* row = control<QWidget>(QStringLiteral("shippingTypes"));
        if (!row->layout())
            buildShippingTypes(row);
        const Theme& theme = RootScope::themeOf(this);
        // Held by pointer, not looked up by name: a retired form's names are gone
        // while an answer it asked for may still come in.
        for (const TypeCard& typeCard : m_typeCards) {
            QToolButton* card = typeCard.card;
            QLabel* text = typeCard.label;
            if (!card || !text || !typeCard.icon)
                continue;
            const bool chosen = m_state.values().shippingType == typeCard.type;
            text->setText(shippingTypeText(t, typeCard.type));
            card->setAccessibleName(text->text());
            card->setChecked(chosen);
            typeCard.icon->setColor(chosen ? theme.colors.primary : theme.colors.onSurfaceVariant);
            QFont font = text->font();
            font.setBold(chosen);
            text->setFont(font);
            text->setStyleSheet(chosen ? QStringLiteral("color: %1;").arg(theme.colors.primary.name()) : QString());
            text->setMaximumHeight(2 * QFontMetrics(font).lineSpacing() + 2);
            // Not the theme's 38 px icon button: a card as wide as its third.
            const int height = 8 + 24 + 4 + 2 * QFontMetrics(font).lineSpacing() + 2 + 8;
            const QString unbounded = QStringLiteral("min-width: 0px; max-width: 10000px; min-height: %1px; max-height: %1px;").arg(height);
            card->setStyleSheet(chosen ? QStringLiteral("QToolButton { %3 border: 2px solid %1; border-radius: 12px; background: %2; }")
                                             .arg(theme.colors.primary.name(), theme.colors.primaryContainer.name(), unbounded)
                                       : QStringLiteral("QToolButton { %2 border: 1px solid %1; border-radius: 12px; }")
                                             .arg(theme.colors.outlineVariant.name(), unbounded));
        }
        m_layout->addWidget(row);
    }

    // The three cards of the shipping types, made once; the choice restyles them.
    void buildShippingTypes(QWidget* row)
    {
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        m_typeCards.clear();
        const auto& t = orderFormTexts(this);
        const std::array<std::tuple<ShippingType, const char*, QString>, 3> types{
            std::tuple{ShippingType::home, "home", shippingTypeText(t, ShippingType::home)},
            std::tuple{ShippingType::pickup, "storefront", shippingTypeText(t, ShippingType::pickup)},
            std::tuple{ShippingType::store, "store", shippingTypeText(t, ShippingType::store)}};
        for (const auto& [type, glyph, label] : types) {
            auto* card = new QToolButton(row);
            card->setObjectName(QStringLiteral("shippingType_") + QString::fromLatin1(wireString(type).data()));
            card->setAccessibleName(label);
            card->setCheckable(true);
            // Equal thirds whatever the labels; the label wraps to two lines at most.
            card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            auto* inside = new QVBoxLayout(card);
            inside->setContentsMargins(6, 8, 6, 8);
            inside->setSpacing(4);
            auto* icon = new GlyphView(icons::rounded(glyph), RootScope::themeOf(this).colors.onSurfaceVariant, 24);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(icon, 0, Qt::AlignHCenter);
            auto* text = new QLabel(label);
            text->setObjectName(QStringLiteral("shippingTypeLabel"));
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(text);
            const ShippingType picked = type;
            connect(card, &QToolButton::clicked, this, [this, picked] { m_state.chooseShippingType(picked); });
            h->addWidget(card, 1);
            m_typeCards.push_back({type, card, icon, text});
        }
    }

    OrderFormState& m_state;
    QVBoxLayout* m_layout;
    bool m_built = false;
    QString m_shownValues;
    std::optional<PendingList<Country>> m_shownCountries;
    std::optional<PendingList<State>> m_shownStates;
    std::optional<PendingList<City>> m_shownCities;
    std::optional<PendingList<ShippingPrice>> m_shownPrices;
    std::map<QString, QPointer<QWidget>> m_controls;  // by name
    std::set<QString> m_used;                         // by the build running
    struct TypeCard {
        ShippingType type;
        QPointer<QToolButton> card;
        QPointer<GlyphView> icon;
        QPointer<QLabel> label;
    };
    std::vector<TypeCard> m_typeCards;  // the shipping types row's three cards
};

}  // namespace

OrderSectionCard::OrderSectionCard(const QString& name, Glyph icon, bool open, QWidget* parent)
    : SelvoCard(parent), m_open(open)
{
    setObjectName(name + QStringLiteral("Section"));
    auto* column = contentLayout();
    column->setContentsMargins(14, 10, 14, 12);
    auto* header = new SectionHeaderArea([this] { setOpen(!m_open); });
    header->setObjectName(name + QStringLiteral("Header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new QLabel;
    glyph->setPixmap(glyphIcon(icon, RootScope::themeOf(this).colors.primary, 22).pixmap(22, 22));
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new QLabel;
    m_title->setObjectName(name + QStringLiteral("Title"));
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    texts->addWidget(m_title);
    m_summary = new FittedLabel(1);
    m_summary->setObjectName(name + QStringLiteral("Summary"));
    texts->addWidget(m_summary);
    row->addLayout(texts, 1);
    m_extraSlot = new QWidget;
    auto* extra = new QHBoxLayout(m_extraSlot);
    extra->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_extraSlot);
    m_arrow = new QToolButton;
    m_arrow->setObjectName(name + QStringLiteral("Arrow"));
    m_arrow->setAutoRaise(true);
    connect(m_arrow, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
    row->addWidget(m_arrow);
    column->addWidget(header);
    m_body = new QWidget;
    m_body->setObjectName(name + QStringLiteral("Body"));
    column->addWidget(m_body);
    m_footer = new QWidget;
    m_footer->setObjectName(name + QStringLiteral("Footer"));
    column->addWidget(m_footer);
    setOpen(open);
}

void OrderSectionCard::setTitle(const QString& title)
{
    m_title->setText(title);
}

void OrderSectionCard::setSummary(const QString& summary, const QString& emptyText)
{
    QFont font = m_summary->font();
    font.setItalic(summary.isEmpty());
    m_summary->setFont(font);
    const QString text = summary.isEmpty() ? emptyText : summary;
    // A summary keeps to one line; the empty text wraps rather than lose its words.
    m_summary->setMaxLines(summary.isEmpty() ? 2 : 1);
    m_summary->setToolTip(text);
    m_summary->setText(text);
}

void OrderSectionCard::setHeaderExtra(QWidget* extra)
{
    m_extraSlot->layout()->addWidget(extra);
}

void OrderSectionCard::setOpen(bool open)
{
    const bool changed = open != m_open;
    m_open = open;
    m_body->setVisible(open);
    m_arrow->setIcon(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"),
                               RootScope::themeOf(this).colors.onSurfaceVariant, 22));
    if (changed)
        emit toggled(open);
}

void setErrorLine(QLabel* label, const std::optional<QString>& message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

QWidget* createShippingBody(OrderFormState& state, QWidget* parent)
{
    auto* body = new QWidget(parent);
    body->setObjectName(QStringLiteral("shippingBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& t = orderFormTexts(parent);
    column->addWidget(shippingLabel(t.app().orders().fields().shippingAddress().label()));
    auto* address = new QLineEdit(state.values().shippingAddress);
    address->setObjectName(QStringLiteral("shippingAddress"));
    QObject::connect(address, &QLineEdit::textEdited, body,
                     [&state](const QString& text) { state.edit([&](OrderFormValues& v) { v.shippingAddress = text; }); });
    column->addWidget(address);
    column->addWidget(shippingError(state, QStringLiteral("shippingAddress"), parent));
    auto* geo = new ShippingGeoArea(state, body);
    column->addWidget(geo);
    column->addWidget(shippingLabel(t.app().orders().fields().shippingNote().label()));
    auto* note = new QLineEdit(state.values().shippingNote);
    note->setObjectName(QStringLiteral("shippingNote"));
    note->setPlaceholderText(t.createOrUpdateOrderForm().shipping().notePrintedOnLabel());
    QObject::connect(note, &QLineEdit::textEdited, body,
                     [&state](const QString& text) { state.edit([&](OrderFormValues& v) { v.shippingNote = text; }); });
    column->addWidget(note);
    column->addWidget(shippingError(state, QStringLiteral("shippingNote"), parent));
    QObject::connect(&state, &OrderFormState::changed, body, [&state, address, note] {
        if (!address->hasFocus() && address->text() != state.values().shippingAddress)
            address->setText(state.values().shippingAddress);
        if (!note->hasFocus() && note->text() != state.values().shippingNote)
            note->setText(state.values().shippingNote);
    });
    geo->refresh();
    return body;
}

QString shippingSummary(const OrderFormState& state, const QObject* view)
{
    const auto& v = state.values();
    const QString address = v.shippingAddress.trimmed();
    const QString st = v.shippingState.trimmed();
    const QString city = v.shippingCity.trimmed();
    if (address.isEmpty() && st.isEmpty() && city.isEmpty())
        return {};
    QString country = v.shippingCountry.trimmed().toUpper();
    if (country.isEmpty() && state.store() && state.store()->configs && state.store()->configs->selectedCountry)
        country = QString::fromStdString(*state.store()->configs->selectedCountry).toUpper();
    bool stateIsNumber = false;
    st.toInt(&stateIsNumber);
    const bool referenceLabels = !country.isEmpty() && country != QLatin1String("DZ") && !stateIsNumber;
    const auto& given = state.givenOrder();
    const auto label = [&](const char* key, const std::optional<std::string>& stored, const QString& text) {
        if (given) {
            const Json entry = given->metadata[key];
            if (entry.isString() && !entry->get<std::string>().empty() && stored && QString::fromStdString(*stored) == text)
                return QString::fromStdString(entry->get<std::string>());
        }
        return text;
    };
    QStringList parts{address};
    const auto& stateTexts = orderFormTexts(view).state();
    if (!st.isEmpty())
        parts << (referenceLabels ? label("shippingStateLabel", given ? given->shippingState : std::nullopt, st)
                                  : wilayaName(stateTexts, st));
    if (!city.isEmpty()) {
        if (referenceLabels)
            parts << label("shippingCityLabel", given ? given->shippingCity : std::nullopt, city);
        else
            parts << communeName(stateTexts, st, city).value_or(city);
    }
    return joinedSummary(parts);
}

}  // namespace selvo::ui
