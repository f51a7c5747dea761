// Mask files: the name beside the data file, the checked read and the safe write.
#include "gui/plotview/mask_file.h"

#include <fstream>
#include <string_view>

#include "platform/ui/core/file_replace.h"

namespace korva::gui {
namespace {

// The shifts work on the unsigned value, so a negative count is cut into bytes as well, and the
// order is little-endian on any machine: 3 gives 03 00 00 00.
std::string Int32Bytes(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 24) & 0xFF)};
}

// Undoes Int32Bytes. The bytes are widened to uint32_t first: as a plain int, a top byte of 0x80
// or more would overflow when shifted by 24.
int32_t Int32At(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Borrows the vector's storage without copying, so the vector must outlive the view.
std::string_view Bytes(const std::vector<uint8_t>& v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

}  // namespace

std::string MaskFileName(const std::string& dataPath) {
    const size_t slash = dataPath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = dataPath.find_last_of('.');
    // In "/data/v1.2/survey" the last dot is at 8 and the name starts at 11, so the dot belongs to
    // the folder.
    if (dot == std::string::npos || dot < nameStart) return {};
    return dataPath.substr(0, dot + 1) + "msk";
}

bool WriteMaskFile(const std::string& path, const std::vector<uint8_t>& fileCases, const std::vector<uint8_t>& shown) {
    const std::string counts =
        Int32Bytes(static_cast<int32_t>(fileCases.size())) + Int32Bytes(static_cast<int32_t>(shown.size()));
    return korva::ui::replace_file(path, {counts, Bytes(fileCases), Bytes(shown)});
}

MaskRead ReadMaskFile(const std::string& path, int expectedFileCases, MaskFileContents& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return MaskRead::kMissing;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    unsigned char head[8];
    // A failed tellg gives -1 and ends here too.
    if (size < 8 || !in.read(reinterpret_cast<char*>(head), 8)) return MaskRead::kIgnored;
    const int32_t a = Int32At(head), b = Int32At(head + 4);
    // The sum is made in streamoff, since two large int32 counts could overflow. This test must
    // stay ahead of the assigns below, which allocate by a and b.
    if (a != expectedFileCases || a < 0 || b < 0 || size - 8 < static_cast<std::streamoff>(a) + b) return MaskRead::kIgnored;
    out.fileCases.assign(static_cast<size_t>(a), 0);
    out.shown.assign(static_cast<size_t>(b), 0);
    // The vectors are already resized here, so the contents count only after kRead.
    if (!in.read(reinterpret_cast<char*>(out.fileCases.data()), a) || !in.read(reinterpret_cast<char*>(out.shown.data()), b))
        return MaskRead::kIgnored;
    return MaskRead::kRead;
}

}  // namespace korva::gui
