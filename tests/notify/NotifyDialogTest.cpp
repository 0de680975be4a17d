// The recipients dialog driven as a user would: through its entry, with keys, lookups and the
// portal's picker, confirmed or cancelled.
#include <gtest/gtest.h>

#include "KwNotify.h"
#include "LoopbackHttpServer.h"
#include "Messages.h"
#include "NotifyFixture.h"
#include "TBitBtn.h"
#include "TStringAlignGrid.h"
#include "TfrmNotify.h"
#include "TfrmPortalUser.h"

namespace {

// Every list the dialog builds starts with this declaration naming GB2312.
constexpr const char* Head = R"(<?xml version="1.0" encoding="GB2312"?>)";
// The default list holds one recipient, u01, of type 5, whose three Msg flags tick only the
// message box.
const std::string DefaultList = std::string(Head) + R"(<Root><R1 ID="u01" Name="" Type="5" Msg="YNN"/></Root>)";

class NotifyDialogTest : public NotifyFixture {
 protected:
  // Runs the dialog; `edit` acts on it before it is confirmed (or cancelled when `confirm` is
  // false).
  std::string Edit(const std::string& xml, std::function<void(TfrmNotify&)> edit, bool confirm = true,
                   const std::string& portalSwitch = "N", const std::string& address = "") {
    // The step is kept by class name and runs later, inside EditNotifyRecipients, so edit and
    // confirm are captured by value; it clicks BitBtn1 to confirm or BitBtn2 to cancel.
    Steps["TfrmNotify"] = [this, edit, confirm](TForm& form) {
      auto& dialog = static_cast<TfrmNotify&>(form);
      if (edit) edit(dialog);
      FUi.Click(confirm ? "@.BitBtn1" : "@.BitBtn2");
    };
    // EditNotifyRecipients shows the dialog modally and answers the resulting list text.
    return EditNotifyRecipients(Requester, xml, portalSwitch, address);
  }
  // The grid's rows below the titles, cells joined with "|".
  static std::vector<std::string> Rows(const TfrmNotify& dialog) {
    std::vector<std::string> rows;
    // Row 0 holds the column titles, so reading starts at row 1.
    for (int row = 1; row < dialog.grReceive->GetRowCount(); ++row) {
      std::string text;
      // For example, the default list with the portal off reads back as "u01|||||Y||": code, four
      // empty cells, the message box ticked, and sms and mail empty.
      for (int col = 0; col < TfrmNotify::ColumnCount; ++col) text += (col ? "|" : "") + dialog.grReceive->Cells(col, row);
      rows.push_back(text);
    }
    return rows;
  }
  // The grid gets the focus before the cell is chosen, so the keys typed afterwards reach it.
  void FocusCell(TfrmNotify& dialog, int col, int row) {
    FUi.Focus("@.grReceive");
    dialog.grReceive->FocusCell(col, row);
  }
};

TEST_F(NotifyDialogTest, ConfirmBuildsTheListCancelKeepsTheOldOne) {
  // Confirming an empty grid gives "N"; the default list comes back without the type the
  // system-user dialog does not offer, its message box still ticked.
  EXPECT_EQ(Edit("N", nullptr), "N");
  // An empty text is treated as the empty list and confirms as "N".
  EXPECT_EQ(Edit("", nullptr), "N");
  EXPECT_EQ(Edit(DefaultList, nullptr), std::string(Head) + R"(<Root><R1 ID="u01" Name="" Msg="YNN"/></Root>)");
  // Cancelling returns the text that was passed in, whatever was edited.
  EXPECT_EQ(Edit(DefaultList, [](TfrmNotify& d) { d.grReceive->SetCells(0, 1, "changed"); }, false), DefaultList);
  // Even text that is no list comes back as it was passed in when the dialog is cancelled.
  EXPECT_EQ(Edit("not a list", nullptr, false), "not a list");
}

TEST_F(NotifyDialogTest, LoadsRowsOfEveryListShape) {
  struct TCase {
    const char* Name;
    std::string Xml;
    std::string Switch;
    std::vector<std::string> Rows;
  } cases[] = {
      // Cells: code|name|mobile|e-mail|type|message|sms|mail; boxes not ticked stay empty.
      {"default list, portal off: type not offered", DefaultList, "N", {"u01|||||Y||"}},
      {"default list, portal on", DefaultList, "Y", {"u01||||5.Portal用户|Y||"}},
      {"numbering with gaps",
       std::string(Head) + R"(<Root><R1 ID="a" Name="甲" Mob="1" Mail="a@x" Type="1" Msg="NYY"/><R3 ID="c" Msg="YNN"/></Root>)",
       "N", {"a|甲|1|a@x|1.系统用户||Y|Y", "c|||||Y||"}},
      {"an older version's list without switches", std::string(Head) + "<Root>\r\n <R1 ID=\"a\"/>\r\n</Root>", "N",
       {"a|||||||"}},
      {"the empty list", "N", "N", {"|||||||"}},
      {"damaged XML", "<Root><R1", "N", {"|||||||"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> rows;
    // Each case cancels, so only the loaded grid is checked; an address is always given, so the
    // portal-on case offers the portal type.
    Edit(c.Xml, [&rows](TfrmNotify& d) { rows = Rows(d); }, false, c.Switch, "http://portal.invalid/ws");
    EXPECT_EQ(rows, c.Rows);
  }
}

// The type column offers a single item: the portal type only when the switch is "Y" and an address
// is given, the system-user type in every other case, and choosing the item not offered fails.
TEST_F(NotifyDialogTest, OneTypeOfferedByTheSwitchAndAddress) {
  struct TCase {
    const char* Switch;
    const char* Address;
    const char* Offered;
  } cases[] = {{"Y", "http://portal/ws", "5.Portal用户"}, {"N", "http://portal/ws", "1.系统用户"},
               {"Y", "", "1.系统用户"}, {"", "", "1.系统用户"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Switch) + " " + c.Address);
    std::vector<std::string> items;
    Edit("N", [&items, &c](TfrmNotify& d) {
      TStrings* offered = d.grReceive->ColItems(TfrmNotify::colType);
      for (int i = 0; offered && i < offered->Count(); ++i) items.push_back(offered->Get(i));
      d.grReceive->FocusCell(TfrmNotify::colType, 1);
      // The first character of the offered item picks the other type, which must be refused before
      // the offered one is accepted.
      EXPECT_FALSE(d.grReceive->ChooseCellItem(c.Offered[0] == '1' ? "5.Portal用户" : "1.系统用户"));
      EXPECT_TRUE(d.grReceive->ChooseCellItem(c.Offered));
    }, false, c.Switch, c.Address);
    EXPECT_EQ(items, std::vector<std::string>{c.Offered});
  }
}

TEST_F(NotifyDialogTest, KeysAddLookUpAndRemoveRows) {
  // The answer is nested: one row of four values, code, name, mobile and e-mail.
  Requester->LookupAnswer = Variant::ArrayOf(
      {Variant::ArrayOf({Variant("u07"), Variant("王五"), Variant("13700000000"), Variant("ww@example.com")})});
  const std::string xml = Edit(DefaultList, [this](TfrmNotify& d) {
    FocusCell(d, 1, 1);
    FUi.PressKey(VK_DOWN);  // a new row below the last
    FUi.PressKey(VK_DOWN);  // and another, left empty
    // The title row, the default row and the two new rows make 4, and the cursor sits on the last
    // of them.
    EXPECT_EQ(d.grReceive->GetRowCount(), 4);
    EXPECT_EQ(d.grReceive->GetRow(), 3);
    // F2 in row 3 fills that row from LookupAnswer.
    FUi.PressKey(VK_F2);  // the lookup fills the last row
    FocusCell(d, TfrmNotify::colBySms, 3);
    FUi.Type("@.grReceive", " ");  // ticks the text message
    FocusCell(d, 0, 1);
    EXPECT_TRUE(d.grReceive->ClickEditButton());  // the lookup button of the first row
    FUi.PressKey(VK_DELETE, SetOf(ssCtrl));       // then the first row goes
    EXPECT_EQ(d.grReceive->GetRowCount(), 3);
  });
  // The F2 key and the edit button run the same lookup, so both are recorded with the same table
  // and kind.
  EXPECT_EQ(Requester->Lookups, (std::vector<std::string>{"KWTMA/04", "KWTMA/04"}));
  // The empty row between is skipped and the recipients are numbered without a gap.
  EXPECT_EQ(xml, std::string(Head) +
                     R"(<Root><R1 ID="u07" Name="王五" Mob="13700000000" Mail="ww@example.com" Type="1" Msg="YYN"/></Root>)");
}

// LookupAnswer is never set here, so F2 leaves u01 in place; Ctrl+Delete on the only row empties
// it, and the confirmed list is "N".
TEST_F(NotifyDialogTest, EmptyLookupLeavesTheRowAndTheLastRowStays) {
  const std::string xml = Edit(DefaultList, [this](TfrmNotify& d) {
    FocusCell(d, 0, 1);
    FUi.PressKey(VK_F2);
    EXPECT_EQ(d.grReceive->Cells(0, 1), "u01");
    FUi.PressKey(VK_DELETE, SetOf(ssCtrl));
    EXPECT_EQ(d.grReceive->GetRowCount(), 2) << "the only row is emptied, not removed";
    EXPECT_EQ(d.grReceive->Cells(0, 1), "");
    EXPECT_EQ(d.grReceive->GetHint(), "[F2]系统用户开窗");
  });
  EXPECT_EQ(xml, "N");
  EXPECT_EQ(Requester->Lookups, std::vector<std::string>{"KWTMA/04"});
}

// With the switch "Y" but no address, F2 goes to the system users' lookup and the row is saved
// with type 1.
TEST_F(NotifyDialogTest, PortalSwitchWithoutAddressLooksUpSystemUsers) {
  Requester->LookupAnswer = Variant::ArrayOf({Variant("u09"), Variant("赵六")});  // one row, not nested
  const std::string xml = Edit("N", [this](TfrmNotify& d) {
    FocusCell(d, 0, 1);
    FUi.PressKey(VK_F2);
  }, true, "Y", "");
  EXPECT_EQ(Requester->Lookups, std::vector<std::string>{"KWTMA/04"});
  EXPECT_EQ(xml, std::string(Head) + R"(<Root><R1 ID="u09" Name="赵六" Type="1" Msg="YNN"/></Root>)");
}

// A control character in the looked-up name cannot be written into the list, so confirming shows
// one message and leaves the modal result at mrNone; the step then cancels, and the original list
// comes back.
TEST_F(NotifyDialogTest, TextXmlCannotHoldKeepsTheDialogOpen) {
  Requester->LookupAnswer = Variant::ArrayOf({Variant::ArrayOf({Variant("u01"), Variant("bell\x07")})});
  const std::string xml = Edit(DefaultList, [this](TfrmNotify& d) {
    FocusCell(d, 0, 1);
    FUi.PressKey(VK_F2);
    FUi.Click("@.BitBtn1");
    EXPECT_EQ(d.GetModalResult(), mrNone) << "not confirmed";
  }, false);
  EXPECT_EQ(Messages.size(), 1u);
  EXPECT_EQ(xml, DefaultList);
}

// The portal's users through the dialog: the picker chooses, cancels, or the portal refuses.
class NotifyPortalTest : public NotifyDialogTest {
 protected:
  void SetUp() override {
    NotifyDialogTest::SetUp();
    // /ws answers status 0 with two records, the second without a Name; /refuse answers status 1
    // with a description.
    FHttp.Server().Post("/ws", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          R"(<Response><Status code="0"/><Record><Field name="Id" value="p1"/><Field name="Name" value="Ann"/></Record>)"
          R"(<Record><Field name="Id" value="p2"/></Record></Response>)",
          "text/xml");
    });
    FHttp.Server().Post("/refuse", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"(<Response><Status code="1" Description="no right"/></Response>)", "text/xml");
    });
    FHttp.Start();
  }
  TLoopbackHttpServer FHttp;
};

// PickRow selects that row in the picker's grid, where row 1 is the first user, and 0 cancels the
// picker; a refusing portal shows one message and leaves the row as it was.
TEST_F(NotifyPortalTest, PickedPortalUserFillsTheRow) {
  struct TCase {
    const char* Name;
    const char* Path;
    int PickRow;  // 0: cancel the picker
    std::string Row;
    size_t Messages;
  } cases[] = {
      {"second user picked, without a name", "/ws", 2, "p2||||5.Portal用户|Y||", 0},
      {"picker cancelled", "/ws", 0, "u01||||5.Portal用户|Y||", 0},
      {"portal refuses", "/refuse", 1, "u01||||5.Portal用户|Y||", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Messages.clear();
    std::string caption;
    Steps["TfrmPortalUser"] = [&c, &caption](TForm& form) {
      auto& picker = static_cast<TfrmPortalUser&>(form);
      caption = picker.GetCaption();
      if (c.PickRow) picker.grUser->SetRow(c.PickRow);
      form.SetModalResult(c.PickRow ? mrOk : mrCancel);
    };
    std::vector<std::string> rows;
    Edit(DefaultList, [this, &rows](TfrmNotify& d) {
      FocusCell(d, 0, 1);
      FUi.PressKey(VK_F2);
      rows = Rows(d);
    }, false, "Y", FHttp.Url(c.Path));
    EXPECT_EQ(rows, std::vector<std::string>{c.Row});
    EXPECT_EQ(Messages.size(), c.Messages);
    // The picker's caption must match the notify dialog's, which owns it.
    if (c.Messages == 0) EXPECT_EQ(caption, "被通知人") << "the picker shows its owner's caption";
  }
  // Lookups on the portal never go through the requester's LookupData.
  EXPECT_TRUE(Requester->Lookups.empty()) << "the system's users are not asked";
}

// An English installation: titles, buttons and hint from the shipped language files.
class NotifyEnglishTest : public NotifyDialogTest {
 protected:
  // FUICodePage is set in the constructor, before SetUp writes the settings files, so the
  // installation gets interface code page 437 and the ENG files apply.
  NotifyEnglishTest() { FUICodePage = "437"; }
};

TEST_F(NotifyEnglishTest, TextsComeFromTheLanguageFiles) {
  std::vector<std::string> titles;
  std::string caption, ok;
  Edit("N", [&](TfrmNotify& d) {
    for (int col = 0; col < TfrmNotify::ColumnCount; ++col) titles.push_back(d.grReceive->Cells(col, 0));
    caption = d.GetCaption();
    ok = d.BitBtn1->GetCaption();
  }, false);
  EXPECT_EQ(titles, (std::vector<std::string>{"User", "Name", "Mobile", "E-mail", "Type", "Message", "SMS", "Mail"}));
  EXPECT_EQ(caption, "Users to notify");
  EXPECT_EQ(ok, "OK");
}

}  // namespace
