#pragma once

// The store's web presence pages, built by the settings routes, and the small
// parts they share.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace selvo::ui::store_settings {

// /stores/<id>/settings/domain
[[nodiscard]] QWidget* createDomainSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent);
// /stores/<id>/settings/subdomain
[[nodiscard]] QWidget* createSubdomainSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/api-keys
[[nodiscard]] QWidget* createApiKeysSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/abandoned-carts
[[nodiscard]] QWidget* createAbandonedCartsSettingsView(const QString& storeId, QWidget* parent);
// /stores/<id>/settings/delete
[[nodiscard]] QWidget* createDeleteStoreSettingsView(const QString& storeId, QWidget* parent);

// A card row: the leading icon, a title over a subtitle, and room at the end.
// `titleBox` (empty) sits beside the title for a value shown as TextOrFlag.
struct PresenceRow {
    QWidget* row;
    QLabel* title;
    QWidget* titleBox;
    QLabel* subtitle;
    QHBoxLayout* trailing;
};
[[nodiscard]] PresenceRow presenceRow(const QString& name, const Glyph& icon, QWidget* parent);

// Puts a TextOrFlag of the text (the placeholder's badge when it is empty) in
// `holder`, named `name`, replacing the one shown when the text changed.
void showTextOrFlag(QWidget* holder, const QString& name, const QString& text, const QString& placeholder);

}  // namespace selvo::ui::store_settings
