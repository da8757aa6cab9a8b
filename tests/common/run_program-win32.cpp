// Windows has no fork: programs are not run from the tests there, only the folder helpers.
#include "run_program.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

std::string makeTempDir() {
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = base / ("tarvo-test-" + std::to_string(stamp) + "-" + std::to_string(++counter));
        std::error_code failed;
        // create_directory answers false when the folder was there already.
        if (std::filesystem::create_directory(dir, failed)) return dir.string();
        if (failed) break;
    }
    return std::string();
}
