#include "TObject.h"

#include "ClassBuilder.h"

const ClassInfo& TObject::StaticClass() {
  static const ClassInfo* info = [] {
    auto* created = new ClassInfo("TObject", nullptr);
    RegisterClass(*created);
    return created;
  }();
  return *info;
}

namespace {

// The flag of objects whose destruction began before anyone asked for a weak reference to them.
// Never destroyed, so that objects going away at exit can still take it.
const std::shared_ptr<bool>& EndedLife() {
  static const auto* ended = new std::shared_ptr<bool>(std::make_shared<bool>(false));
  return *ended;
}

}  // namespace

TObject::~TObject() { EndLife(); }

std::shared_ptr<const bool> TObject::LifeFlag() const {
  if (!FLife) FLife = std::make_shared<bool>(true);
  return FLife;
}

void TObject::EndLife() noexcept {
  if (!FLife) {
    FLife = EndedLife();
    return;
  }
  *FLife = false;
}

void TObject::DispatchMessage(TMessage& message) {
  if (const MessageHandler* handler = ClassType().FindMessageHandler(message.Msg)) {
    (*handler)(*this, message);
    return;
  }
  DefaultHandler(message);
}

void TObject::DefaultHandler(TMessage&) {}

void TObject::Free() {
  if (FFreeing) return;
  FFreeing = true;
  try {
    BeforeDestruction();
  } catch (...) {
    EndLife();
    delete this;
    throw;
  }
  EndLife();
  delete this;
}

void TObject::FreeQuietly() noexcept {
  try {
    Free();
  } catch (...) {
    // The object is deleted; a destructor has nowhere to pass the exception on to.
  }
}
