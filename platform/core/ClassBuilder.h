/*
 * ClassBuilder<T> fills one heap-allocated ClassInfo through chained calls that each return *this.
 * Build() passes that ClassInfo to the class list and returns it, so a chain must end with
 * Build(). Each property becomes a PropInfo holding closures (Get/Set, GetObject/SetObject or
 * GetMethod/SetMethod). These closures cast the TObject back to T with Self, call the given member
 * through std::invoke and convert values to and from Variant. Methods, fields and message handlers
 * go into their own ClassInfo lists as closures in the same way. Property kinds and type names are
 * chosen at compile time from the getter's return type.
 */
#pragma once
// Registers a class's run-time information in one place:
//
//   const ClassInfo& TMyControl::StaticClass() {
//     static const ClassInfo& info = ClassBuilder<TMyControl>("TMyControl", TWinControl::StaticClass())
//         .Property("Caption", &TMyControl::GetCaption, &TMyControl::SetCaption, "")
//         .Enum("Align", &TMyControl::GetAlign, &TMyControl::SetAlign, AlignEnum(), alNone)
//         .Set("Anchors", &TMyControl::GetAnchors, &TMyControl::SetAnchors, AnchorsEnum())
//         .Ident("Color", &TMyControl::GetColor, &TMyControl::SetColor, ColorIdents(), clWindow)
//         .Object("Font", &TMyControl::GetFont, &TMyControl::SetFont)
//         .Event("OnClick", &TMyControl::FOnClick)
//         .Method("DoSomething", &TMyControl::DoSomething)
//         .Message(WM_USER + 1, &TMyControl::WMSomething)
//         .Field("btnOk", &TMyForm::btnOk)            (forms: components filled in by name)
//         .Build();
//     return info;
//   }
//
// The kind of Property() follows the getter's type: bool, integers, char32_t (a character),
// floating point, std::string, Variant. A null setter makes the property read-only. Build()
// adds the class to the class list; a class constructible from an owner gets a factory.

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "ClassInfo.h"
#include "EnumInfo.h"
#include "IdentMap.h"
#include "TComponent.h"
#include "TMethod.h"
#include "TObject.h"

class TComponent;

template <class T>
class ClassBuilder {
 public:
  // The builder allocates the ClassInfo here and never frees it; Build() hands it on by reference.
  // Only a concrete T that can be constructed from a TComponent* owner gets a factory. Any other
  // class keeps an empty factory, so CanCreate() is false and Create() raises EClassNotFound.
  ClassBuilder(std::string name, const ClassInfo& parent) : FInfo(new ClassInfo(std::move(name), &parent)) {
    if constexpr (std::is_constructible_v<T, TComponent*> && !std::is_abstract_v<T>) {
      FInfo->FFactory = [](TComponent* owner) -> TComponent* { return CreateObject<T>(owner); };
    }
  }

  // V is the getter's result without const or reference, so a getter returning const std::string&
  // still gives a string property. The default is stored exactly as passed, with no conversion.
  template <class G, class S>
  ClassBuilder& Property(std::string name, G get, S set, Variant def = {}) {
    using V = ValueOf<G>;
    PropInfo info = ValueProp<V>(std::move(name), get, set, std::move(def));
    // The order of the branches matters. bool is integral, so it is tested first and becomes a
    // Boolean enumeration over BooleanEnum. char32_t is integral too, so it is tested before the
    // integer branch. Any other type must be Variant, or the static_assert stops compilation.
    if constexpr (std::is_same_v<V, bool>) {
      info.Kind = tkEnumeration;
      info.TypeName = "Boolean";
      info.Enum = &BooleanEnum();
    } else if constexpr (std::is_same_v<V, char32_t>) {
      info.Kind = tkChar;
      info.TypeName = "Char";
    } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char32_t>) {
      info.Kind = tkInteger;
      info.TypeName = "Integer";
    } else if constexpr (std::is_floating_point_v<V>) {
      info.Kind = tkFloat;
      info.TypeName = "Double";
    } else if constexpr (std::is_same_v<V, std::string>) {
      info.Kind = tkString;
      info.TypeName = "string";
    } else {
      static_assert(std::is_same_v<V, Variant>, "unsupported property type");
      info.Kind = tkVariant;
      info.TypeName = "Variant";
    }
    return Add(std::move(info));
  }

  template <class G, class S>
  ClassBuilder& Enum(std::string name, G get, S set, const EnumInfo& names, Variant def = {}) {
    // Enum, Set and Ident properties carry their value as an integer Variant: ToVariant casts the
    // getter's enum or integer result to int64_t. OrdDefault gives the default the same form. Only
    // the address of names is kept, so the table must outlive the ClassInfo.
    PropInfo info = ValueProp<ValueOf<G>>(std::move(name), get, set, OrdDefault(def));
    info.Kind = tkEnumeration;
    info.TypeName = names.TypeName();
    info.Enum = &names;
    return Add(std::move(info));
  }

  template <class G, class S>
  ClassBuilder& Set(std::string name, G get, S set, const EnumInfo& elements, Variant def = {}) {
    // The getter must return an integral bit mask in which element i of elements is bit 1 << i.
    // The type name becomes "set of " followed by the element type's name.
    PropInfo info = ValueProp<ValueOf<G>>(std::move(name), get, set, OrdDefault(def));
    info.Kind = tkSet;
    info.TypeName = "set of " + elements.TypeName();
    info.Enum = &elements;
    return Add(std::move(info));
  }

  template <class G, class S>
  ClassBuilder& Ident(std::string name, G get, S set, const IdentMap& idents, Variant def = {}) {
    // An Ident property is an integer (tkInteger) whose type name comes from the IdentMap. Idents
    // keeps only the map's address, so the map must outlive the ClassInfo.
    PropInfo info = ValueProp<ValueOf<G>>(std::move(name), get, set, OrdDefault(def));
    info.Kind = tkInteger;
    info.TypeName = idents.TypeName();
    info.Idents = &idents;
    return Add(std::move(info));
  }

  // An object property: a sub-object (the setter usually copies with Assign) or a reference to
  // another component.
  template <class G, class S>
  ClassBuilder& Object(std::string name, G get, S set) {
    using P = std::remove_pointer_t<ValueOf<G>>;
    // P is the class the getter points to. ClassOf stores P::StaticClass itself rather than its
    // result, so P's information is fetched only when asked for, not while T's is being built.
    PropInfo info;
    info.Name = std::move(name);
    info.Kind = tkClass;
    info.ClassOf = &P::StaticClass;
    info.GetObject = [get](const TObject& self) -> TObject* { return std::invoke(get, Self(self)); };
    if constexpr (!std::is_null_pointer_v<S>) {
      // If set is nullptr, SetObject stays empty. Otherwise a non-null value must be a P or a
      // descendant, checked with dynamic_cast. A mismatch raises EPropertyError naming both
      // classes, and nullptr reaches the setter unchanged.
      info.SetObject = [set, propName = info.Name](TObject& self, TObject* value) {
        P* typed = value ? dynamic_cast<P*>(value) : nullptr;
        if (value && !typed)
          throw EPropertyError("Property " + propName + " expects a " + P::StaticClass().Name() + ", not a " +
                               value->ClassName());
        std::invoke(set, Self(self), typed);
      };
    }
    return Add(std::move(info));
  }

  // An event stored in a TEvent field.
  template <class... A>
  ClassBuilder& Event(std::string name, TEvent<A...> T::*field) {
    PropInfo info;
    info.Name = std::move(name);
    info.Kind = tkMethod;
    info.TypeName = "TMethod";
    // GetMethod reads the method value of the TEvent stored in the field. SetMethod replaces the
    // whole field with a TEvent rebuilt from the TMethod.
    info.GetMethod = [field](const TObject& self) { return (Self(self).*field).Method(); };
    info.SetMethod = [field](TObject& self, const TMethod& value) {
      Self(self).*field = TEvent<A...>::FromMethod(value);
    };
    return Add(std::move(info));
  }

  // An event behind a getter and a setter of its TEvent type.
  template <class G, class S>
  ClassBuilder& Event(std::string name, G get, S set) {
    using E = ValueOf<G>;
    PropInfo info;
    info.Name = std::move(name);
    info.Kind = tkMethod;
    info.TypeName = "TMethod";
    info.GetMethod = [get](const TObject& self) { return std::invoke(get, Self(self)).Method(); };
    // E is the TEvent type the getter returns; setting rebuilds one through E::FromMethod. There
    // is no read-only form here, because set is invoked unconditionally.
    info.SetMethod = [set](TObject& self, const TMethod& value) { std::invoke(set, Self(self), E::FromMethod(value)); };
    return Add(std::move(info));
  }

  // A published method, bound by name to event properties (form descriptions, hooking).
  template <class C, class... A>
  ClassBuilder& Method(std::string name, void (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    // Bind builds a new TEvent over the given object cast to C*, which the static_assert
    // guarantees is a base of T. It returns that event's method value carrying the registered
    // name. The name is captured by copy, so the closure does not depend on the builder's
    // argument.
    FInfo->FMethods.push_back(MethodInfo{name, [method, name](TObject& self) {
                                           T& object = Self(self);
                                           return TEvent<A...>(static_cast<C*>(&object), method, name).Method();
                                         }});
    return *this;
  }

  // A published field holding an owned component; the form reader fills it by name.
  template <class F>
  ClassBuilder& Field(std::string name, F* T::*field) {
    // Set accepts nullptr to clear the member and rejects a component that is not an F with
    // EClassNotFound, not EPropertyError. Get returns the member as a TComponent*, so F must
    // convert to TComponent.
    FInfo->FFields.push_back(FieldInfo{name,
                                       [field, name](TObject& self, TComponent* component) {
                                         F* typed = component ? dynamic_cast<F*>(component) : nullptr;
                                         if (component && !typed)
                                           throw EClassNotFound("Field " + name + " expects a " +
                                                                F::StaticClass().Name() + ", not a " +
                                                                component->ClassName());
                                         Self(self).*field = typed;
                                       },
                                       [field](const TObject& self) -> TComponent* { return Self(self).*field; }});
    return *this;
  }

  template <class C>
  ClassBuilder& Message(uint32_t msg, void (C::*handler)(TMessage&)) {
    static_assert(std::is_base_of_v<C, T>);
    // Registering the same message number twice in one class keeps the later handler. Because
    // FindMessageHandler starts at the most derived class, a handler here hides an ancestor's for
    // the same number.
    FInfo->FMessages[msg] = [handler](TObject& self, TMessage& message) { (Self(self).*handler)(message); };
    return *this;
  }

  // Registers the class in the class list; the information lives as long as the program.
  const ClassInfo& Build() {
    // RegisterClass replaces entries by name, so calling Build again, or registering another class
    // of the same name, leaves one entry in the list.
    RegisterClass(*FInfo);
    return *FInfo;
  }

 private:
  // The getter is invoked as if on a const T, so it must be a const member function or a callable
  // taking const T&.
  template <class G>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;

  // The cast is a static_cast with no check, so every closure assumes it is called only with a T
  // or a descendant of T. Any other object gives undefined behaviour.
  static T& Self(TObject& object) { return static_cast<T&>(object); }
  static const T& Self(const TObject& object) { return static_cast<const T&>(object); }

  // An empty default stays empty, meaning the property has no default. Anything else is converted
  // to its int64 value, matching what Get returns for ordinal properties.
  static Variant OrdDefault(const Variant& def) {
    if (def.IsEmpty()) return def;
    return Variant(def.ToInt64());
  }

  template <class V, class G, class S>
  static PropInfo ValueProp(std::string name, G get, S set, Variant def) {
    PropInfo info;
    info.Name = std::move(name);
    info.Default = std::move(def);
    // Set is created only for a non-null setter. Passing nullptr leaves Set empty, which is what
    // makes the property read-only.
    info.Get = [get](const TObject& self) { return ToVariant<V>(std::invoke(get, Self(self))); };
    if constexpr (!std::is_null_pointer_v<S>) {
      info.Set = [set](TObject& self, const Variant& value) { std::invoke(set, Self(self), FromVariant<V>(value)); };
    }
    return info;
  }

  template <class V>
  static Variant ToVariant(const V& value) {
    // bool, string, Variant and floating-point values are stored as they are. Every other type,
    // including char32_t and enumerations, is cast to int64_t; for example, U'A' becomes 65.
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string> || std::is_same_v<V, Variant> ||
                  std::is_floating_point_v<V>)
      return Variant(value);
    else
      return Variant(static_cast<int64_t>(value));
  }

  template <class V>
  static V FromVariant(const Variant& value) {
    if constexpr (std::is_same_v<V, bool>)
      return value.ToBool();
    else if constexpr (std::is_same_v<V, std::string>)
      return value.ToString();
    else if constexpr (std::is_same_v<V, Variant>)
      return value;
    else if constexpr (std::is_floating_point_v<V>)
      return static_cast<V>(value.ToDouble());
    else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char32_t>) {
      // Integers are range-checked for V: writing 300 to a uint8_t property raises EPropertyError
      // instead of wrapping to 44. char32_t and enumeration types fall to the last branch and are
      // cast without a check.
      int64_t number = value.ToInt64();
      if (!std::in_range<V>(number)) throw EPropertyError("Value " + std::to_string(number) + " is out of range");
      return static_cast<V>(number);
    } else
      return static_cast<V>(value.ToInt64());
  }

  // Properties are appended in registration order, which Props() keeps within each class.
  ClassBuilder& Add(PropInfo info) {
    FInfo->FProps.push_back(std::move(info));
    return *this;
  }

  ClassInfo* FInfo;
};
