// SPDX-License-Identifier: MIT
#include "console/terminal.h"

#include "console/terminal_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "console/descriptor_io.h"

namespace rmcodes {

namespace {

termios savedMode;
termios rawMode;
std::atomic<bool> modeChanged{false};
std::atomic<bool> active{false};
// Set when the program comes back from a stop, or when its stop was dropped: the key loop
// then takes the terminal back. The handlers never switch to raw mode themselves, so no
// stop can fall between a switch to raw mode and the record of it.
std::atomic<bool> resumed{false};
// A resize or a resumption writes a byte here; the key loop sees it beside the keyboard.
int redrawPipe[2] = {-1, -1};

// Only async-signal-safe calls below: they run from signal handlers too.
void RestoreMode() {
  if (modeChanged.exchange(false)) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  }
}

void EnterRawMode() {
  if (tcsetattr(STDIN_FILENO, TCSANOW, &rawMode) == 0) {
    modeChanged.store(true);
  }
}

void AskForRedraw() {
  const int savedErrno = errno;
  const char mark = 1;
  [[maybe_unused]] const ssize_t ignored = write(redrawPipe[1], &mark, 1);
  errno = savedErrno;
}

void OnEndingSignal(int signalNumber) {
  RestoreMode();
  // Let the default action end the process, so the parent sees the real cause.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  RestoreMode();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stopSet;
  sigemptyset(&stopSet);
  sigaddset(&stopSet, SIGTSTP);
  // Raised while still blocked, it merges with a TSTP that came during this handler: one
  // stop, not a second one after the fg.
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stopSet, nullptr);
  // Here the process has been continued, or the stop was dropped (an orphaned process group,
  // as when the tool is the first program of its session): either way the key loop takes
  // the terminal back, whether a SIGCONT comes or not.
  struct sigaction again {};
  again.sa_handler = OnSuspend;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  resumed.store(true);
  AskForRedraw();
  errno = savedErrno;
}

void OnResume(int) {
  if (active.load()) {
    resumed.store(true);
    AskForRedraw();
  }
}

void OnResize(int) {
  AskForRedraw();
}

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// Every signal whose default action ends the process and that a handler can catch.
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPOLL
  signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGRTMIN
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) {
    signals.push_back(realTime);
  }
#endif
  return signals;
}

// The signals this terminal took over, to be given back at the end.
std::vector<int> taken;

// A signal that is ignored (as nohup does) or already handled (as a sanitizer does) is left
// as it is.
void TakeOver(int signalNumber, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
    return;
  }
  Install(signalNumber, handler);
  taken.push_back(signalNumber);
}

bool InForeground() {
  const pid_t owner = tcgetpgrp(STDIN_FILENO);
  return owner < 0 || owner == getpgrp();  // when it cannot be told, as before: ours
}

// Returns once this process group owns the terminal. A program in the background that
// touches the terminal is stopped by SIGTTOU, and the shell brings it back with fg; when
// SIGTTOU is ignored nothing stops it, and it looks again every tenth of a second (at once
// when a SIGCONT comes).
void WaitForForeground() {
  while (!InForeground()) {
    struct sigaction current {};
    if (sigaction(SIGTTOU, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      kill(0, SIGTTOU);
      if (InForeground()) {
        return;
      }
    }
    pollfd woken = {redrawPipe[0], POLLIN, 0};
    if (poll(&woken, redrawPipe[0] >= 0 ? 1 : 0, 100) > 0) {
      char marks[64];
      while (read(redrawPipe[0], marks, sizeof marks) > 0) {
      }
    }
  }
}

// Enters raw mode once the terminal is ours. Every signal is held off while the mode is
// switched, so that a stop or an ending signal comes after the switch and its record and
// restores the mode it finds.
void TakeTerminal() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  for (;;) {
    WaitForForeground();
    sigprocmask(SIG_BLOCK, &all, &before);
    if (InForeground()) {
      EnterRawMode();
      sigprocmask(SIG_SETMASK, &before, nullptr);
      return;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
}

// Moves a descriptor the tool opened above the three standard ones: opened while one of
// them is closed, it would take its place, and what is written there would go to it (the
// transcript to the terminal, notes into the redraw pipe).
int AboveStandardDescriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) {
    return fd;
  }
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

}  // namespace

int OpenTerminalOfKeys() {
  // By its name first: standard input may be open for reading only.
  if (const char* name = ttyname(STDIN_FILENO)) {
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      return AboveStandardDescriptors(fd);
    }
  }
  const int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
    return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  }
  // Last, the controlling terminal, but only when it is the very terminal of the keys.
  const int controlling = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat keys {};
  struct stat opened {};
  if (controlling >= 0 && fstat(STDIN_FILENO, &keys) == 0 && fstat(controlling, &opened) == 0 &&
      keys.st_rdev == opened.st_rdev) {
    return AboveStandardDescriptors(controlling);
  }
  if (controlling >= 0) {
    close(controlling);
  }
  return -1;
}

Terminal::Terminal() {
  if (pipe(redrawPipe) == 0) {
    for (int& end : redrawPipe) {
      end = AboveStandardDescriptors(end);
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  // The mode to give back is the one the shell leaves while the program is in the foreground.
  WaitForForeground();
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) {
    return;
  }
  rawMode = savedMode;
  rawMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  rawMode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  // The screens end their lines with LF alone and count on the terminal to return the
  // carriage: a terminal left without output processing (stty -opost or -onlcr) would
  // staircase them, and one that turns letters into capitals would change them.
  rawMode.c_oflag |= static_cast<tcflag_t>(OPOST | ONLCR);
#ifdef OLCUC
  rawMode.c_oflag &= ~static_cast<tcflag_t>(OLCUC);
#endif
  rawMode.c_cc[VMIN] = 1;
  rawMode.c_cc[VTIME] = 0;
  static bool backstopInstalled = false;
  if (!backstopInstalled) {
    std::atexit(RestoreMode);  // for an exit that skips destructors
    backstopInstalled = true;
  }
  for (int signalNumber : EndingSignals()) {
    TakeOver(signalNumber, OnEndingSignal);
  }
  TakeOver(SIGTSTP, OnSuspend);
  TakeOver(SIGCONT, OnResume);
  TakeOver(SIGWINCH, OnResize);
  active.store(true);
  TakeTerminal();
}

Terminal::~Terminal() {
  active.store(false);
  RestoreMode();
  for (int signalNumber : taken) {
    signal(signalNumber, SIG_DFL);
  }
  taken.clear();
  for (int& end : redrawPipe) {
    if (end >= 0) {
      close(end);
      end = -1;
    }
  }
}

ByteReadResult Terminal::ReadByte(int timeoutMs, std::uint8_t& byte) {
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {redrawPipe[0], POLLIN, 0}};
    const int ready = poll(watched, 2, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;  // a signal; a resize or a resumption is seen on the pipe
      }
      error_ = errno;
      return ByteReadResult::Error;
    }
    if (ready == 0) {
      return ByteReadResult::Timeout;
    }
    if ((watched[1].revents & POLLIN) != 0) {
      char marks[64];
      while (read(redrawPipe[0], marks, sizeof marks) > 0) {
      }
      if (resumed.exchange(false) || !InForeground()) {
        TakeTerminal();
      }
      return ByteReadResult::Redraw;
    }
    if (!InForeground()) {
      TakeTerminal();  // continued in the background: stopped again until fg
      return ByteReadResult::Redraw;
    }
    int got = 0;
    const ByteReadResult result = ReadBytes(STDIN_FILENO, &byte, 1, got, error_);
    if (result == ByteReadResult::Error && (error_ == EAGAIN || error_ == EWOULDBLOCK)) {
      continue;
    }
    return result;
  }
}

int Terminal::Width() const {
  winsize size{};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      return size.ws_col;
    }
  }
  return 0;
}

int ScreenRows() {
  winsize size{};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
      return size.ws_row;
    }
  }
  return 0;
}

}  // namespace rmcodes
