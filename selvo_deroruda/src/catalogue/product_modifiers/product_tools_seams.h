#pragma once

// The per-product tools that the modifiers and integrations panels and the AI
// controls open but do not own: the variants wizard, the four integration
// dialogs, the record button and the AI content dialog. Empty entries fall
// back to a placeholder that says the tool is not there yet.

#include "selvo/attachments/attachment.h"
#include "selvo/products/google_sheets_data.h"
#include "selvo/products/meta_pixel_data.h"
#include "selvo/products/payment_method_data.h"
#include "selvo/products/product_variant.h"
#include "selvo/products/tiktok_pixel_data.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

// What the AI content dialog is given for the product body.
struct AiContentRequest final {
    std::optional<QString> existing;                  // the current body, none when empty
    std::function<QString(const QString&)> buildPrompt;  // the merchant's trimmed prompt to the sent text
    std::function<void(const QString&)> apply;        // takes the generated Markdown
};

struct ProductToolsSeams final {
    // The variants wizard shown inside the panel: reads `current` once and
    // reports every rebuilt variant (none once the last attribute is removed).
    std::function<QWidget*(QWidget* parent, const std::optional<ProductVariant>& current, const QStringList& media,
                           std::function<void(const std::optional<ProductVariant>&)> onChanged)>
        variantsWizard;

    // An integration dialog over `context`: awaits `onSave` with the new value,
    // then closes with it; none when dismissed (onSave not called).
    template <typename T>
    using IntegrationDialog =
        std::function<QCoro::Task<std::optional<T>>(QWidget* context, T value, std::function<QCoro::Task<>(T)> onSave)>;
    IntegrationDialog<MetaPixelData> metaPixelDialog;
    IntegrationDialog<TiktokPixelData> tiktokPixelDialog;
    // The spreadsheet dialog starts from the stored record, none for its defaults.
    std::function<QCoro::Task<std::optional<GoogleSheetsData>>(QWidget* context, std::optional<GoogleSheetsData> value,
                                                               std::function<QCoro::Task<>(GoogleSheetsData)> onSave,
                                                               QString storeId)>
        googleSheetsDialog;
    IntegrationDialog<PaymentMethodData> paymentMethodDialog;

    // The voice-note button: the recorded attachments, empty when cancelled.
    std::function<QCoro::Task<std::vector<Attachment>>(QWidget* anchor)> record;
    // The AI content dialog (Markdown, product-body examples).
    std::function<void(QWidget* context, AiContentRequest request)> aiContentDialog;
};

}  // namespace selvo::ui
