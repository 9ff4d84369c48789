#pragma once

#include "selvo/integrations/google_sheets_integration.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integrations_calls.h"

#include <QCoroTask>
#include <QWidget>

class QPushButton;

namespace selvo::ui {

class GoogleSheetFileAndTabSelector;
class SheetColumnsView;
class ToggleSwitch;

namespace integrations {

// The store's spreadsheet export once its Google account is linked: the title
// bar with Save (enabled while the working copy differs from the stored
// record and no tab list loads), the export card (file and tab, the switch)
// and the columns card. Save waits for the store update, then, with export
// on and a file and sheet chosen, writes the headers into the sheet; the file
// and tab lists and the header sync go through `calls`.
class GoogleSheetsIntegrationSettings final : public QWidget {
    Q_OBJECT
public:
    GoogleSheetsIntegrationSettings(Store store, ProductIntegrationsCallsRef calls, QWidget* parent = nullptr);

    // A new stores state: the working copy stays (its grant and metadata are the
    // new record's), Save follows the new record.
    void setStore(const Store& store);
    void save();
    [[nodiscard]] const GoogleSheetsIntegration& workingCopy() const { return m_copy; }
    [[nodiscard]] bool canSave() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    QCoro::Task<> run();
    void edited();

    Store m_store;
    ProductIntegrationsCallsRef m_calls;
    GoogleSheetsIntegration m_copy;
    GoogleSheetsIntegration m_opened;  // the record the copy was taken from, then the last one saved
    bool m_openedConnected = false;    // the store held a sheet when the page opened
    QWidget* m_body = nullptr;  // the bar and the cards
    QPushButton* m_save = nullptr;
    GoogleSheetFileAndTabSelector* m_selector = nullptr;
    SheetColumnsView* m_columns = nullptr;
    ToggleSwitch* m_active = nullptr;
    bool m_saving = false;
};

}  // namespace integrations
}  // namespace selvo::ui
