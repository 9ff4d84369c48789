#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include <QCoroTask>
#include <QString>
#include "selvo_deroruda/src/tools/import/import_widgets.h"

class QPushButton;
class QVBoxLayout;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::ui::import {

class LightfunnelsImportProvider;
class WizardActionBar;

// The Lightfunnels wizard of /stores/:storeId/tools/import/lightfunnels: the
// product links, then the review where products are chosen and imported.
class LightfunnelsImportPage final : public ImportWizardFrame {
    Q_OBJECT
public:
    LightfunnelsImportPage(QString storeId, ImportCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] LightfunnelsImportProvider* provider() const { return m_provider; }
    [[nodiscard]] int step() const { return m_step; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setStep(int step);
    void refresh();
    QCoro::Task<> checkProduct();
    QCoro::Task<> confirmImport();

    QString m_storeId;
    LightfunnelsImportProvider* m_provider;
    int m_step = 0;
    QPushButton* m_back;
    BusyButton* m_check;
    QPushButton* m_confirm;
};

}  // namespace selvo::ui::import
