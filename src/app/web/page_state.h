// The game's side of its page: globalThis.talkisle.state ("loading" is the page's, then
// "running" once the first frame has run, "ended" once a run with a limit has reached it, or
// "failed": the start failed or the bot stalled), and the page's hooks onFirstFrame() and
// onError(line) where it defines them.
#pragma once

#include <string>

namespace talkisle::app::page_state {

void Running();  // after the first frame: also calls onFirstFrame()
void Ended();    // nothing once Failed has been called
// One line for a run that cannot go on (a bad parameter, unreadable data, no WebGL 2, a bot
// that stalled): to the console, to onError(line), and state "failed".
void Failed(const std::string& line);

}  // namespace talkisle::app::page_state
