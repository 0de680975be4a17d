/*
 * Exposes two dispatch methods to the plug-in: a company's system information as a two-row array,
 * and the SimpleSQL counter. SimpleSQL is answered by looking up a stored system setting whose key
 * TSimpleSqlGuard derives from the statement and column. Each lookup and each refusal goes into
 * the shared call record.
 */
#include "TCounterService.h"

#include "HostValues.h"
#include "TSimpleSqlGuard.h"
#include "Text.h"

TCounterService::TCounterService(std::shared_ptr<THostContext> context) : FContext(std::move(context)) {
  Method("GetSysInfo", [this](std::span<Variant> args) { return GetSysInfo(Arg(args, 0).Deref()); });
  Method("GetCounter", [this](std::span<Variant> args) {
    return GetCounter(Arg(args, 0).Deref().ToString(), Arg(args, 1).Deref());
  });
}

Variant TCounterService::GetSysInfo(const Variant& companyId) {
  auto pairs = FContext->Store->SysInfo(companyId.IsBlank() ? std::string() : companyId.ToString());
  // With no pairs an empty variant comes back, so no array with an upper bound of -1 is built.
  if (pairs.empty()) return {};
  // Row 0 holds the names and row 1 the values, and each column is one pair: three pairs give
  // bounds [0..1, 0..2].
  Variant result = Variant::Array2(0, 1, 0, static_cast<int>(pairs.size()) - 1);
  for (size_t i = 0; i < pairs.size(); ++i) {
    result.Put(0, static_cast<int>(i), pairs[i].first);
    result.Put(1, static_cast<int>(i), pairs[i].second);
  }
  return result;
}

Variant TCounterService::GetCounter(const std::string& name, const Variant& params) {
  if (!SameText(name, "SimpleSQL")) {
    FContext->Record("GetCounter", "refused: unknown counter " + name);
    throw EOleException("Unknown counter: " + name);
  }
  std::vector<std::string> texts = ParameterTexts(params);
  try {
    // A wrong number of texts takes the same path as a statement the guard refuses, so it is
    // recorded and raised as EOleException.
    if (texts.size() != 2) throw ESqlRefused("SimpleSQL takes [statement, column]");
    std::string key = TSimpleSqlGuard::SettingKey(texts[0], texts[1]);
    FContext->Record("GetCounter", "SimpleSQL " + key);
    std::optional<std::string> value = FContext->Store->SystemSetting(key);
    // An absent setting is an empty result set, and a found one is a single row with a single
    // column.
    if (!value) return Variant::ArrayOf({});
    return Variant::ArrayOf({Variant::ArrayOf({*value})});
  } catch (const ESqlRefused& e) {
    FContext->Record("GetCounter", std::string("refused: ") + e.what());
    throw EOleException(e.what());
  }
}
