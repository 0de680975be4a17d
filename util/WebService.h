#pragma once
// The web-service call through the suite's outside library "CallWebService.dll": the library
// posts the request and leaves the answer in a temporary file, which is read and removed here.

#include <stdexcept>
#include <string>
#include <string_view>

// A failed call: the service could not be reached, answered an error status or took too long,
// or the answer file could not be read. The message says which.
class EWebServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The answer of the service (the method is a name such as "PORTAL.getAllUser"), its lines joined
// with CR LF. Empty, with nothing shown, when the library or its export is missing. Raises
// EWebServiceError when the call fails. When the program's last command-line argument is "T"
// (either case), a notice first pauses the call so that a debugger can be attached. The whole
// exchange must finish within timeoutSeconds (the library's own limit when 0 or less).
std::string CallWebService(std::string_view address, std::string_view method, std::string_view request,
                           int timeoutSeconds = 0);

// The answer file of a call made now: the temporary folder + "~Norel_" + YYYYMMDDHHNNSSZZZ, then
// the process and a number counted up per call, so that calls in the same millisecond (or of
// two programs) never share a file, + ".tmp".
std::string WebServiceAnswerFileName();
// The program's last command-line argument; empty when it has none.
std::string LastCommandLineArgument();
