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
    delete this;
    throw;
  }
  delete this;
}

void TObject::FreeQuietly() noexcept {
  try {
    Free();
  } catch (...) {
    // The object is deleted; a destructor has nowhere to pass the exception on to.
  }
}
