// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace desktop {

namespace {

constexpr qint64 LargestEntry = 1 << 20;  // an entry is a few kilobytes

// The order is the precedence: the user's own folder comes first, so an entry there hides one with
// the same id in the system folders.
QStringList applicationFolders() {
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home + QStringLiteral("/applications");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts are skipped because "/a::/b" would otherwise add a plain "/applications" to the
    // search.
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

// The keys of the entry's [Desktop Entry] group, untranslated.
std::optional<QHash<QString, QString>> entryKeys(const QString& file) {
    QFile in(file);
    // A file over the limit is refused whole, not cut short; a missing one reports size 0 and
    // fails at open().
    if (QFileInfo(file).size() > LargestEntry || !in.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inEntry = false;
    QTextStream text(&in);
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        if (line.startsWith('[')) {
            // Any other group header switches reading off, so the Exec of a "[Desktop Action ...]"
            // group cannot replace the main one.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // Only the first equals sign splits the line: "Exec=app --url=%u" gives the key "Exec" and
        // the value "app --url=%u".
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || line.startsWith('#') || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Translated keys such as "Name[de]" are left out. When a key is repeated, the last value
        // wins.
        if (!key.contains('['))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

// A string value's escapes (\s \n \t \r \\) as the format gives them.
QString unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Both characters are consumed together, so an escaped backslash followed by "s" yields a
        // backslash and an "s", not a space.
        const QChar next = value[++i];
        if (next == 's')
            out += ' ';
        else if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else
            out += QStringLiteral("\\") + next;  // kept for the Exec quoting to read
    }
    return out;
}

}  // namespace

QString desktopEntryFile(const QString& id) {
    // With slashes refused, the id is a single file name and the lookup starts directly inside
    // each applications folder.
    if (id.isEmpty() || !id.endsWith(QStringLiteral(".desktop")) || id.contains('/') || id.startsWith('.'))
        return {};
    for (const QString& folder : applicationFolders()) {
        QString direct = folder + '/' + id;
        if (QFileInfo(direct).isFile())
            return direct;
        // "vendor-app.desktop" may be applications/vendor/app.desktop.
        for (qsizetype dash = id.indexOf('-'); dash > 0; dash = id.indexOf('-', dash + 1)) {
            // A fresh copy each round means one dash is replaced at a time: "a-b-c.desktop" is
            // tried as "a/b-c.desktop", then as "a-b/c.desktop".
            QString candidate = id;
            candidate[dash] = '/';
            if (QFileInfo(folder + '/' + candidate).isFile())
                return folder + '/' + candidate;
        }
    }
    return {};
}

// Splits at blanks outside double quotes. An unclosed quote gives nullopt, while an empty string
// gives an empty list, which desktopEntryCommand also turns down.
std::optional<QStringList> splitExec(const QString& exec) {
    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from the word's text so that a quoted empty argument ("") still counts as a word.
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                // Inside quotes a backslash escapes only the four listed characters; before
                // others, and outside quotes, it is kept as text.
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"')
            quoted = true;
        else
            word += c;
    }
    if (quoted)
        return std::nullopt;
    // The last word has no blank after it to close it.
    if (inWord)
        words << word;
    return words;
}

// The order of steps matters: the value is unescaped, then split into words, and only then are
// field codes filled in. A name or path with spaces therefore stays inside one argument.
std::optional<QStringList> desktopEntryCommand(const QString& file, const QUrl& url) {
    const std::optional<QHash<QString, QString>> keys = entryKeys(file);
    // A missing Type reads as an empty string and is refused like a wrong one.
    if (!keys || keys->value(QStringLiteral("Type")) != QStringLiteral("Application") ||
        keys->value(QStringLiteral("Hidden")) == QStringLiteral("true") || !keys->contains(QStringLiteral("Exec")))
        return std::nullopt;
    const std::optional<QStringList> words = splitExec(unescaped(keys->value(QStringLiteral("Exec"))));
    if (!words || words->isEmpty())
        return std::nullopt;
    QStringList command;
    bool tookTheAddress = false;
    for (const QString& word : *words) {
        // A field code stands alone as a word, or inside one ("--url=%u").
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A lone percent sign at the end of a word has no code after it and is kept as it is.
            if (word[i] != '%' || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == 'u' || code == 'U') {
                expanded += url.toString(QUrl::FullyEncoded);
                tookTheAddress = true;
            } else if (code == 'f' || code == 'F') {
                expanded += url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
                tookTheAddress = true;
            } else if (code == 'c') {
                expanded += keys->value(QStringLiteral("Name"));
            } else if (code == 'k') {
                expanded += file;
            } else if (code == '%') {
                expanded += '%';
            } else {
                // "%i" alone removes the word, so no empty argument is passed; in "--icon=%i" only
                // the code vanishes and "--icon=" stays.
                dropped = word.size() == 2;  // %i, %d, %n ... : the word goes when it was only that
            }
        }
        if (!dropped)
            command << expanded;
    }
    // Checked before the address is added: an Exec of just "%i" leaves no program, and the address
    // would otherwise become the program's name.
    if (command.isEmpty())
        return std::nullopt;
    // An Exec without an address code still gets the page: "browser --new" becomes "browser",
    // "--new" and the address as last argument.
    if (!tookTheAddress)
        command << url.toString(QUrl::FullyEncoded);
    return command;
}

}  // namespace desktop
