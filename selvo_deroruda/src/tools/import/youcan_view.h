#pragma once

#include <QCoroTask>
#include <QString>
#include "selvo_deroruda/src/tools/import/import_widgets.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::ui::import {

class ImportConfirmationStep;
class ProductTileGrid;
class WizardActionBar;
class YouCanImportProvider;

// The YouCan wizard of /stores/:storeId/tools/import/youcan: the shop's
// address, the choice of products with per-card progress, then the review.
// The page owns a fresh state for its lifetime.
class YouCanImportPage final : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit YouCanImportPage(QString storeId, QWidget* parent = nullptr);
    [[nodiscard]] YouCanImportProvider* provider() const { return m_provider; }
    [[nodiscard]] int step() const { return m_step; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setStep(int step);
    void refresh();
    void refreshBar();
    void primaryPressed();
    QCoro::Task<> checkStore();
    QCoro::Task<> confirmAndImport();

    QString m_storeId;
    YouCanImportProvider* m_provider;
    int m_step = 0;
    QWidget* m_selectButtons;
    QPushButton* m_selectAll;
    QPushButton* m_deselectAll;
    QPushButton* m_back;
    BusyButton* m_check;
    QPushButton* m_confirm;
    QPushButton* m_view;
};

}  // namespace selvo::ui::import
