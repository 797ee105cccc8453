/*
 * Turns inotify events for one folder into a list of file names on each Poll. The constructor
 * opens the descriptor and adds the watch; if either fails, fd_ is -1, which Poll and the
 * destructor both check. Without inotify the methods do nothing.
 */
#include "platform/device/file_watcher.h"

#include <algorithm>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define TALKISLE_INOTIFY 1
#endif

namespace engine {

#ifdef TALKISLE_INOTIFY

FileWatcher::FileWatcher(const std::filesystem::path& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    // Editors either write the file in place or write a copy and rename it over the old one.
    if (inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) close(fd_);
}

std::vector<std::string> FileWatcher::Poll() {
    std::vector<std::string> names;
    if (fd_ < 0) return names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more this frame
        // Records vary in length: a fixed header, then event.len bytes of name. Both must fit in
        // the bytes read.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const ssize_t next = at + static_cast<ssize_t>(sizeof event + event.len);
            if (next > n) break;
            if (event.len > 0) {
                const char* name = buffer + at + sizeof event;
                // The name is padded with zero bytes, so its length is not event.len.
                std::string file(name, strnlen(name, event.len));
                // Saving a file twice between polls gives one name.
                if (std::find(names.begin(), names.end(), file) == names.end())
                    names.push_back(std::move(file));
            }
            at = next;
        }
    }
    return names;
}

#else

FileWatcher::FileWatcher(const std::filesystem::path&) {}
FileWatcher::~FileWatcher() = default;
std::vector<std::string> FileWatcher::Poll() {
    return {};
}

#endif

}  // namespace engine
