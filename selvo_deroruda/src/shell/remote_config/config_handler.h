#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace selvo {
struct PopupConfig;
struct UpdateConfig;
}  // namespace selvo



namespace selvo::ui {

class OverlayHost;
class PreferencesStore;
class Route;

// Where the merchant is: the whole location and the route's path parameters.
struct PopupPlace final {
    QString location;
    QHash<QString, QString> pathParameters;
};

struct ConfigHandlerOptions final {
    PreferencesStore* preferences = nullptr;
    // The router's current place; none while the router has not shown a page.
    // Unset: Navigation's location without parameters.
    std::function<std::optional<PopupPlace>()> currentPlace;
    // The overlay the pop-ups open on; none while the window is not up.
    // Unset: the root overlay of the handler's window, once it is visible.
    std::function<OverlayHost*()> navigator;
    // The local wall clock (the pop-up history is kept in it).
    std::function<QDateTime()> now;

    // The desktop update check; it runs only when all three are set.
    std::optional<QString> buildNumber;
    // Whether a newer build is published; may throw.
    std::function<QCoro::Task<bool>()> probeUpdate;
    // Opens the update dialog on `context`; `onDismissed` runs when it closes.
    std::function<void(QWidget* context, const UpdateConfig& update, bool mandatory, std::function<void()> onDismissed)>
        showUpdate;
};

// Wraps the first-run wrapper for the life of the window and shows the
// remote pop-ups of the configuration for the route the merchant is on,
// each as its display strategy allows. Checks run after a configuration
// arrives and after each navigation; delays go through the scope's clock.
// A pop-up counts as shown (preferences "popup_last_shown_" + image URL and
// the set of this run) only once its dialog is on screen. Pop-ups close, and
// the rest of their selection is dropped, when the merchant leaves the page.
class ConfigHandler final : public QWidget {
    Q_OBJECT
public:
    ConfigHandler(QWidget* child, ConfigHandlerOptions options, QWidget* parent = nullptr);
    ~ConfigHandler() override;

    static constexpr const char* lastShownPrefix = "popup_last_shown_";
    static constexpr const char* interactedPrefix = "popup_interacted_";

    [[nodiscard]] const QSet<QString>& shownThisRun() const { return m_shownThisRun; }
    [[nodiscard]] const QHash<QString, QDateTime>& lastShown() const { return m_lastShown; }
    [[nodiscard]] const QHash<QString, bool>& interacted() const { return m_interacted; }
    // The pop-up on screen, if any.
    [[nodiscard]] Route* popupRoute() const;

    [[nodiscard]] bool updateDialogShown() const { return m_updateDialogShown; }
    [[nodiscard]] bool updateCheckRunning() const { return m_updateCheckRunning; }

    // Starts the desktop update check unless a dialog is up or a check runs.
    void checkForUpdate();

    // Schedules one pop-up check for after the current frame (several calls
    // before it runs make one check).
    void scheduleCheck();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attach();
    void onConfigChanged();
    QCoro::Task<void> runUpdateProbe(bool mandatory);
    void tryShowUpdateDialog(bool mandatory);
    void loadPopupHistory();
    void checkAndShowPopups();
    void retryCheck();
    [[nodiscard]] std::vector<PopupConfig> selectPopups(const PopupPlace& place) const;
    void showPopup(std::vector<PopupConfig> selection, std::size_t index, QHash<QString, QString> pathParameters,
                   int retryCount);
    // Whether the merchant is still on the page the pop-ups were chosen for.
    [[nodiscard]] bool onSelectionPage() const;
    void endSelection();
    void recordShown(const QString& imageUrl);
    void recordInteracted(const QString& imageUrl);
    [[nodiscard]] std::optional<PopupPlace> place() const;
    [[nodiscard]] OverlayHost* navigator();
    [[nodiscard]] QDateTime now() const;

    QWidget* m_child;
    ConfigHandlerOptions m_options;
    bool m_attached = false;
    bool m_checkPending = false;
    bool m_showing = false;  // a selection is on its way or on screen
    bool m_checkMissed = false;  // a check was asked for meanwhile
    bool m_updateDialogShown = false;
    bool m_updateCheckRunning = false;
    int m_retryCount = 0;
    QSet<QString> m_shownThisRun;
    QHash<QString, QDateTime> m_lastShown;
    QHash<QString, bool> m_interacted;
    QPointer<QObject> m_route;
    QString m_selectionPath;  // the page of the selection on its way or on screen
};

}  // namespace selvo::ui
