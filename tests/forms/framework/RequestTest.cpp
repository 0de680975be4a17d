// Packing the request: the envelope, the generic layer's elements, and the completeness checks
// with their messages.

#include "DateTime.h"
#include "FormFixture.h"
#include "TLabel.h"

namespace {

// RangeMark is the same one-byte range tag as the panel tests use.
const std::string RangeMark(1, '\x04');

class RequestTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
  }
};

// Request is indexed 0 to 2. Element 0 is the environment, 1 to 9: program, environment and option
// counts, company, user, database, a date no earlier than the call, server class and "R". Element
// 1 holds pairs of caption and control name. Element 2 holds the values: a check box packs as "Y",
// and the single date edDate packs as a range with equal begin and end.
TEST_F(RequestTest, PacksEnvironmentCaptionsAndValues) {
  Form->edName->SetText("ACME");
  Form->chkFlag->SetChecked(true);
  Form->edDate->SetText("2005/01/02");
  Form->edPrintDate->SetText("2026/12/12");
  const double before = Now();
  ASSERT_TRUE(Form->BuildRequest());
  const Variant& request = Form->Request;
  ASSERT_EQ(request.LowBound(), 0);
  ASSERT_EQ(request.HighBound(), 2);

  const Variant& env = request[0];
  ASSERT_EQ(env.LowBound(), 1);
  ASSERT_EQ(env.HighBound(), 9);
  EXPECT_EQ(env[1], Variant("ZELX01"));
  EXPECT_EQ(env[2], Variant(9));
  EXPECT_EQ(env[3], Variant(4));
  EXPECT_EQ(env[4], Variant("C01"));
  EXPECT_EQ(env[5], Variant("user1"));
  EXPECT_EQ(env[6], Variant("demo.db"));
  EXPECT_EQ(env[7].VType(), varDate);
  EXPECT_GE(env[7].ToDate(), before);
  EXPECT_EQ(env[8], Variant("ZELX01S.Class1"));
  EXPECT_EQ(env[9], Variant("R"));

  const Variant& captions = request[1];
  ASSERT_EQ(captions.HighBound(), 4);
  EXPECT_EQ(captions[1], Variant::ArrayOf({Variant("Caption edName"), Variant("edName")}));
  EXPECT_EQ(captions[4], Variant::ArrayOf({Variant("制表日期"), Variant("edPrintDate")}));
  EXPECT_TRUE(Form->OptionsPacked);

  const Variant& values = request[2];
  ASSERT_EQ(values.HighBound(), 4);
  EXPECT_EQ(values[1], Variant("ACME"));
  EXPECT_EQ(values[2], Variant("Y"));
  EXPECT_EQ(values[3], Variant::ArrayOf({Variant(RangeMark), Variant("20050102"), Variant("20050102")}));
  EXPECT_EQ(values[4], Variant("20261212"));
  EXPECT_TRUE(Dialogs.empty());
}

// Each case pairs the print-date text with the value expected at Request[2][4].
struct PrintDateCase {
  const char* Text;
  const char* Packed;
};

TEST_F(RequestTest, PrintDateIsStoredAsYyyymmddOrEmpty) {
  const PrintDateCase cases[] = {
      {"2026/12/12", "20261212"}, {"", ""}, {"    /  /  ", ""}, {"/12/12", ""}, {"2026/12/", ""}, {" 2005/1/2 ", "20050102"},
  };
  for (const PrintDateCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The mask is cleared so the raw text reaches the packing. An incomplete year, month or day
    // gives "", and " 2005/1/2 " is padded to "20050102".
    Form->edPrintDate->SetEditMask("");
    Form->edPrintDate->SetText(c.Text);
    ASSERT_TRUE(Form->BuildRequest());
    EXPECT_EQ(Form->Request[2][4], Variant(c.Packed));
  }
}

TEST_F(RequestTest, MissingOptionIsRefusedWithW000003NamingLabelCountAndIndex) {
  // Leaving option 3 empty raises W000003 with the label, the expected count 4 and the empty index
  // 3.
  Form->ForgetOption = 3;
  EXPECT_FALSE(Form->BuildRequest());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"选择条件文字: 4 elements expected, element 3 is empty"});
  EXPECT_EQ(Form->MessageCodes, "W;000003;选择条件文字;4;3; ");
}

TEST_F(RequestTest, ShortArrayIsRefusedWithW000002NamingLabelCountAndBound) {
  // A caption array that is too short raises W000002 with the label, the count 4 and the array's
  // last bound 3.
  Form->ShortCaptions = true;
  EXPECT_FALSE(Form->BuildRequest());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"选择条件文字: 4 elements expected, the array ends at 3"});
}

TEST_F(RequestTest, LabelsComeFromTheLanguageFile) {
  // The sOption entry in the CHS language file replaces the built-in label in the message.
  FDir.Write("inst/MultiLanguage/CHS/TfrmBaseGene.Lng",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><frmBaseGene><sOption Msg=\"Option texts\"/></frmBaseGene>");
  Form->ForgetOption = 2;
  EXPECT_FALSE(Form->BuildRequest());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Option texts: 4 elements expected, element 2 is empty"});
}

TEST_F(RequestTest, NothingToPackShowsI000003UnlessTheHostConfirms) {
  // With no options, I000003 is logged with an empty argument and the build fails. It still fails
  // with AutoConfirm and no environment either.
  Form->OptionCount = 0;
  EXPECT_FALSE(Form->BuildRequest());
  EXPECT_EQ(Form->MessageCodes, "I;000003;; ");
  Form->EnvCount = 0;
  Form->AutoConfirm = true;
  EXPECT_FALSE(Form->BuildRequest());
}

TEST_F(RequestTest, DateRangesAreStoredInOrder) {
  struct Case {
    const char* From;
    const char* To;
    const char* First;
    const char* Last;
  };
  // A reversed pair is stored in date order, while a one-sided range keeps its empty side where it
  // was.
  const Case cases[] = {
      {"2005/12/31", "2005/01/01", "20050101", "20051231"},
      {"2005/01/01", "", "20050101", ""},
      {"", "2005/01/01", "", "20050101"},
      {"2005/01/01", "2005/12/31", "20050101", "20051231"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " - " + c.To);
    Variant values = Variant::Array(1, 1);
    Form->PackDateRange(c.From, c.To, 1, values);
    EXPECT_EQ(values[1], Variant::ArrayOf({Variant(RangeMark), Variant(c.First), Variant(c.Last)}));
  }
}

}  // namespace
