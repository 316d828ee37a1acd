// A program run as a child process for the window's end-to-end tests: its
// arguments, environment and directory given, its standard output and error
// read back, its end awaited with a time limit.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments;  // the program first
    std::vector<std::string> set;        // NAME=value added to the environment
    std::vector<std::string> unset;      // names taken out of it
    std::string directory;
  };

  explicit ChildProcess(const Options& o) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      bool keep = true;
      for (const std::string& name : o.unset) keep = keep && !entry.starts_with(name + "=");
      for (const std::string& s : o.set)
        keep = keep && !entry.starts_with(s.substr(0, s.find('=') + 1));
      if (keep) env.push_back(entry);
    }
    env.insert(env.end(), o.set.begin(), o.set.end());
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (const std::string& a : o.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
      if (!o.directory.empty() && chdir(o.directory.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running() {
    if (status_ >= 0) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = decode(st);
    return status_ < 0;
  }
  // The exit status, or 128 + the signal that ended it; -1 when it has not
  // ended within the time.
  int wait(int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Read as it runs, so that a large output does not stop it.
    while (running() && std::chrono::steady_clock::now() < end) {
      drain();
      pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      poll(p, 2, 10);
    }
    drain();
    return status_;
  }
  void signal(int sig) { kill(pid_, sig); }
  const std::string& output() {
    drain();
    return output_;
  }
  const std::string& errors() {
    drain();
    return errors_;
  }

  // Runs a program to its end: its status and standard output.
  static int run(const std::vector<std::string>& arguments, std::string* out = nullptr,
                 const std::vector<std::string>& set = {}, int timeoutMs = 10000) {
    ChildProcess p({arguments, set, {}, {}});
    const int status = p.wait(timeoutMs);
    if (out != nullptr) *out = p.output();
    return status;
  }

 private:
  static int decode(int st) {
    return WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : 255;
  }
  void drain() {
    for (auto [fd, text] : {std::pair{out_, &output_}, std::pair{err_, &errors_}}) {
      if (fd < 0) continue;
      pollfd p{fd, POLLIN, 0};
      char buffer[4096];
      while (poll(&p, 1, 0) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text->append(buffer, static_cast<std::size_t>(n));
      }
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int status_ = -1;
  std::string output_;
  std::string errors_;
};
