// Environment set for one test and put back when it ends.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable (or removes it, for nullopt) and restores
// the old state when it goes.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// TZ for one test ("Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"); the C
// library reads the zone again on the way in and out.
class TimeZoneGuard {
 public:
  explicit TimeZoneGuard(const char* zone) : tz_("TZ", std::string(zone)) { tzset(); }

 private:
  struct Reread {
    ~Reread() { tzset(); }
  } reread_;  // declared first, so it runs once TZ is back
  EnvGuard tz_;
};

// The process's working directory, put back when the guard goes.
class WorkingDirectoryGuard {
 public:
  WorkingDirectoryGuard() {
    if (char* cwd = getcwd(nullptr, 0)) {
      saved_ = cwd;
      std::free(cwd);
    }
  }
  ~WorkingDirectoryGuard() {
    if (saved_ && chdir(saved_->c_str()) != 0) std::abort();
  }
  WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
  WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

 private:
  std::optional<std::string> saved_;
};
