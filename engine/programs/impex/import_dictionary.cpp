// IXDICT: the dictionary of the data an import wrote, from the input dictionary's variables in
// their new places, with the names the exchange file gave them.
#include "engine/core/message_numbers.h"
#include "engine/programs/common/output_dictionary.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {

bool IXDICT(int32_t dataset, Workspace& W, std::span<const int16_t> outv) {
    program::OutputDictionary d;
    d.dataset = dataset;
    d.ddname = IXPAR.output_dictionary.view();
    d.variables = outv;
    d.first_number = IXPAR.first_output;
    d.listing = IXPAR.dictionary_listing;
    d.title = msg::kImpDictionaryTitle;
    d.section = msg::kImpOutputDictionary;
    if (program::write_output_dictionary(d, W)) return true;
    program::fail(program::Printing::Paged, msg::kImpLabelNotFetched);
    return false;
}

}  // namespace korva
