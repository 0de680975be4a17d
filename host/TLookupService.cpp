/*
 * Answers three host methods registered by name: the lookup request, the date shortcut and the
 * phrase picker. Each one either asks a window installed in the shared THostContext or takes the
 * next answer from one of that context's queues. It then records the call and its outcome in the
 * context for the report. The queues are read front first, one entry per call, so scenario steps
 * must queue answers in the order the plug-in asks for them.
 */
#include "TLookupService.h"

#include "HostValues.h"

namespace {

// Reads an element by its index, not by its offset from the low bound, so index 0 of an array
// bounded 1..19 gives an empty string. An out-of-range index, a non-array, a nested array, a
// dispatch object or a blank item all give an empty string rather than throwing.
std::string Element(const Variant& array, int index) {
  const Variant& v = array.Deref();
  if (!v.IsArray() || v.DimCount() != 1 || index < v.LowBound() || index > v.HighBound()) return {};
  const Variant& item = v.At(index);
  return item.IsArray() || item.IsDispatch() || item.IsBlank() ? std::string() : item.ToString();
}

}  // namespace

TLookupService::TLookupService(std::shared_ptr<THostContext> context) : FContext(std::move(context)) {
  Method("F2GetData", [this](std::span<Variant> args) { return F2GetData(Arg(args, 0)); });
  Method("ShowInputDay", [this](std::span<Variant> args) { return ShowInputDay(Arg(args, 0)); });
  // The phrase picker has no window. With an empty queue it answers an empty string, and that
  // empty answer is still recorded.
  Method("GetPhrase", [this](std::span<Variant>) {
    std::string phrase;
    if (!FContext->PhraseAnswers.empty()) {
      phrase = FContext->PhraseAnswers.front();
      FContext->PhraseAnswers.pop_front();
    }
    FContext->Record("GetPhrase", phrase);
    return Variant(phrase);
  });
}

Variant TLookupService::F2GetData(const Variant& request) {
  const Variant& r = request.Deref();
  // The count comes from the bounds, so an array bounded 1..19 passes as well as one bounded
  // 0..18.
  if (!r.IsArray() || r.DimCount() != 1 || r.HighBound() - r.LowBound() + 1 != 19)
    throw EOleException("F2GetData takes one array of 19 elements");
  std::string what = Element(r, 0) + " " + Element(r, 1);
  // With a window installed the queue is not consulted. The offered rows come from the store,
  // filtered by elements 0 and 1 and by the parameter texts at the low bound plus two.
  if (FContext->LookupWindow) {
    const std::vector<std::string> params = ParameterTexts(r.At(r.LowBound() + 2));
    const std::vector<TCompanyStore::Row> rows = FContext->Store->LookupRows(Element(r, 0), Element(r, 1), params);
    Variant answer = FContext->LookupWindow(r, rows);
    FContext->Record("F2GetData", what + ": " + (answer.IsBlank() ? std::string("cancelled") : Describe(answer)));
    return answer;
  }
  // A blank Variant is what the caller sees as cancelled.
  if (FContext->LookupAnswers.empty()) {
    FContext->Record("F2GetData", what + ": nothing queued, cancelled");
    return {};
  }
  Variant answer = FContext->LookupAnswers.front();
  FContext->LookupAnswers.pop_front();
  FContext->Record("F2GetData", what + ": " + (answer.IsBlank() ? std::string("cancelled") : Describe(answer)));
  return answer;
}

Variant TLookupService::ShowInputDay(const Variant& request) {
  // The date is element 1 of [flag, date, database]. A request that is not an array leaves it
  // empty.
  std::string date = Element(request, 1);
  if (FContext->DateWindow) {
    // An empty choice from the window keeps the incoming date rather than clearing it.
    if (std::string chosen = FContext->DateWindow(date); !chosen.empty()) date = chosen;
  } else if (!FContext->DateAnswers.empty()) {
    date = FContext->DateAnswers.front();
    FContext->DateAnswers.pop_front();
  }
  FContext->Record("ShowInputDay", date);
  return date;
}
