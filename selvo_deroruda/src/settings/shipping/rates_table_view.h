#pragma once

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <optional>
#include <vector>

namespace selvo::ui {

// The rates of the 58 wilayas as an item model. Wide: one row per wilaya, the
// columns name, desk and home. Narrow: two rows per wilaya (desk, then home) in
// the second column, the name spanning both. Field cells edit their text;
// a cell's message is its numeric check (once its text changed) or the server's.
class RatesTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { MessageRole = Qt::UserRole + 1, CodeRole, ShadedRole, LabelRole };

    explicit RatesTableModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    [[nodiscard]] const RateTexts& texts() const { return m_texts; }
    // Replaces every text; `touched` starts the checks of the cells (import, fill, reset).
    void setTexts(RateTexts texts, bool touched);
    void setText(int wilaya, int column, const QString& text);
    // Rates stored elsewhere (`stored`) reach the fields still as `loaded`
    // (mergedRates); a field the user changed keeps his text.
    void takeStored(const RateTexts& loaded, const RateTexts& stored);

    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    void setNarrow(bool narrow);
    void setServerError(std::optional<SelvoValidationException> error);
    // The field prefix of the server's messages ("defaultShippingRates.", "rates.").
    void setErrorPrefix(QString prefix) { m_prefix = std::move(prefix); }
    void setLabels(QStringList names, QString numericMessage, QString deskLabel, QString homeLabel);

    // Wilaya (0..57) and column (0 desk, 1 home) of a field cell; none for a name cell.
    [[nodiscard]] std::optional<std::pair<int, int>> fieldOf(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex indexOf(int wilaya, int column) const;
    [[nodiscard]] std::optional<QString> messageAt(int wilaya, int column) const;

private:
    void refreshAll();

    RateTexts m_texts = emptyRateTexts();
    std::vector<std::array<bool, 2>> m_touched = std::vector<std::array<bool, 2>>(kWilayaCount);
    std::optional<SelvoValidationException> m_serverError;
    QString m_prefix = QStringLiteral("defaultShippingRates.");
    bool m_narrow = false;
    QStringList m_names;
    QString m_numeric;
    QString m_deskLabel;
    QString m_homeLabel;
};

// The painted table of the rates; only the rows in view are drawn, and a cell
// opens its editor on a click, a key or when Tab reaches it.
class RatesTableView final : public QTableView {
    Q_OBJECT
public:
    explicit RatesTableView(RatesTableModel* model, QWidget* parent = nullptr);
    [[nodiscard]] RatesTableModel* ratesModel() const { return m_model; }
    // Lays the rows out for the mode (spans, heights, column widths).
    void applyLayout();
    // Whether `index` has its editor open.
    [[nodiscard]] bool isEditing(const QModelIndex& index) const
    {
        return state() == EditingState && currentIndex() == index;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RatesTableModel* m_model;
};

// A pinned header of a fixed height showing `child`, with a divider at its
// bottom that turns into a thin progress bar while busy.
class StickyHeaderDelegate final : public QWidget {
    Q_OBJECT
public:
    StickyHeaderDelegate(QWidget* child, int height = 40, QWidget* parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_busy = false;
};

}  // namespace selvo::ui
