#pragma once
// A named component owned by another. The owner keeps its components in ownership order and frees
// them when it is freed; free notifications tell interested components when another goes away.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TPersistent.h"

class EComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TComponentStateFlag : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating
};
using TComponentState = uint32_t;  // set of TComponentStateFlag

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetName() const { return FName; }
  // A valid identifier (or empty), unique among the owner's components regardless of letter case.
  virtual void SetName(const std::string& name);
  int GetTag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  // The owned component of that name, letter case ignored; nullptr when none.
  TComponent* FindComponent(std::string_view name) const;

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last first. An exception of one stops the rest, which stay
  // owned; the owner's destructor frees them all regardless.
  void DestroyComponents();

  TComponentState ComponentState() const { return FComponentState; }
  bool InState(TComponentStateFlag flag) const { return (FComponentState & (1u << flag)) != 0; }
  void SetDesigning(bool designing);
  // Loading: set while a description is applied; Loaded() clears it when everything is in place.
  void BeginLoading();
  virtual void Loaded();
  // Marks this component and everything it owns as being destroyed.
  void Destroying();

  // `component` is told (Notification with opRemove) when this component goes away.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  void BeforeDestruction() override;

  // The component that contains this one in a form description (a control's parent); the reader
  // hands the enclosing object to SetParentComponent. Components without one ignore it.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}

 protected:
  // Another component was inserted into or removed from the owner, or a component this one asked
  // for free notification goes away. Clear references to it here.
  virtual void Notification(TComponent* component, TOperation operation);
  void SetState(TComponentStateFlag flag, bool on);

 private:
  void NotifyOwned(TComponent* component, TOperation operation);
  void ClearField(TComponent* component);

  std::string FName;
  int FTag = 0;
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState = 0;
};

bool IsValidIdent(std::string_view name);
