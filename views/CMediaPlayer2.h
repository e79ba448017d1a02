// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview player of the PC file list: sound only, over GStreamer's playbin. It keeps
// the few operations the list uses (set the file, play, stop, the option set after play)
// and reports the end of the stream, and, unlike a silent failure, a file it cannot play.

#include <QObject>
#include <QString>
#include <QTimer>

typedef struct _GstElement GstElement;  // NOLINT(bugprone-reserved-identifier): the media library's own name

class CMediaPlayer2 : public QObject {
    Q_OBJECT
public:
    // `audioSink` is a GStreamer sink description ("fakesink sync=true" plays without a
    // sound card); empty: the desktop's own output.
    explicit CMediaPlayer2(const QString& audioSink = {}, QObject* parent = nullptr);
    ~CMediaPlayer2() override;

    void SetFileName(const QString& path);
    void Play();
    void Stop();
    // Set right after Play; nothing depends on it.
    void SetAutoRewind(bool on) { autoRewind_ = on; }

signals:
    // The file played to its end.
    void EndOfStream(int result);
    // The file cannot be played (not audio, unreadable): what GStreamer said.
    void PlayFailed(const QString& why);

private:
    void pollBus();
    // The player, made at the first file or play; null when the media framework has none.
    void makePlaybin();

    QString audioSink_;
    GstElement* playbin_ = nullptr;
    bool playbinMade_ = false;
    QTimer busPoll_;
    QString path_;
    bool autoRewind_ = false;
};
