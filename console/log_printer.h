// The print operations directed to the race log: each line ends in CR LF.
// The display is brought up to date before every write, so that what the log
// holds has always been shown first.
#pragma once

#include "console/printer.h"
#include "machine/log_file.h"
#include "machine/machine.h"

class LogPrinter : public Printer {
 public:
  LogPrinter(LogFile& file, Machine& machine) : file_(file), machine_(machine) {}

 protected:
  void put(std::string_view text) override {
    machine_.present();
    file_.write(text);
  }
  void endLine() override {
    machine_.present();
    file_.write("\r\n");
  }

 private:
  LogFile& file_;
  Machine& machine_;
};
