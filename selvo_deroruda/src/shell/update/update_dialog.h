#pragma once

#include "selvo_deroruda/src/shell/update/self_updater.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;

namespace selvo::ui {

class DesktopUpdateCoordinator;
class Route;

struct UpdateDialogOptions final {
    QString whatsnew;  // Markdown release notes; empty: the standard text
    bool mandatory = false;
    SelfUpdaterOptions updater;
    QUrl webFallback;  // the web app's home page, offered after a failure
    std::function<void()> onDismissed;
};

// The progress as the dialog writes it: clamped to 0..1, in whole percent.
[[nodiscard]] int updatePercent(double progress);

// The update offer: icon, title, notes, the check/download status with its
// progress, the error with "Open website", "Later" (optional updates only)
// and the main button (Update, then Restart to update). It owns its own
// coordinator for as long as it is open.
class MerchantDesktopUpdateDialog final : public QWidget {
    Q_OBJECT
public:
    explicit MerchantDesktopUpdateDialog(UpdateDialogOptions options, QWidget* parent = nullptr);
    ~MerchantDesktopUpdateDialog() override;

    enum class Phase { idle, checking, downloading, readyToRestart };
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] DesktopUpdateCoordinator* coordinator() const { return m_coordinator; }

    // What the main button does in the current phase.
    void runMainAction();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> onUpdatePressed();
    QCoro::Task<> onRestartPressed();
    void openWebFallback();
    void render();
    void retranslate();
    void fitNotes();
    [[nodiscard]] QString errorForDisplay(const QString& error) const;
    DesktopUpdateCoordinator* ensureCoordinator();

    UpdateDialogOptions m_options;
    QPointer<DesktopUpdateCoordinator> m_coordinator;
    Phase m_phase = Phase::idle;
    std::optional<QString> m_error;
    bool m_standardError = false;  // the error is the standard package message
    bool m_built = false;

    QLabel* m_title = nullptr;
    QTextBrowser* m_notes = nullptr;
    QWidget* m_statusRow = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_website = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_main = nullptr;
};

// Opens the dialog over the root overlay of `context`, with a barrier of black
// at 60 %; a mandatory one ignores the barrier, Escape and back.
Route* showMerchantDesktopUpdateDialog(QWidget* context, UpdateDialogOptions options);

}  // namespace selvo::ui
