#pragma once

#include "selvo_deroruda/src/shell/router/location.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

// What a guard and a screen builder know of one navigation.
struct RouterState final {
    RouterLocation uri;
    QHash<QString, QString> pathParameters;
    QString fullPath;  // the matched pattern, e.g. "/stores/:storeId/orders"
    std::any extra;

    [[nodiscard]] QString location() const { return uri.toString(); }
    [[nodiscard]] QString param(const QString& name) const { return pathParameters.value(name); }
    [[nodiscard]] std::optional<QString> query(const QString& key) const { return uri.queryValue(key); }
};

// The location to go to instead, or none to let the navigation through.
using Redirect = std::function<QCoro::Task<std::optional<QString>>(const RouterState&)>;
// Builds a screen as a child of `parent` (the router's view), so it finds the
// root scope from its constructor on.
using ScreenBuilder = std::function<QWidget*(const RouterState&, QWidget* parent)>;

// A frame around the pages below it (the store dashboard): built once per key
// and handed each page the nested navigator shows.
class RouterFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Takes `page` (never null) as its content; the previous page is deleted,
    // or, with `keepPrevious` (a push), kept hidden as it was, what was typed
    // in it too, until showPage shows it again (the pop back to it).
    virtual void showPage(QWidget* page, const RouterState& state, bool keepPrevious) = 0;
};
using FrameBuilder = std::function<RouterFrame*(const RouterState&, QWidget* parent)>;

// One entry of the route table. Top-level paths are absolute, child paths
// relative ("orders", ":orderId"); a frame has no path of its own.
struct RouteDef final {
    QString path;
    ScreenBuilder build;  // none: redirect-only, or a frame
    Redirect redirect;
    QString group;  // screen group loaded before the redirect runs
    FrameBuilder frame;
    std::function<QString(const RouterState&)> frameKey;
    std::vector<RouteDef> routes;
    // A go or push to this route's location while it is shown builds its
    // screen anew (a create form starts blank); a refresh keeps it. Other
    // routes keep the screen shown, and what was typed in it.
    bool anewWhenShown = false;
};

// A location matched against the table: the routes from the outermost in.
struct RouteMatch final {
    std::vector<const RouteDef*> chain;
    QHash<QString, QString> pathParameters;
    QString fullPath;
};

// The first route (in declaration order, depth first) whose whole path
// matches the location's path; none when nothing matches.
[[nodiscard]] std::optional<RouteMatch> matchRoute(const std::vector<RouteDef>& table, const QString& path);

// Every location pattern of the table that a navigation can end on ("/",
// "/stores/:storeId/orders", ...), in declaration order, depth first.
[[nodiscard]] QStringList routePatterns(const std::vector<RouteDef>& table);

}  // namespace selvo::ui
