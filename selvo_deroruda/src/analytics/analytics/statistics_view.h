#pragma once

#include <QWidget>

#include <array>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvo::ui {
class RenderAlgeriaMap;
class WindowResizeWatch;
}  // namespace selvo::ui

namespace selvo::ui::analytics {

// The statistics page: range chips, the wilaya map and, once a wilaya is
// chosen, its cards. No figures are held for it yet, so each card says so.
class StatisticsView final : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsView(QWidget* parent = nullptr);

    [[nodiscard]] const QString& selectedRange() const { return m_range; }
    [[nodiscard]] const QString& selectedState() const { return m_state; }
    [[nodiscard]] bool isSideBySide() const { return m_sideBySide; }
    [[nodiscard]] bool insightsExpanded() const { return m_insights; }
    [[nodiscard]] RenderAlgeriaMap* map() const { return m_map; }
    void selectRange(const QString& key);
    void selectState(const QString& name);
    void toggleInsights();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void render();
    void layoutFor(int windowWidth);

    bool m_built = false;
    QString m_range = QStringLiteral("today");
    QString m_state;
    bool m_insights = false;
    bool m_sideBySide = false;
    std::array<QPushButton*, 5> m_chips{};
    QBoxLayout* m_split = nullptr;
    QLabel* m_mapTitle = nullptr;
    RenderAlgeriaMap* m_map = nullptr;
    QVBoxLayout* m_metrics = nullptr;
    WindowResizeWatch* m_watch = nullptr;
};

}  // namespace selvo::ui::analytics
