#pragma once

#include "selvo_deroruda/src/kit/core/platform/navigation.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace selvo::ui::testing {

// A Navigation that records where it was sent; its location is the last one.
class RecordingNavigation final : public Navigation {
public:
    void go(const QString& location, std::any) override { visited.push_back(location); }
    void push(const QString& location, std::any) override { visited.push_back(location); }
    void pop() override { ++pops; }
    [[nodiscard]] bool canPop() const override { return pushed; }
    void refresh() override {}
    [[nodiscard]] QString location() const override { return visited.empty() ? QString() : visited.back(); }
    [[nodiscard]] QWidget* currentPage() const override { return page; }
    std::vector<QString> visited;
    QPointer<QWidget> page;  // the page a test says is shown
    bool pushed = false;     // whether the page shown was pushed (pop goes back)
    int pops = 0;
};

}  // namespace selvo::ui::testing
