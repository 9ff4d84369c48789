#pragma once

#include "selvo/core/json.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QPushButton;
class QVBoxLayout;

namespace selvo::ui::integrations {

// The catalogue feed dialog: the platform cards (TikTok, Facebook, both), the
// request for the feed's download link (through `calls`), and the link with copy and open.
// Choosing a card drops the link shown and the answer still awaited (it is the
// other platform's); the link opens only over https.
class CatalogCsvDialog final : public QWidget {
    Q_OBJECT
public:
    CatalogCsvDialog(Store store, QString initialPlatform, IntegrationsCallsRef calls, QWidget* parent = nullptr);

    [[nodiscard]] const QString& selectedPlatform() const { return m_platform; }
    void selectPlatform(const QString& platform);
    void generate();
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> run();
    void refresh();
    [[nodiscard]] QString downloadUrl() const;

    Store m_store;
    QString m_platform;
    IntegrationsCallsRef m_calls;
    RequestScope m_generation;
    bool m_generating = false;
    std::optional<Json> m_answer;
    QList<QPushButton*> m_cards;
    QPushButton* m_generate = nullptr;
    QWidget* m_busy = nullptr;
    QWidget* m_result = nullptr;
    QLabel* m_link = nullptr;
    QLabel* m_note = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// Opens the dialog for the store with "tiktok", "facebook" or "both" chosen; returns at once.
void showCatalogCsvDialog(QWidget* context, const Store& store, const QString& platform, IntegrationsCallsRef calls);

}  // namespace selvo::ui::integrations
