// compose_music: renders every score in a folder to an MP3 of the same name.
//
//   compose_music SCORES_DIR OUT_DIR [--jobs N]
//
// SCORES_DIR/back1.mml becomes OUT_DIR/back1.mp3, and so on. Each file is
// rendered and encoded on its own, so the jobs may run side by side; the
// bytes never depend on the order.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mp3_writer.h"
#include "score.h"
#include "synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--jobs")) {
        std::fprintf(stderr, "usage: compose_music SCORES_DIR OUT_DIR [--jobs N]\n");
        return 1;
    }
    const fs::path scores = argv[1], out_dir = argv[2];
    const int jobs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 2;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(scores))
        if (entry.path().extension() == ".mml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    fs::create_directories(out_dir);

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex print;
    auto work = [&] {
        for (std::size_t k; (k = next++) < files.size();) {
            music::Song song;
            std::string error;
            bool ok = music::LoadScore(files[k].string(), song, error);
            std::vector<std::int16_t> samples;
            if (ok) samples = music::Render(song);
            const fs::path target = out_dir / (files[k].stem().string() + ".mp3");
            if (ok) ok = music::WriteMp3(target.string(), samples, song.loop, error);
            std::lock_guard<std::mutex> lock(print);
            if (!ok) {
                std::fprintf(stderr, "compose_music: %s\n", error.c_str());
                failed = true;
            } else {
                std::printf("%-14s %6.2f s%s\n", target.filename().string().c_str(),
                            double(samples.size() / 2) / music::kSampleRate, song.loop ? "  (loop)" : "");
            }
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    return failed ? 1 : 0;
}
