#pragma once

#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"

#include <QCoroTask>
#include <QObject>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace selvo::ui {

class BusyButton;
class RatesTableModel;
class RatesTableView;
class StickyHeaderDelegate;

// Where an export asks for its path: registered in the root scope as
// holder<SavePathSeam>() by tests; without one the save-file dialog asks.
class SavePathSeam final : public QObject {
    Q_OBJECT
public:
    explicit SavePathSeam(SavePathChooser chooser, QObject* parent = nullptr)
        : QObject(parent), m_chooser(std::move(chooser))
    {
    }
    [[nodiscard]] static SavePathChooser of(QWidget* context);

private:
    SavePathChooser m_chooser;
};

// Whose rates the editor shows: the store's defaults or a shipping method's;
// they differ in texts and in the prefix of the server's field messages.
enum class RatesEditorKind { storeDefaults, shippingMethod };

// The per-wilaya editor shared by the default rates page and the shipping
// method form: guidelines card with export, import and a trailing action, the
// pinned column header and the painted table.
class RatesEditor final : public QWidget {
    Q_OBJECT
public:
    RatesEditor(RatesEditorKind kind, const RateTexts& initial, QWidget* parent = nullptr);

    [[nodiscard]] RatesTableModel* model() const { return m_model; }
    [[nodiscard]] RatesTableView* table() const { return m_table; }
    [[nodiscard]] StickyHeaderDelegate* header() const { return m_header; }
    // The action at the far end of the guidelines card (fill-all or the carrier menu).
    void setTrailingAction(QWidget* action);
    void setBusy(bool busy);

    QCoro::Task<> exportCsv();
    QCoro::Task<> importCsv();
    // The fill-all dialog; fills every row when saved.
    QCoro::Task<> fillAll();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void relayout();

    RatesEditorKind m_kind;
    RatesTableModel* m_model;
    RatesTableView* m_table;
    StickyHeaderDelegate* m_header;
    QWidget* m_actions;
    QLabel* m_title;
    QLabel* m_note;
    QPushButton* m_export;
    QPushButton* m_import;
    QLabel* m_stateLabel;
    QLabel* m_deskLabel;
    QLabel* m_homeLabel;
};

// The bar above a rates editor: the title, a reset icon button and "Save".
struct RatesSaveBar {
    QLabel* title;
    QPushButton* reset;
    BusyButton* save;
};
// Adds the bar to `column`; the buttons are named `prefix` + "Reset" / "Save".
RatesSaveBar addRatesSaveBar(QWidget* owner, QBoxLayout* column, const QString& prefix);

// The icon button that opens the fill-all dialog of `editor`.
QPushButton* makeFillAllButton(RatesEditor* editor);

}  // namespace selvo::ui
