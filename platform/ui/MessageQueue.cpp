#include "MessageQueue.h"

#include "TWinControl.h"

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

void MessageQueue::Post(TControl* target, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  FQueue.push_back(Posted{target, TMessage{msg, wParam, lParam, 0}});
}

size_t MessageQueue::ProcessAll() {
  size_t delivered = 0;
  while (!FQueue.empty()) {
    Posted posted = FQueue.front();
    FQueue.pop_front();
    TControl* target = posted.Target.Get();
    if (!target) continue;
    target->WndProc(posted.Message);
    ++delivered;
  }
  return delivered;
}

void MessageQueue::RemoveMessagesOfDestroyed() {
  std::erase_if(FQueue, [](const Posted& posted) { return !posted.Target; });
}

bool PostMessage(TControl* target, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (!target) return false;
  MessageQueue::Instance().Post(target, msg, wParam, lParam);
  return true;
}

bool PostMessage(THandle handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(FindControl(handle), msg, wParam, lParam);
}

LRESULT SendMessage(TControl* target, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (!target) return 0;
  return target->Perform(msg, wParam, lParam);
}

LRESULT SendMessage(THandle handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(FindControl(handle), msg, wParam, lParam);
}
