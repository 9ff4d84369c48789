#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace selvo::ui {

class BlurFeature;
class PreferencesStore;
class RootScope;
class Router;
class SettingsBloc;
struct SettingsState;
class ZoomCanvas;

// The in-app location of a link of the merchant web app on `webAppHost`;
// none for any other host. Invitation paths open "/join".
[[nodiscard]] std::optional<QString> deepLinkLocation(const QUrl& link, const QString& webAppHost);

// The root view inside the window: the routed screens under the zoom, the
// first-run language chooser and the privacy blur; the app-level overlays of
// the window stay unscaled above them. Theme, zoom and title follow the
// settings holder; web-app links from outside navigate.
class RootView final : public QWidget {
    Q_OBJECT
public:
    // `updateStorageBase`: where the self-update's manifest is read; empty:
    // the build's storage host.
    RootView(RootScope* scope, Router* router, SettingsBloc* settings, PreferencesStore* preferences,
             QString webAppHost, const QString& updateStorageBase, QWidget* parent);

    void navigateToDeepLink(const QUrl& link);
    [[nodiscard]] ZoomCanvas* canvas() const { return m_canvas; }
    [[nodiscard]] BlurFeature* blur() const { return m_blur; }
    [[nodiscard]] bool unlocked() const { return m_unlocked; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const SettingsState& state);
    void retitle();
    void handleLocalAuth();

    QPointer<RootScope> m_scope;
    QPointer<Router> m_router;
    QString m_webAppHost;
    ZoomCanvas* m_canvas = nullptr;
    BlurFeature* m_blur = nullptr;
    bool m_unlocked = true;
};

}  // namespace selvo::ui
