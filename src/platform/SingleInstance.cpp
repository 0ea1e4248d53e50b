/*
 * Lets one launcher run per data folder: a lock file decides who is first, and a local socket
 * carries a "show" request from a later start to the running one. The lock is held through lockFd_
 * until destruction, and the socket is set up only once the lock is won.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QThread>

#include "platform/FileIo.h"

namespace varnholm {

SingleInstance::SingleInstance(const std::string& dataFolder) : folder_(dataFolder) {}

// Stops listening before closing the descriptor, which releases the lock to the next start.
SingleInstance::~SingleInstance() {
    server_.close();
    if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::ServerName(const std::string& dataFolder) {
    // Sixteen hex digits keep the socket name short however long the folder path is.
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha256);
    return "varnholm-" + std::to_string(getuid()) + "-" + hash.toHex().left(16).toStdString();
}

bool SingleInstance::Acquire() {
    const std::string lockPath = JoinPath(folder_, ".varnholm.lock");
    // The lock belongs to the open file, which forked children share; O_CLOEXEC keeps launched
    // programs from holding it after the launcher ends.
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file (a read-only folder) nothing can be saved anyway; run unguarded.
    if (lockFd_ < 0) return true;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd_);
        lockFd_ = -1;
        AskRunningToShow();
        return false;
    }
    const QString name = QString::fromStdString(ServerName(folder_));
    QLocalServer::removeServer(name);  // a socket left by a crashed run; the lock says none is running
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                if (peer->readAll().startsWith("show") && onBringUp) onBringUp();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    server_.listen(name);
    return true;
}

// Refused connections cost about 20 × 100 ms, or 2 seconds, before it gives up.
bool SingleInstance::AskRunningToShow() {
    // The running launcher may still be starting: try for a short while.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(ServerName(folder_)));
        if (socket.waitForConnected(200)) {
            socket.write("show\n");
            socket.waitForBytesWritten(500);
            socket.waitForDisconnected(500);
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

}  // namespace varnholm
