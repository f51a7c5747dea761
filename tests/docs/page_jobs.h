// The jobs a manual page shows: its fenced blocks read as setups, the files beside them and the
// listing excerpts the page promises.
#pragma once

#include <string>
#include <vector>

namespace korva::docs {

struct PageFile {
    std::string name;
    std::vector<std::string> lines;
};

struct PageExcerpt {
    int page_line = 0;  // line of the page where the block's text starts
    std::vector<std::string> lines;
};

struct PageJob {
    int page_line = 0;  // line of the page where the setup's text starts
    int status = 0;     // korvarun's exit status the page expects
    std::vector<std::string> setup;
    std::vector<PageFile> files;
    std::vector<PageExcerpt> excerpts;
};

// A block that must hold exactly what a standard file of the manual holds.
struct PageStandard {
    int page_line = 0;
    std::string name;
    std::vector<std::string> lines;
};

struct Page {
    std::vector<PageJob> jobs;
    std::vector<PageStandard> standards;
    std::vector<std::string> faults;  // blocks that cannot be read, with their line numbers
};

// Reads the page text (lines ended by LF or CR LF).
Page read_page(const std::string& text);

}  // namespace korva::docs
