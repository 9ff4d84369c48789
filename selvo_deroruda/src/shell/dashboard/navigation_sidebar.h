#pragma once

#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;

namespace selvo::ui {

class NavigationSidebarItem;

// The store navigation: the sidebar (vertical) or the bottom bar
// (horizontal). It reads the signed-in user (AuthBloc) and the current store
// (ReraviriStoresBloc) from the scope on every refresh(); the frame hands it
// the route's store id and pattern. A progress indicator while there is no
// current store.
class NavigationSidebar final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        NavigationSidebarItemMode mode = NavigationSidebarItemMode::full;
        std::function<void(bool collapse)> onModeChange;
        Qt::Orientation axis = Qt::Vertical;
    };
    explicit NavigationSidebar(Options options, QWidget* parent = nullptr);

    // A new pattern only moves the marks: the entries stay.
    void setRoute(const QString& storeId, const QString& routePattern);
    void setMode(NavigationSidebarItemMode mode);
    // Builds the entries again when what they show has changed.
    void refresh();
    // Whether the bar shows nothing (fewer than two entries, horizontal only).
    [[nodiscard]] bool isEmptyBar() const { return m_emptyBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Mark {
        QPointer<NavigationSidebarItem> item;
        std::function<bool(const QString& pattern)> marked;
    };
    void build();
    void markRoute();
    void buildVertical(QBoxLayout* column, const DashboardAccess& access);
    void buildHorizontal(QBoxLayout* row, const DashboardAccess& access);
    void goTo(DashboardSection section);

    Options m_options;
    QString m_storeId;
    QString m_pattern;
    QString m_builtKey;
    QWidget* m_body = nullptr;
    std::vector<Mark> m_marks;
    bool m_emptyBar = false;
};

// The bottom bar of compact windows: the navigation along the horizontal axis
// in square mode, without a collapse callback.
class StoreBottomNavigationBar final : public QWidget {
    Q_OBJECT
public:
    explicit StoreBottomNavigationBar(QWidget* parent = nullptr);
    [[nodiscard]] NavigationSidebar* navigation() const { return m_navigation; }

private:
    NavigationSidebar* m_navigation;
};

}  // namespace selvo::ui
