// Helpers for ffhost's tests: a scratch folder per test and small images with uneven bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tools/image.h"

namespace ffhost::test {

// A fresh folder named after the running test, removed afterwards; tests may run in parallel.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("ffhost_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(getpid());
        for (char& ch : name)
            if (ch == '/') ch = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Every byte different from its neighbours, alpha included, so that swapped channels, rows or
// pixels show.
inline Image unevenImage(uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t seed = 11) {
    Image image = makeImage(width, height, bytesPerPixel);
    for (size_t i = 0; i < image.aPixels.size(); ++i) image.aPixels[i] = uint8_t(seed + i * 41 + (i >> 4) * 7);
    return image;
}

inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace ffhost::test
