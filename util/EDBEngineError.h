#pragma once
// A database error that carries the list of errors the database engine reported.

#include <stdexcept>
#include <string>
#include <vector>

class EDBEngineError : public std::runtime_error {
 public:
  struct SubError {
    int Code = 0;
    std::string Message;
  };

  EDBEngineError(const std::string& message, std::vector<SubError> errors)
      : std::runtime_error(message), FErrors(std::move(errors)) {}

  const std::vector<SubError>& Errors() const { return FErrors; }

 private:
  std::vector<SubError> FErrors;
};
