/*
 * Tests the game's needs, gathers a line of text for each failure and sends the lines to the sink
 * or stderr before a status goes to the caller. Problems does the testing and is static, so it
 * works without an object; CheckAndFixDependenciesAsync runs it on m_worker, or in the calling
 * thread where a web build has no threads. The worker reads m_needs and m_sink through this, and
 * calls both the sink and the callback from its own thread.
 */
#include "platform/backends/local/local_app_services.hpp"

#include "platform/paths.hpp"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

LocalAppServices::LocalAppServices(Needs needs, Sink sink)
    : m_needs(std::move(needs)), m_sink(std::move(sink)) {}

LocalAppServices::~LocalAppServices() {
    // The worker's lambda holds this, so the members must stay until it ends; destroying a
    // joinable std::thread would also terminate the program.
    if (m_worker.joinable()) m_worker.join();
}

std::vector<std::string> LocalAppServices::Problems(const Needs& needs) {
    std::vector<std::string> problems;
    for (const fs::path& file : needs.files) {
        std::ifstream in(file, std::ios::binary);
        // On Linux a directory can open as a stream, so a successful open alone does not prove a
        // file.
        if (!in || fs::is_directory(file))
            problems.push_back("content file " + file.string() +
                               " cannot be read: restore it from the game's files");
    }
    if (!needs.fontFile.empty() && Paths::FontFile(needs.fontFile).empty())
        problems.push_back("the interface font " + needs.fontFile +
                           " is missing: install fonts-dejavu-core, or point LANERUSH_FONT_DIR "
                           "at a folder that has it");
    if (!needs.dataDir.empty()) {
        std::string error;
        // The process id keeps two running copies that share a folder from removing each other's
        // probe.
        const fs::path probe =
            fs::path(needs.dataDir) / (".write-check-" + std::to_string(getpid()));
        bool writable = Paths::EnsureDir(needs.dataDir, &error);
        if (writable) {
            std::ofstream out(probe);
            writable = static_cast<bool>(out << "ok");
            out.close();
            std::error_code ec;
            fs::remove(probe, ec);
            if (!writable) error = "cannot create files there";
        }
        if (!writable)
            problems.push_back("the data folder " + needs.dataDir + " is not writable (" + error +
                               "): saves stay in memory; use --data-dir to pick another folder");
    }
    return problems;
}

void LocalAppServices::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onComplete) {
    // Assigning over a joinable thread would terminate the program, so a second call first waits
    // for the earlier check.
    if (m_worker.joinable()) m_worker.join();
    auto check = [this, onComplete] {
        const std::vector<std::string> problems = Problems(m_needs);
        for (const std::string& p : problems) {
            if (m_sink)
                m_sink(p);
            else
                std::fprintf(stderr, "lanerush: %s\n", p.c_str());
        }
        if (onComplete)
            onComplete(problems.empty() ? DependencyStatus::Available
                                        : DependencyStatus::UnavailableOther);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without worker threads checks at once: it is quick, and the answer still reaches
    // the game between frames.
    check();
#else
    m_worker = std::thread(check);
#endif
}
