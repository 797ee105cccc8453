// The program's entry: command line, then a window or headless run, or a tool.
#pragma once

namespace talkisle::app {

int Main(int argc, char** argv);

}  // namespace talkisle::app
