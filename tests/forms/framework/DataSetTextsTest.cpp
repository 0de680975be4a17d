// The form's client data sets show their texts in the user's script: display labels and text
// values are converted for a traditional Chinese user; handlers a field already has stay. The
// form hooks the data sets of its description when it is created; the test adds its own and
// hooks them the same way.

#include "FormFixture.h"
#include "TStringField.h"
#include "TwwClientDataSet.h"

namespace {

class DataSetTextsTest : public FormFixture {
 protected:
  DataSetTextsTest() : FormFixture("950") {}

  TField* AddField(TField* field, const std::string& name, const std::string& label) {
    if (!DataSet) DataSet = CreateObject<TwwClientDataSet>(Form);
    field->SetFieldName(name);
    field->SetDisplayLabel(label);
    field->SetDataSet(DataSet);
    return field;
  }

  TwwClientDataSet* DataSet = nullptr;
};

TEST_F(DataSetTextsTest, LabelsAndTextFieldsFollowTheDisplayScript) {
  TField* name = AddField(CreateObject<TStringField>(Form), "NAME", "单据名称");
  TField* count = AddField(CreateObject<TField>(Form), "COUNT", "数量");
  count->SetDataType(ftInteger);
  TField* own = AddField(CreateObject<TStringField>(Form), "OWN", "备注");
  own->OnGetText = TFieldGetTextEvent([](TField*, std::string& text, bool) { text = "own"; });

  Form->HookDataSetTexts();

  EXPECT_EQ(name->GetDisplayLabel(), "單據名稱");
  EXPECT_EQ(count->GetDisplayLabel(), "數量");
  EXPECT_TRUE(name->OnGetText.Assigned());
  EXPECT_TRUE(name->OnSetText.Assigned());
  EXPECT_FALSE(count->OnGetText.Assigned());
  std::string text;
  own->OnGetText(own, text, true);
  EXPECT_EQ(text, "own");
  EXPECT_TRUE(own->OnSetText.Assigned());
}

}  // namespace
