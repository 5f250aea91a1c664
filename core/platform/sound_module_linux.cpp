// The sound facility as a module of its own, loaded by sound_linux.cpp when the
// first cue is readied or opened: the audio server's client library (libpulse,
// which PulseAudio and PipeWire's pulse server both serve) is then not loaded
// at start-up, nor at all by a run that starts no countdown.
//
// Each cue's file is read (16-bit PCM WAV as shipped; any file that is not
// PCM WAV stays silent) and its samples uploaded to the audio server's sample
// cache when its countdown starts. At the end the cue is only named to the
// server, which plays it from its cache at once: nothing is decoded, read nor
// written then. A later play of a cue still sounding cuts that play short, as
// the multimedia commands of Windows restart an open sound.
//
// Everything that talks to the server runs on a thread of its own, the
// GUI thread only hands it a few words through a pipe and never waits for
// it: no server, a server that does not answer, one that goes away, none of
// these holds a countdown's end. A server that goes away is looked for again,
// more and more seldom, while cues are open; a cue that is played meanwhile
// looks for it at once, and plays as soon as the server is back and has its
// samples (if that is within a moment of its end).
//
// Open cues stay open for the whole run and are released when the event
// loop ends (or, without it, as the application object goes): the plays still
// sounding are cut, the samples removed from the server's cache and the
// connection closed, waiting a moment at most for the server.
#include "wavfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <pulse/pulseaudio.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// How long the end of the run waits at most for the server to drop the
// cues: a server that answers does in a millisecond.
constexpr auto kReleaseWait = std::chrono::milliseconds(500);
// A cue played while the server is away sounds when it is back only this
// soon after its end; later, it is dropped.
constexpr qint64 kLatePlayMs = 2000;
// The looking for a server gone away: first after this, then twice as long
// each time up to the most.
constexpr qint64 kRetryFirstMs = 250;
constexpr qint64 kRetryMostMs = 8000;

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

pa_sample_format_t formatOf(zel::WavSample sample) {
    switch (sample) {
    case zel::WavSample::U8:
        return PA_SAMPLE_U8;
    case zel::WavSample::S16LE:
        return PA_SAMPLE_S16LE;
    case zel::WavSample::S24LE:
        return PA_SAMPLE_S24LE;
    case zel::WavSample::S32LE:
        return PA_SAMPLE_S32LE;
    case zel::WavSample::Float32LE:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// What the GUI thread hands the server's thread.
struct Command {
    enum Kind { Load, Play, Release } kind;
    QString alias;
    QString path;
    qint64 at = 0; // when it was asked for
};

// A cue as the server's thread knows it.
struct Sound {
    QString alias;
    QByteArray samples; // empty: its file could not be read or is not PCM WAV
    pa_sample_spec sampleFormat{};
    QByteArray name; // in the server's cache
    qint64 durationMs = 0;
    pa_stream* upload = nullptr;
    qsizetype written = 0;
    bool sent = false;       // uploaded (or on its way, ahead of any play) on this connection
    qint64 pendingPlay = -1; // a play waiting for the upload, asked for then
    quint64 lastPlay = 0;    // the token of its latest play
    uint32_t input = PA_INVALID_INDEX; // the server's stream of that play
    qint64 inputEnds = 0;              // when that stream ends
};

class Server {
public:
    static Server* start();
    void send(Command command);
    // Releases every cue; true when the server's thread has let go of the server.
    bool release();

private:
    // The server's thread from here on.
    static void woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);
    void run(const Command& command);
    void load(const QString& alias, const QString& path);
    void play(const QString& alias, qint64 at);
    void beginRelease();
    void finishRelease();

    void connect();
    void lookAgainLater();
    static void stateChanged(pa_context* context, void* self);
    static void lost(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    void dropConnection();
    bool ready() const { return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY; }

    void upload(Sound& sound);
    void dropUpload(Sound& sound);
    static void uploadState(pa_stream* stream, void* self);
    static void uploadWrite(pa_stream* stream, size_t bytes, void* self);
    Sound* soundOfUpload(pa_stream* stream);
    void uploadSent(Sound& sound);
    void sound(const QString& alias, Sound& sound);
    static void played(pa_context*, uint32_t input, void* token);
    static void removed(pa_context*, int, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    int wake_[2] = {-1, -1};

    std::mutex mutex_;
    std::vector<Command> queue_;
    std::condition_variable releasedChanged_;
    bool released_ = false;

    // The server's thread alone.
    pa_context* context_ = nullptr;
    bool connectedOnce_ = false;
    int failures_ = 0;
    pa_time_event* retry_ = nullptr;
    bool releasing_ = false;
    int removals_ = 0;
    QHash<QString, Sound> sounds_;
    quint64 plays_ = 0;
    std::unordered_map<quint64, QString> playing_; // token of a play → its cue
};

Server* Server::start() {
    auto* server = new Server;
    if (pipe2(server->wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        delete server;
        return nullptr;
    }
    server->loop_ = pa_threaded_mainloop_new();
    if (!server->loop_) {
        close(server->wake_[0]);
        close(server->wake_[1]);
        delete server;
        return nullptr;
    }
    server->api_ = pa_threaded_mainloop_get_api(server->loop_);
    server->api_->io_new(server->api_, server->wake_[0], PA_IO_EVENT_INPUT, &Server::woken, server);
    pa_threaded_mainloop_set_name(server->loop_, "zel-sound");
    if (pa_threaded_mainloop_start(server->loop_) < 0)
        return nullptr; // kept: nothing to free safely
    return server;
}

void Server::send(Command command) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(command));
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1); // full: woken already
}

bool Server::release() {
    send({Command::Release, {}, {}, nowMs()});
    std::unique_lock lock(mutex_);
    if (!releasedChanged_.wait_for(lock, kReleaseWait, [this] { return released_; }))
        return false; // left running: the process ends anyway
    lock.unlock();
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    close(wake_[0]);
    close(wake_[1]);
    return true;
}

void Server::woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    auto* server = static_cast<Server*>(self);
    std::vector<Command> commands;
    {
        const std::lock_guard lock(server->mutex_);
        commands.swap(server->queue_);
    }
    for (const Command& command : commands)
        server->run(command);
}

void Server::run(const Command& command) {
    if (releasing_) return;
    switch (command.kind) {
    case Command::Load:
        load(command.alias, command.path);
        break;
    case Command::Play:
        play(command.alias, command.at);
        break;
    case Command::Release:
        beginRelease();
        break;
    }
}

// Reads the cue's file, replacing what the cue held, and sends it to the server.
void Server::load(const QString& alias, const QString& path) {
    Sound& sound = sounds_[alias];
    sound.alias = alias;
    dropUpload(sound);
    sound.samples.clear();
    sound.sent = false;
    sound.name = "zel-" + QByteArray::number(qint64(getpid())) + '-' + alias.toUtf8();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(zel::kWavMaxFileBytes + 1);
        if (const std::optional<zel::WavPcm> pcm = zel::readWav(bytes)) {
            sound.sampleFormat.format = formatOf(pcm->sample);
            sound.sampleFormat.rate = uint32_t(pcm->rate);
            sound.sampleFormat.channels = uint8_t(pcm->channels);
            if (pa_sample_spec_valid(&sound.sampleFormat)) {
                sound.samples = bytes.mid(pcm->offset, pcm->size);
                sound.durationMs =
                    qint64(pa_bytes_to_usec(size_t(pcm->size), &sound.sampleFormat) / 1000);
            }
        }
    }
    if (sound.samples.isEmpty()) return;
    if (ready())
        upload(sound);
    else
        connect();
}

void Server::play(const QString& alias, qint64 at) {
    const auto it = sounds_.find(alias);
    if (it == sounds_.end() || it->samples.isEmpty()) return;
    if (ready() && it->sent) {
        sound(alias, *it);
        return;
    }
    it->pendingPlay = at;
    connect();
}

// The one server of the process.
Server* theServer = nullptr;

void Server::sound(const QString& alias, Sound& s) {
    // A play of the cue still sounding is cut short. Only while it surely
    // sounds: the server may give its number to another stream once it ends.
    const qint64 now = nowMs();
    if (s.input != PA_INVALID_INDEX && now + 50 < s.inputEnds)
        pa_operation_unref(pa_context_kill_sink_input(context_, s.input, nullptr, nullptr));
    s.input = PA_INVALID_INDEX;
    s.lastPlay = ++plays_;
    s.inputEnds = now + s.durationMs;
    playing_[s.lastPlay] = alias;
    pa_operation* op = pa_context_play_sample_with_proplist(
        context_, s.name.constData(), nullptr, PA_VOLUME_INVALID, nullptr, &Server::played,
        reinterpret_cast<void*>(quintptr(s.lastPlay)));
    if (op) pa_operation_unref(op);
}

// The server's answer to a play: the number of its stream, to cut it short
// at the next play of the same cue (or at once, when that came first).
void Server::played(pa_context* context, uint32_t input, void* token) {
    Server* server = theServer;
    const auto it = server->playing_.find(quintptr(token));
    if (it == server->playing_.end()) return;
    const QString alias = it->second;
    server->playing_.erase(it);
    if (input == PA_INVALID_INDEX) return;
    const auto sound = server->sounds_.find(alias);
    if (sound != server->sounds_.end() && sound->lastPlay == quintptr(token) && !server->releasing_)
        sound->input = input;
    else
        pa_operation_unref(pa_context_kill_sink_input(context, input, nullptr, nullptr));
}

void Server::connect() {
    if (context_ || releasing_) return; // connecting or connected already
    if (retry_) {
        api_->time_free(retry_);
        retry_ = nullptr;
    }
    context_ = pa_context_new(api_, "ZeL");
    if (!context_) return lookAgainLater();
    pa_context_set_state_callback(context_, &Server::stateChanged, this);
    // The first connection may start a server as the player's settings say
    // (libpulse's autospawn); looking again after a loss does not.
    const auto flags = connectedOnce_ ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
    connectedOnce_ = true;
    if (pa_context_connect(context_, nullptr, flags, nullptr) < 0) {
        dropConnection();
        lookAgainLater();
    }
}

void Server::lookAgainLater() {
    if (retry_ || releasing_ || sounds_.isEmpty()) return;
    const qint64 wait = std::min(kRetryFirstMs << std::min(failures_, 8), kRetryMostMs);
    ++failures_;
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(wait) * 1000);
    retry_ = api_->time_new(
        api_, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
            auto* server = static_cast<Server*>(self);
            api->time_free(event);
            server->retry_ = nullptr;
            server->connect();
        },
        this);
}

void Server::stateChanged(pa_context* context, void* self) {
    auto* server = static_cast<Server*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        server->failures_ = 0;
        for (auto it = server->sounds_.begin(); it != server->sounds_.end(); ++it)
            if (!it->samples.isEmpty()) server->upload(*it);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        // Let go of the connection once libpulse is done with it.
        struct timeval now;
        server->api_->time_new(server->api_, pa_gettimeofday(&now), &Server::lost, server);
        break;
    }
    default:
        break;
    }
}

void Server::lost(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
    api->time_free(event);
    auto* server = static_cast<Server*>(self);
    if (!server->context_) return;
    const pa_context_state_t state = pa_context_get_state(server->context_);
    if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED) return;
    server->dropConnection();
    if (server->releasing_)
        server->finishRelease();
    else
        server->lookAgainLater();
}

void Server::dropConnection() {
    for (Sound& s : sounds_) {
        dropUpload(s);
        s.sent = false;
        s.input = PA_INVALID_INDEX;
    }
    playing_.clear();
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void Server::upload(Sound& s) {
    dropUpload(s);
    s.sent = false;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_NAME, s.alias.toUtf8().constData());
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "ZeL");
    // The server gives its cache's plays the role of the desktop's event
    // sounds unless told otherwise, and a player who turned those down or off
    // would not hear the cues: they are a game's sounds, at the game's volume.
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    pa_proplist_setf(props, PA_PROP_APPLICATION_PROCESS_ID, "%ld", long(getpid()));
    s.upload =
        pa_stream_new_with_proplist(context_, s.name.constData(), &s.sampleFormat, nullptr, props);
    pa_proplist_free(props);
    if (!s.upload) return;
    s.written = 0;
    pa_stream_set_state_callback(s.upload, &Server::uploadState, this);
    pa_stream_set_write_callback(s.upload, &Server::uploadWrite, this);
    if (pa_stream_connect_upload(s.upload, size_t(s.samples.size())) < 0) dropUpload(s);
}

void Server::dropUpload(Sound& s) {
    if (!s.upload) return;
    pa_stream_set_state_callback(s.upload, nullptr, nullptr);
    pa_stream_set_write_callback(s.upload, nullptr, nullptr);
    if (pa_stream_get_state(s.upload) == PA_STREAM_CREATING ||
        pa_stream_get_state(s.upload) == PA_STREAM_READY)
        pa_stream_disconnect(s.upload);
    pa_stream_unref(s.upload);
    s.upload = nullptr;
}

Sound* Server::soundOfUpload(pa_stream* stream) {
    for (Sound& s : sounds_)
        if (s.upload == stream) return &s;
    return nullptr;
}

void Server::uploadWrite(pa_stream* stream, size_t bytes, void* self) {
    auto* server = static_cast<Server*>(self);
    Sound* s = server->soundOfUpload(stream);
    if (!s) return;
    const size_t left = size_t(s->samples.size() - s->written);
    const size_t now = std::min(bytes, left);
    // On a failure the stream is closed; its state says so afterwards.
    if (now > 0 && pa_stream_write(stream, s->samples.constData() + s->written, now, nullptr, 0,
                                   PA_SEEK_RELATIVE) < 0) {
        pa_stream_disconnect(stream);
        return;
    }
    s->written += qsizetype(now);
    if (s->written < s->samples.size()) return;
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (pa_stream_finish_upload(stream) < 0) {
        pa_stream_disconnect(stream);
        return;
    }
    server->uploadSent(*s);
}

// Once the upload is finished on the connection, a play sent after it comes
// to the server after the samples.
void Server::uploadSent(Sound& s) {
    s.sent = true;
    if (s.pendingPlay < 0) return;
    const qint64 asked = s.pendingPlay;
    s.pendingPlay = -1;
    if (nowMs() - asked <= kLatePlayMs) sound(s.alias, s);
}

void Server::uploadState(pa_stream* stream, void* self) {
    auto* server = static_cast<Server*>(self);
    Sound* s = server->soundOfUpload(stream);
    if (!s) return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_TERMINATED: // in the server's cache
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        s->upload = nullptr;
        break;
    case PA_STREAM_FAILED:
        server->dropUpload(*s);
        s->sent = false;
        break;
    default:
        break;
    }
}

void Server::beginRelease() {
    releasing_ = true;
    if (retry_) {
        api_->time_free(retry_);
        retry_ = nullptr;
    }
    if (!ready()) return finishRelease();
    const qint64 now = nowMs();
    for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
        Sound& s = *it;
        if (s.input != PA_INVALID_INDEX && now + 50 < s.inputEnds)
            pa_operation_unref(pa_context_kill_sink_input(context_, s.input, nullptr, nullptr));
        dropUpload(s);
        if (s.name.isEmpty()) continue;
        // Removed whether or not its upload got through: the server answers either way.
        if (pa_operation* op =
                pa_context_remove_sample(context_, s.name.constData(), &Server::removed, this)) {
            pa_operation_unref(op);
            ++removals_;
        }
    }
    if (removals_ == 0) finishRelease();
}

void Server::removed(pa_context*, int, void* self) {
    auto* server = static_cast<Server*>(self);
    if (--server->removals_ > 0) return;
    // The connection is let go of outside its own answer.
    struct timeval now;
    server->api_->time_new(
        server->api_, pa_gettimeofday(&now),
        [](pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
            api->time_free(event);
            static_cast<Server*>(self)->finishRelease();
        },
        server);
}

void Server::finishRelease() {
    dropConnection();
    sounds_.clear();
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
    }
    releasedChanged_.notify_all();
}

// The GUI thread's side: which cue is bound to which file.
struct Cue {
    QString path;
    QDateTime modified; // of the file when it was read
    qint64 size = -1;
    bool opened = false; // readied only, until its first open
};

struct Cues {
    QHash<QString, Cue> byAlias;
    Server* server = nullptr;
    bool started = false;
    bool watching = false; // for the end of the event loop
    bool released = false; // the event loop has ended: nothing new is made
};

Cues& cues() {
    static Cues all;
    return all;
}

void releaseAll() {
    Cues& all = cues();
    if (all.released) return;
    all.released = true;
    all.byAlias.clear();
    if (all.server && all.server->release()) delete all.server;
    all.server = nullptr;
    theServer = nullptr;
}

// Reads the file for the alias, on the server's thread.
void load(Cue& cue, const QString& path, const QString& alias) {
    Cues& all = cues();
    if (!all.watching) {
        QCoreApplication* app = QCoreApplication::instance();
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &releaseAll);
        qAddPostRoutine(&releaseAll); // the application object ends, its event loop never run
        all.watching = true;
    }
    if (!all.started) {
        all.started = true;
        all.server = theServer = Server::start();
    }
    const QFileInfo file(path);
    cue.path = path;
    cue.modified = file.lastModified();
    cue.size = file.size();
    if (all.server) all.server->send({Command::Load, alias, path, nowMs()});
}

bool sameFile(const Cue& cue, const QString& path) {
    const QFileInfo file(path);
    return cue.path == path && cue.modified == file.lastModified() && cue.size == file.size();
}

} // namespace

// Readies a cue: its file read and its samples sent to the audio server, no
// stream opened. Does nothing when the alias is readied or open already.
extern "C" Q_DECL_EXPORT void zelSoundPrepare(const QString& path, const QString& alias) {
    Cues& all = cues();
    if (all.released || !QCoreApplication::instance() || all.byAlias.contains(alias)) return;
    Cue cue;
    load(cue, path, alias);
    all.byAlias.insert(alias, cue);
}

// The first open of an alias binds it to its file for the rest of the run;
// later opens do nothing, as they fail on an alias in use. A readied cue
// whose file changed since it was read is read again: the file counts as it
// is at its first open.
extern "C" Q_DECL_EXPORT void zelSoundOpen(const QString& path, const QString& alias) {
    Cues& all = cues();
    if (all.released || !QCoreApplication::instance()) return;
    const bool known = all.byAlias.contains(alias);
    Cue& cue = all.byAlias[alias];
    if (cue.opened) return;
    if (!known || !sameFile(cue, path)) load(cue, path, alias);
    cue.opened = true;
}

extern "C" Q_DECL_EXPORT void zelSoundPlayFromStart(const QString& alias) {
    Cues& all = cues();
    const auto it = all.byAlias.constFind(alias);
    if (it == all.byAlias.constEnd() || !it->opened || !all.server) return;
    all.server->send({Command::Play, alias, {}, nowMs()});
}
