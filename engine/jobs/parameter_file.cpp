// Parameter file readers GETINI and GETIN2, and the line normaliser NRMLIN. Matching is by
// prefix and case-sensitive, and an empty line ends a key's search while a following header does
// not: hosts write the file that way and rely on it, so the rules are kept as they are.
#include "engine/jobs/parameter_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/number_text.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

std::string normalised(std::string_view line) {
    FixedText<kSettingsLineWidth> out;
    int32_t n = NRMLIN(line.substr(0, kSettingsLineWidth), out);
    return std::string(out.data(), n);
}

// The value of a key line: everything after its first '=', or the whole line without one.
std::string_view line_value(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(eq + 1);
}

// The settings file is read before the message database is open (the file names it), so a
// file that cannot be opened or read is reported in the run time's own words: a console line
// that names the file and the reason, then the process ends with a failure status.
[[noreturn]] void settings_failure(std::string_view name, int error) {
    console_line(" Parameter file " + std::string(name) + ": " + std::strerror(error));
    process_stop(kExitFatal);
}

// Opens the settings file on unit, searches it and closes it (kept) again.
std::optional<std::string> read_setting(int32_t unit, TextView section, TextView key,
                                        TextView file) {
    std::string_view name = file.until_nul();
    name = name.substr(0, TextView(name).trimmed_size());
    int error = PLATFORM.units.connect(unit, name, UnitSpec{UnitAction::Read, UnitStatus::Old});
    if (error != 0) settings_failure(name, error);
    auto next_line = [unit, name]() -> std::optional<std::string> {
        std::string line;
        IoResult result = PLATFORM.units.read_record(unit, line);
        if (result == IoResult::Error) settings_failure(name, EIO);
        if (result != IoResult::Ok) return std::nullopt;
        if (line.size() > static_cast<size_t>(kSettingsLineWidth)) line.resize(kSettingsLineWidth);
        return line;
    };
    auto found = find_setting_line(next_line, section, key);
    PLATFORM.units.close(unit, false);
    return found;
}

}  // namespace

int32_t NRMLIN(TextView in, TextRef out) {
    out.fill(kBlank);
    std::string_view text = in.sub(1, in.trimmed_size()).str();
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    int32_t n = std::min(static_cast<int32_t>(text.size()), out.size());
    out.sub(1, n).assign(text);
    return n;
}

std::optional<std::string> find_setting_line(
    const std::function<std::optional<std::string>()>& next_line, TextView section, TextView key) {
    std::string header = "[";
    header += section.str();
    header += ']';
    while (true) {
        auto line = next_line();
        if (!line) return std::nullopt;
        if (normalised(*line).starts_with(header)) break;
    }
    std::string_view wanted = key.sub(1, key.trimmed_size()).str();
    while (true) {
        auto line = next_line();
        if (!line) return std::nullopt;
        std::string text = normalised(*line);
        if (text.empty()) return std::nullopt;
        if (text.starts_with(wanted)) return text;
    }
}

int32_t GETINI(TextView section, TextView key, TextView dflt, TextRef value, int32_t max,
               TextView file) {
    const int32_t limit = std::min(std::max(max, int32_t{0}), value.size());
    const int32_t n = std::min(dflt.size(), limit);
    value.sub(1, n).assign(dflt);
    int32_t result = n;

    auto line = read_setting(kSettingsUnit, section, key, file);
    if (line) {
        std::string_view text = line_value(*line);
        value.fill(kBlank);
        result = std::min(static_cast<int32_t>(text.size()), limit);
        value.sub(1, result).assign(text);
    }
    return result;
}

int32_t GETIN2(TextView section, TextView key, int32_t dflt, TextView file) {
    auto line = read_setting(kSettingsUnit2, section, key, file);
    if (!line) return dflt;
    return TXTINT(line_value(*line));
}

}  // namespace korva
