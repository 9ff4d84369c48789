#include "selvo_deroruda/src/catalogue/products/filters/product_bulk_actions.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/products_log.h"
#include "selvo_deroruda/src/kit/widgets/filters/delete_confirmation_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui {

namespace {

bool isNotFound(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        return e.statusCode() == 404;
    } catch (...) {
        return false;
    }
}

}  // namespace

QCoro::Task<> bulkUpdateProductStatus(ProductBulkHost host, ProductStatus status)
{
    const std::vector<Product> selected = host.selection();
    if (selected.empty())
        co_return;
    const OutcomePlace told(host.context);
    std::exception_ptr failure;
    for (const Product& product : selected) {
        ProductUpdate update;
        update.storeId = product.storeId;
        update.status = status;
        const QString id = QString::fromStdString(product.id);
        try {
            auto updating = host.calls->updateProduct(std::move(update), id);
            co_await std::move(updating);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
    }
    QWidget* over = told.get();
    if (!over)
        co_return;
    if (failure) {
        told.showError([why = productsFailureText(failure)](const i18n::Translations& t) {
            return QString(t.productsView().bulkActions().failedToUpdateProductStatus()).replace(QStringLiteral("{error}"), why);
        });
        co_return;
    }
    if (host.context)
        host.clearSelection();
    const std::string_view wire = wireString(status);
    told.showSuccess([shown = QString::fromLatin1(wire.data(), qsizetype(wire.size()))](const i18n::Translations& t) {
        return QString(t.productsView().bulkActions().productStatusUpdatedTo()).replace(QStringLiteral("{status}"), shown);
    });
}

QCoro::Task<> bulkDeleteProducts(ProductBulkHost host)
{
    const std::vector<Product> selected = host.selection();
    if (selected.empty() || !host.context)
        co_return;
    const auto& view = ordersTexts(host.context).productsView();
    const QString message =
        QString(view.bulkActions().confirmDeleteProductThisActionCannot()).replace(QStringLiteral("{count}"), QString::number(selected.size()));
    DeleteConfirmationDialog::Texts texts{view.bulkActions().deleteSelectedProducts(), view.general().cancel(),
                                          view.general().deleteLabel()};
    auto asking = DeleteConfirmationDialog::show(host.context, message, std::move(texts));
    const std::optional<bool> answer = co_await std::move(asking);
    if (answer != true)
        co_return;
    const OutcomePlace told(host.context);
    std::exception_ptr failure;
    for (const Product& product : selected) {
        const QString id = QString::fromStdString(product.id);
        std::exception_ptr error;
        try {
            auto removing = host.calls->removeProduct(id);
            co_await std::move(removing);
        } catch (...) {
            error = std::current_exception();
        }
        if (error && !isNotFound(error)) {
            failure = error;
            break;
        }
        if (host.context)
            host.removeProduct(product.id);
    }
    QWidget* over = told.get();
    if (!over)
        co_return;
    if (failure) {
        told.showError([why = productsFailureText(failure)](const i18n::Translations& t) {
            return QString(t.productsView().bulkActions().failedToDeleteProducts()).replace(QStringLiteral("{error}"), why);
        });
        co_return;
    }
    if (host.context)
        host.clearSelection();
    told.showSuccess([](const i18n::Translations& t) { return t.productsView().bulkActions().productsDeletedSuccessfully(); });
}

}  // namespace selvo::ui
