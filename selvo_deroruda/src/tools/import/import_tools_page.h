#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace selvo::ui {
class WindowResizeWatch;
}

namespace selvo::ui::import {

// The entry of the import tools: one card per shop platform; a card opens its
// wizard beneath the given location.
class ImportToolsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ImportToolsPage(QString location, QWidget* parent = nullptr);
    [[nodiscard]] bool isWide() const { return m_wide; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    QString m_location;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout;
    bool m_wide = true;
};

}  // namespace selvo::ui::import
