/*
 * Gives sound tests a throwaway working directory and the means to write and read sound data in
 * it. Constructing a SoundsFolder moves the whole process into a new directory, so relative paths
 * resolve there until remove() or the destructor goes back to the previous one. writeTone and
 * decodeFile go through libsndfile and throw std::runtime_error when a file cannot be opened.
 * readRawFloats takes the bytes as they are and gives an empty vector for a file it cannot open.
 */
#include "soundfiles.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

SoundsFolder::SoundsFolder() : previous(fs::current_path()) {
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "tarvo-sound-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    fs::create_directory(dir / "Sounds");
    fs::current_path(dir);
}

SoundsFolder::~SoundsFolder() { remove(); }

void SoundsFolder::remove() {
    // An empty dir marks a folder already removed, which lets the destructor run after an explicit
    // remove().
    if (dir.empty()) return;
    // The error_code overloads report failures without throwing, which matters because the
    // destructor calls this.
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(dir, ignored);
    dir.clear();
}

fs::path SoundsFolder::sound(const std::string& name) const {
    fs::path path = dir / "Sounds" / name;
    fs::create_directories(path.parent_path());
    return path;
}

void writeTone(const fs::path& path, int format, int sampleRate, int channels, double seconds) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(std::string("cannot write test sound: ") + sf_strerror(nullptr));
    // One second at 44100 Hz in stereo gives 44100 frames and 88200 samples.
    const sf_count_t frames = static_cast<sf_count_t>(seconds * sampleRate);
    std::vector<float> samples(frames * channels);
    for (sf_count_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Each channel gets its own pitch, 440 Hz then 880 Hz, so swapped or mixed channels
            // show up in the samples.
            double hz = 440.0 * (c + 1);
            samples[i * channels + c] = static_cast<float>(0.5 * std::cos(2 * M_PI * hz * i / sampleRate));
        }
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

std::vector<float> decodeFile(const fs::path& path, int* channels, int* sampleRate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error(std::string("cannot read test sound: ") + sf_strerror(nullptr));
    std::vector<float> samples;
    std::vector<float> chunk(4096 * info.channels);
    sf_count_t got;
    // The count is in frames, so got times the channels is the number of samples to keep from a
    // short last chunk.
    while ((got = sf_readf_float(file, chunk.data(), 4096)) > 0) {
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    sf_close(file);
    if (channels) *channels = info.channels;
    if (sampleRate) *sampleRate = info.samplerate;
    return samples;
}

std::vector<float> readRawFloats(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Integer division drops an incomplete last sample: 10 bytes give 2 floats.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

int openDescriptorCount() {
    int count = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++count;
    return count;
}
