#pragma once

#include <QObject>
#include <QUrl>

#include <optional>

namespace selvo::ui {

// Links handed to the application from outside: the one it was started with
// and those that later starts of the program pass to this running instance
// (web-app deep links, `selvo:` browser callbacks). Registered in the root
// scope as holder<AppLinks>().
class AppLinks final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] std::optional<QUrl> initialLink() const { return m_initial; }
    void setInitialLink(std::optional<QUrl> link) { m_initial = std::move(link); }
    // Announces a link that arrived while running.
    void deliver(const QUrl& link) { emit linkReceived(link); }

    [[nodiscard]] static AppLinks* of(const QObject* object);

signals:
    void linkReceived(const QUrl& link);

private:
    std::optional<QUrl> m_initial;
};

}  // namespace selvo::ui
