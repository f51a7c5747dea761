/*
 * Fills a string table with the refusal text for whole-number fields and the field names that go
 * into it.
 */
#include "gui/plotbase/plotbase_strings.h"

#include "gui/plotbase/whole_number_field.h"

namespace korva::gui {

void InstallPlotBaseStrings(korva::ui::StringTable& strings) {
    // %1 is the field's name, %2 and %3 its limits: "Bins takes a whole number from 1 to 256."
    strings.set(kWholeNumberFieldText, "%1 takes a whole number from %2 to %3.");
    strings.set(kFieldGroups, "Number of groups");
    strings.set(kFieldValues, "Number of values");
    strings.set(kFieldBins, "Bins");
    strings.set(kFieldNeighbours, "Neighbours");
    strings.set(kFieldColumns, "Columns");
    strings.set(kFieldRows, "Rows");
    strings.set(kFieldNumberOfRows, "Number of rows");
    strings.set(kFieldNumberOfColumns, "Number of columns");
    strings.set(kTooFewGroups, " Number of groups must be at least 2");
}

}  // namespace korva::gui
