// REVOV's configuration file: the writer of WRIT=CONF (the descriptor, the "#F" card, one label
// card per row, then each row's group means and its scale in "(8F9.3)") over the rows the
// classification stage stored, and the reader of INIT=INCO.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

inline constexpr std::string_view kConfigurationFormat = "(8F9.3)";

// The writer's open and row over the stored rows; cards go to the sink, and close is called
// once the value cards are written.
class ConfigurationWriter {
public:
    ConfigurationWriter(const ConfigurationStore& store, matrix::CardSink sink,
                        std::function<void()> close);
    // The descriptor and format cards; nothing when no row was stored.
    void open();
    // The next row's label card; after the last one every row's value cards, then the
    // file is closed. Nothing once the file is closed.
    void row(std::string_view label);

private:
    const ConfigurationStore& store_;
    matrix::MatrixCardWriter writer_;
    std::function<void()> close_;
    int32_t counter_ = 0;
    bool open_ = false;
};

}  // namespace korva::revov
