#pragma once

#include "selvo_deroruda/src/tools/import/import_widgets.h"
#include "selvo_deroruda/src/tools/import/wizard_runs.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::ui::import {

class ImportProvider;

// What a source gives the wizard with one primary action: its steps, texts
// and state operations.
struct PrimaryActionFlow {
    std::function<QString()> title;
    std::function<QWidget*(int step)> makeStep;    // nullptr past the last step
    std::function<void(QWidget* step)> refreshStep;  // after the state changed
    std::function<std::optional<QString>()> url;
    std::function<int()> fetchedCount;
    std::function<int()> selectedCount;
    std::function<void()> selectAll;
    std::function<QCoro::Task<>(QString url)> fetch;
    std::function<QCoro::Task<>(QString storeId)> runImport;
    std::function<QString(int selected)> confirmLabel;
    // Given the texts of the moment: the dialog and the bars read them again on a switch.
    std::function<QString(const i18n::Translations& texts, int selected)> confirmQuestion;
    std::function<QString(const i18n::Translations& texts, int imported)> successText;
    ImportFailureText importFailureText;
    // A fetch that threw instead of keeping its failure in the state.
    std::function<void(const Wording& failure)> fetchThrew;
};

// The wizard with one primary action (WooCommerce, YouCan): the shop's address,
// the choice of products, the result. Step 0 → 1 after a fetch that found
// products, 1 → 2 after a run without failure, 2 → 1 by Back.
class PrimaryActionImportPage : public ImportWizardFrame {
    Q_OBJECT
public:
    [[nodiscard]] int step() const { return m_step; }

protected:
    // Takes `provider` as a child.
    PrimaryActionImportPage(QString storeId, ImportProvider* provider, QWidget* parent);
    // Call once from the source page's constructor: shows step 0.
    void start(PrimaryActionFlow flow);

    void changeEvent(QEvent* event) override;

private:
    void setStep(int step);
    void refresh();
    void refreshBar();
    void retranslate();
    QCoro::Task<> checkStore();
    QCoro::Task<> confirmAndImport();

    QString m_storeId;
    ImportProvider* m_provider;
    PrimaryActionFlow m_flow;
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
