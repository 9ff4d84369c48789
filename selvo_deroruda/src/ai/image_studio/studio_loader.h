#pragma once

#include <QPointer>

class QWidget;

namespace selvo::ui {

class Route;

// A modal progress indicator over the window of `context` that neither a tap
// outside nor Escape closes; it closes with close() or when destroyed.
class BlockingLoader final {
public:
    explicit BlockingLoader(QWidget* context);
    ~BlockingLoader() { close(); }
    BlockingLoader(const BlockingLoader&) = delete;
    BlockingLoader& operator=(const BlockingLoader&) = delete;

    void close();
    [[nodiscard]] bool isOpen() const { return !m_route.isNull(); }

private:
    QPointer<Route> m_route;
};

}  // namespace selvo::ui
