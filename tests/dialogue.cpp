// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "app/main_menu.h"
#include "console/console.h"

namespace rmcodes::testing {

// The loop runs to its end on string streams before anything is collected, so status, inputEnded
// and output all describe the finished run.
DialogueRun RunDialogue(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  Console console(in, out, true);
  DialogueRun run;
  run.status = RunMainLoop(console);
  run.inputEnded = console.InputEnded();
  run.output = out.str();
  return run;
}

// Text before the first form feed is dropped, and output without one gives no screens: "a\fb\fc"
// gives "b" and "c". Two form feeds in a row give an empty screen.
std::vector<std::string> Screens(const std::string& output) {
  std::vector<std::string> screens;
  std::size_t start = output.find('\f');
  while (start != std::string::npos) {
    const std::size_t next = output.find('\f', start + 1);
    screens.push_back(
        output.substr(start + 1, next == std::string::npos ? next : next - start - 1));
    start = next;
  }
  return screens;
}

namespace {

// Makes a single read of at most 4096 bytes and appends nothing at end of file or on an error;
// RunTool takes an unchanged size as the end of that pipe.
void Drain(int fd, std::string& into) {
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) {
    into.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

ToolRun RunTool(const std::string& input) {
  int toChild[2];
  int fromChild[2];
  int errFromChild[2];
  ToolRun run;
  signal(SIGPIPE, SIG_IGN);  // the tool may end before it has read all of the input
  if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errFromChild) != 0) {
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    dup2(errFromChild[1], STDERR_FILENO);
    // After dup2 the originals must go: while the tool itself held toChild[1], its standard input
    // would never reach end of file.
    for (int fd :
         {toChild[0], toChild[1], fromChild[0], fromChild[1], errFromChild[0], errFromChild[1]}) {
      close(fd);
    }
    execl(RMCODES_EXECUTABLE, RMCODES_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  // With a write end still open here, the output pipes would never report their end and the loop
  // would last until the deadline.
  close(toChild[0]);
  close(fromChild[1]);
  close(errFromChild[1]);
  // A blocking write of long input could hang both sides, the tool waiting for its full output
  // pipe to be read and this process waiting to write.
  fcntl(toChild[1], F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  bool inputOpen = true;
  if (input.empty()) {
    close(toChild[1]);
    inputOpen = false;
  }
  int openOutputs = 2;
  // A run that neither ends nor stops writing is a fault of its own: it is cut off.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (openOutputs > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      break;
    }
    pollfd watched[3] = {{fromChild[0], POLLIN, 0},
                         {errFromChild[0], POLLIN, 0},
                         {inputOpen ? toChild[1] : -1, POLLOUT, 0}};
    // The timeout brings the deadline check round even when nothing happens on the pipes.
    poll(watched, 3, 10000);
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd >= 0 && (watched[i].revents & (POLLIN | POLLHUP)) != 0) {
        std::string& into = i == 0 ? run.output : run.errors;
        const std::size_t before = into.size();
        Drain(watched[i].fd, into);
        if (into.size() == before) {
          close(watched[i].fd);
          (i == 0 ? fromChild[0] : errFromChild[0]) = -1;  // closed: poll skips it
          --openOutputs;
        }
      }
    }
    if (inputOpen && (watched[2].revents & (POLLOUT | POLLERR)) != 0) {
      const ssize_t put = write(toChild[1], input.data() + written, input.size() - written);
      if (put > 0) {
        written += static_cast<std::size_t>(put);
      }
      if (put < 0 || written == input.size()) {
        close(toChild[1]);
        inputOpen = false;
      }
    }
  }
  for (int fd : {inputOpen ? toChild[1] : -1, fromChild[0], errFromChild[0]}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A run killed at the deadline gives 128 + 9 = 137; a failed execl gives 127.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace rmcodes::testing
