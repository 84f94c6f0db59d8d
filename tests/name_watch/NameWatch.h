#pragma once
// What became of the names of one folder, as the kernel saw it happen (inotify): a test of
// "the old or the new file is there at every instant" reads from it whether a name was ever
// missing, which no look at the folder before and after can tell. A name replaced in one
// step (a rename over it) is only "moved in"; deleted first, or moved away, it was missing.
#include <cerrno>
#include <strings.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

class cNameWatch {
 public:
  explicit cNameWatch(const std::string& folder) : mDescriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (mDescriptor >= 0) mWatch = inotify_add_watch(mDescriptor, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~cNameWatch() {
    if (mDescriptor >= 0) close(mDescriptor);
  }
  cNameWatch(const cNameWatch&) = delete;
  cNameWatch& operator=(const cNameWatch&) = delete;

  // What happened to name (ignoring case, as the drive map finds names) since the watch
  // began, in order: "created", "deleted", "moved away", "moved in"; "not watched" when the
  // watch could not be made and "events lost" when the kernel's queue overflowed, so that a
  // test can never pass on events it did not see.
  std::vector<std::string> EventsOf(const std::string& name) {
    if (mDescriptor < 0 || mWatch < 0) return {"not watched"};
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t got = read(mDescriptor, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if ((event->mask & IN_Q_OVERFLOW) != 0) mEvents.push_back({"", "events lost"});
        if (event->len == 0) continue;
        const char* what = (event->mask & IN_CREATE) != 0      ? "created"
                           : (event->mask & IN_DELETE) != 0     ? "deleted"
                           : (event->mask & IN_MOVED_FROM) != 0 ? "moved away"
                                                                : "moved in";
        mEvents.push_back({event->name, what});
      }
    }
    std::vector<std::string> events;
    for (const auto& [named, what] : mEvents) {
      if (named.empty() || strcasecmp(named.c_str(), name.c_str()) == 0) events.push_back(what);
    }
    return events;
  }

 private:
  const int mDescriptor;
  int mWatch = -1;
  std::vector<std::pair<std::string, std::string>> mEvents;
};
