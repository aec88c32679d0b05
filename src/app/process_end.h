// process_end.h — ending the process once the game has saved and closed its store.
//
// By then everything the player would miss is on the disk: the quit save is
// committed and folded into prefs.db, backups and the window's place are
// written whole, the log is flushed line by line. Freeing the scene's
// thousands of objects one by one, the libraries' exit handlers and the
// static destructors would only delay the end, so the process ends at once,
// as compilers and browsers do; the system reclaims the memory, the files,
// the window and the audio device. Only what is still buffered in stdio
// must go out first.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <iostream>

#ifdef DF_PROFILE_GENERATE
// The profile-training build's counts are written by an exit handler, which
// _exit skips: they are written here instead.
extern "C" void __gcov_dump(void);
#endif

namespace df {

[[noreturn]] inline void EndProcess(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(nullptr);  // every C stream: stdout, stderr, the log file
#ifdef DF_PROFILE_GENERATE
  __gcov_dump();
#endif
  ::_exit(code);
}

}  // namespace df
