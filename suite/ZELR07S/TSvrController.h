#pragma once
// What the program's server library does for one call: reads the argument array, runs the
// assembly-order report against the company database into the report folder, and keeps the
// text of a failure. The database and folder are given (tests) or found from the settings.

#include <string>
#include <vector>

#include "Variant.h"

class TSvrController {
 public:
  struct Paths {
    std::string Database;      // empty: the one the server settings name
    std::string ReportFolder;  // empty: the report folder of the settings, else beside the database
  };

  TSvrController() = default;
  explicit TSvrController(Paths paths) : FPaths(std::move(paths)) {}

  // True when the report was made; otherwise Message() says why.
  bool Execute(const Variant& args);
  const std::string& Message() const { return FMessage; }
  const std::vector<std::string>& Files() const { return FFiles; }

 private:
  void Run(const Variant& args);
  Paths FPaths;
  std::string FMessage;
  std::vector<std::string> FFiles;
};
