// Engine names to host paths: separators, drives, letter case, devices and long names.
#include "platform/path_adapter.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/memory_file_system.h"

namespace korva {
namespace {

// Runs map_path and host_spelling over tables of engine names, each test with its own memory file
// system holding the files it puts there. The name in a row goes through the call under test, and
// the label tells which row failed. In the mapping test path is the expected host path, compared
// for ordinary files only; in the spelling test it is the expected text for every row, devices
// included.
struct PathCase {
    const char* label;
    // A std::string built with an explicit length carries text past a NUL; a plain literal would
    // end there. The length 14 covers OUT.LST, the NUL, junk and two blanks.
    std::string name;
    PathKind kind;
    std::string path;  // expected host path for files
};

TEST(PathAdapter, MapsEngineNames) {
    MemoryFileSystem files;
    files.put("/data/Survey/wave1.dat", "x");
    files.put("/mem/korva.def", "x");
    files.put("/mem/Exact.DAT", "x");
    files.put("/mem/exact.dat", "x");
    // The name C:\DATA\SURVEY\WAVE1.DAT loses its drive, then DATA resolves to data, SURVEY to
    // Survey and WAVE1.DAT to wave1.dat. C: alone leaves an empty path and is refused.
    const PathCase cases[] = {
        {"backslashes become slashes", "\\data\\Survey\\wave1.dat", PathKind::File,
         "/data/Survey/wave1.dat"},
        {"a drive letter is dropped", "D:\\data\\Survey\\wave1.dat", PathKind::File,
         "/data/Survey/wave1.dat"},
        {"upper-cased components are matched", "C:\\DATA\\SURVEY\\WAVE1.DAT", PathKind::File,
         "/data/Survey/wave1.dat"},
        {"relative upper-cased name", "KORVA.DEF", PathKind::File, "korva.def"},
        {"an exact name wins over another case", "Exact.DAT", PathKind::File, "Exact.DAT"},
        {"a new file keeps its name", "\\DATA\\NEW.LST", PathKind::File, "/data/NEW.LST"},
        {"text ends at its NUL and trailing blanks go", std::string("OUT.LST\0junk  ", 14),
         PathKind::File, "OUT.LST"},
        {"NUL is the null device", "NUL", PathKind::Null, ""},
        {"nul: in any case", "nul:", PathKind::Null, ""},
        {"a printer is the null device", "LPT1:", PathKind::Null, ""},
        {"CON is the console", "CON", PathKind::Console, ""},
        {"a device inside a directory", "C:\\KORVA\\CON:", PathKind::Console, ""},
        {"an empty name is refused", "   ", PathKind::Refused, ""},
        {"a drive alone is refused", "C:", PathKind::Refused, ""},
    };
    for (const PathCase& c : cases) {
        MappedPath mapped = map_path(c.name, files);
        EXPECT_EQ(mapped.kind, c.kind) << c.label;
        if (c.kind == PathKind::File) {
            EXPECT_EQ(mapped.path, c.path) << c.label;
        }
    }
}

TEST(PathAdapter, SpellsNamesAsTheHostOpensThem) {
    MemoryFileSystem files;
    files.put("/data/Survey/wave1.dat", "x");
    const PathCase cases[] = {
        {"an existing file in its own letter case",
         std::string("\\DATA\\SURVEY\\WAVE1.DAT\0  ", 25), PathKind::File,
         "/data/Survey/wave1.dat"},
        {"a new file in an existing directory", "\\data\\survey\\NEW.LST", PathKind::File,
         "/data/Survey/NEW.LST"},
        {"a device as written", "LPT1:", PathKind::Null, "LPT1:"},
        {"no backslash in a name that maps to nothing", "C:\\KORVA\\CON:", PathKind::Console,
         "C:/KORVA/CON:"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(host_spelling(c.name, files), c.path) << c.label;
}

TEST(PathAdapter, RefusesNamesLongerThan255) {
    MemoryFileSystem files;
    std::string longest(kMaxFileName, 'A');
    // The limit itself passes: 255 characters map to a file path though no such file exists, and a
    // 256th turns the result to Refused.
    EXPECT_EQ(map_path(longest, files).kind, PathKind::File);
    MappedPath mapped = map_path(longest + "B", files);
    EXPECT_EQ(mapped.kind, PathKind::Refused);
    EXPECT_EQ(mapped.error, ENAMETOOLONG);
}

}  // namespace
}  // namespace korva
