/*
 * Applies a parsed FormObject tree to an existing root component. Read puts the root into the
 * loading state, then ReadObject walks the tree depth-first, creating or finding each component
 * and passing each property to ApplyProperty. Values that name other components are queued in
 * FReferences and set by ResolveReferences once the whole tree exists, and only after that does
 * each component in FLoaded get Loaded(). Exceptions from the component code are rethrown as
 * EFormDescriptionError at the position of the object or property being read.
 */
#include "FormReader.h"

#include <algorithm>

#include "FormParser.h"
#include "FormResources.h"
#include "ScopeEnd.h"
#include "TCollection.h"
#include "TComponent.h"
#include "TStrings.h"
#include "Text.h"
#include "TypInfo.h"

// A class property whose value names a component, kept until every component of the description
// exists. Holder is the object owning the property, which can be a sub-object reached through a
// dotted path.
struct FormReader::Reference {
  TObject* Holder;
  const PropInfo* Prop;
  std::string Name;
  FormPosition Position;
};

namespace {

// True for "Lines.Strings" but not for ".Strings" alone, so the part before the suffix is never
// empty.
bool EndsWithStrings(std::string_view name) {
  constexpr std::string_view suffix = ".Strings";
  return name.size() > suffix.size() && SameText(name.substr(name.size() - suffix.size()), suffix);
}

// A component name unique among the owner's components: "frmMain", else "frmMain_1", ...
std::string UniqueName(const TComponent& component, const std::string& name) {
  // A name counts as taken only when the owner has a different component of that name. A component
  // without an owner, or one keeping its current name, gets the name as given. Example: with
  // frmMain and frmMain_1 owned by other components, the result is frmMain_2.
  TComponent* owner = component.Owner();
  auto taken = [&](const std::string& candidate) {
    TComponent* other = owner ? owner->FindComponent(candidate) : nullptr;
    return other && other != &component;
  };
  if (!taken(name)) return name;
  for (int i = 1;; ++i)
    if (!taken(name + "_" + std::to_string(i))) return name + "_" + std::to_string(i);
}

}  // namespace

FormReader::FormReader(TComponent& root, std::string fileName) : FRoot(root), FFileName(std::move(fileName)) {}

void FormReader::Fail(const FormPosition& position, const std::string& message) const {
  throw EFormDescriptionError(FFileName, position.Line, position.Column, message);
}

void FormReader::Read(const FormObject& description) {
  // The root's class must be the described class or derive from it, so an ancestor's description
  // can be read onto a descendant form.
  if (!FRoot.InheritsFrom(description.ClassName))
    Fail(description.Position, "The description is for " + description.ClassName + ", not for " + FRoot.ClassName());
  FRoot.BeginLoading();
  FLoaded.push_back(&FRoot);
  // The root is renamed through UniqueName so the new name does not clash with another component
  // of its owner. Exceptions from the name setter are reported at the description's position.
  if (!description.Name.empty()) {
    try {
      FRoot.SetName(UniqueName(FRoot, description.Name));
    } catch (const std::exception& e) {
      Fail(description.Position, e.what());
    }
  }
  ReadProperties(FRoot, description.Properties);
  for (const FormObject& child : description.Children) ReadObject(child, &FRoot);
  ResolveReferences();
  for (TComponent* component : FLoaded) component->Loaded();
}

void FormReader::ReadObject(const FormObject& node, TComponent* parent) {
  TComponent* component = nullptr;
  // An inherited component must already be on the root, for instance from an ancestor's
  // description. Its class name must match exactly, ignoring case; a subclass does not pass.
  if (node.ObjectKind == FormObject::Kind::Inherited) {
    component = FRoot.FindComponent(node.Name);
    if (!component) Fail(node.Position, "Inherited component " + node.Name + " not found in " + FRoot.ClassName());
    if (!SameText(component->ClassName(), node.ClassName))
      Fail(node.Position,
           "Inherited component " + node.Name + " is a " + component->ClassName() + ", not a " + node.ClassName);
    component->BeginLoading();
  } else {
    // A new component is always owned by the root, whatever its nesting; the nesting only sets its
    // parent component. A duplicate name is checked before creation, so it is reported at this
    // node.
    const ClassInfo* info = FindClass(node.ClassName);
    if (!info) Fail(node.Position, "Class " + node.ClassName + " not found");
    if (!node.Name.empty() && FRoot.FindComponent(node.Name))
      Fail(node.Position, "A component named " + node.Name + " already exists");
    try {
      component = info->Create(&FRoot);
      component->BeginLoading();
      component->SetName(node.Name);
      component->SetParentComponent(parent);
    } catch (const EFormDescriptionError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(node.Position, e.what());
    }
  }
  // A component is listed only once even if the text names it again, so Loaded runs once for it.
  if (std::find(FLoaded.begin(), FLoaded.end(), component) == FLoaded.end()) FLoaded.push_back(component);
  // A published field of the root with the component's name receives the component. Names without
  // such a field are left alone.
  if (const FieldInfo* field = FRoot.ClassType().FindField(node.Name)) {
    try {
      field->Set(FRoot, component);
    } catch (const std::exception& e) {
      Fail(node.Position, e.what());
    }
  }
  ReadProperties(*component, node.Properties);
  for (const FormObject& child : node.Children) ReadObject(child, component);
}

void FormReader::ReadProperties(TObject& object, const std::vector<FormProperty>& properties) {
  for (const FormProperty& property : properties) ApplyProperty(object, property);
}

// The list replaces the previous contents. ScopeEnd calls EndUpdate even when Fail throws for an
// item. Integers are stored as decimal text, so 42 becomes "42".
void FormReader::AssignList(TStrings& strings, const FormValue& value) {
  strings.BeginUpdate();
  ScopeEnd update([&strings] { strings.EndUpdate(); });
  strings.Clear();
  for (const FormValue& item : value.Items) {
    switch (item.ValueKind) {
      case FormValue::Kind::String:
      case FormValue::Kind::Ident:
        strings.Add(item.Text);
        break;
      case FormValue::Kind::Integer:
        strings.Add(std::to_string(item.Integer));
        break;
      default:
        Fail(item.Position, "A list of strings holds only texts");
    }
  }
}

// Resolves the possibly dotted name to the object and property it addresses, then branches on the
// property kind. Events and class properties are handled directly, and every other kind goes
// through a Variant to SetPropValue.
void FormReader::ApplyProperty(TObject& object, const FormProperty& property) {
  const FormValue& value = property.Value;
  PropTarget target;
  try {
    target = ResolvePropPath(object, property.Name);
  } catch (const EPropertyError& e) {
    // "Lines.Strings = ( ... )" names the lines of a string-list property.
    if (value.ValueKind == FormValue::Kind::List && EndsWithStrings(property.Name)) {
      // Drops the 8 characters of ".Strings", so "Lines.Strings" looks up the property "Lines".
      std::string_view owner = std::string_view(property.Name).substr(0, property.Name.size() - 8);
      const PropInfo* info = GetPropInfo(object, owner);
      auto* strings = info && info->Kind == tkClass ? dynamic_cast<TStrings*>(GetObjectProp(object, owner)) : nullptr;
      if (strings) {
        AssignList(*strings, value);
        return;
      }
    }
    // Any other name that cannot be resolved is reported with the EPropertyError message at the
    // property's position.
    Fail(property.Position, e.what());
  }
  const PropInfo& prop = *target.Prop;
  try {
    switch (prop.Kind) {
      case tkMethod: {
        if (value.ValueKind != FormValue::Kind::Ident) Fail(value.Position, "Method name expected for " + prop.Name);
        // "nil" clears the handler. Any other name must be a method of the root, not of the
        // component whose event is being set.
        if (SameText(value.Text, "nil")) {
          SetMethodProp(*target.Object, prop.Name, TMethod{});
          return;
        }
        TMethod method = MethodByName(FRoot, value.Text);
        if (!method) Fail(value.Position, "Method " + value.Text + " not found in " + FRoot.ClassName());
        SetMethodProp(*target.Object, prop.Name, method);
        return;
      }
      case tkClass: {
        if (value.ValueKind == FormValue::Kind::Ident) {
          // Component names are queued rather than looked up now, because the named component may
          // appear later in the text; "nil" clears the property at once.
          if (SameText(value.Text, "nil"))
            SetObjectProp(*target.Object, prop.Name, nullptr);
          else
            FReferences.push_back(Reference{target.Object, &prop, value.Text, value.Position});
          return;
        }
        TObject* sub = prop.GetObject(*target.Object);
        if (value.ValueKind == FormValue::Kind::List) {
          auto* strings = dynamic_cast<TStrings*>(sub);
          if (!strings) Fail(value.Position, "Property " + prop.Name + " does not take a list");
          AssignList(*strings, value);
          return;
        }
        // The collection is cleared and rebuilt with one Add per item, and each item's properties
        // are applied in order. ScopeEnd ends the update even if an item fails.
        if (value.ValueKind == FormValue::Kind::Collection) {
          auto* collection = dynamic_cast<TCollection*>(sub);
          if (!collection) Fail(value.Position, "Property " + prop.Name + " does not take a collection");
          collection->BeginUpdate();
          ScopeEnd update([collection] { collection->EndUpdate(); });
          collection->Clear();
          for (const auto& item : value.Collection) ReadProperties(*collection->Add(), item);
          return;
        }
        Fail(value.Position, "Property " + prop.Name + " does not take this kind of value");
      }
      default:
        break;
    }
    // The remaining kinds are passed as Variants. Identifiers and binary data travel as text, so
    // turning them into the property's value is left to SetPropValue.
    Variant v;
    switch (value.ValueKind) {
      case FormValue::Kind::Integer:
        v = Variant(value.Integer);
        break;
      case FormValue::Kind::Float:
        v = Variant(value.Float);
        break;
      case FormValue::Kind::String:
      case FormValue::Kind::Ident:
      case FormValue::Kind::Binary:
        v = Variant(value.Text);
        break;
      case FormValue::Kind::Set: {
        std::string text = "[";
        // Set elements are joined with commas inside brackets: elements akLeft and akTop give
        // "[akLeft,akTop]", and an empty set gives "[]". The size test is true once anything
        // follows "[".
        for (const std::string& item : value.SetItems) text += (text.size() > 1 ? "," : "") + item;
        v = Variant(text + "]");
        break;
      }
      default:
        Fail(value.Position, "Property " + prop.Name + " does not take this kind of value");
    }
    // A set value is refused for any property whose kind is not tkSet.
    if (value.ValueKind == FormValue::Kind::Set && prop.Kind != tkSet)
      Fail(value.Position, "Property " + prop.Name + " is not a set");
    SetPropValue(*target.Object, prop.Name, v);
  } catch (const EFormDescriptionError&) {
    throw;
  } catch (const std::exception& e) {
    Fail(property.Position, e.what());
  }
}

void FormReader::ResolveReferences() {
  // The queue is moved out and FReferences cleared, so the reader holds no references afterwards
  // even when resolution stops partway.
  auto references = std::move(FReferences);
  FReferences.clear();
  for (const Reference& reference : references) {
    // A name equal to the root's own name resolves to the root; any other name is looked up among
    // the root's components.
    TComponent* component = SameText(reference.Name, FRoot.GetName()) ? &FRoot : FRoot.FindComponent(reference.Name);
    if (!component) Fail(reference.Position, "Component " + reference.Name + " not found");
    // Only a property with an object setter can take a reference.
    if (!reference.Prop->SetObject) Fail(reference.Position, "Property " + reference.Prop->Name + " is read-only");
    try {
      reference.Prop->SetObject(*reference.Holder, component);
    } catch (const std::exception& e) {
      Fail(reference.Position, e.what());
    }
  }
}

void ReadFormDescription(TComponent& root, std::string_view text, const std::string& fileName) {
  // The whole text is parsed before the root is touched, so a syntax error leaves the root
  // unchanged.
  FormObject description = ParseFormDescription(text, fileName);
  FormReader(root, fileName).Read(description);
}

void ReadInheritedDescriptions(TComponent& root, const ClassInfo& stopClass) {
  std::vector<const ClassInfo*> chain;
  // Walks from the root's class up through its parents and stops before stopClass, inserting each
  // class at the front so ancestors come first. Example: TfrmMain derived from TfrmBase derived
  // from TForm, with stopClass TForm, gives [TfrmBase, TfrmMain]. If stopClass is not an ancestor,
  // the walk runs until Parent() returns null.
  for (const ClassInfo* c = &root.ClassType(); c && c != &stopClass; c = c->Parent()) chain.insert(chain.begin(), c);
  // Each registered description is read by its own reader, so each pass resolves its references
  // and calls Loaded on the components it read.
  for (const ClassInfo* c : chain)
    if (const FormResource* resource = FindFormResource(c->Name()))
      ReadFormDescription(root, resource->Text, resource->FileName);
}
