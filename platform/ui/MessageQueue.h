#pragma once
// Posted messages: PostMessage queues a message for a control, ProcessMessages delivers the queue
// in order. Messages for a control that is destroyed meanwhile are dropped with it (the queue
// holds weak references, so a control made later at the same address receives none of them).
// SendMessage delivers at once (the same as the control's Perform).

#include <cstddef>
#include <deque>

#include "Messages.h"
#include "TWeakRef.h"

class TControl;
using THandle = uintptr_t;

class MessageQueue {
 public:
  static MessageQueue& Instance();

  void Post(TControl* target, uint32_t msg, WPARAM wParam, LPARAM lParam);
  // Delivers queued messages, including ones posted while delivering, until the queue is empty;
  // answers how many were delivered.
  size_t ProcessAll();
  // Drops the messages of controls that are gone (a control calls it when it is destroyed).
  void RemoveMessagesOfDestroyed();
  size_t Count() const { return FQueue.size(); }

 private:
  struct Posted {
    TWeakRef<TControl> Target;
    TMessage Message;
  };
  std::deque<Posted> FQueue;
};

// `target` is a live control or nullptr (false, nothing sent); a handle that belongs to no
// control answers the same.
bool PostMessage(TControl* target, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(THandle handle, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(TControl* target, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(THandle handle, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
