#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_modifiers.h"

#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/field_ai.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_rules.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/offer_addon_forms.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_session.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace selvo::ui {

namespace {

enum class Section { variants, offers, addons };

// The header row of a section: a press outside its buttons toggles the switch.
class SectionHeader final : public QWidget {
public:
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
};

struct SectionTexts {
    QString title, confirmTitle, confirmBody, addAbove, emptyTitle, emptyHint, emptyButton;
    const char* icon;
};

class ModifiersPanel final : public QWidget {
public:
    ModifiersPanel(ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams, ProductAiCallsRef ai,
                   QWidget* context)
        : m_model(model), m_seams(std::move(seams)), m_ai(std::move(ai)),
          m_suggestions(product_ai::composerSuggestions(storeOf(context), model)), m_context(context)
    {
        setObjectName(QStringLiteral("modifiersPanel"));
        layOutInDirectionOf(this, context);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(12);
        for (Section section : {Section::variants, Section::offers, Section::addons})
            column->addWidget(buildSection(section));
        column->addStretch();
        connect(&m_model, &ProductEditorModel::changed, this, &ModifiersPanel::render);
        connect(&m_model, &ProductEditorModel::formRefreshed, this, [this] { m_rebuildWizard = true; render(); });
        if (auto* stores = ReraviriStoresBloc::of(context)) {
            // The panel may still be closing when its editor (and the model) went.
            const auto following = connect(stores, &ReraviriStoresBloc::stateChanged, this, &ModifiersPanel::render);
            connect(&m_model, &QObject::destroyed, this, [following] { disconnect(following); });
        }
        onLanguageChange(this, [this] { render(); });  // the prices name the currency in the language
        render();
    }

private:
    struct SectionView {
        QCheckBox* toggle = nullptr;
        QWidget* body = nullptr;
        QPushButton* addAbove = nullptr;
        QWidget* empty = nullptr;
        ModifierCardList* cards = nullptr;
        QWidget* wizard = nullptr;
        QVBoxLayout* bodyColumn = nullptr;
    };

    static const Store* storeOf(const QObject* view)
    {
        const ReraviriStoresBloc* stores = view ? ReraviriStoresBloc::of(view) : nullptr;
        return stores && stores->state().store ? &*stores->state().store : nullptr;
    }

    SectionTexts textsOf(Section section) const { return textsIn(editorTexts(m_context ? m_context.data() : this), section); }

    static SectionTexts textsIn(const i18n::Translations& t, Section section)
    {
        const auto& e = t.merchantStoreProductsCreateView();
        switch (section) {
        case Section::variants:
            return {e.modifiers().variants(), e.modifiers().variants(), e.modifiers().addProductVariants(), {}, {}, {}, {},
                    "style"};
        case Section::offers:
            return {e.modifiers().offers(), e.modifiers().offers(), e.modifiers().addProductOffers(),
                    e.modifiers().addOfferButton(), e.offers().noOffersYet(), e.offers().addOfferFirstForItTo(),
                    e.offers().addOffer(), "local_offer"};
        case Section::addons:
            return {e.addons().addons(), e.addons().deleteAllConfirm().addons(),
                    e.addons().deleteAllConfirm().confirmDeleteAllAddons(), e.addons().addNew(), e.addons().noAddonsYet(),
                    e.addons().addAddonFirstForItTo(), e.addons().addNew(), "add_box"};
        }
        return {};
    }

    // One of a section's texts, read again on a language change.
    static Wording sectionWording(Section section, QString SectionTexts::*text)
    {
        return [section, text](const i18n::Translations& t) { return textsIn(t, section).*text; };
    }

    QWidget* textsSource() { return m_context ? m_context.data() : this; }

    static const char* keyOf(Section section)
    {
        return section == Section::variants ? "variants" : section == Section::offers ? "offers" : "addons";
    }

    QWidget* buildSection(Section section)
    {
        const SectionTexts texts = textsOf(section);
        const Theme& theme = RootScope::themeOf(m_context ? m_context.data() : this);
        const QString key = QString::fromLatin1(keyOf(section));
        auto* card = new SelvoCard(this);
        card->setObjectName(key + QStringLiteral("Section"));
        card->contentLayout()->setContentsMargins(14, 8, 14, 12);
        auto* header = new SectionHeader(card);
        header->setObjectName(key + QStringLiteral("Header"));
        header->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(new GlyphView(icons::rounded(texts.icon), theme.colors.primary, 22, header));
        auto* title = new QLabel(header);
        showWording(title, sectionWording(section, &SectionTexts::title), textsSource());
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        alignToLayout(title);
        row->addWidget(title, 1);
        row->addWidget(enhanceButton(section, header));
        SectionView& view = m_views[int(section)];
        view.toggle = new QCheckBox(header);
        view.toggle->setObjectName(key + QStringLiteral("Switch"));
        row->addWidget(view.toggle);
        header->onTap = [this, section] { requestToggle(section, !isOn(section)); };
        connect(view.toggle, &QCheckBox::clicked, this, [this, section](bool on) {
            m_views[int(section)].toggle->setChecked(!on);  // the state decides
            requestToggle(section, on);
        });
        card->contentLayout()->addWidget(header);
        view.body = new QWidget(card);
        view.bodyColumn = new QVBoxLayout(view.body);
        view.bodyColumn->setContentsMargins(0, 6, 0, 0);
        view.bodyColumn->setSpacing(8);
        card->contentLayout()->addWidget(view.body);
        if (section == Section::variants)
            return card;
        view.addAbove = new QPushButton(view.body);
        showWording(view.addAbove, sectionWording(section, &SectionTexts::addAbove), textsSource());
        view.addAbove->setObjectName(key + QStringLiteral("AddAbove"));
        view.addAbove->setProperty("variant", QStringLiteral("outlined"));
        view.addAbove->setIcon(glyphIcon(icons::rounded("add"), theme.colors.primary, 16));
        connect(view.addAbove, &QPushButton::clicked, this, [this, section] { add(section); });
        view.bodyColumn->addWidget(view.addAbove);
        view.empty = emptyState(section, texts, view.body);
        view.bodyColumn->addWidget(view.empty);
        view.cards = new ModifierCardList(view.body);
        view.cards->setObjectName(key + QStringLiteral("Cards"));
        view.cards->onEdit = [this, section](int index) { edit(section, index); };
        view.cards->onRemove = [this, section](int index) { remove(section, index); };
        view.cards->onReorder = [this, section](int from, int to) { reorder(section, from, to); };
        view.bodyColumn->addWidget(view.cards);
        return card;
    }

    QWidget* emptyState(Section section, const SectionTexts& texts, QWidget* parent)
    {
        const Theme& theme = RootScope::themeOf(m_context ? m_context.data() : this);
        const QString key = QString::fromLatin1(keyOf(section));
        auto* box = new SelvoCard(SelvoCard::Options{.radius = 14, .side = theme.colors.outlineVariant}, parent);
        box->setObjectName(key + QStringLiteral("Empty"));
        box->contentLayout()->setContentsMargins(16, 16, 16, 16);
        box->contentLayout()->setSpacing(6);
        box->contentLayout()->addWidget(new GlyphView(icons::rounded(texts.icon), theme.colors.primary, 32, box), 0,
                                        Qt::AlignHCenter);
        auto* title = new QLabel(box);
        showWording(title, sectionWording(section, &SectionTexts::emptyTitle), textsSource());
        title->setObjectName(key + QStringLiteral("EmptyTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setAlignment(Qt::AlignCenter);
        auto* hint = new QLabel(box);
        showWording(hint, sectionWording(section, &SectionTexts::emptyHint), textsSource());
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        auto* button = new QPushButton(box);
        showWording(button, sectionWording(section, &SectionTexts::emptyButton), textsSource());
        button->setObjectName(key + QStringLiteral("EmptyAdd"));
        button->setProperty("variant", QStringLiteral("filled"));
        button->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 16));
        connect(button, &QPushButton::clicked, this, [this, section] { add(section); });
        box->contentLayout()->addWidget(title);
        box->contentLayout()->addWidget(hint);
        box->contentLayout()->addWidget(button, 0, Qt::AlignHCenter);
        return box;
    }

    QWidget* enhanceButton(Section section, QWidget* parent)
    {
        static const char* improve[] = {
            "Improve or generate product variants (e.g. colors, sizes) based on the product. Change ONLY the variant field; "
            "keep all other product fields unchanged.",
            "Improve or generate product offers (promo codes, bundle deals) based on the product. Change ONLY the offers "
            "array; keep all other product fields unchanged.",
            "Improve or generate product addons (optional extras, upsells) based on the product. Change ONLY the addons "
            "array; keep all other product fields unchanged."};
        static const char* generate[] = {
            "Generate product variants (e.g. colors, sizes) from the product name, description, and attachments. Return "
            "full product JSON with only the variant field set; keep other fields unchanged.",
            "Generate product offers (e.g. promo codes, bundle deals) from the product. Return full product JSON with only "
            "the offers array set; keep other fields unchanged.",
            "Generate product addons (optional extras, upsells) from the product. Return full product JSON with only the "
            "addons array set; keep other fields unchanged."};
        const int i = int(section);
        EnhanceButtonOptions options;
        options.enhancePrompt = QString::fromLatin1(improve[i]);
        options.generatePrompt = QString::fromLatin1(generate[i]);
        options.currentValue = [this, section]() -> std::optional<QString> {
            const ProductEditorValues& v = m_model.values();
            const bool set = section == Section::variants ? v.variant.has_value()
                             : section == Section::offers ? v.offers && !v.offers->empty()
                                                          : v.addons && !v.addons->empty();
            return set ? std::optional(QStringLiteral("set")) : std::nullopt;
        };
        QPointer<ModifiersPanel> self(this);
        ProductEditorModel* model = &m_model;
        QPointer<QWidget> context = m_context;
        options.onApply = [self, model, context, section](const Json& reply) {
            bool complete = true;
            model->edit([&](ProductEditorValues& v) {
                complete = product_ai::applyModifierReply(v, reply, keyOf(section) == std::string("variants")
                                                                        ? "variant" : keyOf(section));
            }, true);
            if (self)
                showAppliedSnackBar(self, complete);
            else if (context)
                showAppliedSnackBar(context, complete);
        };
        options.mediaAttachments = liveProductMedia(m_model);
        options.suggestions = m_suggestions;
        options.defaultSearchGrounding = false;
        options.tapOpensPromptEditor = true;
        auto* button = new EnhanceButton(ProductAiSession::of(m_model, m_ai), m_seams, std::move(options), parent);
        button->setObjectName(QString::fromLatin1(keyOf(section)) + QStringLiteral("Enhance"));
        return button;
    }

    bool isOn(Section section) const
    {
        const ProductEditorValues& v = m_model.values();
        return section == Section::variants ? v.variant.has_value()
               : section == Section::offers ? v.offers.has_value()
                                            : v.addons.has_value();
    }

    QCoro::Task<> requestToggle(Section section, bool on)
    {
        if (on == isOn(section))
            co_return;
        if (on) {
            m_model.edit([section](ProductEditorValues& v) {
                if (section == Section::variants)
                    v.variant = ProductVariant{};
                else if (section == Section::offers)
                    v.offers = List<ProductOffer>();
                else
                    v.addons = List<ProductAddon>();
            });
            co_return;
        }
        QPointer<ModifiersPanel> self(this);
        auto asking = askToConfirm(
            this, [section](const i18n::Translations& t) { return textsIn(t, section).confirmTitle; },
            [section](const i18n::Translations& t) { return textsIn(t, section).confirmBody; },
            [](const i18n::Translations& t) { return t.g().cancel(); }, kitWording(&KitTexts::confirm));
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
        m_model.edit([section](ProductEditorValues& v) {
            if (section == Section::variants)
                v.variant.reset();
            else if (section == Section::offers)
                v.offers.reset();
            else
                v.addons.reset();
        });
    }

    // The store's currency in the language the panel shows, read again on each use.
    Wording currencySymbol() const
    {
        const Store* store = storeOf(m_context ? m_context.data() : this);
        if (!store || !getCurrency(store->configs))
            return {};
        return [configs = store->configs](const i18n::Translations& t) { return storeCurrencySymbol(configs, t); };
    }

    QCoro::Task<> add(Section section)
    {
        QPointer<ModifiersPanel> self(this);
        if (section == Section::offers) {
            const std::optional<ProductOffer> offer = co_await showOfferFormPanel(this, currencySymbol(), std::nullopt);
            if (self && offer)
                m_model.edit([&](ProductEditorValues& v) { v.offers = v.offers.value_or(List<ProductOffer>()).appended(*offer); });
        } else {
            const std::optional<ProductAddon> addon = co_await showAddonFormPanel(this, productId(), currencySymbol(), std::nullopt);
            if (self && addon)
                m_model.edit([&](ProductEditorValues& v) { v.addons = v.addons.value_or(List<ProductAddon>()).appended(*addon); });
        }
    }

    std::optional<QString> productId() const
    {
        if (m_model.mode() == ProductEditorMode::create)
            return std::nullopt;
        return QString::fromStdString(m_model.id());
    }

    QCoro::Task<> edit(Section section, int index)
    {
        QPointer<ModifiersPanel> self(this);
        if (section == Section::offers) {
            const ProductOffer old = m_model.values().offers->at(std::size_t(index));
            const std::optional<ProductOffer> offer = co_await showOfferFormPanel(this, currencySymbol(), old);
            if (!self || !offer || !m_model.values().offers)
                co_return;
            if (auto next = modifiers::withFirstReplaced(*m_model.values().offers, old, *offer))
                m_model.edit([&](ProductEditorValues& v) { v.offers = *next; });
        } else {
            const ProductAddon old = m_model.values().addons->at(std::size_t(index));
            const std::optional<ProductAddon> addon = co_await showAddonFormPanel(this, productId(), currencySymbol(), old);
            if (!self || !addon || !m_model.values().addons)
                co_return;
            if (auto next = modifiers::withFirstReplaced(*m_model.values().addons, old, *addon))
                m_model.edit([&](ProductEditorValues& v) { v.addons = *next; });
        }
    }

    QCoro::Task<> remove(Section section, int index)
    {
        QPointer<ModifiersPanel> self(this);
        const bool offers = section == Section::offers;
        const std::string title = offers ? m_model.values().offers->at(std::size_t(index)).title
                                         : m_model.values().addons->at(std::size_t(index)).title;
        std::optional<ProductOffer> offer;
        std::optional<ProductAddon> addon;
        if (offers)
            offer = m_model.values().offers->at(std::size_t(index));
        else
            addon = m_model.values().addons->at(std::size_t(index));
        auto asking = askToConfirm(
            this, [](const i18n::Translations& t) { return t.g().deleteLabel(); },
            [named = QString::fromStdString(title)](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().modifiers().removeQuestion(named);
            },
            [](const i18n::Translations& t) { return t.g().cancel(); }, kitWording(&KitTexts::confirm), true);
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
        m_model.edit([&](ProductEditorValues& v) {
            if (offer && v.offers)
                v.offers = modifiers::withoutEqual(*v.offers, *offer);
            if (addon && v.addons)
                v.addons = modifiers::withoutEqual(*v.addons, *addon);
        });
    }

    void reorder(Section section, int from, int to)
    {
        // The list as it was last shown.
        if (section == Section::offers && m_shownOffers)
            m_model.edit([&](ProductEditorValues& v) { v.offers = modifiers::reordered(*m_shownOffers, from, to); });
        else if (section == Section::addons && m_shownAddons)
            m_model.edit([&](ProductEditorValues& v) { v.addons = modifiers::reordered(*m_shownAddons, from, to); });
    }

    void render()
    {
        const ProductEditorValues& v = m_model.values();
        const QString symbol = currencySymbol().in(editorTexts(textsSource()));
        for (Section section : {Section::variants, Section::offers, Section::addons}) {
            SectionView& view = m_views[int(section)];
            view.toggle->setChecked(isOn(section));
            view.body->setVisible(isOn(section));
        }
        renderVariants();
        m_shownOffers = v.offers;
        m_shownAddons = v.addons;
        if (v.offers) {
            std::vector<ModifierCard> cards;
            for (const ProductOffer& offer : *v.offers)
                cards.push_back({.title = QString::fromStdString(offer.title),
                                 .code = QString::fromStdString(offer.code),
                                 .subtitle = offer.subtitle ? std::optional(QString::fromStdString(*offer.subtitle)) : std::nullopt,
                                 .price = modifiers::priceText(offer.price, symbol),
                                 .freeDelivery = offer.freeShipping});
            showCards(m_views[int(Section::offers)], std::move(cards));
        }
        if (v.addons) {
            std::vector<ModifierCard> cards;
            for (const ProductAddon& addon : *v.addons)
                cards.push_back({.title = QString::fromStdString(addon.title),
                                 .subtitle = addon.subtitle ? std::optional(QString::fromStdString(*addon.subtitle)) : std::nullopt,
                                 .price = modifiers::priceText(addon.price, symbol),
                                 .image = true,
                                 .photoUrl = addon.photoUrl ? std::optional(QString::fromStdString(*addon.photoUrl)) : std::nullopt});
            showCards(m_views[int(Section::addons)], std::move(cards));
        }
    }

    static void showCards(SectionView& view, std::vector<ModifierCard> cards)
    {
        const bool empty = cards.empty();
        view.addAbove->setVisible(!empty);
        view.empty->setVisible(empty);
        view.cards->setVisible(!empty);
        view.cards->setCards(std::move(cards));
    }

    void renderVariants()
    {
        SectionView& view = m_views[int(Section::variants)];
        const std::optional<ProductVariant>& variant = m_model.values().variant;
        if (!variant) {
            retireWidget(view.wizard);
            view.wizard = nullptr;
            return;
        }
        if (view.wizard && !m_rebuildWizard)
            return;
        m_rebuildWizard = false;
        retireWidget(view.wizard);
        QStringList media;
        for (const std::string& url : m_model.values().media)
            media << QString::fromStdString(url);
        if (m_seams && m_seams->variantsWizard) {
            ProductEditorModel* model = &m_model;
            // Built under the editor, which is in the window already, so it reads the
            // window's language and theme; the layout below takes it over.
            QWidget* builtUnder = m_context ? m_context.data() : view.body;
            view.wizard = m_seams->variantsWizard(builtUnder, variant, media, [model](const std::optional<ProductVariant>& next) {
                model->edit([&next](ProductEditorValues& v) { v.variant = next; });
            });
        } else {
            auto* later = new QLabel(view.body);
            showWording(later, [](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().modifiers().variantsEditorLater();
            }, textsSource());
            later->setObjectName(QStringLiteral("variantsWizardPlaceholder"));
            later->setWordWrap(true);
            alignToLayout(later);
            view.wizard = later;
        }
        view.bodyColumn->addWidget(view.wizard);
    }

    ProductEditorModel& m_model;
    std::shared_ptr<const ProductToolsSeams> m_seams;
    ProductAiCallsRef m_ai;
    std::vector<Attachment> m_suggestions;  // taken when the panel opened
    QPointer<QWidget> m_context;
    SectionView m_views[3];
    std::optional<List<ProductOffer>> m_shownOffers;
    std::optional<List<ProductAddon>> m_shownAddons;
    bool m_rebuildWizard = false;
};

}  // namespace

void showModifiersPanel(QWidget* context, ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams,
                        ProductAiCallsRef ai)
{
    auto* panel = new ModifiersPanel(model, std::move(seams), std::move(ai), context);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("modifiersPanelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panel);
    openPanel(context, new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .frosted = false}));
}

}  // namespace selvo::ui
