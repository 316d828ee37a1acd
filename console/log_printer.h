// The print operations directed to the race log: each line ends in CR LF.
#pragma once

#include "console/printer.h"
#include "machine/log_file.h"

class LogPrinter : public Printer {
 public:
  explicit LogPrinter(LogFile& file) : file_(file) {}

 protected:
  void put(std::string_view text) override { file_.write(text); }
  void endLine() override { file_.write("\r\n"); }

 private:
  LogFile& file_;
};
