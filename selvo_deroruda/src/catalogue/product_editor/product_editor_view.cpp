#include "selvo_deroruda/src/catalogue/product_editor/product_editor_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/catalogue/product_editor/advanced_settings_panel.h"
#include "selvo_deroruda/src/catalogue/product_editor/category_card.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/main_fields.h"
#include "selvo_deroruda/src/catalogue/product_editor/media_grid.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/catalogue/product_editor/shipping_card.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

// A field changed elsewhere as the product holds it now (a long text or a
// choice by its label alone).
Wording changedMeanwhileWording(const std::set<std::string>& fields, const ProductEditorValues& shown,
                                const std::optional<Product>& product)
{
    const ProductEditorValues now = product ? editorValuesOf(*product) : shown;
    const QString slug = product ? QString::fromStdString(product->slug) : QString();
    return [fields, now, slug](const i18n::Translations& t) {
        const auto& f = t.app().products().fields();
        const auto text = [](const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); };
        using product_editor::numberText;
        const std::vector<NamedValue> entries{
            {"name", f.name().name(), QString::fromStdString(now.name)},
            {"description", f.description().description(), {}},
            {"price", f.price().price(), numberText(now.price)},
            {"discount", f.discount().discount(), numberText(now.discount)},
            {"title", f.title().productTitle(), text(now.title)},
            {"sku", f.sku().sku(), text(now.sku)},
            {"barcode", f.barcode().barcode(), text(now.barcode)},
            {"stock", f.stock().stock(), numberText(now.stock)},
            {"cost", f.cost().cost(), numberText(now.cost)},
            {"status", f.status().status(), {}},
            {"type", f.type().type(), {}},
            {"photoUrl", f.media().image(), {}},
            {"variant", f.variants().variants(), {}},
            {"offers", f.offers().offers(), {}},
            {"addons", t.merchantStoreProductsCreateView().addons().addons(), {}},
            {"slug", t.app().stores().fields().slug().slug(), slug},
        };
        return t.merchantStoreProductsCreateView().errors().changedMeanwhile(namedValues(fields, entries, t));
    };
}


constexpr int kWideWidth = 960;
constexpr int kSideWidth = 350;
constexpr int kMaxContentWidth = 1000;

// A side card with a title and a subtitle that runs `onTap`.
SelvoCard* sideCard(QWidget* parent, const QString& name, std::function<void()> onTap)
{
    auto* card = new SelvoCard({.onTap = onTap}, parent);
    card->setObjectName(name);
    tapOnKeys(card, std::move(onTap));  // a Tab stop: Space and Enter open what a click opens
    card->setCursor(Qt::PointingHandCursor);
    card->contentLayout()->setContentsMargins(16, 12, 16, 12);
    card->contentLayout()->setSpacing(2);
    auto* title = new QLabel(card);
    title->setObjectName(name + QStringLiteral("Title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = new QLabel(card);
    subtitle->setObjectName(name + QStringLiteral("Subtitle"));
    subtitle->setWordWrap(true);
    card->contentLayout()->addWidget(title);
    card->contentLayout()->addWidget(subtitle);
    return card;
}

void setSideCardTexts(QWidget* card, const QString& title, const QString& subtitle)
{
    card->findChild<QLabel*>(card->objectName() + QStringLiteral("Title"))->setText(title);
    card->findChild<QLabel*>(card->objectName() + QStringLiteral("Subtitle"))->setText(subtitle);
}

class ProductEditorView final : public QWidget {
public:
    ProductEditorView(const QString& storeId, const std::optional<QString>& productId, bool showAiAssistant,
                      ProductEditorCallsRef calls, QWidget* parent)
        : QWidget(parent),
          m_calls(std::move(calls)),
          m_model(new ProductEditorModel(storeId, productId, m_calls, this)),
          m_showAiAssistant(showAiAssistant)
    {
        setObjectName(QStringLiteral("productEditor"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_pages = new QStackedWidget(this);
        column->addWidget(m_pages);

        auto* loader = new QWidget;
        loader->setObjectName(QStringLiteral("productEditorLoader"));
        auto* loaderColumn = new QVBoxLayout(loader);
        loaderColumn->addWidget(new NiceMask(new SelvoAnimatedLogo), 0, Qt::AlignCenter);
        m_pages->addWidget(loader);

        auto* failed = new QWidget;
        failed->setObjectName(QStringLiteral("productEditorError"));
        auto* failedColumn = new QVBoxLayout(failed);
        failedColumn->addStretch();
        m_errorTitle = new QLabel(failed);
        m_errorTitle->setAlignment(Qt::AlignCenter);
        QFont bold = m_errorTitle->font();
        bold.setBold(true);
        m_errorTitle->setFont(bold);
        m_errorText = new QLabel(failed);
        m_errorText->setObjectName(QStringLiteral("productEditorErrorText"));
        m_errorText->setAlignment(Qt::AlignCenter);
        m_errorText->setWordWrap(true);
        m_retry = new QPushButton(failed);
        m_retry->setObjectName(QStringLiteral("productEditorRetry"));
        m_retry->setProperty("variant", QStringLiteral("filled"));
        connect(m_retry, &QPushButton::clicked, this, [this] { m_model->load(); });
        failedColumn->addWidget(m_errorTitle);
        failedColumn->addWidget(m_errorText);
        failedColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
        failedColumn->addStretch();
        m_pages->addWidget(failed);

        m_pages->addWidget(buildContent());
        connect(m_model, &ProductEditorModel::changed, this, &ProductEditorView::render);
        new WindowResizeWatch(this, [this] { arrange(); });
        retranslate();
        render();

        m_model->loadCategories();
        if (productId)
            QTimer::singleShot(0, this, [this] { m_model->load(); });  // after the first frame
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_started)
            return;
        m_started = true;
        QTimer::singleShot(0, this, [this] { startGuard(); });
        installTabs();
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        if (event->type() == QEvent::LayoutDirectionChange && m_back)
            paintBackArrow();  // made before the language applied at start, or switched since
    }

private:
    void paintBackArrow()
    {
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 20,
                                  layoutDirection() == Qt::RightToLeft));
    }

    void installTabs()
    {
        ProductEditorExtensions* extensions = ProductEditorExtensions::of(this);
        if (!extensions || !extensions->landingPageTabs || m_tabs)
            return;
        m_tabs = extensions->landingPageTabs(m_tabRow->parentWidget(), *m_model);
        if (!m_tabs)
            return;
        m_tabRow->insertWidget(m_tabRow->indexOf(m_details) + 1, m_tabs);
        connect(m_tabs, &EditorTabs::contentChanged, this, [this](QWidget* content) {
            m_details->setSelected(content == nullptr);
            if (!content) {
                m_tabPages->setCurrentWidget(m_zone);
                return;
            }
            if (m_tabPages->indexOf(content) < 0)
                m_tabPages->addWidget(content);
            m_tabPages->setCurrentWidget(content);
        });
    }

    QWidget* buildContent()
    {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("productEditorContent"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QWidget* tabRow = buildTabRow();
        column->addWidget(tabRow);
        auto* divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);

        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("productEditorBlock"));
        block->setMaximumWidth(kMaxContentWidth);
        m_columns = new QBoxLayout(QBoxLayout::LeftToRight, block);
        m_columns->setContentsMargins(12, 12, 12, 24);
        m_columns->setSpacing(16);
        m_main = new QWidget(block);
        m_main->setObjectName(QStringLiteral("productEditorMain"));
        auto* main = new QVBoxLayout(m_main);
        main->setContentsMargins(0, 0, 0, 0);
        main->setSpacing(12);
        main->addWidget(new PermalinkBar(*m_model, m_main));
        auto* mediaCard = new SelvoCard(m_main);
        mediaCard->contentLayout()->setContentsMargins(16, 12, 16, 12);
        m_media = new MediaGrid(*m_model, mediaCard);
        mediaCard->contentLayout()->addWidget(m_media);
        main->addWidget(mediaCard);
        m_fields = new MainFields(*m_model, m_main);
        main->addWidget(m_fields);
        main->addWidget(new CategoryCard(*m_model, m_main));
        main->addStretch();
        m_side = buildSideColumn(block);
        m_columns->addWidget(m_main, 1);
        m_columns->addWidget(m_side, 0);
        // Tab reads the main column to its end, then the side one.
        setReadingBlock(m_main);
        setReadingBlock(m_side);

        auto* centring = new QWidget;
        auto* centre = new QHBoxLayout(centring);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(block);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("productEditorScroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidget(centring);

        UploadZoneOptions drops;
        drops.allowMultiple = true;
        drops.autoUpload = true;
        drops.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp")};
        drops.compress = false;
        drops.folder = product_editor::productUploadFolder(QString::fromStdString(m_model->id()))
                           .value_or(QStringLiteral("products/draft"));
        m_zone = new UploadZone(m_scroll, drops, content);
        m_zone->setObjectName(QStringLiteral("productEditorDropZone"));
        m_zone->overlayBuilder = [](QWidget* parent, bool dragging) -> QWidget* {
            if (!dragging)
                return nullptr;
            auto* overlay = new QLabel(editorTexts(parent).merchantStoreProductsCreateView().editor().dragAndDropFilesHere(), parent);
            overlay->setAlignment(Qt::AlignCenter);
            QColor fill = RootScope::themeOf(parent).colors.primaryContainer;
            fill.setAlphaF(0.5);
            overlay->setStyleSheet(QStringLiteral("background: %1; font-size: 18px;").arg(fill.name(QColor::HexArgb)));
            return overlay;
        };
        QPointer<ProductEditorView> self(this);
        m_zone->onUploaded = [self](QStringList urls) -> QCoro::Task<> {
            if (self)
                self->m_model->appendMedia(urls, true);
            co_return;
        };
        connect(m_zone, &UploadZone::uploadFailed, this, [this](const QString& message) { showErrorSnackBar(this, message); });
        m_tabPages = new QStackedWidget(content);
        m_tabPages->addWidget(m_zone);
        column->addWidget(m_tabPages, 1);
        // Tab walks the tab row, then the details by where they stand; a landing-page tab keeps its own order.
        setReadingTabOrder(content, {{tabRow}, {m_zone}});
        return content;
    }

    QWidget* buildTabRow()
    {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("productEditorTabs"));
        bar->setAutoFillBackground(true);
        auto* outer = new QHBoxLayout(bar);
        outer->setContentsMargins(8, 4, 8, 4);
        // The tabs scroll sideways when they outgrow the bar rather than being cut at its end.
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSizeConstraint(QLayout::SetFixedSize);  // the strip follows the tabs it holds
        m_back = new QToolButton(bar);
        m_back->setObjectName(QStringLiteral("productEditorBack"));
        m_back->setAutoRaise(true);
        m_back->setFixedSize(36, 36);
        paintBackArrow();
        connect(m_back, &QToolButton::clicked, this, [this] {
            Navigation* navigation = Navigation::of(this);
            if (!navigation)
                return;
            if (navigation->canPop())
                navigation->pop();
            else
                navigation->go(QStringLiteral("/stores/") + m_model->storeId() + QStringLiteral("/products"));
        });
        outer->addWidget(m_back);
        m_details = new TabChip({.label = editorTexts(this).productLandingPage().tabs().productDetails(), .selected = true, .onTap = [this] {
            if (m_tabs)
                m_tabs->showDetails();
        }}, strip);
        m_details->setObjectName(QStringLiteral("tabProductDetails"));
        row->addWidget(m_details);
        m_tabRow = row;  // the landing-page tabs go here once the editor is shown
        const bool create = m_model->mode() == ProductEditorMode::create;
        TabChip::Options newPage{.icon = icons::rounded(create ? "note_add" : "add_circle")};
        if (!create)
            newPage.onTap = [this] {
                if (m_tabs)
                    m_tabs->showNewPage();
                else
                    runEditorExtension(this, *m_model, &ProductEditorExtensions::landingPages);
            };
        newPage.label = editorTexts(this).productLandingPage().stepper().newPage();
        m_newPage = new TabChip(newPage, strip);
        m_newPage->setObjectName(QStringLiteral("tabNewPage"));
        row->addWidget(m_newPage);
        row->addStretch();
        setTabChipRow(strip);  // with the landing-page tabs put between
        auto* tabs = new ScrollableArea(Qt::Horizontal, strip, bar);
        tabs->setObjectName(QStringLiteral("productEditorTabStrip"));
        tabs->setFixedHeight(m_details->sizeHint().height() + 4);
        outer->addWidget(tabs, 1);
        return bar;
    }

    QWidget* buildSideColumn(QWidget* parent)
    {
        auto* side = new QWidget(parent);
        side->setObjectName(QStringLiteral("productEditorSide"));
        auto* column = new QVBoxLayout(side);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // The AI assistant plugs in here.
        auto* aiTile = sideCard(nullptr, QStringLiteral("aiAssistantCard"),
                                [this] { runEditorExtension(this, *m_model, &ProductEditorExtensions::aiAssistant); });
        aiTile->setOptions([&] {
            SelvoCard::Options o = aiTile->options();
            o.side = QColor(Qt::transparent);
            return o;
        }());
        m_aiCard = aiTile;
        auto* glow = new NiceContainer(aiTile, 2, side);
        glow->layout()->setAlignment(aiTile, {});  // the tile fills the glowing frame
        column->addWidget(glow);
        column->addWidget(new ShippingCard(*m_model, m_calls, side));
        m_modifiersCard = sideCard(side, QStringLiteral("modifiersCard"),
                                   [this] { runEditorExtension(this, *m_model, &ProductEditorExtensions::modifiersPanel); });
        column->addWidget(m_modifiersCard);
        m_advancedCard = sideCard(side, QStringLiteral("advancedSettingsCard"), [this] {
            showPanel<bool>(this, createAdvancedSettingsPanel(*m_model, this));
        });
        column->addWidget(m_advancedCard);
        auto* buttons = new QHBoxLayout;
        m_save = new QPushButton(side);
        m_save->setObjectName(QStringLiteral("productEditorSave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        m_save->setMinimumHeight(40);
        m_save->setIcon(glyphIcon(icons::save(), RootScope::themeOf(this).colors.onPrimary, 18));
        connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
        markMainAction(m_save);  // Enter in a field saves; off while a save runs
        m_preview = new QPushButton(side);
        m_preview->setObjectName(QStringLiteral("productEditorPreview"));
        m_preview->setProperty("variant", QStringLiteral("text"));
        m_preview->setIcon(glyphIcon(icons::rounded("visibility"), RootScope::themeOf(this).colors.primary, 18));
        connect(m_preview, &QPushButton::clicked, this, [this] { preview(); });
        buttons->addWidget(m_save, 1);
        buttons->addWidget(m_preview, 1);
        column->addLayout(buttons);
        column->addStretch();
        return side;
    }

    void arrange()
    {
        QWidget* top = window();
        const bool wide = (top ? top->width() : width()) >= kWideWidth;
        m_columns->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        if (wide)
            m_side->setFixedWidth(kSideWidth);
        else {
            m_side->setMinimumWidth(0);
            m_side->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    void render()
    {
        // Through the kit: the field a save left from has the focus again once the form is back.
        int page = 2;
        if (m_model->isLoading())
            page = 0;
        else if (m_model->mode() == ProductEditorMode::update && !m_model->product())
            page = 1;
        showStackPage(m_pages, m_pages->widget(page));
        showLoadFailure();
        m_save->setEnabled(m_model->canSave());
    }

    // In the language shown: the platform's own message, else the kit's words.
    void showLoadFailure()
    {
        if (const std::exception_ptr& failure = m_model->loadFailure())
            m_errorText->setText(failureWording(failure).in(editorTexts(this)));
    }

    void retranslate()
    {
        showLoadFailure();
        const auto& t = editorTexts(this);
        const auto& e = t.merchantStoreProductsCreateView();
        m_save->setText(m_model->mode() == ProductEditorMode::create ? t.g().save() : e.editor().updateLabel());
        m_preview->setText(t.g().preview());
        m_back->setToolTip(t.g().back());
        m_errorTitle->setText(e.editor().productNotLoaded());
        m_retry->setText(e.editor().retry());
        for (auto [chip, label] : {std::pair{m_details, t.productLandingPage().tabs().productDetails()},
                                   std::pair{m_newPage, t.productLandingPage().stepper().newPage()}}) {
            if (!chip)
                continue;
            TabChip::Options options = chip->options();
            options.label = label;
            chip->setOptions(std::move(options));
        }
        setSideCardTexts(m_aiCard, e.aiAssistant().aiAssistant(), e.aiAssistant().writeWhatYouWantToCreate());
        setSideCardTexts(m_modifiersCard, e.sections().modifiers(), e.sections().colorsOffersAndAddons());
        setSideCardTexts(m_advancedCard, t.app().products().sections().advancedSettings().advancedSettings(),
                         e.sections().templateLinkShippingAndMore());
    }

    void startGuard()
    {
        // Asks only when leaving would lose something; the move to a created product's page passes.
        askBeforeLeavingEdits(this, [this] { return !std::exchange(m_passOnce, false) && m_model->hasEdits(); });
        if (m_showAiAssistant)
            runEditorExtension(this, *m_model, &ProductEditorExtensions::aiAssistant);
    }

    QCoro::Task<> submit()
    {
        QPointer<ProductEditorView> self(this);
        // A refused check brings its first wrong field into view, with the focus.
        if (!checkShowingFirstProblem(m_fields, [this] { return m_fields->validate(); })) {
            showWarningSnackBar(this, [](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().validation().fillInRequiredFields();
            }, milliseconds(6000));
            co_return;
        }
        if (!m_model->canSave())
            co_return;
        const QString storeId = m_model->storeId();
        const bool creating = m_model->mode() == ProductEditorMode::create;
        const ProductEditorModel::SaveResult result = co_await m_model->save();
        if (!self)
            co_return;
        if (!result.changedMeanwhile.empty()) {
            showErrorSnackBar(this, changedMeanwhileWording(result.changedMeanwhile, m_model->values(),
                                                            m_model->product()));
            co_return;
        }
        if (result.entryGone || result.templatePartGone) {
            showErrorSnackBar(this, [templatePart = result.templatePartGone](const i18n::Translations& t) {
                if (templatePart)
                    return t.templateEditor().editedPartGone();
                return t.merchantStoreProductsCreateView().errors().entryGone();
            });
            co_return;
        }
        if (!result.ok) {
            if (result.failure)
                showErrorSnackBar(this, failureWording(result.failure));
            else
                showErrorSnackBar(this, result.message);
            co_return;
        }
        if (!creating) {
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().success().productUpdatedSuccessfully();
            });
            co_return;
        }
        showSuccessSnackBar(this, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().success().productCreatedSuccessfully();
        });
        if (Navigation* navigation = Navigation::of(this)) {
            m_passOnce = true;
            navigation->go(QStringLiteral("/stores/") + storeId + QStringLiteral("/products/")
                           + QString::fromStdString(result.createdId.value_or(m_model->id())));
        }
    }

    void preview()
    {
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        if (!stores || !stores->state().store)
            return;
        const QUrl url = products_list::productPageUrl(*stores->state().store, m_model->slug().toStdString());
        if (products_list::isOpenableStorefrontUrl(url))
            openLinkOrTell(this, url);
    }

    ProductEditorCallsRef m_calls;
    ProductEditorModel* m_model;
    bool m_showAiAssistant;
    bool m_started = false;
    bool m_passOnce = false;
    QStackedWidget* m_pages;
    QLabel* m_errorTitle;
    QLabel* m_errorText;
    QPushButton* m_retry;
    QBoxLayout* m_columns = nullptr;
    QWidget* m_main = nullptr;
    QWidget* m_side = nullptr;
    QScrollArea* m_scroll = nullptr;
    UploadZone* m_zone = nullptr;
    MediaGrid* m_media = nullptr;
    MainFields* m_fields = nullptr;
    QToolButton* m_back = nullptr;
    TabChip* m_newPage = nullptr;
    TabChip* m_details = nullptr;
    QHBoxLayout* m_tabRow = nullptr;
    EditorTabs* m_tabs = nullptr;
    QStackedWidget* m_tabPages = nullptr;
    QWidget* m_aiCard = nullptr;
    SelvoCard* m_modifiersCard = nullptr;
    SelvoCard* m_advancedCard = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_preview = nullptr;
};

}  // namespace

QWidget* createProductEditor(const QString& storeId, const std::optional<QString>& productId, bool showAiAssistant,
                             ProductEditorCallsRef calls, QWidget* parent)
{
    return new ProductEditorView(storeId, productId, showAiAssistant, std::move(calls), parent);
}

}  // namespace selvo::ui
