#pragma once

// The MDM Express credential fields shared by the wizard's steps and the
// settings panel, the key rule, and the member a save writes.

#include "selvo/integrations/mdm_express_delivery_integration.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace selvo::ui::integrations {

// The key rule: the API key trimmed has at least 8 characters, or the Bearer
// JWT trimmed at least 20.
[[nodiscard]] bool mdmAuthPairOk(const QString& apiKey, const QString& bearer);

// What the fields and switches hold, trimmed.
struct MdmEntered final {
    QString apiKey;
    QString bearer;
    QString sellerId;
    QString storeId;
    bool active = true;
    bool autoSend = false;

    // The member: these values, and the id, webhook secret, silent mode and
    // metadata of `current` (a first connection: the id `now`, the rest empty).
    [[nodiscard]] MdmExpressDeliveryIntegration member(const std::optional<MdmExpressDeliveryIntegration>& current,
                                                       std::int64_t now) const;
};

class MdmFields final : public QObject {
public:
    struct Seed {
        QString apiKey, bearer, sellerId, storeId;
        bool active = true;
        bool autoSend = false;
        static Seed of(const MdmExpressDeliveryIntegration& member);
    };
    // `live`: the required fields check themselves once edited.
    MdmFields(const QWidget* context, const Seed& seed, bool live, QWidget* owner);

    // Seller id, store id, API key, Bearer JWT.
    [[nodiscard]] QList<QWidget*> credentials() const;
    // The four fields, then "Enable" and "Auto send on ship".
    [[nodiscard]] QList<QWidget*> all() const;

    // Shows the required fields' messages; true when both are filled.
    bool checkRequired();
    // "API key (x-api-key) / Bearer JWT (optional)" when the key rule fails.
    [[nodiscard]] std::optional<QString> authPairFailure() const;
    // The review's checks in order: seller id, store id, the key rule.
    [[nodiscard]] std::optional<QString> reviewFailure() const;

    void fill(const QString& apiKey, const QString& sellerId, const QString& storeId);
    [[nodiscard]] MdmEntered entered() const;
    // The four fields as a refusal over a teammate's change names them.
    [[nodiscard]] FieldNames names() const;

private:
    YalidineTextField* m_sellerId;
    YalidineTextField* m_storeId;
    YalidineTextField* m_apiKey;
    YalidineTextField* m_bearer;
    YalidineSwitchRow* m_active;
    YalidineSwitchRow* m_autoSend;
    QString m_sellerLabel;
    QString m_storeLabel;
    QString m_pairMessage;
};

}  // namespace selvo::ui::integrations
