// A display for the tests that draw: the one in $DISPLAY, or else a private Xvfb server started
// for this test process (and stopped when it exits), so the GL tests run under plain ctest.
#pragma once

namespace testsupport {

// True when a display is there to open an OpenGL context on.
bool EnsureDisplay();

}  // namespace testsupport
