// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One PlayerDesk per user: the device takes one manager. The first program listens on a
// per-user local socket; a second one finds it there, asks it to bring its window forward,
// and ends. The second start hands over the activation token its launcher gave it
// ($XDG_ACTIVATION_TOKEN): on Wayland only the compositor moves the focus, and only to a
// window that shows such a token. Only programs of the same user are asked or obeyed, and the socket lives in a
// folder that only this user can enter: a folder or a listener of someone else never keeps
// PlayerDesk from starting; it then runs without the single-instance guard.

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the socket in the user's private runtime folder.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    enum class Claim {
        First,      // this program answers later starts
        Forwarded,  // another PlayerDesk of this user runs and has been asked to come forward
        Unguarded,  // no safe place for the socket: this program runs, later starts are not caught
    };
    Claim claim();
    QString socketPath() const { return path_; }
    // Why the claim ended Unguarded, for the log.
    QString problem() const { return problem_; }

    // The token handed over by a second start, when its text is one a token can be.
    static bool plausibleToken(const QByteArray& token);

signals:
    // `token`: the launcher's activation token of the second start; empty when it had none.
    void activationRequested(const QString& token);

private:
    void listen();

    QString folder_;
    QString path_;
    QString problem_;
    QLocalServer* server_ = nullptr;
};
