#pragma once
// What the host's object and its services share: the company database, the language of message
// texts, the application server session, the answers a scenario has queued for the lookup window, the date shortcut and the phrase
// picker (a headless host has no user to pick them), and a record of the calls the plug-in made.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TCompanyStore.h"
#include "Variant.h"

struct THostCall {
  std::string Member;
  std::string Detail;
};

struct THostContext {
  std::shared_ptr<TCompanyStore> Store;
  int MessageCodePage = 936;  // 936 simplified Chinese, 950 traditional Chinese, else English
  int32_t ProductID = 1;
  int32_t VersionType = 1;
  // The application server session the plug-in presents on its connection; empty for none.
  std::string SessionToken;
  // Answers of the lookup window: rows (an array of arrays), or empty for a cancelled lookup.
  std::deque<Variant> LookupAnswers;
  // Answers of the date shortcut, YYYYMMDD; empty text for a cancelled one.
  std::deque<std::string> DateAnswers;
  std::deque<std::string> PhraseAnswers;
  // A desktop host's real windows, asked instead of the queues when set: the lookup window
  // (the lookup request, the rows of its table -> the chosen rows, or empty when cancelled)
  // and the date shortcut (the starting date YYYYMMDD -> the chosen date, empty when cancelled).
  std::function<Variant(const Variant& request, const std::vector<std::vector<std::string>>& rows)> LookupWindow;
  std::function<std::string(const std::string& date)> DateWindow;
  std::vector<THostCall> Calls;

  void Record(std::string member, std::string detail) { Calls.push_back({std::move(member), std::move(detail)}); }
};
