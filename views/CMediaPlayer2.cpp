// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CMediaPlayer2.h"

#include <QFileInfo>
#include <QUrl>
#include <gst/gst.h>

namespace {

// End of stream and errors are noticed only when the timer fires, so a signal can come about 50 ms
// after the event, and the owning thread needs a running event loop.
constexpr int BusPollMs = 50;
// playbin's flags: audio and software volume only, so that a video file never opens a window.
constexpr unsigned AudioOnlyFlags = 0x2 | 0x10;

}  // namespace

CMediaPlayer2::CMediaPlayer2(const QString& audioSink, QObject* parent) : QObject(parent), audioSink_(audioSink) {
    busPoll_.setInterval(BusPollMs);
    connect(&busPoll_, &QTimer::timeout, this, &CMediaPlayer2::pollBus);
}

void CMediaPlayer2::makePlaybin() {
    // The media framework starts at the first preview: reading its plugin registry would
    // otherwise delay the window's first paint.
    if (playbinMade_)
        return;
    // Set before the attempt, so a failed creation is not tried again: playbin_ stays null and
    // each later Play() emits PlayFailed.
    playbinMade_ = true;
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    playbin_ = gst_element_factory_make("playbin", "preview");
    if (!playbin_)
        return;
    g_object_set(playbin_, "flags", AudioOnlyFlags, nullptr);
    if (!audioSink_.isEmpty()) {
        GError* error = nullptr;
        // TRUE gives the bin ghost pads for its unlinked pads, so playbin can link to it. A
        // description that does not parse leaves playbin's default output in place.
        GstElement* sink = gst_parse_bin_from_description(audioSink_.toUtf8().constData(), TRUE, &error);
        if (sink)
            g_object_set(playbin_, "audio-sink", sink, nullptr);
        // Tested apart from the sink, because the parser can return a bin and still set an error.
        if (error)
            g_error_free(error);
    }
}

CMediaPlayer2::~CMediaPlayer2() {
    if (playbin_) {
        gst_element_set_state(playbin_, GST_STATE_NULL);
        gst_object_unref(playbin_);
    }
}

void CMediaPlayer2::SetFileName(const QString& path) {
    path_ = path;
    makePlaybin();
    if (!playbin_)
        return;
    // playbin takes a new uri only while stopped. The path is made absolute and percent-encoded,
    // so "a #1.mp3" ends in "a%20%231.mp3".
    gst_element_set_state(playbin_, GST_STATE_NULL);
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    g_object_set(playbin_, "uri", uri.constData(), nullptr);
}

void CMediaPlayer2::Play() {
    makePlaybin();
    if (!playbin_) {
        emit PlayFailed(tr("the media framework has no player (playbin)"));
        return;
    }
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The bus says why; read it now rather than at the next poll.
        pollBus();
        return;
    }
    busPoll_.start();
}

void CMediaPlayer2::Stop() {
    busPoll_.stop();
    if (playbin_)
        gst_element_set_state(playbin_, GST_STATE_NULL);
}

void CMediaPlayer2::pollBus() {
    if (!playbin_)
        return;
    GstBus* bus = gst_element_get_bus(playbin_);
    // The pop does not wait, and it discards messages of other types that it passes.
    while (GstMessage* message =
               gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            Stop();
            gst_message_unref(message);
            emit EndOfStream(0);
            break;
        }
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString why = error ? QString::fromUtf8(error->message) : tr("unknown error");
        if (error)
            g_error_free(error);
        gst_message_unref(message);
        // Stopping comes before the signal, so a slot may set another file and call Play() without
        // this Stop() undoing it.
        Stop();
        emit PlayFailed(why);
        break;
    }
    gst_object_unref(bus);
}
