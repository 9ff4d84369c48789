#include "selvo_deroruda/src/settings/store_settings/widgets/store_qr_code_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"

#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"

namespace selvo::ui::store_settings {

QCoro::Task<> showStoreQRCodeDisplayDialog(QWidget* context, QString storeId, QString storeName)
{
    using General = i18n::TranslationsSettingsViewGeneralAr;
    const auto general = [](const QString& (General::*text)() const) -> Wording {
        return [text](const i18n::Translations& t) { return (t.settingsView().general().*text)(); };
    };
    QrCodeDialogOptions options{
        .valueIcon = icons::rounded("storefront"),
        .valueText = storeId,
        .data = storeQrCodeData(storeId.toStdString()),
        .subtitle = general(&General::showCodeToReceiveMoney),
        .title = general(&General::receivingCode),
        .copiedMessage = general(&General::dataCopied),
        .copyButtonLabel = general(&General::copyData),
        .preInfoIcon = icons::rounded("store"),
        .preInfoValue = storeName,
    };
    auto task = showQRCodeDialog(context, std::move(options));
    co_await std::move(task);
}

}  // namespace selvo::ui::store_settings
