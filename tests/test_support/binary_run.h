// Runs the built talkisle binary as a user would, in a scratch folder: its exit status and what
// it wrote to standard output and standard error.
//
//   BinaryRun run = RunTalkisle({"--headless", "--frames", "10"}, {.noDisplay = true});
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

struct BinaryRun {
    int status = -1;
    std::string out, err;
};

struct BinaryRunEnv {
    bool noDisplay = false;  // run as on a machine without a display
    int timeoutSeconds = 0;  // stop a run that takes longer (status 124); 0: no limit
};

inline std::string SlurpFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string ShellQuote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs talkisle with these words after the program name.
inline BinaryRun RunTalkisle(const std::vector<std::string>& words, BinaryRunEnv env = {}) {
    TempDir scratch;
    std::string command =
        env.timeoutSeconds > 0 ? "timeout " + std::to_string(env.timeoutSeconds) + " " : "";
    if (env.noDisplay) command += "env -u DISPLAY -u WAYLAND_DISPLAY ";
    command += ShellQuote(TALKISLE_BINARY);
    for (const std::string& w : words) command += " " + ShellQuote(w);
    command += " >" + ShellQuote((scratch.path() / "out").string()) + " 2>" +
               ShellQuote((scratch.path() / "err").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    BinaryRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = SlurpFile(scratch.path() / "out");
    r.err = SlurpFile(scratch.path() / "err");
    return r;
}
