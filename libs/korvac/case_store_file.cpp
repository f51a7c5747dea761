// CData::Load and CData::Store: data files of one line per case, or of nrec records per case of
// one length (80 columns, or the file's longest line). Every line is read whole; lines end in LF
// or CR LF when read and are written with CR LF, each as long as it was read.
#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "libs/korvac/case_store.h"
#include "libs/korvac/file_io.h"
#include "libs/korvac/messages.h"
#include "platform/fileformat/case_records.h"

namespace korvac {

CData::LoadResult CData::Load(const std::string& path, int nrec, int startIndex,
                              int recordColumns) {
    File file = OpenForReading(path);
    if (file == nullptr) {
        Report(Msg::LoadOpen, {FileCause(errno)});
        return LoadResult::kNotOpened;
    }
    LineReader reader(file.get());
    const std::size_t caseLength = static_cast<std::size_t>(CaseLength());
    std::string line;
    int k = 0;
    bool tooLong = false;
    if (nrec <= 1) {
        // A whole line is measured, so a line of any length beyond the case is caught.
        while (reader.Next(line)) {
            if (line.size() > caseLength) {
                Report(Msg::LoadInconsistency, {static_cast<unsigned long>(line.size()),
                                                static_cast<unsigned long>(recordSize_)});
                tooLong = true;
                break;
            }
            // A short line's padding is no part of it: its end is kept with the case.
            LineEnds ends;
            if (line.size() < caseLength) ends.push_back(static_cast<std::int32_t>(line.size()));
            InsertAfter(startIndex + k++, line, std::move(ends));
        }
    } else {
        // A record is a whole line: a longer one is never cut and its rest read as the next
        // record, which would shift every case after it. Records past the case buffers are
        // reported and not kept.
        const int columns = std::max(recordColumns, 1);
        const int fit = std::min(nrec, static_cast<int>(caseLength) / columns);
        std::vector<std::string> lines;
        bool complete = true;
        while (complete) {
            lines.clear();
            for (int r = 1; r <= nrec; ++r) {
                // A last case that lacks records is left out, as every reader leaves it.
                if (!reader.Next(line)) {
                    complete = false;
                    if (r > 1 && !reader.Failed()) Report(Msg::LoadPrematureEnd);
                    break;
                }
                if (r > fit) {
                    Report(Msg::LoadCaseTooLong);
                    continue;
                }
                lines.push_back(line);
            }
            if (!complete || lines.empty()) break;
            const std::vector<std::string_view> records(lines.begin(), lines.end());
            korva::fileformat::CaseText assembled;
            korva::fileformat::assemble_case(records, columns, assembled);
            if (assembled.first_long_record != 0) {
                const std::string& longer = lines[assembled.first_long_record - 1];
                Report(Msg::LoadInconsistency, {static_cast<unsigned long>(longer.size()),
                                                static_cast<unsigned long>(recordSize_)});
                tooLong = true;
                break;
            }
            InsertAfter(startIndex + k++, assembled.text, std::move(assembled.ends.lengths));
        }
    }
    if (reader.Failed()) {
        Report(Msg::LoadRead, {path, reader.Cause()});
        return LoadResult::kReadError;
    }
    return tooLong ? LoadResult::kLineTooLong : LoadResult::kLoaded;
}

bool CData::Store(const std::string& path, int nrec, int recordColumns) {
    if (damaged_) {
        Report(Msg::StoreWrite);
        return false;
    }
    ReplacingFile out(path);
    if (!out.Open()) {
        Report(Msg::StoreOpen, {out.Cause()});
        return false;
    }
    const std::size_t caseLength = static_cast<std::size_t>(CaseLength());
    const std::size_t columns =
        nrec <= 1 ? caseLength : static_cast<std::size_t>(std::max(recordColumns, 1));
    const int records = std::max(nrec, 1);
    std::string record(static_cast<std::size_t>(recordSize_), '\0');
    bool first = true;
    for (const CaseHandle& h : handles_) {
        if (!ReadCopy(h, record.data())) break;
        const std::string_view text(record.data(), caseLength);
        for (int r = 0; r < records; ++r) {
            const std::size_t from = static_cast<std::size_t>(r) * columns;
            std::string line(from < text.size() ? text.substr(from, columns) : "");
            line.resize(columns, ' ');
            // A line read short is written as read: the blanks it was padded with are missing
            // columns, which would read as blanks of the field.
            if (static_cast<std::size_t>(r) < h.ends.size()) {
                const auto held = static_cast<std::size_t>(std::max(h.ends[r], 0));
                line.resize(std::min(line.size(), held));
            }
            // A first line that begins with the mark's bytes keeps them as text only behind a mark.
            if (first && line.starts_with(korva::LineEnds::kByteOrderMark))
                out.Write(std::string(korva::LineEnds::kByteOrderMark));
            first = false;
            out.Write(line + kLineEnd);
        }
    }
    if (damaged_ || !out.Commit()) {
        Report(Msg::StoreWrite);
        return false;
    }
    return true;
}

}  // namespace korvac
