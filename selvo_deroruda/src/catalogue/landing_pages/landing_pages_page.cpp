#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_page.h"

#include "selvo/core/model/parse.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo/product_landing_pages/landed_page.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_actions.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shared/resources/resource_dialogs.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <set>

namespace selvo::ui {

namespace {

using LandingController = ResourceController<ProductLandingPageRepository, ProductLandingPage>;

QWidget* landingEmptyState(QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("landingPagesEmpty"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(glyphIcon(icons::rounded("web"), theme.colors.onSurfaceVariant, 64).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(box);
    showWording(title, landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::noLandingPagesFound), context);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme.text.titleMedium.font());
    column->addWidget(title);
    auto* hint = new QLabel(box);
    showWording(hint, resourceText(&i18n::TranslationsProductLandingPageResourceListAr::tryAdjustingFilters), context);
    hint->setAlignment(Qt::AlignCenter);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
    hint->setPalette(palette);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

class LandingPagesPage final : public QWidget {
public:
    LandingPagesPage(QString storeId, std::optional<QString> productId, LandingPagesCallsRef calls, QWidget* parent)
        : QWidget(parent), m_storeId(std::move(storeId)), m_productId(std::move(productId)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("landingPagesPage"));
        nlohmann::ordered_json params = {{"store_id", m_storeId.toStdString()}};
        if (m_productId)
            params["product_id"] = m_productId->toStdString();
        params["with"] = nlohmann::ordered_json::array({"lor"});
        m_controller = new LandingController(m_calls->pages(), Json(params), this);
        m_reports = new LorReportCache(this);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_built)
            return;
        m_built = true;
        build();
        // The live channel joins after the first frame.
        QMetaObject::invokeMethod(this, [this] { openChannel(); }, Qt::QueuedConnection);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeFab();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            placeFab();  // to the end corner of the new direction
    }

private:
    [[nodiscard]] QString channel() const { return QStringLiteral("stores/") + m_storeId + QStringLiteral("/product_landing_pages"); }
    [[nodiscard]] std::optional<Store> currentStore() const
    {
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        if (!stores || !stores->state().store || QString::fromStdString(stores->state().store->id) != m_storeId)
            return std::nullopt;
        return stores->state().store;
    }

    void build()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 0);
        using Texts = i18n::TranslationsProductLandingPageLandingPagesAr;
        ResourceView::Options options;
        options.filterFields = std::vector<FilterFieldConfig>{
            {.key = QStringLiteral("created_at"), .label = landingPagesText(&Texts::createdDate),
             .icon = icons::rounded("calendar_today"), .type = FilterFieldType::date},
            {.key = QStringLiteral("updated_at"), .label = landingPagesText(&Texts::updatedDate),
             .icon = icons::rounded("update"), .type = FilterFieldType::date},
        };
        const QString storeId = m_storeId;
        options.customFilters = {
            {.key = QStringLiteral("product_id"), .label = landingPagesText(&Texts::product), .icon = QStringLiteral("shopping_cart"),
             .picker = [storeId](QWidget* context) -> QCoro::Task<std::optional<ResourceCustomFilterResult>> {
                 auto picked = showProductPicker(context, storeId);
                 const std::optional<Product> product = co_await picked;
                 if (!product)
                     co_return std::nullopt;
                 co_return ResourceCustomFilterResult{QString::fromStdString(product->name),
                                                      QString::fromStdString(product->id)};
             }},
            {.key = QStringLiteral("template_id"), .label = landingPagesText(&Texts::templateLabel), .icon = QStringLiteral("layers"),
             .picker = [](QWidget* context) -> QCoro::Task<std::optional<ResourceCustomFilterResult>> {
                 auto picked = showTemplatePicker(context);
                 const std::optional<ProductLandingPageTemplate> chosen = co_await picked;
                 if (!chosen)
                     co_return std::nullopt;
                 co_return ResourceCustomFilterResult{QString::fromStdString(chosen->name),
                                                      QString::fromStdString(chosen->id)};
             }},
        };
        options.searchHint = Wording([](const i18n::Translations& texts) {
            return texts.productLandingPage().landingPages().searchHint();
        });
        options.selectable = true;
        options.expand = true;
        options.emptyWidget = [this] { return landingEmptyState(this); };
        options.selectableItemBuilder = [this](QWidget* context, ResourceSelectionController selection) {
            return makeGrid(context, std::move(selection));
        };
        options.actions = {{.label = landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::deleteAction),
                            .name = QStringLiteral("Delete"),
                            .icon = icons::rounded("delete_outline"), .isDestructive = true,
                            .onSelected = [this](const QStringList& ids) { return deleteSelected(ids); }}};
        m_view = new ResourceView(m_controller, std::move(options), this);
        column->addWidget(m_view, 1);

        m_fab = new QToolButton(this);
        m_fab->setObjectName(QStringLiteral("landingPagesCreate"));
        showTip(m_fab, landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::create), this);
        m_fab->setFixedSize(56, 56);
        m_fab->setIcon(glyphIcon(icons::rounded("add"), RootScope::themeOf(this).colors.onPrimaryContainer, 26));
        m_fab->setIconSize(QSize(26, 26));
        m_fab->setStyleSheet(QStringLiteral("QToolButton#landingPagesCreate { background: %1; border-radius: 16px; }")
                                 .arg(RootScope::themeOf(this).colors.primaryContainer.name()));
        connect(m_fab, &QToolButton::clicked, this, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->push(QStringLiteral("/stores/") + m_storeId + QStringLiteral("/productLandingPages/create/wizard"));
        });
        m_fab->show();  // built while the page shows: outside a layout it would stay hidden
        placeFab();
    }

    void placeFab()
    {
        if (!m_fab)
            return;
        const int x = layoutDirection() == Qt::RightToLeft ? 24 : width() - 24 - m_fab->width();
        m_fab->move(x, height() - 24 - m_fab->height());
        m_fab->raise();
    }

    QWidget* makeGrid(QWidget* context, ResourceSelectionController selection)
    {
        LandingController* controller = m_controller;
        LandingPagesGrid::Callbacks callbacks{
            .pages = [controller]() -> const std::vector<ProductLandingPage>* {
                return controller->items() ? &*controller->items() : nullptr;
            },
            .storeId = [this]() -> std::optional<QString> {
                return currentStore() ? std::optional<QString>(m_storeId) : std::nullopt;
            },
            .onOpen = [this](const ProductLandingPage& page) { editPage(page); },
            .onMenu = [this](const ProductLandingPage& page, QPoint at) { openCardMenu(page, at); },
            .onPreview = [this](const ProductLandingPage& page) { previewPage(page); },
            .onChart = [this](const ProductLandingPage& page) { openChart(page); },
            .previewAddress = [this](const ProductLandingPage& page) -> std::optional<QString> {
                const std::optional<Store> store = currentStore();
                if (!store)
                    return std::nullopt;
                return landingPagePublicAddress(QString::fromStdString(store->getPublicUrl()),
                                                QString::fromStdString(page.id));
            },
        };
        auto* grid = new LandingPagesGrid(m_controller, std::move(selection), std::move(callbacks), m_reports, context);
        m_grid = grid;
        connect(m_view, &ResourceView::selectionChanged, grid->content(), qOverload<>(&QWidget::update));
        return grid;
    }

    void editPage(const ProductLandingPage& page)
    {
        if (Navigation* navigation = Navigation::of(this))
            navigation->push(QStringLiteral("/stores/") + m_storeId + QStringLiteral("/productLandingPages/")
                                 + QString::fromStdString(page.id),
                             std::any(page));
    }

    void previewPage(const ProductLandingPage& page)
    {
        const std::optional<Store> store = currentStore();
        if (!store)
            return;
        const auto url = landingPagePreviewUrl(QString::fromStdString(store->getPublicUrl()), QString::fromStdString(page.id));
        if (url)
            openLinkOrTell(this, *url);
    }

    void openChart(const ProductLandingPage& page)
    {
        const LorTarget target{.kind = LorRecordKind::landingPage, .storeId = m_storeId,
                               .recordId = QString::fromStdString(page.id), .title = QString::fromStdString(page.name)};
        openLorPanel(this, target, m_reports->shown(target, page.lor ? &*page.lor : nullptr).report);
    }

    void openCardMenu(const ProductLandingPage& page, QPoint at)
    {
        const auto& t = landingPagesTexts(this);
        const Theme& theme = RootScope::themeOf(this);
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("landingPageMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QColor iconColor = theme.colors.onSurfaceVariant;
        auto add = [&](const char* name, const char* icon, const QString& text, const QColor& color, auto run) {
            QAction* action = menu->addAction(glyphIcon(icons::rounded(icon), color, 18), text);
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, this, run);
        };
        // Each entry acts on the page as the list holds it when chosen (the hub may
        // have changed or removed it while the menu was open).
        const std::string id = page.id;
        const auto onPage = [this, id](auto run) {
            return [this, id, run] {
                if (std::optional<ProductLandingPage> now = m_controller->itemById(id))
                    run(*now);
            };
        };
        add("landingPageEdit", "edit", t.edit(), iconColor, onPage([this](const ProductLandingPage& p) { editPage(p); }));
        add("landingPageDuplicate", "content_copy", t.duplicate(), iconColor,
            onPage([this](const ProductLandingPage& p) { duplicatePage(p); }));
        add("landingPagePreview", "visibility", t.preview(), iconColor,
            onPage([this](const ProductLandingPage& p) { previewPage(p); }));
        add("landingPageDelete", "delete", t.deleteAction(), theme.colors.error,
            onPage([this](const ProductLandingPage& p) { deletePage(p); }));
        m_lastMenu = menu;
        menu->popup(at);
    }

    QCoro::Task<> duplicatePage(ProductLandingPage page)
    {
        const std::string id = page.id;
        if (m_duplicating.count(id))
            co_return;  // its copy is on its way
        m_duplicating.insert(id);
        QPointer<LandingPagesPage> guard(this);
        const OutcomePlace told(this);  // the window, once the page was left meanwhile
        const ProductLandingPageCreate payload = duplicateOf(page);
        std::optional<ProductLandingPage> created;
        Wording failure;
        const LandingPagesCallsRef calls = m_calls;
        const ProductPagesCall listed = [calls](QString storeId, QString productId) {
            return calls->pages().newestOfProduct(std::move(storeId), std::move(productId));
        };
        // A copy whose answer was lost is looked for before it is sent again: one made is taken.
        std::shared_ptr<LostWrite<LandingPageWrite>>& kept = m_lostCopies[id];
        if (!kept)
            kept = std::make_shared<LostWrite<LandingPageWrite>>();
        const std::shared_ptr<LostWrite<LandingPageWrite>> lost = kept;
        try {
            auto reading = landingPageWrite(listed, payload);
            LandingPageWrite sent = co_await std::move(reading);
            auto write = [calls, payload] { return calls->createPage(payload); };
            auto making = writeOnce<ProductLandingPage>(lost, std::move(sent), landedPageLook(listed), write);
            created = co_await std::move(making);
        } catch (const std::exception&) {
            failure = failureWording(std::current_exception());
        }
        if (guard)
            m_duplicating.erase(id);
        QWidget* over = told.get();
        if (!over)
            co_return;
        if (!created) {
            told.showError([failure](const i18n::Translations& t) {
                return t.productLandingPage().landingPages().failedToDuplicate(failure.in(t));
            });
            co_return;
        }
        told.showSuccess([name = QString::fromStdString(created->name)](const i18n::Translations& t) {
            return t.productLandingPage().landingPages().duplicated(name);
        });
        if (guard) {
            // The keys go on from the copy; the pages shown are read again under the merchant.
            m_controller->upsertItem(*created);
            if (m_grid)
                m_grid->followPage(created->id);
            m_controller->startReload();
        }
    }

    QCoro::Task<> deletePage(ProductLandingPage page)
    {
        QPointer<LandingPagesPage> guard(this);
        const Wording title = landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::deleteTitle);
        const Wording question = [name = QString::fromStdString(page.name)](const i18n::Translations& now) {
            return now.productLandingPage().landingPages().deleteQuestion(name);
        };
        const Wording cancel = resourceText(&i18n::TranslationsProductLandingPageResourceListAr::cancel);
        const Wording confirm = landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::deleteAction);
        auto asked = askResourceConfirm(this, title, question, cancel, confirm, true);
        const std::optional<bool> yes = co_await asked;
        if (!guard || !yes || !*yes)
            co_return;
        const OutcomePlace told(this);  // the window, once the page was left meanwhile
        Wording failure;
        bool done = false;
        try {
            auto request = m_calls->removePage(QString::fromStdString(page.id));
            co_await request;
            done = true;
        } catch (const std::exception&) {
            failure = failureWording(std::current_exception());
        }
        QWidget* over = told.get();
        if (!over)
            co_return;
        if (!done) {
            told.showError([failure](const i18n::Translations& t) {
                return t.productLandingPage().landingPages().failedToDelete(failure.in(t));
            });
            co_return;
        }
        if (guard) {
            m_controller->removeItemById(page.id);  // and from the selection; its neighbour takes its place
            m_controller->startReload();
        }
        told.showSuccess(landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::deleted));
    }

    QCoro::Task<> deleteSelected(QStringList ids)
    {
        if (ids.isEmpty())
            co_return;
        const int n = int(ids.size());
        QPointer<LandingPagesPage> guard(this);
        const Wording title = [n](const i18n::Translations& now) { return now.productLandingPage().landingPages().deleteSelectedTitle(n, n); };
        const Wording question = [n](const i18n::Translations& now) {
            return now.productLandingPage().landingPages().deleteSelectedQuestion(n, n);
        };
        const Wording cancel = resourceText(&i18n::TranslationsProductLandingPageResourceListAr::cancel);
        const Wording confirm = landingPagesText(&i18n::TranslationsProductLandingPageLandingPagesAr::deleteAction);
        auto asked = askResourceConfirm(this, title, question, cancel, confirm, true);
        const std::optional<bool> yes = co_await asked;
        if (!guard || !yes || !*yes)
            co_return;
        // Every page confirmed goes, also once the page was left meanwhile; the window tells how it ended then.
        const OutcomePlace told(this);
        const LandingPagesCallsRef calls = m_calls;
        std::optional<Wording> failure;
        for (const QString& id : ids) {
            try {
                auto request = calls->removePage(id);
                co_await request;
            } catch (const std::exception&) {
                failure = failureWording(std::current_exception());
                break;
            }
            if (guard) {
                // A page deleted before a later failure leaves the grid and the selection at once.
                m_controller->removeItemById(id.toStdString());
            }
        }
        QWidget* over = told.get();
        if (!over)
            co_return;
        if (failure) {
            told.showError([why = *failure](const i18n::Translations& t) {
                return t.productLandingPage().landingPages().failedToDelete(why.in(t));
            });
            co_return;
        }
        told.showSuccess([n](const i18n::Translations& t) { return t.productLandingPage().landingPages().deletedMany(n, n); });
        if (guard) {
            m_view->clearSelection();
            m_controller->startReload();
        }
    }

    void openChannel()
    {
        auto following = m_follow.follow(channel(), [this](const Json& payload) { onRealtime(payload); });
        (void)following;
    }

    void onRealtime(const Json& payload)
    {
        if (!payload.isObject())
            return;
        try {
            const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(payload);
            if (!event.data.isObject())
                return;
            if (event.event == RealtimeCrudEvents::deleted) {
                const auto id = event.data->find("id");
                if (id != event.data->end() && id->is_string())
                    m_controller->removeItemById(id->get<std::string>());
                return;
            }
            ProductLandingPage page = modelFromJson<ProductLandingPage>(event.data);
            // An embedded grid shows only its product's pages.
            if (m_productId && QString::fromStdString(page.productId) != *m_productId)
                return;
            if (event.event == RealtimeCrudEvents::created)
                m_controller->upsertItem(std::move(page));
            else
                m_controller->replaceItem(std::move(page));
        } catch (const std::exception&) {
            // Unreadable messages are dropped.
        }
    }

    QString m_storeId;
    std::optional<QString> m_productId;
    LandingPagesCallsRef m_calls;
    LandingController* m_controller = nullptr;
    LorReportCache* m_reports = nullptr;
    ResourceView* m_view = nullptr;
    QPointer<LandingPagesGrid> m_grid;
    QToolButton* m_fab = nullptr;
    QPointer<QMenu> m_lastMenu;
    bool m_built = false;
    std::set<std::string> m_duplicating;
    // Per page copied, a copy whose answer was lost.
    std::map<std::string, std::shared_ptr<LostWrite<LandingPageWrite>>> m_lostCopies;
    ChannelFollow m_follow;  // last: its handler reads the members above
};

}  // namespace

QWidget* createLandingPagesPage(const QString& storeId, std::optional<QString> productId, LandingPagesCallsRef calls,
                                QWidget* parent)
{
    return new LandingPagesPage(storeId, std::move(productId), std::move(calls), parent);
}

}  // namespace selvo::ui
