#include "soundbackend.h"

#include "soundquiet-sdl.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Device buffers requested after the last sample before the sound counts as heard:
// the first shows the last buffer has been played, the second covers the output's own latency.
constexpr int kBuffersAfterEnd = 2;
// Playback gives up when the device stops asking for samples for this long.
constexpr auto kStallLimit = std::chrono::seconds(3);

Uint16 bufferFramesFor(int sampleRate) {
    int frames = 256;
    while (frames < sampleRate / 50 && frames < 8192) frames *= 2;
    return static_cast<Uint16>(frames);
}

}  // namespace

bool soundSystemPresent() { return SDL_GetNumAudioDrivers() > 0; }

// SDL fails to start audio only when no driver finds a device.
int startSoundSystem() {
    silenceAudioLibraries();
    // SDL would otherwise take SIGINT and SIGTERM, and a program that has
    // played a sound could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 0 : kNoAudioDevice;
}

struct SoundStream::Impl {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    SDL_AudioDeviceID device = 0;

    std::mutex mutex;
    std::condition_variable changed;
    bool reachedEnd = false;
    int buffersAfterEnd = 0;
    Clock::time_point lastFill;

    static void SDLCALL fill(void* userdata, Uint8* stream, int len);
    void fillBuffer(Uint8* stream, int len);
};

void SDLCALL SoundStream::Impl::fill(void* userdata, Uint8* stream, int len) {
    static_cast<Impl*>(userdata)->fillBuffer(stream, len);
}

void SoundStream::Impl::fillBuffer(Uint8* stream, int len) {
    std::lock_guard<std::mutex> lock(mutex);
    const sf_count_t frameBytes = sizeof(float) * info.channels;
    const sf_count_t frames = len / frameBytes;
    sf_count_t got = 0;
    if (!reachedEnd) {
        got = std::max<sf_count_t>(0, sf_readf_float(file, reinterpret_cast<float*>(stream), frames));
    }
    std::memset(stream + got * frameBytes, 0, len - got * frameBytes);
    lastFill = Clock::now();
    if (reachedEnd) {
        ++buffersAfterEnd;
        changed.notify_one();
    } else if (got < frames) {
        reachedEnd = true;
    }
}

SoundStream::SoundStream() : impl(new Impl) {}

SoundStream::~SoundStream() { close(); }

int SoundStream::open(const std::string& path) {
    close();
    impl->info = SF_INFO{};
    impl->file = sf_open(path.c_str(), SFM_READ, &impl->info);
    if (impl->file) return 0;
    int err = sf_error(nullptr);
    return err != 0 ? err : -1;
}

int SoundStream::prepare() {
    const SF_INFO& info = impl->info;
    if (!impl->file || impl->device) return -1;
    if (info.channels < 1 || info.channels > 255 || info.samplerate < 1) return -1;
    impl->reachedEnd = false;
    impl->buffersAfterEnd = 0;

    SDL_AudioSpec wanted{};
    wanted.freq = info.samplerate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(info.channels);
    wanted.samples = bufferFramesFor(info.samplerate);
    wanted.callback = &Impl::fill;
    wanted.userdata = impl.get();
    SDL_AudioSpec obtained{};
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (impl->device != 0) return 0;
    // A driver that lists no output device has nothing to open for any file.
    return SDL_GetNumAudioDevices(0) <= 0 ? kNoAudioDevice : -1;
}

void SoundStream::playToEnd() {
    if (!impl->device) return;
    impl->lastFill = Clock::now();
    SDL_PauseAudioDevice(impl->device, 0);
    std::unique_lock<std::mutex> lock(impl->mutex);
    while (impl->buffersAfterEnd < kBuffersAfterEnd && Clock::now() - impl->lastFill < kStallLimit) {
        impl->changed.wait_for(lock, std::chrono::milliseconds(100));
    }
}

void SoundStream::close() {
    if (impl->device) {
        SDL_CloseAudioDevice(impl->device);
        impl->device = 0;
    }
    if (impl->file) {
        sf_close(impl->file);
        impl->file = nullptr;
    }
}
