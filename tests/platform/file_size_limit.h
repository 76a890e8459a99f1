// A lowered file size limit for one scope, so that tests can make a write
// fail part way (EFBIG) and see that a save keeps the old file. The scope
// owns the limit it lowered and puts the old one back.
#pragma once

#include <sys/resource.h>

#include <csignal>

// Lowers the file size limit of the process for one scope, with SIGXFSZ
// ignored, so that writes past the limit fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
  bool ok_ = false;
};
