// Where a test program finds the source tree (fixtures, examples) and the build tree (built
// programs). The paths are linked in from one generated file, not compiled into each test, so
// the same test sources compile alike in every checkout and a compiler cache can share them.
#pragma once

#include <string>

namespace korva::tree_paths {

// The source tree's path joined with relative ("" gives the tree itself).
std::string source_path(const char* relative);
// The build tree's path joined with relative ("" gives the tree itself).
std::string build_path(const char* relative);

}  // namespace korva::tree_paths
