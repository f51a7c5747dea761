// The delimited-text items of a matrix line as the export writes them and the import reads them
// back: names between quote characters (a quote inside doubled), codes in 4 columns, values in a
// field of 14 with the run's decimals and decimal mark, each item followed by the delimiter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korva::impex {

// A matrix line being built.
class MatrixLine {
public:
    MatrixLine& delimiter();
    MatrixLine& name(std::string_view name);
    MatrixLine& code(int32_t code);
    MatrixLine& value(float value);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace korva::impex
