#include "selvo_deroruda/src/catalogue/products/products_log.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcProductsList, "selvo.ui.products", QtInfoMsg)

QString productsErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString productsFailureText(const std::exception_ptr& error)
{
    return saveFailureText(error, productsErrorText(error));
}

}  // namespace selvo::ui
