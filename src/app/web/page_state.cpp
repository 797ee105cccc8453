/*
 * Passes the run's state and errors on to the page's JavaScript.
 */
#include "app/web/page_state.h"

#include <cstdio>

// In page_state_library.js.
extern "C" {
void talkisle_page_state(const char* state);
void talkisle_page_first_frame();
void talkisle_page_error(const char* line);
}

namespace talkisle::app::page_state {

void Running() {
    talkisle_page_state("running");
    // The state is set first, so it is already running when this call is made.
    talkisle_page_first_frame();
}

void Ended() {
    talkisle_page_state("ended");
}

void Failed(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    talkisle_page_error(line.c_str());
    talkisle_page_state("failed");
}

}  // namespace talkisle::app::page_state
