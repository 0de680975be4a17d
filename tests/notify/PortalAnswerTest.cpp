/*
 * Tests how the portal's answers are read, how the request text and locale are built, and how the
 * call goes over HTTP. Answer and Record build answer texts, and Listed turns the users Variant
 * into "code=name" texts for comparison. PortalServiceTest serves a fixed answer on each path of a
 * loopback server and logs every request body. It also creates a notify dialog owned by the
 * requester, which GetPortalUsers and ChoosePortalUser are given. Messages those calls show are
 * recorded by the fixture's modal step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackHttpServer.h"
#include "NotifyFixture.h"
#include "PortalUser.h"
#include "TPortalAnswer.h"
#include "TStringAlignGrid.h"
#include "TfrmNotify.h"
#include "TfrmPortalUser.h"
#include "XmlDocument.h"

namespace {

// The status defaults to code 0, and the records are wrapped in a Records element.
std::string Answer(const std::string& records, const std::string& status = R"(<Status code="0"/>)") {
  return "<Response>" + status + "<Records>" + records + "</Records></Response>";
}

std::string Record(const std::string& id, const std::string& name) {
  return R"(<Record><Field name="Id" value=")" + id + R"("/><Field name="Name" value=")" + name + R"("/></Record>)";
}

// The users as "code=name" texts.
std::vector<std::string> Listed(const Variant& users) {
  // A blank Variant gives no texts; the bounds are read from the Variant itself, so any low bound
  // is handled.
  std::vector<std::string> listed;
  if (users.IsBlank()) return listed;
  for (int i = users.LowBound(); i <= users.HighBound(); ++i)
    listed.push_back(VarToStr(users[i][0]) + "=" + VarToStr(users[i][1]));
  return listed;
}

TEST(PortalAnswerTest, StatusAndUsersOfAnswers) {
  using Users = std::vector<std::string>;
  struct TCase {
    const char* Name;
    std::string Text;
    bool Succeeded;
    std::string Description;
    Users Expected;
  } cases[] = {
      {"no declaration, one user",
       R"(<Response><Status code="0"/><Record><Field name="Id" value="u1"/><Field name="Name" value="Ann"/></Record></Response>)",
       true, "", {"u1=Ann"}},
      {"declaration naming UTF-8, users in document order",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Answer(Record("b", "李四") + Record("a", "张三")), true, "",
       {"b=李四", "a=张三"}},
      {"a refused call", Answer("", R"(<Status code="1" Description="no right"/>)"), false, "no right", {}},
      {"the code's element has no description, a later one has",
       Answer("", R"(<Status code="7"/><Status Description="later"/>)"), false, "later", {}},
      {"no status at all", "<Response>" + Record("u1", "Ann") + "</Response>", false, "", {"u1=Ann"}},
      {"a record without Name, one without Id, fields in another order",
       Answer(R"(<Record><Field name="Id" value="u2"/></Record>)"
              R"(<Record><Field name="Name" value="nobody"/></Record>)"
              R"(<Record><Field name="Name" value="Eve"/><Field name="Id" value="u3"/></Record>)"),
       true, "", {"u2=", "u3=Eve"}},
      {"not XML", "Service Unavailable", false, "", {}},
      {"the entity the completion declares", Answer(Record("u&stdd;", "x")), true, "", {"u&stdd;=x"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The description starts as "stale", so cases expecting "" show that Succeeded overwrites it
    // even when it finds none.
    std::string description = "stale";
    EXPECT_EQ(TPortalAnswer::Succeeded(c.Text, description), c.Succeeded);
    EXPECT_EQ(description, c.Description);
    EXPECT_EQ(Listed(TPortalAnswer::Users(c.Text)), c.Expected);
  }
}

TEST(PortalAnswerTest, RequestNamesUserCompanyAndLocaleSafely) {
  struct TCase {
    const char* CodePage;
    const char* Locale;
  } locales[] = {{"936", "zh_CN"}, {"950", "zh_TW"}, {"437", "ch_US"}, {"", "ch_US"}};
  // Code pages other than 936 and 950, the empty one included, give ch_US.
  for (const TCase& c : locales) EXPECT_EQ(PortalLocale(c.CodePage), c.Locale) << c.CodePage;

  // With this user, company and code page, the request text is fixed exactly, password and source
  // empty; the last value is the timeout.
  EXPECT_EQ(PortalRequest({"http://portal", "u01", "C01", "936", 0}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"u01\" "
            "password=\"\"/>     <Connection application=\"NOREL\" source=\"\"/>     <Organization name=\"C01\"/>     "
            "<Locale language=\"zh_CN\"/>   </Access>   <RequestContent/> </Request>");
  // A quote in the user cannot add attributes or elements of its own.
  XmlDocument request = XmlDocument::Parse(PortalRequest({"http://portal", "u\" password=\"x", "A&B<", "437", 0}));
  ASSERT_TRUE(request.Root());
  XmlNode authentication = request.SelectSingleNode("//Authentication");
  EXPECT_EQ(authentication.Attribute("user"), "u\" password=\"x");
  EXPECT_EQ(authentication.Attribute("password"), "");
  EXPECT_EQ(request.SelectSingleNode("//Organization").Attribute("name"), "A&B<");
}

// The portal's web service on a loopback port; each path answers one way.
class PortalServiceTest : public NotifyFixture {
 protected:
  void SetUp() override {
    NotifyFixture::SetUp();
    // Each handler logs the request body, waits delayMs, then answers the given HTTP status with
    // the body as XML.
    auto answer = [this](const char* path, std::string body, int status = 200, int delayMs = 0) {
      FHttp.Server().Post(path, [this, body, status, delayMs](const httplib::Request& request, httplib::Response& response) {
        Requests.push_back(request.body);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        response.status = status;
        response.set_content(body, "text/xml");
      });
    };
    answer("/ok", "<?xml version=\"1.0\"?>\r\n" + Answer(Record("u1", "Ann") + Record("u2", "Bob")));
    answer("/refused", Answer("", R"(<Status code="1" Description="no right"/>)"));
    answer("/text", "Service Unavailable");
    answer("/empty", "");
    answer("/broken", "<fault/>", 500);
    // The 2500 ms delay is longer than Query's default timeout of one second.
    answer("/slow", Answer(Record("u1", "Ann")), 200, 2500);
    FHttp.Server().Post("/many", [](const httplib::Request&, httplib::Response& response) {
      std::string many;
      // 100000 records, coded u1 to u100000.
      for (int i = 1; i <= 100000; ++i) many += Record("u" + std::to_string(i), "User " + std::to_string(i));
      response.set_content(Answer(many), "text/xml");
    });
    FHttp.Start();
    Dialog = CreateObject<TfrmNotify>(Requester);
  }
  void TearDown() override {
    Dialog->Free();
    NotifyFixture::TearDown();
  }
  TPortalQuery Query(const std::string& path, int timeoutSeconds = 1) {
    // Code page 950 is why the request is expected to carry the zh_TW locale.
    return {FHttp.Url(path), "u01", "C01", "950", timeoutSeconds};
  }

  TLoopbackHttpServer FHttp;
  std::vector<std::string> Requests;
  TfrmNotify* Dialog = nullptr;
};

TEST_F(PortalServiceTest, AnswersAndFailuresOfTheService) {
  struct TCase {
    const char* Path;
    bool Answered;
    std::string Message;  // empty: nothing shown
  } cases[] = {
      {"/ok", true, ""},
      {"/refused", false, "Call portal webservice error! \n\rno right"},
      {"/text", false, "Call portal webservice error! \n\r"},
      {"/empty", false, ""},
      {"/broken", false, "answered HTTP status 500"},
      {"/slow", false, "did not answer in time"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    Messages.clear();
    const std::string answer = GetPortalUsers(*Dialog, Query(c.Path));
    // An empty answer means the call failed or had nothing to give.
    EXPECT_EQ(!answer.empty(), c.Answered);
    if (c.Message.empty()) {
      EXPECT_TRUE(Messages.empty());
    } else {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_NE(Messages[0].find(c.Message), std::string::npos) << Messages[0];
      // Each message shown must start with the common prefix, whatever detail follows it.
      EXPECT_EQ(Messages[0].rfind("Call portal webservice error! ", 0), 0u) << Messages[0];
    }
  }
  ASSERT_FALSE(Requests.empty());
  EXPECT_NE(Requests[0].find("<Authentication user=\"u01\""), std::string::npos);
  EXPECT_NE(Requests[0].find("<Locale language=\"zh_TW\"/>"), std::string::npos);

  const size_t sent = Requests.size();
  // An empty address returns "" before any request is sent.
  EXPECT_EQ(GetPortalUsers(*Dialog, {"", "u01", "C01", "936", 1}), "");
  EXPECT_EQ(Requests.size(), sent) << "no address, no request";
}

TEST_F(PortalServiceTest, PickerOffersEveryUserOfALargePortal) {
  // The 50-second timeout leaves room for the large answer.
  const std::string answer = GetPortalUsers(*Dialog, Query("/many", 50));
  EXPECT_TRUE(Messages.empty());
  const Variant users = TPortalAnswer::Users(answer);
  ASSERT_EQ(users.HighBound() - users.LowBound() + 1, 100000);
  Steps["TfrmPortalUser"] = [](TForm& form) {
    auto& picker = static_cast<TfrmPortalUser&>(form);
    // 100001 grid rows are the title row plus one per user, so row 100000 is the last user.
    EXPECT_EQ(picker.grUser->GetRowCount(), 100001);
    EXPECT_EQ(picker.GetCaption(), picker.Owner() ? static_cast<TControl*>(picker.Owner())->GetCaption() : "");
    picker.grUser->SetRow(100000);
    picker.SetModalResult(mrOk);
  };
  Variant chosen;
  ASSERT_TRUE(ChoosePortalUser(Dialog, users, chosen));
  EXPECT_EQ(VarToStr(chosen[0]), "u100000");
  EXPECT_EQ(VarToStr(chosen[1]), "User 100000");
}

TEST_F(PortalServiceTest, PickerWithoutUsersOrCancelledChoosesNobody) {
  struct TCase {
    const char* Name;
    Variant Users;
    TModalResult Result;
  } cases[] = {
      {"cancelled", TPortalAnswer::Users(Answer(Record("u1", "Ann"))), mrCancel},
      {"no users, confirmed", Variant(), mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The step only sets the result, so the picker closes at once with mrCancel or mrOk.
    Steps["TfrmPortalUser"] = [&c](TForm& form) { form.SetModalResult(c.Result); };
    Variant chosen = Variant("stale");
    EXPECT_FALSE(ChoosePortalUser(Dialog, c.Users, chosen));
    // Choosing nobody clears the earlier value of chosen to an empty text.
    EXPECT_EQ(VarToStr(chosen), "");
  }
}

}  // namespace
