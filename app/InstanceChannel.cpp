#include "app/InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace pel::app {

namespace {
constexpr char kShowRequest[] = "show\n";
}

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent)
{
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const std::filesystem::path& socket, std::function<void()> onShow)
{
    onShow_ = std::move(onShow);
    const QString name = QString::fromStdString(socket.string());
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                const QByteArray request = client->readAll();
                if (request.startsWith(QByteArray(kShowRequest)) && onShow_)
                    onShow_();
                client->disconnectFromServer();
            });
        }
    });
    return server_->listen(name);
}

bool InstanceChannel::requestShow(const std::filesystem::path& socket, int timeoutMs)
{
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(socket.string()));
    if (!client.waitForConnected(timeoutMs))
        return false;
    client.write(kShowRequest);
    if (!client.waitForBytesWritten(timeoutMs))
        return false;
    client.disconnectFromServer();
    return true;
}

} // namespace pel::app
