// SPDX-License-Identifier: MIT
// The tool on a bare pseudo-terminal, for the cases a terminal multiplexer cannot time or
// hold still. Usage:
//   pty_probe stop-race TOOL TRIALS  TSTP, CONT, TSTP sent close together, TRIALS times; the
//                                    terminal must be cooked whenever the tool is stopped, and
//                                    raw again once it is continued.
//   pty_probe nonblocking TOOL       the terminal left non-blocking, and not read for a while
//                                    as the tool writes a screenful of refusals: the tool
//                                    waits, and leaves with status 0 on choice 5.
// Exit status 0 when the case holds, 1 with a line on standard error when not.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "FAIL: %s\n", why.c_str());
  std::exit(1);
}

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

bool Raw(int fd) {
  termios mode{};
  return tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

void Pause(int microseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}

// Waits until the terminal's mode is raw (or cooked), up to two seconds.
bool AwaitMode(int fd, bool raw) {
  for (int i = 0; i < 2000; ++i) {
    if (Raw(fd) == raw) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Runs in the session the pseudo-terminal leads: the tool in a process group of its own in
// the foreground, as a shell with job control starts it, while this process stays in the
// session, so that the tool's group is not orphaned and a stop really stops it.
int StopRace(const char* tool, int trials) {
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    while (tcgetpgrp(STDIN_FILENO) != getpgrp()) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));  // until the parent hands over
    }
    execl(tool, tool, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(child, child);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, child);
  if (!AwaitMode(STDIN_FILENO, true)) {
    Fail("the tool never entered raw mode");
  }
  for (int trial = 0; trial < trials; ++trial) {
    // Gaps of 0 to 200 microseconds, so that some trials land the second TSTP while the
    // tool is still coming back from the first.
    kill(child, SIGTSTP);
    Pause((trial * 37) % 200);
    kill(child, SIGCONT);
    Pause((trial * 71) % 200);
    kill(child, SIGTSTP);
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        Fail("the tool ended in trial " + std::to_string(trial));
      }
      // The last TSTP may still be on its way: judge only a stop that lasts.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      if (ProcessState(child) == 'T') {
        break;
      }
    }
    if (Raw(STDIN_FILENO)) {
      Fail("stopped with the terminal raw in trial " + std::to_string(trial));
    }
    kill(child, SIGCONT);
    if (!AwaitMode(STDIN_FILENO, true)) {
      Fail("not raw again after trial " + std::to_string(trial));
    }
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  if (!AwaitMode(STDIN_FILENO, false)) {
    Fail("the mode was not restored at the end");
  }
  return 0;
}

// Reads what the tool wrote until `text` has been seen, up to ten seconds.
bool ReadUntil(int master, const std::string& text, std::string& seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    pollfd watched = {master, POLLIN, 0};
    if (poll(&watched, 1, 100) > 0) {
      char bytes[4096];
      const ssize_t got = read(master, bytes, sizeof bytes);
      if (got <= 0) {
        return false;
      }
      seen.append(bytes, static_cast<std::size_t>(got));
    }
  }
  return true;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      Fail("cannot write to the terminal");
    }
    done += static_cast<std::size_t>(put);
  }
}

int Nonblocking(const char* tool) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    execl(tool, tool, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  if (!ReadUntil(master, "Vashiat izbor:", seen)) {
    Fail("no menu");
  }
  // Each refused answer writes two lines; unread, they fill the terminal's buffer.
  std::string refusals;
  for (int i = 0; i < 400; ++i) {
    refusals += "x\r";
  }
  WriteAll(master, refusals);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  seen.clear();
  for (int i = 0; i < 400; ++i) {
    if (!ReadUntil(master, "Opitaite otnovo.", seen)) {
      Fail("refusal " + std::to_string(i) + " not seen");
    }
    seen = seen.substr(seen.find("Opitaite otnovo.") + 1);
  }
  WriteAll(master, "5\r");
  int status = 0;
  std::thread drain([master] {
    char bytes[4096];
    while (read(master, bytes, sizeof bytes) > 0) {
    }
  });
  waitpid(child, &status, 0);
  drain.join();
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail("status " + std::to_string(status) + " on a non-blocking terminal");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "stop-race") == 0) {
    const int errors = dup(STDERR_FILENO);  // the verdict is not lost in the terminal
    int master = -1;
    const pid_t leader = forkpty(&master, nullptr, nullptr, nullptr);
    if (leader == 0) {
      dup2(errors, STDERR_FILENO);
      _exit(StopRace(argv[2], std::atoi(argv[3])));
    }
    std::thread drain([master] {
      char bytes[4096];
      while (read(master, bytes, sizeof bytes) > 0) {
      }
    });
    int status = 0;
    waitpid(leader, &status, 0);
    drain.join();
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "nonblocking") == 0) {
    return Nonblocking(argv[2]);
  }
  std::fprintf(stderr, "usage: pty_probe stop-race TOOL TRIALS | nonblocking TOOL\n");
  return 2;
}
