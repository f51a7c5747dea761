// Fixtures of job tests: files of the source tree read whole or as lines, dictionary records
// built column by column, and the frame of a test of one dataset-writing program step.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/job_harness.h"

namespace korva::jobtest {

// The input dataset DICTIN/DATAIN of a job, from the lines of its dictionary and data.
inline void input_dataset(JobDirectory& job, const std::vector<std::string>& dictionary,
                          const std::vector<std::string>& data) {
    job.write_lines("in.dic", dictionary);
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

inline std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> source_lines(const std::string& path) {
    std::istringstream in(read_source(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Expects each of lines printed, in this order (other lines may come between); returns the index
// after the last one found.
inline int expect_lines_in_order(const Listing& l, const std::vector<std::string>& lines) {
    int at = 0;
    for (const std::string& line : lines) {
        const int found = l.find(line, at);
        EXPECT_GE(found, 0) << line;
        if (found >= 0) at = found + 1;
    }
    return at;
}

// An 80-column record with each text placed from its column.
inline std::string card(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string r(80, ' ');
    for (const auto& [column, text] : fields) r.replace(size_t(column - 1), text.size(), text);
    return r;
}

inline std::string right(const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

inline std::string number(int n, size_t width = 4) { return right(std::to_string(n), width); }

// A variable record in location-and-width form, with further fields placed after.
inline std::string variable(int n, const std::string& name, int location, int width,
                            std::initializer_list<std::pair<int, std::string>> more = {}) {
    std::string r = card({{1, "T"}, {2, number(n)}, {7, name}, {32, number(location)},
                          {36, number(width)}});
    for (const auto& [column, text] : more) r.replace(size_t(column - 1), text.size(), text);
    return r;
}

inline std::string descriptor(int first, int last, int per_case, char format = '1') {
    return card({{1, "   3"}, {5, number(first)}, {9, number(last)}, {13, number(per_case)},
                 {20, std::string(1, format)}});
}

// A test of program steps that read the input dataset DICTIN/DATAIN of the job directory.
class InputDatasetJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void dataset(const std::vector<std::string>& dictionary, const std::vector<std::string>& data) {
        input_dataset(job, dictionary, data);
    }

    JobDirectory job;
};

// A test of one program step that reads in.dic/in.dat and writes out.dic/out.dat, optionally
// followed by a LIST step of the output.
class DatasetStepJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void use_input(const std::vector<std::string>& dictionary,
                   const std::vector<std::string>& data) {
        job.write_lines("in.dic", dictionary);
        job.write_lines("in.dat", data);
    }

    // $RUN program with the four files, the before_setup lines (e.g. $RECODE), then the title
    // and statements; with a list_title, a LIST of the output after it.
    Listing run_step(const std::string& program, const std::string& title,
                     const std::vector<std::string>& statements,
                     const std::vector<std::string>& before_setup,
                     const std::string& list_title = "") {
        std::vector<std::string> setup = {"$RUN " + program, "$FILES",
                                          "DICTIN = '" + job.path("in.dic") + "'",
                                          "DATAIN = '" + job.path("in.dat") + "'",
                                          "DICTOUT = '" + job.path("out.dic") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'"};
        setup.insert(setup.end(), before_setup.begin(), before_setup.end());
        setup.push_back("$SETUP");
        setup.push_back(title);
        setup.insert(setup.end(), statements.begin(), statements.end());
        if (!list_title.empty()) {
            for (const std::string& line : {std::string("$RUN LIST"), std::string("$SETUP"),
                                            list_title, std::string("INFI=OUT")})
                setup.push_back(line);
        }
        job.run(setup);
        return job.listing();
    }

    // The lines that put these recode statements before the setup; none for none.
    static std::vector<std::string> recode_section(const std::vector<std::string>& recode) {
        if (recode.empty()) return {};
        std::vector<std::string> section = {"$RECODE"};
        section.insert(section.end(), recode.begin(), recode.end());
        return section;
    }

    // The file as written from these lines (CR LF line ends).
    std::string lines(const std::vector<std::string>& want) {
        job.write_lines("want.tmp", want);
        return job.read("want.tmp");
    }

    JobDirectory job;
};

}  // namespace korva::jobtest
