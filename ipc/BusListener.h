// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listening socket of a program on the window-message bus. It keeps listening through
// anything an accept can meet: when the program has run out of descriptors, the waiting
// connection is taken with a descriptor held in reserve for this and closed at once (its
// sender sees the receiver gone and may try again), so the queue never jams and the
// socket is never given up.

#include "platform/UniqueFd.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace ipc {

using platform::UniqueFd;

class BusListener : public QObject {
    Q_OBJECT
public:
    explicit BusListener(QObject* parent = nullptr);
    ~BusListener() override;

    // Binds and listens at `path` (a socket only this user may reach, in a private folder).
    bool listen(const QString& path);
    // Stops listening and removes the socket file, unless another program's stands there now.
    void close();

signals:
    // A new connection; the receiver owns `descriptor` (non-blocking, close-on-exec).
    void accepted(int descriptor);

private:
    void acceptWaiting();
    // Takes the next waiting connection with the reserve descriptor and closes it; false
    // when none was waiting.
    bool turnAwayOne();
    void pauseAfterExhaustion();

    QString path_;
    UniqueFd socket_;
    UniqueFd reserve_;
    QSocketNotifier* notifier_ = nullptr;
    ino_t inode_ = 0;
};

}  // namespace ipc
