#pragma once

// The current tab of the editor's panes (Components, Properties, Theme),
// shared by the right panel and the bottom sheet of one screen.

#include <QObject>

namespace selvo::ui {

class EditorTabController final : public QObject {
    Q_OBJECT
public:
    static constexpr int components = 0;
    static constexpr int properties = 1;
    static constexpr int theme = 2;
    static constexpr int count = 3;

    explicit EditorTabController(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] int index() const { return m_index; }
    // Out-of-range indices are ignored; an unchanged index does not notify.
    void setIndex(int index)
    {
        if (index < 0 || index >= count || index == m_index)
            return;
        m_index = index;
        emit indexChanged(index);
    }

signals:
    void indexChanged(int index);

private:
    int m_index = components;
};

}  // namespace selvo::ui
