#include "console/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace rmcodes {

namespace {

termios savedMode;
termios rawMode;
std::atomic<bool> modeChanged{false};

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
  sigprocmask(SIG_UNBLOCK, &stopSet, nullptr);
  raise(SIGTSTP);
  // Here the process has been continued.
  struct sigaction again {};
  again.sa_handler = OnSuspend;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  EnterRawMode();
  errno = savedErrno;
}

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

Terminal::Terminal() {
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) {
    return;
  }
  rawMode = savedMode;
  rawMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  rawMode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  rawMode.c_cc[VMIN] = 1;
  rawMode.c_cc[VTIME] = 0;
  static bool backstopInstalled = false;
  if (!backstopInstalled) {
    std::atexit(RestoreMode);  // for an exit that skips destructors
    backstopInstalled = true;
  }
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    Install(signalNumber, OnEndingSignal);
  }
  Install(SIGTSTP, OnSuspend);
  EnterRawMode();
}

Terminal::~Terminal() {
  RestoreMode();
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
    signal(signalNumber, SIG_DFL);
  }
}

ByteReadResult Terminal::ReadByte(int timeoutMs, std::uint8_t& byte) {
  for (;;) {
    pollfd watched{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&watched, 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;  // a suspension or a resize; the wait starts over
      }
      return ByteReadResult::End;
    }
    if (ready == 0) {
      return ByteReadResult::Timeout;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
      return ByteReadResult::Byte;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    return ByteReadResult::End;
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

}  // namespace rmcodes
