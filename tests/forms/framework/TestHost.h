/*
 * Test doubles for the host object and the counter, validator and lookup services it hands out,
 * for the forms under test to call through dispatch. Each class registers named methods or
 * properties whose lambdas read public fields the test fills in beforehand: system information,
 * validator rows, lookup answers and message texts. Some lambdas also append each request they
 * receive, so a test can check what the form asked for. TTestHost owns one instance of each
 * service and returns that same instance from its Com_ methods, so a test changing
 * Host->Counter->SysInfo changes what every form opened afterwards reads.
 */
#pragma once
// A host object for tests, with its counter, validator and lookup services: message texts,
// system information, the program master and scripted lookup answers, and a record of the calls
// the form made.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DispatchObject.h"

class TTestCounter : public DispatchObject {
 public:
  TTestCounter() {
    // Answers a two-row array with names in row 0 and values in row 1, one column per entry. The
    // columns follow std::map key order, so with the defaults KWT002 comes before Sys001 and
    // Sys002. An empty map gives an empty Variant rather than an array with a high bound of -1.
    Method("GetSysInfo", [this](std::span<Variant>) {
      if (SysInfo.empty()) return Variant();
      Variant info = Variant::Array2(0, 1, 0, static_cast<int>(SysInfo.size()) - 1);
      int i = 0;
      for (const auto& [name, value] : SysInfo) {
        info.Put(0, i, Variant(name));
        info.Put(1, i++, Variant(value));
      }
      return info;
    });
  }
  // Sys001 and Sys002 are the entries the date tests overwrite to change how a form displays
  // dates.
  std::map<std::string, std::string> SysInfo{{"KWT002", "Demo Company"}, {"Sys001", "1"}, {"Sys002", "/"}};
};

class TTestValidator : public DispatchObject {
 public:
  TTestValidator() {
    // CheckValue and QueryData share this lookup. The key joins arguments 0, 1 and 3 with slashes,
    // leaving argument 2 out. On a hit the row is written back through argument 4 by reference and
    // true is returned. On a miss false is returned and argument 4 is left as it was.
    auto check = [this](std::span<Variant> args) {
      const std::string key = VarToStr(Arg(args, 0)) + "/" + VarToStr(Arg(args, 1)) + "/" + VarToStr(Arg(args, 3));
      auto found = Rows.find(key);
      if (found == Rows.end()) return Variant(false);
      Arg(args, 4).Deref() = found->second;
      return Variant(true);
    };
    Method("CheckValue", check);
    Method("QueryData", check);
    Property("ProductID", [this] { return Variant(ProductID); }, [this](const Variant& v) { ProductID = v.ToInt(); });
    Property("BaseLimited", [this] { return Variant(BaseLimited); },
             [this](const Variant& v) { BaseLimited = v.ToString(); });
  }
  // "table/kind/value" -> the row answered.
  std::map<std::string, Variant> Rows;
  int ProductID = 0;
  std::string BaseLimited;
};

class TTestLookup : public DispatchObject {
 public:
  TTestLookup() {
    // Each call records its first argument and returns the scripted answer, so a test sets the
    // answer before the form asks and inspects the request afterwards.
    Method("ShowInputDay", [this](std::span<Variant> args) {
      DayRequests.push_back(Arg(args, 0));
      return Variant(DayAnswer);
    });
    Method("F2GetData", [this](std::span<Variant> args) {
      LookupRequests.push_back(Arg(args, 0));
      return LookupAnswer;
    });
    Method("GetPhrase", [this](std::span<Variant>) { return Variant(Phrase); });
  }
  std::string DayAnswer;
  Variant LookupAnswer;
  std::string Phrase;
  std::vector<Variant> DayRequests;
  std::vector<Variant> LookupRequests;
};

class TTestHost : public DispatchObject {
 public:
  TTestHost() {
    Method("VersionType", [](std::span<Variant>) { return Variant(1); });
    Method("ProductID", [this](std::span<Variant>) {
      // A negative ProductID makes the call throw, as for a host that does not know the name.
      if (ProductID < 0) throw EOleException("Unknown name ProductID");
      return Variant(ProductID);
    });
    Method("GetMessage", [this](std::span<Variant> args) {
      // The key is the two arguments joined with no separator. A key missing from Messages yields
      // "message " followed by the key, so tests can still recognise which message was asked for.
      const std::string key = VarToStr(Arg(args, 0)) + VarToStr(Arg(args, 1));
      auto found = Messages.find(key);
      return Variant(found == Messages.end() ? "message " + key : found->second);
    });
    Method("CallHelp", [this](std::span<Variant> args) {
      HelpCalls.push_back(Arg(args, 0));
      return Variant();
    });
    // Returns the shared instances, not copies, so state set on them is seen by every caller.
    Method("Com_Counter", [this](std::span<Variant>) { return Variant(DispatchPtr(Counter)); });
    Method("Com_Validator", [this](std::span<Variant>) { return Variant(DispatchPtr(Validator)); });
    Method("Com_F2Window", [this](std::span<Variant>) { return Variant(DispatchPtr(Lookup)); });
  }
  std::shared_ptr<TTestCounter> Counter = std::make_shared<TTestCounter>();
  std::shared_ptr<TTestValidator> Validator = std::make_shared<TTestValidator>();
  std::shared_ptr<TTestLookup> Lookup = std::make_shared<TTestLookup>();
  std::map<std::string, std::string> Messages{
      {"W000002", "%s: %s elements expected, the array ends at %s"},
      {"W000003", "%s: %s elements expected, element %s is empty"},
      {"E000005", "Not a valid date"},
      {"E000037", "A required condition is empty"},
      {"W000014", "The command names controls that are not conditions"},
      {"I000003", "Nothing to pack%s"},
  };
  int ProductID = 7;
  std::vector<Variant> HelpCalls;
};
