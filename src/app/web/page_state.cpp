#include "app/web/page_state.h"

#include <cstdio>

// In page_state_library.js.
extern "C" {
void talkisle_page_state(const char* state);
void talkisle_page_first_frame();
void talkisle_page_error(const char* line);
}

namespace talkisle::app::page_state {

namespace {
// A run that failed stays failed: its end (the frames stopping, a headless run returning)
// must not read as a good one.
bool g_failed = false;
}  // namespace

void Running() {
    talkisle_page_state("running");
    // The state is set first, so it is already running when this call is made.
    talkisle_page_first_frame();
}

void Ended() {
    if (!g_failed) talkisle_page_state("ended");
}

void Failed(const std::string& line) {
    g_failed = true;
    std::fprintf(stderr, "%s\n", line.c_str());
    talkisle_page_error(line.c_str());
    talkisle_page_state("failed");
}

}  // namespace talkisle::app::page_state
