// The per-product Meta and TikTok pixel panels: which of the store's pixels
// this product uses and which events its orders and drafts send.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace selvo::ui {

namespace {

using namespace product_integrations;

constexpr std::array<MetaPixelEvent, 6> kMetaEvents = {MetaPixelEvent::none,       MetaPixelEvent::lead,
                                                       MetaPixelEvent::purchase,   MetaPixelEvent::viewContent,
                                                       MetaPixelEvent::addToCart, MetaPixelEvent::initiateCheckout};
constexpr std::array<TiktokPixelEvent, 10> kTiktokEvents = {
    TiktokPixelEvent::none,           TiktokPixelEvent::viewContent,      TiktokPixelEvent::addToWishlist,
    TiktokPixelEvent::search,         TiktokPixelEvent::addPaymentInfo,   TiktokPixelEvent::addToCart,
    TiktokPixelEvent::initiateCheckout, TiktokPixelEvent::placeAnOrder,   TiktokPixelEvent::completeRegistration,
    TiktokPixelEvent::purchase};

struct PixelEntry {
    std::string id;
    QString title;
};

// What differs between the two pixel panels.
template <class Data, class Event>
struct PixelKind {
    QString objectName;
    QString logo;
    bool tintWhenSelected = true;  // Meta is tinted blue; TikTok keeps its colours
    bool boundedList = true;       // Meta's list is 60..220 high
    bool followsStore = false;     // TikTok rebuilds its list on store changes
    std::vector<std::string> (*toggle)(std::vector<std::string>, const std::string&, bool);
    std::vector<PixelEntry> (*pixels)(const std::optional<Store>&);
    const Event* events;
    std::size_t eventCount;
};

std::vector<PixelEntry> metaPixelsOf(const std::optional<Store>& store)
{
    std::vector<PixelEntry> pixels;
    if (store && store->integrations.metaPixel)
        for (const auto& pixel : store->integrations.metaPixel->pixels)
            pixels.push_back({pixel.id, QString::fromStdString(pixel.name)});
    return pixels;
}

std::vector<PixelEntry> tiktokPixelsOf(const std::optional<Store>& store)
{
    std::vector<PixelEntry> pixels;
    if (store && store->integrations.tiktokPixel)
        for (const auto& pixel : store->integrations.tiktokPixel->pixels)
            pixels.push_back({pixel.id, QString::fromStdString(pixel.name.empty() ? pixel.id : pixel.name)});
    return pixels;
}

std::optional<Store> currentStore(const QObject* context)
{
    if (ReraviriStoresBloc* bloc = ReraviriStoresBloc::of(context))
        return bloc->state().store;
    return std::nullopt;
}

QString eventTitle(const QObject* view, MetaPixelEvent event)
{
    return localizedMetaPixelEventTitle(view, event);
}

QString eventTitle(const QObject* view, TiktokPixelEvent event)
{
    return localizedTiktokPixelEventTitle(view, event);
}

// The panel body shared by both kinds; `Data` is the record, `Event` its event enum.
template <class Data, class Event>
class PixelDialog final {
public:
    struct Texts {
        Wording title, description, listTitle, storeDefault, objectiveLabel, draftLabel, empty, emptyHint, noteTitle, note;
    };

    static QCoro::Task<std::optional<Data>> show(QWidget* context, Data data, std::function<QCoro::Task<>(Data)> onSave,
                                                 PixelKind<Data, Event> kind, Texts texts)
    {
        auto state = std::make_shared<State>();
        state->enabled = data.enabled;
        state->selected = data.ids ? data.ids->vector() : std::vector<std::string>();
        state->objective = data.objective;
        state->draftObjective = data.draftObjective;

        auto* panel = new IntegrationPanel(context, kind.objectName, [state, onSave]() -> QCoro::Task<std::any> {
            Data record;
            record.enabled = state->enabled;
            record.ids = savedPixelIds(state->selected);
            record.objective = state->objective;
            record.draftObjective = state->draftObjective;
            if (onSave) {
                auto saving = onSave(record);
                co_await std::move(saving);
            }
            co_return std::any(record);
        });
        const Theme& theme = RootScope::themeOf(context);
        QWidget* logo = integrationLogo(nullptr, kind.logo, std::nullopt);
        IntegrationHeader* header = panelHeader(logo, texts.title, texts.description, context);
        header->setObjectName(QStringLiteral("pixelHeader"));
        panel->setHeader(header);
        const auto refreshHeader = [state, header, logo, kind] {
            const bool any = !state->selected.empty();
            header->setEnabledBadge(any);
            const QColor grey(0x9E, 0x9E, 0x9E);
            const std::optional<QColor> tint =
                any ? (kind.tintWhenSelected ? std::optional<QColor>(QColor(0x18, 0x77, 0xF2)) : std::nullopt)
                    : std::optional<QColor>(grey);
            setIntegrationLogo(logo, kind.logo, tint);
        };
        refreshHeader();

        QVBoxLayout* body = panel->body();
        body->addWidget(sectionTitle(panel, texts.listTitle));
        auto* card = new SelvoCard(panel);
        card->setObjectName(QStringLiteral("pixelList"));
        auto* scroll = new QScrollArea(card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        if (kind.boundedList) {
            card->setMinimumHeight(60);
            card->setMaximumHeight(220);
        } else {
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        card->contentLayout()->addWidget(scroll);
        body->addWidget(card);

        QPointer<QScrollArea> list(scroll);
        auto fill = std::make_shared<std::function<void()>>();
        *fill = [state, list, kind, texts, refreshHeader, theme, caller = QPointer<QWidget>(context), bounded = kind.boundedList] {
            if (!list || !caller)
                return;
            auto* rows = new QWidget;
            auto* column = new QVBoxLayout(rows);
            column->setContentsMargins(4, 4, 4, 4);
            column->setSpacing(0);
            const std::vector<PixelEntry> pixels = kind.pixels(currentStore(caller));
            if (pixels.empty()) {
                if (!texts.emptyHint.isEmpty())
                    column->addWidget(new GlyphView(icons::infoOutline(), QColor(0x1E, 0x88, 0xE5), 28, rows), 0, Qt::AlignHCenter);
                auto* empty = new QLabel(rows);
                showWording(empty, texts.empty, caller.data());
                empty->setObjectName(QStringLiteral("pixelListEmpty"));
                empty->setAlignment(Qt::AlignCenter);
                empty->setWordWrap(true);
                empty->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x75, 0x75, 0x75).name()));
                column->addWidget(empty);
                if (!texts.emptyHint.isEmpty()) {
                    auto* hint = new QLabel(rows);
                    showWording(hint, texts.emptyHint, caller.data());
                    hint->setAlignment(Qt::AlignCenter);
                    hint->setWordWrap(true);
                    hint->setFont(theme.text.bodySmall.font());
                    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
                    column->addWidget(hint);
                }
            }
            for (const PixelEntry& pixel : pixels) {
                const bool checked = std::find(state->selected.begin(), state->selected.end(), pixel.id) != state->selected.end();
                const std::string id = pixel.id;
                column->addWidget(checkRow(rows, pixel.title, QString::fromStdString(pixel.id), checked,
                                           QStringLiteral("pixel-") + QString::fromStdString(pixel.id),
                                           [state, id, kind, refreshHeader](bool on) {
                                               state->selected = kind.toggle(state->selected, id, on);
                                               refreshHeader();
                                           }));
            }
            column->addStretch(1);
            // The rows go through the kit's retire: a row holding the focus
            // hands it to its successor (setWidget would delete it at once).
            if (QWidget* shown = list->widget()) {
                retireWidget(shown);
                list->takeWidget();
            }
            list->setWidget(rows);
            if (!bounded)
                list->setMinimumHeight(rows->sizeHint().height());
        };
        (*fill)();
        if (kind.followsStore)
            if (ReraviriStoresBloc* bloc = ReraviriStoresBloc::of(context))
                QObject::connect(bloc, &ReraviriStoresBloc::stateChanged, panel, [fill] { (*fill)(); });

        if (!texts.note.isEmpty())
            body->addWidget(noteCard(panel, texts.noteTitle, texts.note));

        auto* events = new SelvoCard(panel);
        // One under the other: side by side, a French "store default" is cut in a 460 px panel.
        auto* eventRow = new QVBoxLayout;
        eventRow->setContentsMargins(12, 12, 12, 12);
        eventRow->setSpacing(12);
        events->contentLayout()->addLayout(eventRow);
        eventRow->addWidget(eventField(panel, kind, texts, texts.objectiveLabel, state->objective, QStringLiteral("pixelObjective"),
                                       [state](std::optional<Event> e) { state->objective = e; }),
                            0);
        eventRow->addWidget(eventField(panel, kind, texts, texts.draftLabel, state->draftObjective,
                                       QStringLiteral("pixelDraftObjective"),
                                       [state](std::optional<Event> e) { state->draftObjective = e; }),
                            0);
        body->addWidget(events);

        Route* route = openIntegrationPanel(context, panel);
        auto result = route->result<Data>();
        co_return co_await result;
    }

private:
    struct State {
        bool enabled = true;
        std::vector<std::string> selected;
        std::optional<Event> objective;
        std::optional<Event> draftObjective;
    };

    // A read-only choice: "Store default" (none) then every event by its title.
    static QWidget* eventField(QWidget* parent, const PixelKind<Data, Event>& kind, const Texts& texts, Wording label,
                               std::optional<Event> value, const QString& name, std::function<void(std::optional<Event>)> onPick)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* box = new QWidget(parent);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* caption = new QLabel(box);
        showWording(caption, std::move(label), parent);
        caption->setWordWrap(true);
        caption->setFont(theme.text.bodySmall.font());
        column->addWidget(caption);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* brand = new QLabel(box);
        brand->setPixmap(QPixmap::fromImage(QImage(kind.logo).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        line->addWidget(brand);
        auto* combo = new QComboBox(box);
        combo->setObjectName(name);
        combo->setMinimumContentsLength(8);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->addItem(QString());
        for (std::size_t i = 0; i < kind.eventCount; ++i)
            combo->addItem(QString(), static_cast<int>(kind.events[i]));
        showInLanguage(combo, parent, [combo, kind, storeDefault = texts.storeDefault](const i18n::Translations& t) {
            combo->setItemText(0, storeDefault.in(t));
            for (std::size_t i = 0; i < kind.eventCount; ++i)
                combo->setItemText(int(i) + 1, eventTitle(combo, kind.events[i]));
        });
        combo->setCurrentIndex(value ? static_cast<int>(std::find(kind.events, kind.events + kind.eventCount, *value) - kind.events) + 1
                                     : 0);
        QObject::connect(combo, &QComboBox::activated, box, [combo, onPick](int index) {
            if (index <= 0)
                onPick(std::nullopt);
            else
                onPick(static_cast<Event>(combo->itemData(index).toInt()));
        });
        line->addWidget(combo, 1);
        column->addLayout(line);
        return box;
    }
};

}  // namespace

QString localizedMetaPixelEventTitle(const QObject* view, MetaPixelEvent event)
{
    return localizedMetaPixelEventTitle(builderTranslations(view), event);
}

QString localizedMetaPixelEventTitle(const i18n::Translations& t, MetaPixelEvent event)
{
    const auto& e = t.integrations().metaPixel().eventDialog().events();
    switch (event) {
    case MetaPixelEvent::none:
        return e.none().title();
    case MetaPixelEvent::lead:
        return e.lead().title();
    case MetaPixelEvent::purchase:
        return e.purchase().title();
    case MetaPixelEvent::viewContent:
        return e.viewContent().title();
    case MetaPixelEvent::addToCart:
        return e.addToCart().title();
    case MetaPixelEvent::initiateCheckout:
        return e.initiateCheckout().title();
    }
    return e.none().title();
}

QString localizedTiktokPixelEventTitle(const QObject* view, TiktokPixelEvent event)
{
    return localizedTiktokPixelEventTitle(builderTranslations(view), event);
}

QString localizedTiktokPixelEventTitle(const i18n::Translations& t, TiktokPixelEvent event)
{
    const auto& e = t.integrations().tiktokPixel().eventDialog().events();
    switch (event) {
    case TiktokPixelEvent::none:
        return e.none().title();
    case TiktokPixelEvent::viewContent:
        return e.viewContent().title();
    case TiktokPixelEvent::addToWishlist:
        return e.addToWishlist().title();
    case TiktokPixelEvent::search:
        return e.search().title();
    case TiktokPixelEvent::addPaymentInfo:
        return e.addPaymentInfo().title();
    case TiktokPixelEvent::addToCart:
        return e.addToCart().title();
    case TiktokPixelEvent::initiateCheckout:
        return e.initiateCheckout().title();
    case TiktokPixelEvent::placeAnOrder:
        return e.placeAnOrder().title();
    case TiktokPixelEvent::completeRegistration:
        return e.completeRegistration().title();
    case TiktokPixelEvent::purchase:
        return e.purchase().title();
    }
    return e.none().title();
}

QCoro::Task<std::optional<MetaPixelData>> showMetaPixelIntegrationDataEditDialog(
    QWidget* context, MetaPixelData data, std::function<QCoro::Task<>(MetaPixelData)> onSave)
{
    const auto d = [](const i18n::Translations& t) -> const auto& {
        return t.merchantStoreProductsCreateView().integrations().metaPixel().productDialog();
    };
    const auto app = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().metaPixel(); };
    using D = std::decay_t<decltype(d(std::declval<const i18n::Translations&>()))>;
    using App = std::decay_t<decltype(app(std::declval<const i18n::Translations&>()))>;
    PixelKind<MetaPixelData, MetaPixelEvent> kind{QStringLiteral("metaPixelDialog"),
                                                  QStringLiteral(":/assets/integrations/meta/icon.png"),
                                                  true,
                                                  true,
                                                  false,
                                                  &toggledMetaPixel,
                                                  &metaPixelsOf,
                                                  kMetaEvents.data(),
                                                  kMetaEvents.size()};
    PixelDialog<MetaPixelData, MetaPixelEvent>::Texts texts{sectionText(app, &App::metaPixel),
                                                           sectionText(app, &App::connectYourStoreToMetaPixel),
                                                           sectionText(d, &D::selectPixels),
                                                           sectionText(d, &D::storeDefault),
                                                           sectionText(d, &D::orderSubmitEvent),
                                                           sectionText(d, &D::draftEvent),
                                                           sectionText(d, &D::noPixelsConfiguredInStore),
                                                           Wording(),
                                                           sectionText(d, &D::note),
                                                           sectionText(d, &D::defaultFollowsYourStoreIntegrationSettings)};
    return PixelDialog<MetaPixelData, MetaPixelEvent>::show(context, std::move(data), std::move(onSave), kind, texts);
}

QCoro::Task<std::optional<TiktokPixelData>> showTiktokPixelIntegrationDataEditDialog(
    QWidget* context, TiktokPixelData data, std::function<QCoro::Task<>(TiktokPixelData)> onSave)
{
    const auto d = [](const i18n::Translations& t) -> const auto& {
        return t.merchantStoreProductsCreateView().integrations().tiktokPixel().productDialog();
    };
    const auto app = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().tiktokPixel(); };
    using D = std::decay_t<decltype(d(std::declval<const i18n::Translations&>()))>;
    using App = std::decay_t<decltype(app(std::declval<const i18n::Translations&>()))>;
    PixelKind<TiktokPixelData, TiktokPixelEvent> kind{QStringLiteral("tiktokPixelDialog"),
                                                      QStringLiteral(":/assets/integrations/tiktok/icon.png"),
                                                      false,
                                                      false,
                                                      true,
                                                      &toggledTiktokPixel,
                                                      &tiktokPixelsOf,
                                                      kTiktokEvents.data(),
                                                      kTiktokEvents.size()};
    PixelDialog<TiktokPixelData, TiktokPixelEvent>::Texts texts{sectionText(app, &App::tikTokPixel),
                                                               sectionText(app, &App::connectYourStoreToTikTokPixel),
                                                               sectionText(d, &D::selectTikTokPixels),
                                                               sectionText(d, &D::storeDefault),
                                                               sectionText(d, &D::orderEventType),
                                                               sectionText(d, &D::draftEventType),
                                                               sectionText(d, &D::noTikTokPixelsConfiguredInStore),
                                                               sectionText(d, &D::setUpTikTokPixelsInStore),
                                                               Wording(),
                                                               Wording()};
    return PixelDialog<TiktokPixelData, TiktokPixelEvent>::show(context, std::move(data), std::move(onSave), kind, texts);
}

}  // namespace selvo::ui
