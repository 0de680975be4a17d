#pragma once
// Applies form descriptions to a root component (a form):
//  - "object Name: TClass" creates the component through the class list, owned by the root, and
//    hands it the enclosing object as parent component; "inherited Name: TClass" finds the
//    component an ancestor's description created;
//  - properties are set through the class information in the order written, every component
//    being in the loading state meanwhile;
//  - event properties bind to the root's published methods by name;
//  - references to components by name are resolved after all components exist;
//  - the root's published fields are filled with the components of their names;
//  - finally Loaded() runs for every component read, in reading order.
// An unknown class, property, component or method, or a value a property refuses, raises
// EFormDescriptionError naming the file, line and column.

#include <string>
#include <string_view>
#include <vector>

#include "FormDescription.h"

class TObject;
class TComponent;
class ClassInfo;
class TStrings;

class FormReader {
 public:
  FormReader(TComponent& root, std::string fileName);
  void Read(const FormObject& description);

 private:
  struct Reference;
  void ReadObject(const FormObject& node, TComponent* parent);
  void ReadProperties(TObject& object, const std::vector<FormProperty>& properties);
  void ApplyProperty(TObject& object, const FormProperty& property);
  void AssignList(TStrings& strings, const FormValue& value);
  void ResolveReferences();
  [[noreturn]] void Fail(const FormPosition& position, const std::string& message) const;

  TComponent& FRoot;
  std::string FFileName;
  std::vector<TComponent*> FLoaded;
  std::vector<Reference> FReferences;
};

// Reads one description text onto the root.
void ReadFormDescription(TComponent& root, std::string_view text, const std::string& fileName);
// Reads the registered descriptions of the root's class chain, from the class just below
// `stopClass` down to the root's own class; classes without a description are skipped.
void ReadInheritedDescriptions(TComponent& root, const ClassInfo& stopClass);
