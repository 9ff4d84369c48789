#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// The stores home at /stores; `showCreateStore` (the query value "true")
// opens the create-store dialog after the first frame. Reaches
// ReraviriStoresBloc, AuthBloc, SettingsBloc, Navigation and UrlLauncher
// through the root scope of its window.
QWidget* createStoresHome(bool showCreateStore, QWidget* parent = nullptr);

// The invitation screen at /join.
QWidget* createInviteAcceptanceView(const QString& storeId, const QString& inviteId, std::optional<QString> token,
                                    QWidget* parent = nullptr);

}  // namespace selvo::ui
