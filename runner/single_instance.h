#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>

namespace selvo::runner {

// One running program per user: the first start listens on a local socket;
// a later start hands its links (its entry arguments) to it and ends. Each
// hand-over ends with an empty line, links or none: the running one then hears
// that the program was started again and answers with one (a probe that only
// connects says nothing).
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // True when another instance read `links` and answered; the caller then
    // exits. The running one reads them from its event loop, which a busy or
    // loaded machine may hold for seconds; with nobody listening it fails at
    // once.
    bool handOver(const QStringList& links, int timeoutMs = 5000);
    // Starts listening; false when the socket cannot be claimed, among others
    // when a live instance holds it (only a name left behind is removed).
    bool listen();

    enum class Start { handedOver, listening, alone };
    // Hands `links` to a running instance, or becomes the running one; a start
    // that lost the race to listen hands its links to the winner.
    Start start(const QStringList& links);

    // The socket name of the current user.
    [[nodiscard]] static QString defaultName();

signals:
    void linkReceived(const QString& link);
    // A later start handed over (after its links, if it had any).
    void startedAgain();

private:
    QString m_name;
    QLocalServer m_server;
};

}  // namespace selvo::runner
