/*
 * Joins the version constant and the build's commit text into one line.
 */
#include "app/version.h"

#include <build_commit.h>

namespace talkisle::app {

std::string VersionLine() {
    return std::string("talkisle ") + kGameVersion + " (commit " + TALKISLE_BUILD_COMMIT + ")";
}

}  // namespace talkisle::app
