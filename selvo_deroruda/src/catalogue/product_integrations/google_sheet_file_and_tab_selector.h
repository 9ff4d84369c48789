#pragma once

// Picks a spreadsheet file of the store's linked account (or takes a typed id)
// and a sheet tab of it (or a typed name), reporting every change as
// (spreadsheet id, sheet name or none). Reads its inputs once, when created.

#include "selvo/actions/action_results.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integrations_calls.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace selvo::ui {

struct GoogleSheetsFileEntry final {
    QString id;
    QString name;
};

class GoogleSheetFileAndTabSelector final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> initialSpreadsheetId;
        std::optional<QString> initialSheetName;
        std::function<void(QString spreadsheetId, std::optional<QString> sheetName)> onChanged;
        QString storeId;
        ProductIntegrationsCallsRef calls;  // the file and tab lists
    };
    explicit GoogleSheetFileAndTabSelector(Options options, QWidget* parent = nullptr);

    [[nodiscard]] bool isLoadingFiles() const { return m_filesLoading; }
    [[nodiscard]] bool isLoadingTabs() const { return m_tabsLoading; }
    [[nodiscard]] const std::optional<std::vector<GoogleSheetsFileEntry>>& files() const { return m_files; }
    [[nodiscard]] const std::optional<std::vector<SheetTab>>& tabs() const { return m_tabs; }

    // The required checks of both rows; their messages show under the fields.
    bool validate();

    void selectFile(int index);
    void selectTab(int index);
    QCoro::Task<> enterSpreadsheetIdManually();
    QCoro::Task<> enterSheetNameManually();

signals:
    // A file or tab list started or stopped loading.
    void loadingChanged();

private:
    QCoro::Task<> fetchFiles(std::optional<QString> select);
    QCoro::Task<> fetchTabs(QString spreadsheetId, std::optional<QString> select);
    void render();
    void report(const QString& id, const std::optional<QString>& name);
    [[nodiscard]] QString currentId() const;

    Options m_options;
    QString m_fileText;
    QString m_tabText;
    std::optional<std::vector<GoogleSheetsFileEntry>> m_files;
    std::optional<std::vector<SheetTab>> m_tabs;
    std::optional<GoogleSheetsFileEntry> m_selectedFile;
    std::optional<SheetTab> m_selectedTab;
    bool m_filesLoading = false;
    bool m_tabsLoading = false;
    std::optional<QString> m_filesError;
    std::optional<QString> m_tabsError;
    std::optional<QString> m_fileRequired;
    std::optional<QString> m_tabRequired;
    QVBoxLayout* m_column;
    RequestScope m_tabRequests;  // the tabs of the latest file only
};

}  // namespace selvo::ui
