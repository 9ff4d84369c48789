#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <stdexcept>

class QWidget;

namespace selvo::ui {

// The merchant closed the sign-in before it ended.
class WebAuthCanceled final : public std::runtime_error {
public:
    WebAuthCanceled() : std::runtime_error("User canceled") {}
};

// A sign-in carried out in a browser window that ends when the page goes to an
// address of the app's own scheme. Registered in the root scope as
// holder<WebAuthSession>(); without one every sign-in fails at once.
class WebAuthSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The callback address. Throws WebAuthCanceled when the merchant closes the
    // window, std::runtime_error when no window can be shown.
    virtual QCoro::Task<QUrl> authenticate(QWidget* context, QUrl start, QString callbackScheme) = 0;

    [[nodiscard]] static WebAuthSession* of(const QObject* object);
};

}  // namespace selvo::ui
