/*
 * Walks the published properties of registered classes and checks that a value written reads back,
 * with RoundTrip doing the work and TEventSink supplying handlers. Object sends each property on
 * by kind: events go to Method and object properties to ObjectProperty. Any other writable
 * property goes to Value, which picks a new value with NextValue, writes it through SetOrRefuse
 * and then also round-trips its text form. Object references are drawn from the host's other
 * components. Problems are collected as path-prefixed strings in Failures rather than stopping the
 * walk, so one run reports every faulty property it meets.
 */
#include <gtest/gtest.h>

#include "PropByName.h"
#include "TApplication.h"
#include "TestControls.h"

namespace {

// Handlers of the framework's event signatures, to find one an event property accepts.
class TEventSink : public TComponent {
 public:
  explicit TEventSink(TComponent* owner) : TComponent(owner) {}
  // Publishes one method per event signature so that Method can bind each in turn; the bodies do
  // nothing, since the test only asks which signature a property accepts.
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TEventSink>("TEventSink", TComponent::StaticClass())
                                       .Method("Notify", &TEventSink::Notify)
                                       .Method("Key", &TEventSink::Key)
                                       .Method("KeyPress", &TEventSink::KeyPress)
                                       .Method("Mouse", &TEventSink::Mouse)
                                       .Method("MouseMove", &TEventSink::MouseMove)
                                       .Method("Close", &TEventSink::Close)
                                       .Method("CloseQuery", &TEventSink::CloseQuery)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  void Notify(TObject*) {}
  void Key(TObject*, uint16_t&, TShiftState) {}
  void KeyPress(TObject*, char32_t&) {}
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
  void MouseMove(TObject*, TShiftState, int, int) {}
  void Close(TObject*, TCloseAction&) {}
  void CloseQuery(TObject*, bool&) {}
};

class RoundTrip {
 public:
  RoundTrip(TComponent& host, TEventSink& sink) : FHost(host), FSink(sink) {}

  // Paths are built by appending property names, so callers pass a prefix that ends in a dot, as
  // "TTestEdit." gives "TTestEdit.Text".
  void Object(TObject& object, const std::string& path) {
    for (const PropInfo* prop : object.ClassType().Props()) Property(object, *prop, path + prop->Name);
  }

  std::vector<std::string> Failures;

 private:
  void Fail(const std::string& path, const std::string& message) { Failures.push_back(path + ": " + message); }

  // Derives the value to write from the current one. Booleans are negated, and other enumerations
  // step to the next member and wrap, so 2 of 3 members gives 0. Sets flip their lowest bit, chars
  // alternate between 'x' and 'y', floats gain 1.5, and strings get a fresh numbered probe. Other
  // kinds take the first identifier whose value differs, or else step by one towards zero, so 0
  // gives 1 and 5 gives 4.
  Variant NextValue(const PropInfo& prop, const Variant& value) {
    switch (prop.Kind) {
      case tkEnumeration:
        if (prop.Enum == &BooleanEnum()) return Variant(!value.ToBool());
        return Variant((value.ToInt64() + 1) % prop.Enum->Count());
      case tkSet:
        return Variant(value.ToInt64() ^ 1);
      case tkChar:
        return Variant(int64_t{value.ToInt64() == 'x' ? 'y' : 'x'});
      case tkFloat:
        return Variant(value.ToDouble() + 1.5);
      case tkString:
        // The counter gives each string write its own text, so no two string properties receive
        // the same probe.
        return Variant("Probe" + std::to_string(++FCounter));
      case tkVariant:
        return Variant("probe");
      default:
        if (prop.Idents)
          for (const auto& [v, ident] : prop.Idents->Idents())
            if (v != value.ToInt64()) return Variant(v);
        return Variant(value.ToInt64() > 0 ? value.ToInt64() - 1 : value.ToInt64() + 1);
    }
  }

  // Any std::exception escaping a check, including the errors SetOrRefuse rethrows, becomes a
  // failure for this path and the walk goes on; plain properties without a setter are skipped.
  void Property(TObject& object, const PropInfo& prop, const std::string& path) {
    try {
      if (prop.Kind == tkMethod)
        Method(object, prop, path);
      else if (prop.Kind == tkClass)
        ObjectProperty(object, prop, path);
      else if (prop.Set)
        Value(object, prop, path);
    } catch (const std::exception& e) {
      Fail(path, std::string("raised ") + e.what());
    }
  }

  // Ordinal properties may be limited (a range, or a state another property allows): a write the
  // setter refuses, leaving the value as it was, is fine. Any other value read back is a fault.
  void Value(TObject& object, const PropInfo& prop, const std::string& path) {
    Variant before = prop.Get(object);
    std::vector<Variant> candidates{NextValue(prop, before)};
    // A plain integer gets a second candidate one above its value, because NextValue steps down
    // for positive values and a range whose minimum is the current value would refuse that.
    if (prop.Kind == tkInteger && !prop.Idents) candidates.push_back(Variant(before.ToInt64() + 1));
    bool done = false;
    // A refused write, or one the setter ignored so the value stayed as before, moves on to the
    // next candidate; a read-back that matches neither the written nor the old value fails at
    // once.
    for (const Variant& next : candidates) {
      if (!SetOrRefuse(object, prop, next, path)) continue;
      Variant after = prop.Get(object);
      if (after == next) {
        done = true;
        break;
      }
      if (!(after == before)) {
        Fail(path, "wrote " + next.ToString() + ", read " + after.ToString());
        done = true;
        break;
      }
    }
    bool ordinal = prop.Kind == tkInteger || prop.Kind == tkEnumeration || prop.Kind == tkSet || prop.Kind == tkChar;
    // Only non-ordinal kinds must accept their first candidate; ordinals may refuse every
    // candidate.
    if (!done && !ordinal) Fail(path, "refused " + candidates[0].ToString());
    // The text form (identifiers, numbers) reads back to the same value.
    Variant current = prop.Get(object);
    // The text of the value just written is taken, the old value is put back so that the text
    // write is a real change, and reading back must then give the written value again.
    std::string text = GetPropText(object, prop.Name);
    prop.Set(object, before);
    SetPropText(object, prop.Name, text);
    if (!(prop.Get(object) == current)) Fail(path, "text '" + text + "' did not read back");
    prop.Set(object, before);  // properties may depend on each other (a mask and a text)
  }

  // Writes the value. A class may refuse a value its state does not allow now, saying why with
  // an error of its own (an animation without a file, a data set without a provider); the value
  // must then stay as it was. Errors of the property machinery itself are faults.
  bool SetOrRefuse(TObject& object, const PropInfo& prop, const Variant& value, const std::string& path) {
    // Read first so that a refusal can be checked to have left the value untouched.
    Variant before = prop.Get(object);
    try {
      prop.Set(object, value);
      return true;
    } catch (const EPropertyError&) {
      throw;
    } catch (const EVariantError&) {
      throw;
    } catch (const std::runtime_error&) {
      if (!(prop.Get(object) == before)) Fail(path, "changed although the value was refused");
      return false;
    }
  }

  // A held object that is not a component is walked as a sub-object under a dotted path. A
  // component reference is tested by assigning the host's first other component whose class fits,
  // reading it back and clearing it to null. Without a setter or a fitting component, the property
  // is left untested.
  void ObjectProperty(TObject& object, const PropInfo& prop, const std::string& path) {
    TObject* current = prop.GetObject(object);
    if (current && !dynamic_cast<TComponent*>(current)) {  // a sub-object: its own properties
      Object(*current, path + ".");
      return;
    }
    if (!prop.SetObject) return;
    TComponent* candidate = nullptr;
    for (int i = 0; i < FHost.ComponentCount() && !candidate; ++i) {
      TComponent* c = FHost.Components(i);
      if (c != &object && c->InheritsFrom(*prop.PropClass())) candidate = c;
    }
    if (!candidate) return;
    prop.SetObject(object, candidate);
    if (prop.GetObject(object) != candidate) Fail(path, "reference did not read back");
    prop.SetObject(object, nullptr);
  }

  // Binds each sink method in turn, and EMethodError marks a signature the event does not take.
  // Every accepted handler must read back equal. The event is then cleared and must read back
  // unassigned, and events that no sink method fits are noted in FUnmatched.
  void Method(TObject& object, const PropInfo& prop, const std::string& path) {
    if (!prop.SetMethod) return;
    bool accepted = false;
    for (const MethodInfo* method : FSink.ClassType().Methods()) {
      if (method->Name == "Name") continue;
      TMethod value = method->Bind(FSink);
      try {
        prop.SetMethod(object, value);
      } catch (const EMethodError&) {
        continue;  // another signature
      }
      accepted = true;
      if (!(prop.GetMethod(object) == value)) Fail(path, "handler " + value.Name + " did not read back");
    }
    prop.SetMethod(object, TMethod{});
    if (prop.GetMethod(object).Assigned()) Fail(path, "nil did not read back");
    if (!accepted) FUnmatched.push_back(path);
  }

  TComponent& FHost;
  TEventSink& FSink;
  int FCounter = 0;
  std::vector<std::string> FUnmatched;  // events of signatures the sink lacks: only nil was tried
};

// The host owns the sink, a parented panel and an edit, so reference properties of each created
// class find a fitting component. Forms, the application and screen classes, and classes that
// cannot be created are skipped.
TEST(PropertyRoundTripTest, EveryPublishedPropertyOfEveryClassReadsBackWhatWasWritten) {
  TObjectPtr<TForm> host(CreateObject<TForm>(Application));
  auto* sink = new TEventSink(host.get());
  auto* sibling = new TTestPanel(host.get());
  sibling->SetParent(host.get());
  new TTestEdit(host.get());
  RoundTrip check(*host, *sink);
  int classes = 0;
  for (const ClassInfo* info : RegisteredClasses()) {
    if (!info->CanCreate() || info->InheritsFrom(TForm::StaticClass()) || info->InheritsFrom("TApplication") ||
        info->InheritsFrom("TScreen"))
      continue;
    SCOPED_TRACE(info->Name());
    // Each instance is created on the host, parented if it is a control, checked and freed before
    // the next class, so instances never serve as each other's reference candidates.
    TComponent* component = info->Create(host.get());
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(host.get());
    check.Object(*component, info->Name() + ".");
    component->Free();
    ++classes;
  }
  // Guards against a class list so short that the walk would pass while checking almost nothing.
  EXPECT_GT(classes, 3);
  // Failures are reported after the walk; each already names its class and property path, since
  // the scoped trace has ended by then.
  for (const std::string& failure : check.Failures) ADD_FAILURE() << failure;
}

// The form is walked as an object in its own right, with its parented edit available for reference
// properties; the sink has no owner and is freed through its own pointer.
TEST(PropertyRoundTripTest, FormPropertiesReadBackToo) {
  TObjectPtr<TForm> form(CreateObject<TForm>(Application));
  TObjectPtr<TComponent> sink(new TEventSink(nullptr));
  auto* edit = new TTestEdit(form.get());
  edit->SetParent(form.get());
  RoundTrip check(*form, static_cast<TEventSink&>(*sink));
  check.Object(*form, "TForm.");
  form->Hide();
  for (const std::string& failure : check.Failures) ADD_FAILURE() << failure;
}

// A Notify handler bound to a key event must fail through both the object setter and the
// name-based setter, and must leave the event unassigned.
TEST(PropertyRoundTripTest, AHandlerOfAnotherSignatureIsRefused) {
  TObjectPtr<TComponent> sink(new TEventSink(nullptr));
  TObjectPtr<TTestEdit> edit(new TTestEdit(nullptr));
  EXPECT_THROW(SetMethodProp(*edit, "OnKeyDown", MethodByName(*sink, "Notify")), EPropertyError);
  EXPECT_THROW(SetMethodPropByName(edit.get(), "OnKeyDown", MethodByName(*sink, "Notify")), EPropertyError);
  EXPECT_FALSE(GetMethodProp(*edit, "OnKeyDown").Assigned());
}

}  // namespace
