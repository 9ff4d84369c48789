#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

struct FlexTableItemConfig {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> flex;
    bool operator==(const FlexTableItemConfig&) const = default;
};
inline const FlexTableItemConfig kDefaultFlexConfig{std::nullopt, std::nullopt, 1};

// The column configuration that rows below it read.
class FlexTable final : public QWidget {
    Q_OBJECT
public:
    explicit FlexTable(QList<std::optional<FlexTableItemConfig>> configs, int gap, QWidget* parent = nullptr);
    void setConfigs(QList<std::optional<FlexTableItemConfig>> configs, int gap);
    [[nodiscard]] int gap() const { return m_gap; }
    // The configuration of the cell at `index`: the entry, or the default (flex 1).
    [[nodiscard]] FlexTableItemConfig configAt(int index) const;
    // The nearest table above `widget`.
    static FlexTable* of(const QWidget* widget);

signals:
    void configsChanged();

private:
    QList<std::optional<FlexTableItemConfig>> m_configs;
    int m_gap;
};

// One row of a table: each cell sized by its column's configuration.
class FlexTableItem final : public QWidget {
    Q_OBJECT
public:
    explicit FlexTableItem(QList<QWidget*> cells, QWidget* parent = nullptr);
    void relayout();
    [[nodiscard]] const QList<QWidget*>& cells() const { return m_cells; }

protected:
    bool event(QEvent* event) override;

private:
    QList<QWidget*> m_cells;
    FlexTable* m_table = nullptr;
};

// A column of a list screen's table over rows of type T.
template <typename T>
struct FableField {
    std::function<QWidget*()> header;
    int priority = 0;
    bool active = true;
    FlexTableItemConfig config = kDefaultFlexConfig;
    std::function<QWidget*(const T&)> builder;

    [[nodiscard]] FableField copyWith(bool newActive) const
    {
        FableField f = *this;
        f.active = newActive;
        return f;
    }
};

}  // namespace selvo::ui
