// TRNDIC: the output dictionary of TRANS from the working layout of its output variables.
#include "engine/core/message_numbers.h"
#include "engine/programs/common/output_dictionary.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva::trans {

bool TRNDIC(TransState& s, Workspace& W) {
    const DdName name = program::dataset_ddname("DICT", s.output_suffix.view());
    program::OutputDictionary d;
    d.dataset = s.dataset;
    d.ddname = name.view();
    d.variables = std::span<const int16_t>(s.outv.data(), size_t(s.count));
    d.first_number = s.first_number;
    d.listing = s.dictionary_listing;
    d.title = msg::kTrnDictionaryTitle;
    d.section = msg::kTrnDictionarySection;
    if (program::write_output_dictionary(d, W)) return true;
    program::fail(program::Printing::Paged, msg::kTrnLabelNotFetched);
    return false;
}

}  // namespace korva::trans
