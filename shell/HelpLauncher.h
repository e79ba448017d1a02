#pragma once
// F1 opens the help page beside the program in the desktop's browser: "zk71e.htm" on a
// Korean system, "zk71e_eng.htm" on any other. Once per press of the key: a held key's
// repeats and its release open nothing.

#include <QObject>
#include <QUrl>
#include <functional>

class HelpLauncher : public QObject {
    Q_OBJECT
public:
    HelpLauncher(std::function<bool(const QUrl&)> openUrl, int languageId, QObject* parent);

    // file:// + the program's folder + the page of the language.
    QUrl helpPageUrl() const;
    static QString helpPageName(int languageId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QUrl&)> openUrl_;
    int languageId_;
};
