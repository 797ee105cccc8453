// SIGINT and SIGTERM end a run at the end of the frame they arrive in, so the settings and the
// trace are flushed as at any other end. The tools keep the default (they hold nothing to save).
#pragma once

namespace talkisle::app {

class StopSignal {
  public:
    // Catches both signals from now on (before the display is opened, so SDL keeps ours).
    static void Install();
    // The signal that arrived, or 0.
    static int Received();
    // Forgets a received signal (tests).
    static void Clear();
};

}  // namespace talkisle::app
