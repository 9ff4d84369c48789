#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui {

ProductEditorExtensions* ProductEditorExtensions::of(const QObject* object)
{
    RootScope* scope = RootScope::of(object);
    return scope ? scope->holder<ProductEditorExtensions>() : nullptr;
}

void runEditorExtension(QWidget* context, ProductEditorModel& model,
                        ProductEditorExtensions::EditorAction ProductEditorExtensions::*action)
{
    ProductEditorExtensions* extensions = ProductEditorExtensions::of(context);
    if (extensions && extensions->*action) {
        (extensions->*action)(context, model);
        return;
    }
    showInfoSnackBar(context, [](const i18n::Translations& t) {
        return t.merchantStoreProductsCreateView().editor().notAvailableYet();
    });
}

}  // namespace selvo::ui
