#ifndef TARVO_TESTS_SOUNDFILES_H
#define TARVO_TESTS_SOUNDFILES_H

#include <filesystem>
#include <string>
#include <vector>

/// A fresh temporary directory with a Sounds folder, made the working directory for its lifetime.
class SoundsFolder {
public:
    SoundsFolder();
    ~SoundsFolder();
    /// Leaves and removes the directory now (the destructor then does nothing).
    void remove();
    SoundsFolder(const SoundsFolder&) = delete;
    SoundsFolder& operator=(const SoundsFolder&) = delete;

    /// The temporary directory (the working directory while this object lives).
    const std::filesystem::path& root() const { return dir; }
    /// Path of name inside the Sounds folder, creating the folders on the way.
    std::filesystem::path sound(const std::string& name) const;

private:
    std::filesystem::path dir;
    std::filesystem::path previous;
};

/// Writes a tone of the given length with libsndfile; format is an SF_FORMAT_* combination.
void writeTone(const std::filesystem::path& path, int format, int sampleRate, int channels, double seconds);
/// All interleaved samples of a sound file as libsndfile decodes them to float.
std::vector<float> decodeFile(const std::filesystem::path& path, int* channels = nullptr, int* sampleRate = nullptr);
/// The raw native-endian float samples of a file written by the disk audio driver.
std::vector<float> readRawFloats(const std::filesystem::path& path);
/// Writes text to path.
void writeText(const std::filesystem::path& path, const std::string& text);
/// Number of file descriptors this process has open.
int openDescriptorCount();

#endif
