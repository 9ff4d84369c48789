#include "selvo_deroruda/src/settings/store_settings/widgets/store_qr_code_dialog.h"

#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"

namespace selvo::ui::store_settings {

QCoro::Task<> showStoreQRCodeDisplayDialog(QWidget* context, QString storeId, QString storeName)
{
    // The dialog's texts are fixed Arabic in every language.
    QrCodeDialogOptions options{
        .valueIcon = icons::rounded("storefront"),
        .valueText = storeId,
        .data = storeQrCodeData(storeId.toStdString()),
        .subtitle = QStringLiteral("اعرض هذا الرمز لاستلام الأموال للمتجر"),
        .title = QStringLiteral("رمز الاستلام"),
        .copiedMessage = QStringLiteral("تم نسخ البيانات"),
        .copyButtonLabel = QStringLiteral("نسخ البيانات"),
        .preInfoIcon = icons::rounded("store"),
        .preInfoValue = storeName,
        .direction = Qt::RightToLeft,
    };
    auto task = showQRCodeDialog(context, std::move(options));
    co_await std::move(task);
}

}  // namespace selvo::ui::store_settings
