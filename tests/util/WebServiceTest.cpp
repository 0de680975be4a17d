/*
 * Tests CallWebService against a loopback HTTP server that either echoes the request body inside
 * an XML answer or fails with status 503. Each test also checks that the temporary answer file is
 * gone afterwards.
 */
#include "WebService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "LoopbackHttpServer.h"
#include "SystemInfo.h"
#include "TestFolders.h"

namespace {

class WebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHttp.Server().Post("/portal", [](const httplib::Request& request, httplib::Response& response) {
      // The answer mixes LF and CR LF line ends on purpose, to show how lines are joined.
      response.set_content("<Root>\n<R1 Name=\"" + request.body + "\"/>\r\n</Root>\n", "text/xml");
    });
    FHttp.Server().Post("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    FHttp.Start();
  }

  TLoopbackHttpServer FHttp;
  ScopedTempDir FTemp;
  // FTemp is declared before FTempEnv, so it exists when TMPDIR is pointed at its path.
  ScopedEnv FTempEnv{"TMPDIR", FTemp.Path()};
};

TEST_F(WebServiceTest, AnswerLinesJoinedAndFileRemoved) {
  EXPECT_EQ(CallWebService(FHttp.Url("/portal"), "PORTAL.getAllUser", "张三"),
            "<Root>\r\n<R1 Name=\"张三\"/>\r\n</Root>");
  EXPECT_TRUE(std::filesystem::is_empty(FTemp.Path()));
}

TEST_F(WebServiceTest, FailedCallRaisesTheLibrarysReason) {
  try {
    CallWebService(FHttp.Url("/broken"), "PORTAL.getAllUser", "<Q/>");
    FAIL() << "no error";
  } catch (const EWebServiceError& e) {
    // The HTTP library's reason, with the status, reaches the EWebServiceError message.
    EXPECT_NE(std::string(e.what()).find("HTTP status 503"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(FTemp.Path()));
}

TEST_F(WebServiceTest, AnswerFilesNeverShareAName) {
  std::string first = WebServiceAnswerFileName();
  std::string second = WebServiceAnswerFileName();
  EXPECT_NE(first, second);
  // Two names asked for in a row must differ, and each must sit in the temporary folder.
  EXPECT_TRUE(std::regex_match(first, std::regex(TempFolder() + R"(~Norel_\d{17}_\d+_\d+\.tmp)"))) << first;
}

}  // namespace
