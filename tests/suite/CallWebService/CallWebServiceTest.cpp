/*
 * Tests CallWebServiceFx against a loopback HTTP server with three routes. /portal echoes the
 * SOAPAction header, the Content-Type and the body inside an Answer element. /broken answers
 * status 500, and /slow answers only after 2.5 seconds. Call wraps the function and checks that a
 * return of 1 always comes with an empty error text. The tests check the written answer file, the
 * reason given for each kind of failure, that failures leave no file behind, and that the error
 * text is cut to the caller's buffer.
 */
#include "CallWebService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestFolders.h"

namespace {

class CallWebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHttp.Server().Post("/portal", [](const httplib::Request& request, httplib::Response& response) {
      std::string answer = "<Answer action=\"" + request.get_header_value("SOAPAction") + "\" type=\"" +
                           request.get_header_value("Content-Type") + "\">" + request.body + "</Answer>";
      response.set_content(answer, "text/xml");
    });
    FHttp.Server().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("<fault/>", "text/xml");
    });
    FHttp.Server().Post("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      response.set_content("<late/>", "text/xml");
    });
    FHttp.Start();
  }

  // Calls the service; answers the error text, empty on success.
  std::string Call(const std::string& address, const char* method, const char* request, int timeout = 0) {
    char error[512];
    // The buffer is filled with 'x' first, so the check below sees only what the function itself
    // wrote, including whether it ended the text.
    std::memset(error, 'x', sizeof error);
    int done = CallWebServiceFx(address.c_str(), method, request, Answer().c_str(), error, sizeof error, timeout);
    // Success and an empty error text must go together: 1 with error[0] == '\0', or 0 with some
    // reason.
    EXPECT_EQ(done == 1, error[0] == '\0') << error;
    return error;
  }
  // The answer file lies inside the test's temporary folder, so Files() shows everything the calls
  // left behind.
  std::string Answer() const { return FDir.Path() + "~Norel_answer.tmp"; }
  // The files the calls left in the folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path())) names.push_back(entry.path().filename());
    return names;
  }

  TLoopbackHttpServer FHttp;
  ScopedTempDir FDir;
};

TEST_F(CallWebServiceTest, PostsTheRequestAndWritesTheAnswer) {
  EXPECT_EQ(Call(FHttp.Url("/portal"), "PORTAL.getAllUser", "<Q>用户</Q>"), "");
  // The echo shows that the method reaches the server in double quotes in SOAPAction, that the
  // content type is text/xml with utf-8, and that the non-ASCII body arrives unchanged.
  EXPECT_EQ(ReadFileText(Answer()),
            "<Answer action=\"\"PORTAL.getAllUser\"\" type=\"text/xml; charset=utf-8\"><Q>用户</Q></Answer>");
  // A second call replaces the file and leaves nothing else behind.
  EXPECT_EQ(Call(FHttp.Url("/portal"), "M", "second"), "");
  EXPECT_EQ(ReadFileText(Answer()), "<Answer action=\"\"M\"\" type=\"text/xml; charset=utf-8\">second</Answer>");
  EXPECT_EQ(Files(), std::vector<std::string>{"~Norel_answer.tmp"});
}

// Each case must give a reason containing its text and leave the folder empty. The 1-second
// timeout is shorter than the 2.5-second delay of /slow, port 1 has no listener, and a file
// address is refused as unreachable. A method with CR LF is refused before it can become a header
// line.
TEST_F(CallWebServiceTest, FailuresLeaveAReasonAndNoAnswerFile) {
  struct TCase {
    std::string Address;
    const char* Method;
    int Timeout;
    const char* Reason;
  } cases[] = {
      {FHttp.Url("/broken"), "M", 0, "answered HTTP status 500"},
      {FHttp.Url("/missing"), "M", 0, "answered HTTP status 404"},
      {FHttp.Url("/slow"), "M", 1, "did not answer in time"},
      {"http://127.0.0.1:1/portal", "M", 0, "cannot be reached"},
      {"file:///etc/passwd", "M", 0, "cannot be reached"},
      {"", "M", 0, "No service address given"},
      {FHttp.Url("/portal"), "M\r\nX-Injected: 1", 0, "line break"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address);
    std::string reason = Call(c.Address, c.Method, "<Q/>", c.Timeout);
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(CallWebServiceTest, ErrorTextIsCutToTheBuffer) {
  char error[8];
  // With an 8-byte buffer the reason is cut to 7 characters plus the terminator. A null buffer of
  // size 0 still gets the failure result 0.
  EXPECT_EQ(CallWebServiceFx(FHttp.Url("/broken").c_str(), "M", "", Answer().c_str(), error, sizeof error, 0), 0);
  EXPECT_EQ(std::strlen(error), 7u);
  EXPECT_EQ(CallWebServiceFx(FHttp.Url("/broken").c_str(), "M", "", Answer().c_str(), nullptr, 0, 0), 0);
}

}  // namespace
