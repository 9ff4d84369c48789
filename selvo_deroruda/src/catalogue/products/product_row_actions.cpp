#include "selvo_deroruda/src/catalogue/products/product_row_actions.h"

#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/copy_product_dialog.h"
#include "selvo_deroruda/src/catalogue/products/embed_code_dialog.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_lor_chart.h"
#include "selvo_deroruda/src/catalogue/products/product_row_painter.h"
#include "selvo_deroruda/src/catalogue/products/products_dialog_frame.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/catalogue/products/products_log.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace selvo::ui {

namespace {

std::optional<Store> rowActionsStore(const QWidget* context)
{
    RootScope* scope = RootScope::of(context);
    ReraviriStoresBloc* stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    return stores ? stores->state().store : std::nullopt;
}

// Opens `menu` under `anchor` (global), hanging from the end edge right to left.
void popupAt(QMenu* menu, QRect anchor, Qt::LayoutDirection direction)
{
    menu->setLayoutDirection(direction);
    const QSize size = menu->sizeHint();
    const int x = direction == Qt::RightToLeft ? anchor.right() - size.width() + 1 : anchor.left();
    menu->popup(QPoint(x, anchor.bottom() + 4));
}

// Told over the list, else over its window once the list was left meanwhile.
QCoro::Task<> changeProductStatus(QWidget* context, ProductsCallsRef calls, Product product, ProductStatus status)
{
    if (product.status == status)
        co_return;
    const OutcomePlace told(context);
    ProductUpdate update;
    update.storeId = product.storeId;
    update.status = status;
    const QString id = QString::fromStdString(product.id);
    QString failure;
    try {
        auto updating = calls->updateProduct(std::move(update), id);
        co_await std::move(updating);
    } catch (const std::exception&) {
        failure = productsFailureText(std::current_exception());
    }
    QWidget* over = told.get();
    if (!over)
        co_return;
    if (!failure.isEmpty()) {
        told.showError(SnackContent{failure});
        co_return;
    }
    QString text = ordersTexts(over).productsView().statusUpdatedTo();
    text.replace(QStringLiteral("{status}"), statusLabel(over, status));
    told.showSuccess(text);
}

void openStorefrontPage(QWidget* context, const QUrl& url)
{
    // Only https pages of the storefront leave the application.
    if (!products_list::isOpenableStorefrontUrl(url)) {
        qCWarning(lcProductsList) << "storefront address refused:" << url.scheme();
        return;
    }
    openOutside(context, url);
}

// The product as the list holds it now: the list may change while a menu opened on its row is open.
std::optional<Product> listedProduct(const MerchantStoreProductsView* view, const std::string& id)
{
    if (!view || !view->products())
        return std::nullopt;
    for (const Product& product : *view->products())
        if (product.id == id)
            return product;
    return std::nullopt;
}

QAction* addMenuEntry(QMenu* menu, const char* name, const Glyph& icon, const QString& text, const QColor& color)
{
    QAction* action = menu->addAction(glyphIcon(icon, color, 20, menu->layoutDirection() == Qt::RightToLeft), text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void launchAiTool(QWidget* context, const Product& product, bool voiceOver)
{
    const std::optional<Store> store = rowActionsStore(context);
    if (!store) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.productsView().errors().storeNotFound();
        });
        return;
    }
    Navigation* navigation = Navigation::of(context);
    if (!navigation)
        return;
    Json extra = voiceOver ? products_list::voiceOverExtra(*store, product)
                           : products_list::imageLandingPageExtra(*store, product);
    navigation->go(voiceOver ? QStringLiteral("/tools/voiceGen") : QStringLiteral("/tools/imageLandingPageGen"),
                   std::any(std::move(extra)));
}

}  // namespace

void openProductStatusMenu(MerchantStoreProductsView* context, const Product& product, QRect anchor)
{
    auto* menu = new QMenu(context);
    menu->setObjectName(QStringLiteral("productStatusMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(context->layoutDirection());
    const ProductRowTexts texts = productRowTexts(context);
    QPointer<MerchantStoreProductsView> guard(context);
    const ProductsCallsRef calls = context->calls();
    for (std::size_t i = 0; i < EnumTable<ProductStatus>::entries.size(); ++i) {
        const ProductStatus status = static_cast<ProductStatus>(i);
        const auto& entry = EnumTable<ProductStatus>::entries[i];
        const StatusLook look = statusLook(status);
        const std::string name = "status_" + std::string(entry.wire);
        QAction* action = addMenuEntry(menu, name.c_str(), look.icon, texts.statuses[std::size_t(status)], look.color);
        QObject::connect(action, &QAction::triggered, context, [guard, calls, id = product.id, status] {
            if (std::optional<Product> listed = listedProduct(guard, id))
                changeProductStatus(guard.data(), calls, std::move(*listed), status);
        });
    }
    popupAt(menu, anchor, context->layoutDirection());
}

void openProductRowMenu(MerchantStoreProductsView* view, const Product& product, QRect anchor)
{
    const auto& t = ordersTexts(view).productsView();
    const Theme& theme = RootScope::themeOf(view);
    const QColor ink = theme.colors.onSurfaceVariant;
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("productRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(view->layoutDirection());
    QPointer<MerchantStoreProductsView> guard(view);
    // Each entry acts on the product as listed when it is chosen, and on none once it left the list.
    const auto entry = [&](const char* name, const Glyph& icon, const QString& text, const QColor& color,
                           std::function<void(MerchantStoreProductsView*, const Product&)> act) {
        QAction* action = addMenuEntry(menu, name, icon, text, color);
        QObject::connect(action, &QAction::triggered, view, [guard, id = product.id, act = std::move(act)] {
            if (const std::optional<Product> listed = listedProduct(guard, id))
                act(guard, *listed);
        });
    };
    const auto pageOf = [](MerchantStoreProductsView* on, const Product& listed) {
        const std::optional<Store> store = rowActionsStore(on);
        return store ? products_list::productPageUrl(*store, listed.slug) : QUrl();
    };

    entry("menu_openProductPage", icons::rounded("open_in_new", true), t.menu().openProductPage(), ink,
          [pageOf](MerchantStoreProductsView* on, const Product& listed) { openStorefrontPage(on, pageOf(on, listed)); });
    entry("menu_copyProductLink", icons::copy(), t.menu().copyProductLink(), ink,
          [pageOf](MerchantStoreProductsView* on, const Product& listed) {
              const QUrl page = pageOf(on, listed);
              if (!page.isValid())
                  return;
              UrlLauncher::of(on)->copyText(page.toString(QUrl::FullyEncoded));
              QPointer<QWidget> context(on);
              showSuccessSnackBar(on, [](const i18n::Translations& texts) { return texts.productsView().menu().productLinkCopied(); },
                                  SnackBarAction{[](const i18n::Translations& texts) { return texts.productsView().actions().open(); },
                                                 [context, page] {
                                                     if (context)
                                                         openStorefrontPage(context, page);
                                                 }});
          });
    menu->addSeparator();
    entry("menu_copyProduct", icons::copy(), t.menu().copyProduct(), ink,
          [](MerchantStoreProductsView* on, const Product& listed) { showCopyProductDialog(on, on->calls(), listed); });
    entry("menu_copyEmbedCode", icons::rounded("code"), t.menu().copyEmbedCode(), ink,
          [](MerchantStoreProductsView* on, const Product& listed) {
              showEmbedCodeSetupDialog(on, on->storeId(), QString::fromStdString(listed.id));
          });
    menu->addSeparator();
    entry("menu_createImageLandingPage", icons::rounded("auto_awesome"), t.menu().createImageLandingPage(),
          theme.colors.tertiary,
          [](MerchantStoreProductsView* on, const Product& listed) { generateImageLandingPageWithAttachments(on, listed); });
    entry("menu_createVoiceOver", icons::rounded("graphic_eq"), t.menu().createVoiceOver(), theme.colors.tertiary,
          [](MerchantStoreProductsView* on, const Product& listed) { createVoiceOverForProduct(on, listed); });
    menu->addSeparator();
    entry("menu_edit", statusLook(ProductStatus::draft).icon, t.menu().edit(), ink,
          [](MerchantStoreProductsView* on, const Product& listed) {
              if (Navigation* navigation = Navigation::of(on))
                  navigation->go(QStringLiteral("/stores/") + on->storeId() + QStringLiteral("/products/") +
                                 QString::fromStdString(listed.id));
          });
    entry("menu_delete", icons::rounded("delete"), t.menu().deleteLabel(), theme.colors.error,
          [](MerchantStoreProductsView* on, const Product& listed) { confirmDeleteProduct(on, listed); });
    popupAt(menu, anchor, view->layoutDirection());
}

void confirmDeleteProduct(MerchantStoreProductsView* view, const Product& product)
{
    auto* body = new QLabel;
    body->setObjectName(QStringLiteral("deleteProductText"));
    body->setWordWrap(true);
    body->setMinimumWidth(360);
    showWording(
        body,
        [name = QString::fromStdString(product.name)](const i18n::Translations& now) {
            QString text = now.productsView().deleteDialog().confirmDeleteProductThisActionIs();
            text.replace(text.indexOf(QStringLiteral("{name}")), 6, name);
            return text;
        },
        view);
    QPointer<MerchantStoreProductsView> guard(view);
    const QString id = QString::fromStdString(product.id);
    const std::string name = product.name;
    auto dialogRef = std::make_shared<QPointer<QWidget>>();
    auto* dialog = new FormDialog(FormDialog::Options{
        .title = [](const i18n::Translations& now) { return now.productsView().deleteDialog().deleteProduct(); },
        .fields = body,
        .onSubmit = [guard, calls = view->calls(), id, name, dialogRef]() -> QCoro::Task<std::any> {
            Clock* clock = guard ? RootScope::clockOf(guard) : Clock::system();
            co_await ClockDelay{clock, milliseconds(1000)};
            // Closing the dialog during the pause gives the delete up.
            if (!*dialogRef || !dialogRef->data()->isVisible())
                co_return std::any();
            // A refusal once the dialog closed meanwhile is told over the window by the form.
            auto removing = calls->removeProduct(id);
            co_await std::move(removing);
            if (guard) {
                guard->removeProduct(id.toStdString());
                showSuccessSnackBar(guard, [named = QString::fromStdString(name)](const i18n::Translations& t) {
                    QString done = t.productsView().deleteDialog().productDeletedSuccessfully();
                    return done.replace(done.indexOf(QStringLiteral("{name}")), 6, named);
                });
            }
            co_return std::any(true);
        },
        .submitLabel = [](const i18n::Translations& now) { return now.productsView().menu().deleteLabel(); },
        .showCancelButton = true,
        .popOnSuccess = true,
        .fullscreenOnMobile = false,
    });
    dialog->setObjectName(QStringLiteral("deleteProductDialog"));
    *dialogRef = dialog;
    openFormDialog(view, dialog);
}

void createVoiceOverForProduct(QWidget* context, const Product& product)
{
    launchAiTool(context, product, true);
}

void generateImageLandingPageWithAttachments(QWidget* context, const Product& product)
{
    launchAiTool(context, product, false);
}

void showProductLorPanel(QWidget* context, const Product& product, const LiteOrdersReport* report)
{
    openLorPanel(context,
                 LorTarget{.kind = LorRecordKind::product,
                           .storeId = QString::fromStdString(product.storeId),
                           .recordId = QString::fromStdString(product.id),
                           .title = QString::fromStdString(product.name)},
                 report);
}

}  // namespace selvo::ui
