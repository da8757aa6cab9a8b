// maketones DIR: writes the player's sounds into DIR as 16-bit mono wave
// files: the notes c, e and g, and the three together as chord.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kRate = 22050;
const double kPi = 3.14159265358979323846;

void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.put(char((value >> (8 * i)) & 0xff));
}

/// Writes the samples (from -1 to 1) as a PCM wave file; false on failure.
bool writeWave(const std::string& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary);
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);         // format chunk size
    putLittleEndian(out, 1, 2);          // PCM
    putLittleEndian(out, 1, 2);          // mono
    putLittleEndian(out, kRate, 4);      // frames per second
    putLittleEndian(out, kRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);          // bytes per frame
    putLittleEndian(out, 16, 2);         // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (double s : samples) putLittleEndian(out, uint32_t(int16_t(std::lround(s * 32000))), 2);
    return bool(out);
}

/// The sum of sine waves at the given pitches, seconds long, fading out.
std::vector<double> tone(const std::vector<double>& pitches, double seconds) {
    std::vector<double> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); i++) {
        double t = double(i) / kRate;
        double envelope = std::min(1.0, t * 50) * (1.0 - double(i) / samples.size());
        double sum = 0;
        for (double pitch : pitches) sum += std::sin(2 * kPi * pitch * t);
        samples[i] = 0.8 * envelope * sum / pitches.size();
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: maketones DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const double c = 261.63, e = 329.63, g = 392.00;
    bool ok = writeWave(dir + "/c.wav", tone({c}, 0.3)) && writeWave(dir + "/e.wav", tone({e}, 0.3)) &&
              writeWave(dir + "/g.wav", tone({g}, 0.3)) && writeWave(dir + "/chord.wav", tone({c, e, g}, 0.8));
    if (!ok) std::fprintf(stderr, "maketones: cannot write the sounds into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
