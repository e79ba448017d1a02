#pragma once
// One PlayerDesk per user: the device takes one manager. The first program listens on a
// per-user local socket; a second one finds it there, asks it to bring its window forward,
// and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the socket in the user's private runtime folder.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // True when this program is the first: it now answers later starts. False when another
    // one runs; that one has been asked to come forward.
    bool claim();
    QString socketPath() const { return path_; }

signals:
    void activationRequested();

private:
    QString path_;
    QLocalServer* server_ = nullptr;
};
