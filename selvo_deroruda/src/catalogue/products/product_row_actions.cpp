#include "selvo_deroruda/src/catalogue/products/product_row_actions.h"

#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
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
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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

QCoro::Task<> changeProductStatus(QPointer<QWidget> context, ProductsCallsRef calls, Product product, ProductStatus status)
{
    if (product.status == status)
        co_return;
    ProductUpdate update;
    update.storeId = product.storeId;
    update.status = status;
    const QString id = QString::fromStdString(product.id);
    QString failure;
    try {
        auto updating = calls->updateProduct(std::move(update), id);
        co_await std::move(updating);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!context)
        co_return;
    if (!failure.isEmpty()) {
        showErrorSnackBar(context, failure);
        co_return;
    }
    const std::string_view wire = wireString(status);
    QString text = ordersTexts(context).productsView().statusUpdatedTo();
    text.replace(QStringLiteral("{status}"), QString::fromLatin1(wire.data(), qsizetype(wire.size())));
    showSuccessSnackBar(context, text);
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
        showErrorSnackBar(context, ordersTexts(context).productsView().errors().storeNotFound());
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
    QPointer<QWidget> guard(context);
    const ProductsCallsRef calls = context->calls();
    for (std::size_t i = 0; i < EnumTable<ProductStatus>::entries.size(); ++i) {
        const ProductStatus status = static_cast<ProductStatus>(i);
        const auto& entry = EnumTable<ProductStatus>::entries[i];
        const StatusLook look = statusLook(status);
        const std::string name = "status_" + std::string(entry.wire);
        QAction* action = addMenuEntry(menu, name.c_str(), look.icon, texts.statuses[std::size_t(status)], look.color);
        QObject::connect(action, &QAction::triggered, context, [guard, calls, product, status] {
            changeProductStatus(guard, calls, product, status);
        });
    }
    popupAt(menu, anchor, context->layoutDirection());
}

void openProductRowMenu(MerchantStoreProductsView* view, const Product& product, QRect anchor)
{
    const auto& t = ordersTexts(view).productsView();
    const Theme& theme = RootScope::themeOf(view);
    const std::optional<Store> store = rowActionsStore(view);
    const QColor ink = theme.colors.onSurfaceVariant;
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("productRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(view->layoutDirection());
    QPointer<MerchantStoreProductsView> guard(view);
    const QUrl page = store ? products_list::productPageUrl(*store, product.slug) : QUrl();

    QAction* open = addMenuEntry(menu, "menu_openProductPage", icons::rounded("open_in_new", true), t.menu().openProductPage(), ink);
    QObject::connect(open, &QAction::triggered, view, [guard, page] {
        if (guard)
            openStorefrontPage(guard, page);
    });
    QAction* link = addMenuEntry(menu, "menu_copyProductLink", icons::copy(), t.menu().copyProductLink(), ink);
    QObject::connect(link, &QAction::triggered, view, [guard, page] {
        if (!guard || !page.isValid())
            return;
        UrlLauncher::of(guard)->copyText(page.toString(QUrl::FullyEncoded));
        QPointer<QWidget> context(guard.data());
        showSuccessSnackBar(guard, ordersTexts(guard).productsView().menu().productLinkCopied(),
                            SnackBarAction{ordersTexts(guard).productsView().actions().open(), [context, page] {
                                               if (context)
                                                   openStorefrontPage(context, page);
                                           }});
    });
    menu->addSeparator();
    QAction* copy = addMenuEntry(menu, "menu_copyProduct", icons::copy(), t.menu().copyProduct(), ink);
    QObject::connect(copy, &QAction::triggered, view, [guard, product] {
        if (guard)
            showCopyProductDialog(guard, guard->calls(), product);
    });
    QAction* embed = addMenuEntry(menu, "menu_copyEmbedCode", icons::rounded("code"), t.menu().copyEmbedCode(), ink);
    QObject::connect(embed, &QAction::triggered, view, [guard, id = QString::fromStdString(product.id)] {
        if (guard)
            showEmbedCodeSetupDialog(guard, id);
    });
    menu->addSeparator();
    QAction* landing = addMenuEntry(menu, "menu_createImageLandingPage", icons::rounded("auto_awesome"),
                                    t.menu().createImageLandingPage(), theme.colors.tertiary);
    QObject::connect(landing, &QAction::triggered, view, [guard, product] {
        if (guard)
            generateImageLandingPageWithAttachments(guard, product);
    });
    QAction* voice = addMenuEntry(menu, "menu_createVoiceOver", icons::rounded("graphic_eq"), t.menu().createVoiceOver(),
                                  theme.colors.tertiary);
    QObject::connect(voice, &QAction::triggered, view, [guard, product] {
        if (guard)
            createVoiceOverForProduct(guard, product);
    });
    menu->addSeparator();
    QAction* edit = addMenuEntry(menu, "menu_edit", statusLook(ProductStatus::draft).icon, t.menu().edit(), ink);
    QObject::connect(edit, &QAction::triggered, view, [guard, id = QString::fromStdString(product.id)] {
        if (!guard)
            return;
        if (Navigation* navigation = Navigation::of(guard))
            navigation->go(QStringLiteral("/stores/") + guard->storeId() + QStringLiteral("/products/") + id);
    });
    QAction* remove = addMenuEntry(menu, "menu_delete", icons::rounded("delete"), t.menu().deleteLabel(), theme.colors.error);
    QObject::connect(remove, &QAction::triggered, view, [guard, product] {
        if (guard)
            confirmDeleteProduct(guard, product);
    });
    popupAt(menu, anchor, view->layoutDirection());
}

void confirmDeleteProduct(MerchantStoreProductsView* view, const Product& product)
{
    const auto& t = ordersTexts(view).productsView();
    auto* body = new QLabel;
    body->setObjectName(QStringLiteral("deleteProductText"));
    body->setWordWrap(true);
    body->setMinimumWidth(360);
    QString text = t.deleteDialog().confirmDeleteProductThisActionIs();
    text.replace(text.indexOf(QStringLiteral("{name}")), 6, QString::fromStdString(product.name));
    body->setText(text);
    QPointer<MerchantStoreProductsView> guard(view);
    const QString id = QString::fromStdString(product.id);
    const std::string name = product.name;
    auto dialogRef = std::make_shared<QPointer<QWidget>>();
    auto* dialog = new FormDialog(FormDialog::Options{
        .title = t.deleteDialog().deleteProduct(),
        .fields = body,
        .onSubmit = [guard, calls = view->calls(), id, name, dialogRef]() -> QCoro::Task<std::any> {
            Clock* clock = guard ? RootScope::clockOf(guard) : Clock::system();
            co_await ClockDelay{clock, milliseconds(1000)};
            // Closing the dialog during the pause gives the delete up.
            if (!*dialogRef || !dialogRef->data()->isVisible())
                co_return std::any();
            auto removing = calls->removeProduct(id);
            co_await std::move(removing);
            if (guard) {
                guard->removeProduct(id.toStdString());
                QString done = ordersTexts(guard).productsView().deleteDialog().productDeletedSuccessfully();
                done.replace(done.indexOf(QStringLiteral("{name}")), 6, QString::fromStdString(name));
                showSuccessSnackBar(guard, done);
            }
            co_return std::any(true);
        },
        .submitLabel = t.menu().deleteLabel(),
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
