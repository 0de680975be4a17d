// The request: environment, option captions and option values, packed by every layer in turn
// and checked for completeness before it goes to the application server.

#include "DateTime.h"
#include "TLabel.h"
#include "TMaskEdit.h"
#include "TfrmBaseGene.h"
#include "Text.h"

bool TfrmBaseGene::BuildRequest() { return false; }
bool TfrmBaseGene::PackEnvironment(Variant&, int) { return false; }
bool TfrmBaseGene::PackOptionCaptions(Variant&, int) { return false; }
bool TfrmBaseGene::PackOptionValues(Variant&, int) { return false; }
void TfrmBaseGene::PackPanelValue(TControl*, Variant&, int) {}
void TfrmBaseGene::PackPanelStripped(TControl*, Variant&, const std::string&, int) {}
void TfrmBaseGene::PackDateRange(const std::string&, const std::string&, int, Variant&) {}
bool TfrmBaseGene::CheckPackedArray(Variant&, int, const std::string&, const std::string&) { return false; }
bool TfrmBaseGene::RunServerLibrary(const std::string&, const std::string&, const std::string&, int, const Variant&,
                                    const std::string&, const std::string&, const std::string&, const std::string&,
                                    const std::string&, const std::string&) {
  return false;
}
