// Reading a page: fences open with three backquotes and an info string, and close with a line of
// backquotes alone at the same indentation or less; the block's lines lose the fence's indentation.
#include "tests/docs/page_jobs.h"

#include <sstream>

#include "platform/line_ends.h"

namespace korva::docs {

namespace {

struct Fence {
    std::string kind;                 // first word of the info string
    std::vector<std::string> words;   // the words after it
    size_t indent = 0;
};

// The fence a line opens or closes (kind empty for a bare fence); false for any other line.
bool fence_of(const std::string& line, Fence& fence) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || indent > 3 || line.compare(indent, 3, "```") != 0)
        return false;
    fence = Fence{};
    fence.indent = indent;
    const size_t info = line.find_first_not_of('`', indent);
    std::istringstream words(info == std::string::npos ? std::string() : line.substr(info));
    words >> fence.kind;
    for (std::string w; words >> w;) fence.words.push_back(w);
    return true;
}

std::string strip_indent(const std::string& line, size_t indent) {
    size_t cut = 0;
    while (cut < indent && cut < line.size() && line[cut] == ' ') ++cut;
    return line.substr(cut);
}

std::string at_line(int n) { return "line " + std::to_string(n) + ": "; }

}  // namespace

Page read_page(const std::string& text) {
    const std::vector<std::string> lines = split_lines(text);
    Page page;
    for (size_t i = 0; i < lines.size(); ++i) {
        Fence fence;
        if (!fence_of(lines[i], fence)) continue;
        const int first = int(i) + 2;  // page line of the block's first text line
        std::vector<std::string> body;
        size_t j = i + 1;
        Fence close;
        for (; j < lines.size(); ++j) {
            if (fence_of(lines[j], close) && close.kind.empty() && close.indent <= fence.indent + 3)
                break;
            body.push_back(strip_indent(lines[j], fence.indent));
        }
        if (j == lines.size()) {
            page.faults.push_back(at_line(first - 1) + "a block that is never closed");
            break;
        }
        i = j;
        if (fence.kind == "setup") {
            PageJob job;
            job.page_line = first;
            job.setup = body;
            for (const std::string& w : fence.words) {
                if (w.starts_with("status=")) {
                    try {
                        job.status = std::stoi(w.substr(7));
                    } catch (const std::exception&) {
                        page.faults.push_back(at_line(first - 1) + "a status that is not a number");
                    }
                } else {
                    page.faults.push_back(at_line(first - 1) + "an attribute not known: " + w);
                }
            }
            page.jobs.push_back(job);
        } else if (fence.kind == "file" || fence.kind == "listing") {
            if (page.jobs.empty()) {
                page.faults.push_back(at_line(first - 1) + "a " + fence.kind +
                                      " block before the first setup block");
            } else if (fence.kind == "file") {
                if (fence.words.size() != 1) {
                    page.faults.push_back(at_line(first - 1) + "a file block names one file");
                } else {
                    page.jobs.back().files.push_back({fence.words[0], body});
                }
            } else {
                page.jobs.back().excerpts.push_back({first, body});
            }
        } else if (fence.kind == "standard") {
            if (fence.words.size() != 1) {
                page.faults.push_back(at_line(first - 1) + "a standard block names one file");
            } else {
                page.standards.push_back({first, fence.words[0], body});
            }
        }
    }
    return page;
}

}  // namespace korva::docs
