// SPDX-License-Identifier: MIT
// The tool on a bare pseudo-terminal, for the cases a terminal multiplexer cannot time or
// hold still. Usage:
//   pty_probe stop-race TOOL TRIALS  TSTP, CONT, TSTP sent close together, TRIALS times; the
//                                    terminal must be cooked whenever the tool is stopped, and
//                                    raw again once it is continued.
//   pty_probe nonblocking TOOL       the terminal left non-blocking, and not read for a while
//                                    as the tool writes a screenful of refusals: the tool
//                                    waits, and leaves with status 0 on choice 5.
//   pty_probe no-opost TOOL          a terminal left without output processing (and one
//   pty_probe no-onlcr TOOL          without the carriage return before a line feed): the
//                                    screens still start each line in the first column, and
//                                    the terminal's mode is given back as it was.
//   pty_probe closed-output TOOL     standard output closed: the screens are drawn once (the
//                                    terminal does not take standard output's place), and the
//                                    closed output is a failed write, as in the piped mode.
//   pty_probe long-string TOOL       a clipboard string of 8,000 bytes, then 5 and Enter: the
//                                    string is swallowed whole and the tool leaves with 0.
//   pty_probe other-terminal TOOL    standard input a terminal other than the controlling one,
//                                    standard output a pipe: the screens go to the terminal
//                                    the keys come from, the pipe gets the plain transcript.
//   pty_probe nonblocking-notes TOOL standard error the terminal, non-blocking and not read for
//                                    a while, and 2,000 overlong lines piped in: every note
//                                    and the last message arrive.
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

// The tool on a new pseudo-terminal, with `prepare` run in the child before the tool starts.
template <typename Prepare>
pid_t Spawn(const char* tool, int& master, Prepare prepare) {
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    prepare();
    execl(tool, tool, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) {
    Fail("no pseudo-terminal");
  }
  return child;
}

// Reads what is there to read, waiting at most waitMs for it; false when nothing came.
bool ReadSome(int master, std::string& seen, int waitMs) {
  pollfd watched = {master, POLLIN, 0};
  if (poll(&watched, 1, waitMs) <= 0) {
    return false;
  }
  char bytes[4096];
  const ssize_t got = read(master, bytes, sizeof bytes);
  if (got <= 0) {
    return false;
  }
  seen.append(bytes, static_cast<std::size_t>(got));
  return true;
}

// Reads whatever comes until the tool has ended (at most ten seconds; then it is killed) and
// what it left behind, and returns its wait status.
int AwaitEnd(pid_t child, int master, std::string& seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      Fail("the tool did not end; it wrote: " +
           seen.substr(seen.size() > 300 ? seen.size() - 300 : 0));
    }
    ReadSome(master, seen, 10);
  }
  while (ReadSome(master, seen, 100)) {
  }
  return status;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void ExpectExit(int status, int expected, const std::string& what) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
    Fail(what + ": wait status " + std::to_string(status) + ", expected exit " +
         std::to_string(expected));
  }
}

int WithoutOutputProcessing(const char* tool, tcflag_t flag) {
  int master = -1;
  const pid_t child = Spawn(tool, master, [flag] {
    termios mode{};
    tcgetattr(STDIN_FILENO, &mode);
    mode.c_oflag &= ~flag;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  });
  std::string seen;
  if (!ReadUntil(master, "Vashiat izbor:", seen)) {
    Fail("no menu");
  }
  if (seen.find("Kodove na Rid-Maler\r\n\r\n      1 -- Bulevi polinomi\r\n") == std::string::npos) {
    Fail("the menu's lines do not start in the first column");
  }
  WriteAll(master, "5\r");
  ExpectExit(AwaitEnd(child, master, seen), 0, "choice 5");
  termios after{};
  tcgetattr(master, &after);
  close(master);
  if ((after.c_oflag & flag) != 0) {
    Fail("the terminal's own output mode was not given back");
  }
  return 0;
}

int ClosedOutput(const char* tool) {
  int master = -1;
  const pid_t child = Spawn(tool, master, [] { close(STDOUT_FILENO); });
  std::string seen;
  if (!ReadUntil(master, "Vashiat izbor:", seen)) {
    Fail("no menu");
  }
  // The tool may have ended already, the terminal's other side with it.
  [[maybe_unused]] const ssize_t ignored = write(master, "5\r", 2);
  const int status = AwaitEnd(child, master, seen);
  close(master);
  if (Count(seen, "Vashiat izbor:") != 1) {
    Fail("the menu was drawn " + std::to_string(Count(seen, "Vashiat izbor:")) + " times");
  }
  if (seen.find("rmcodes: cannot write the output: Bad file descriptor\r\n") == std::string::npos) {
    Fail("no message for the closed output");
  }
  ExpectExit(status, 1, "a closed output");
  return 0;
}

int LongString(const char* tool) {
  int master = -1;
  const pid_t child = Spawn(tool, master, [] {});
  std::string seen;
  if (!ReadUntil(master, "Vashiat izbor:", seen)) {
    Fail("no menu");
  }
  std::string clipboard = "\x1b]52;c;";
  for (int i = 0; i < 2000; ++i) {
    clipboard += "QUJD";
  }
  WriteAll(master, clipboard + "\x07" + "5\r");
  const int status = AwaitEnd(child, master, seen);
  close(master);
  if (seen.find("QUJD") != std::string::npos) {
    Fail("the string's payload was typed");
  }
  ExpectExit(status, 0, "5 after the string");
  return 0;
}

// Reads a descriptor to its end on a thread of its own.
struct Drain {
  explicit Drain(int fd)
      : thread([this, fd] {
          char bytes[4096];
          for (ssize_t got; (got = read(fd, bytes, sizeof bytes)) > 0;) {
            text.append(bytes, static_cast<std::size_t>(got));
          }
        }) {}
  std::string text;
  std::thread thread;
};

int OtherTerminal(const char* tool) {
  int keys = -1;
  int keysSide = -1;
  if (openpty(&keys, &keysSide, nullptr, nullptr, nullptr) != 0) {
    Fail("no second pseudo-terminal");
  }
  int transcript[2];
  if (pipe(transcript) != 0) {
    Fail("no pipe");
  }
  int controlling = -1;
  const pid_t child = Spawn(tool, controlling, [&] {
    dup2(keysSide, STDIN_FILENO);
    dup2(transcript[1], STDOUT_FILENO);
    close(keysSide);
    close(transcript[0]);
    close(transcript[1]);
  });
  close(keysSide);
  close(transcript[1]);
  Drain piped(transcript[0]);
  std::string seen;
  if (!ReadUntil(keys, "Vashiat izbor:", seen)) {
    Fail("no menu on the terminal the keys come from");
  }
  WriteAll(keys, "5\r");
  std::string onControlling;
  const int status = AwaitEnd(child, controlling, onControlling);
  piped.thread.join();
  close(keys);
  close(controlling);
  close(transcript[0]);
  ExpectExit(status, 0, "choice 5");
  if (onControlling.find("Vashiat izbor:") != std::string::npos) {
    Fail("the screens went to the controlling terminal");
  }
  if (piped.text.find('\x1b') != std::string::npos || !piped.text.ends_with("Vashiat izbor: 5\n")) {
    Fail("standard output is not the transcript: " + piped.text.substr(0, 80));
  }
  return 0;
}

int NonblockingNotes(const char* tool) {
  constexpr int kLines = 2000;
  int lines[2];
  if (pipe(lines) != 0) {
    Fail("no pipe");
  }
  int master = -1;
  const pid_t child = Spawn(tool, master, [&] {
    dup2(lines[0], STDIN_FILENO);
    close(lines[0]);
    close(lines[1]);
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    fcntl(STDERR_FILENO, F_SETFL, fcntl(STDERR_FILENO, F_GETFL) | O_NONBLOCK);
  });
  close(lines[0]);
  std::thread feed([&] {
    WriteAll(lines[1], [] {
      std::string all;
      for (int i = 0; i < kLines; ++i) {
        all += std::string(200, '0') + "\n";
      }
      return all;
    }());
    close(lines[1]);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the notes pile up unread
  std::string seen;
  const int status = AwaitEnd(child, master, seen);
  feed.join();
  close(master);
  const int notes = Count(seen, "holds more than 126 characters; the rest of it was dropped");
  if (notes != kLines) {
    Fail(std::to_string(notes) + " notes of " + std::to_string(kLines));
  }
  if (!seen.ends_with("rmcodes: end of input before the dialogue was finished\r\n")) {
    Fail("the last message is lost");
  }
  ExpectExit(status, 1, "input that ends");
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
  if (argc >= 3) {
    const std::string mode = argv[1];
    const char* tool = argv[2];
    if (mode == "nonblocking") {
      return Nonblocking(tool);
    }
    if (mode == "no-opost") {
      return WithoutOutputProcessing(tool, OPOST);
    }
    if (mode == "no-onlcr") {
      return WithoutOutputProcessing(tool, ONLCR);
    }
    if (mode == "closed-output") {
      return ClosedOutput(tool);
    }
    if (mode == "long-string") {
      return LongString(tool);
    }
    if (mode == "other-terminal") {
      return OtherTerminal(tool);
    }
    if (mode == "nonblocking-notes") {
      return NonblockingNotes(tool);
    }
  }
  std::fprintf(stderr,
               "usage: pty_probe stop-race TOOL TRIALS | nonblocking | no-opost | no-onlcr | "
               "closed-output | long-string | other-terminal | nonblocking-notes TOOL\n");
  return 2;
}
